#ifndef DATASETWIDGET_H
#define DATASETWIDGET_H

#include <QDomDocument>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Project;

// Placeholder: the members that the rest of the editor calls.
class DataSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DataSetWidget(QWidget* parent = nullptr);
    ~DataSetWidget() override;

    void setProject(Project* project);
    QDomDocument toXML() const;
    void fromXML(const QDomDocument& document);
    void clear();

    unsigned getVariablesNumber() const;
    unsigned getInputVariablesNumber() const;
    unsigned getTargetVariablesNumber() const;
    unsigned getUnusedVariablesNumber() const;
    unsigned getInstancesNumber() const;
    unsigned getTrainingInstancesNumber() const;
    unsigned getGeneralizationInstancesNumber() const;
    unsigned getTestingInstancesNumber() const;
    unsigned getUnusedInstancesNumber() const;
    QString getDataFileName() const;

    void checkDataFileName(const QString& taskName);
    void checkInputVariablesNumber(const QString& taskName);
    void checkTargetVariablesNumber(const QString& taskName);

    void clearVariablesInformation();

private:
    Project* project = nullptr;
};

#endif
