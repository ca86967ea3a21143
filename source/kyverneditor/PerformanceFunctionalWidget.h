#ifndef PERFORMANCEFUNCTIONALWIDGET_H
#define PERFORMANCEFUNCTIONALWIDGET_H

#include <QDomDocument>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Project;

// Placeholder: the members that the rest of the editor calls.
class PerformanceFunctionalWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PerformanceFunctionalWidget(QWidget* parent = nullptr);
    ~PerformanceFunctionalWidget() override;

    void setProject(Project* project);
    QDomDocument toXML() const;
    void fromXML(const QDomDocument& document);
    void clear();
    QString getObjectivePage() const;
    QString getRegularizationPage() const;

    void setDefault();

private:
    Project* project = nullptr;
};

#endif
