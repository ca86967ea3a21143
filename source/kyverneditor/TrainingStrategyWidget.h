#ifndef TRAININGSTRATEGYWIDGET_H
#define TRAININGSTRATEGYWIDGET_H

#include <QDomDocument>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Project;

// Placeholder: the members that the rest of the editor calls.
class TrainingStrategyWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TrainingStrategyWidget(QWidget* parent = nullptr);
    ~TrainingStrategyWidget() override;

    void setProject(Project* project);
    QDomDocument toXML() const;
    void fromXML(const QDomDocument& document);
    void clear();
    QString getInitPage() const;
    QString getMainPage() const;

public slots:
    void checkGeneralizationInstancesWarning();

private:
    Project* project = nullptr;
};

#endif
