#ifndef NEURALNETWORKWIDGET_H
#define NEURALNETWORKWIDGET_H

#include <QDomDocument>
#include <QStringList>
#include <QVector>
#include <QWidget>

class Project;

// Placeholder: the members that the rest of the editor calls.
class NeuralNetworkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NeuralNetworkWidget(QWidget* parent = nullptr);
    ~NeuralNetworkWidget() override;

    void setProject(Project* project);
    QDomDocument toXML() const;
    void fromXML(const QDomDocument& document);
    void clear();

    void setUnscalingLayerVisible(const bool& visible);
    void setProbabilisticLayerVisible(const bool& visible);

    void setInputsSection(const unsigned& inputsNumber, const QVector<QStringList>& information);
    void newOutputsNumber(const unsigned& outputsNumber, const QVector<QStringList>& information);
    QVector<unsigned int> getDefaultArchitecture(const unsigned& hiddenLayersNumber) const;
    void setMultilayerSection(const QVector<unsigned int>& architecture, const QStringList& activationFunctions);
    void setScalingSection(const unsigned& inputsNumber, const QVector< QVector<double> >& statistics);
    void setUnscalingSection(const unsigned& outputsNumber, const QVector< QVector<double> >& statistics);
    void setProbabilisticSection(const QString& method);

    unsigned getInputsNumber() const;
    unsigned getOutputsNumber() const;
    unsigned getParametersNumber() const;
    QString getProbabilisticMethod() const;
    QString getLayersActivationFunction() const;
    QStringList getInputsNames() const;
    QVector<double> getInputsMinimums() const;
    QVector<double> getInputsMaximums() const;

    void checkScalingTable(const QString& taskName);
    void checkUnscalingTable(const QString& taskName);
    void checkArchitecture(const QString& taskName);
    void checkParametersTable(const QString& taskName);
    void checkProbabilisticLayer(const QString& taskName);

private:
    Project* project = nullptr;
};

#endif
