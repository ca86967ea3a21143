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

    void checkTrainingInstances(const QString& taskName) const;
    void checkGeneralizationInstances(const QString& taskName) const;
    void checkObjectiveRegularization(const QString& taskName) const;
    void checkMinkowskiParameter(const QString& taskName) const;
    void checkNeuralParametersNormWeight(const QString& taskName) const;

public slots:
    void checkRootMinkowskiNeuralPagesError();

private:
    Project* project = nullptr;
};

#endif
