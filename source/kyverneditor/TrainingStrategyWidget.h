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

    void checkTrainingAlgorithms(const QString& taskName);
    void checkRandomSearchParameters(const QString& taskName);
    void checkEvolutionaryAlgorithmParameters(const QString& taskName);
    void checkGradientDescentParameters(const QString& taskName);
    void checkConjugateGradientParameters(const QString& taskName);
    void checkQuasiNewtonMethodParameters(const QString& taskName);
    void checkLevenbergMarquardtParameters(const QString& taskName);
    void checkGeneralizationInstancesError(const QString& taskName);

public slots:
    void checkGeneralizationInstancesWarning();
    void checkLevenbergMarquardtPageError();
    void checkPopulation();

private:
    Project* project = nullptr;
};

#endif
