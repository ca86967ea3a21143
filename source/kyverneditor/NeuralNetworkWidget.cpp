#include "NeuralNetworkWidget.h"

NeuralNetworkWidget::NeuralNetworkWidget(QWidget* parent)
    : QWidget(parent)
{
}

NeuralNetworkWidget::~NeuralNetworkWidget() = default;

void NeuralNetworkWidget::setProject(Project* p) { project = p; }

QDomDocument NeuralNetworkWidget::toXML() const
{
    QDomDocument document;
    document.appendChild(document.createElement("NeuralNetwork"));
    return document;
}

void NeuralNetworkWidget::fromXML(const QDomDocument&) {}
void NeuralNetworkWidget::clear() {}

void NeuralNetworkWidget::setUnscalingLayerVisible(const bool&) {}
void NeuralNetworkWidget::setProbabilisticLayerVisible(const bool&) {}
void NeuralNetworkWidget::setInputsSection(const unsigned&, const QVector<QStringList>&) {}
void NeuralNetworkWidget::newOutputsNumber(const unsigned&, const QVector<QStringList>&) {}
QVector<unsigned int> NeuralNetworkWidget::getDefaultArchitecture(const unsigned&) const { return {}; }
void NeuralNetworkWidget::setMultilayerSection(const QVector<unsigned int>&, const QStringList&) {}
void NeuralNetworkWidget::setScalingSection(const unsigned&, const QVector< QVector<double> >&) {}
void NeuralNetworkWidget::setUnscalingSection(const unsigned&, const QVector< QVector<double> >&) {}
void NeuralNetworkWidget::setProbabilisticSection(const QString&) {}
unsigned NeuralNetworkWidget::getInputsNumber() const { return 0; }
unsigned NeuralNetworkWidget::getOutputsNumber() const { return 0; }
unsigned NeuralNetworkWidget::getParametersNumber() const { return 0; }
QString NeuralNetworkWidget::getProbabilisticMethod() const { return QString(); }
QString NeuralNetworkWidget::getLayersActivationFunction() const { return QString(); }
QStringList NeuralNetworkWidget::getInputsNames() const { return {}; }
QVector<double> NeuralNetworkWidget::getInputsMinimums() const { return {}; }
QVector<double> NeuralNetworkWidget::getInputsMaximums() const { return {}; }
void NeuralNetworkWidget::checkScalingTable(const QString&) {}
void NeuralNetworkWidget::checkUnscalingTable(const QString&) {}
void NeuralNetworkWidget::checkArchitecture(const QString&) {}
void NeuralNetworkWidget::checkParametersTable(const QString&) {}
void NeuralNetworkWidget::checkProbabilisticLayer(const QString&) {}
