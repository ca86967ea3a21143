#include "PerformanceFunctionalWidget.h"

PerformanceFunctionalWidget::PerformanceFunctionalWidget(QWidget* parent)
    : QWidget(parent)
{
}

PerformanceFunctionalWidget::~PerformanceFunctionalWidget() = default;

void PerformanceFunctionalWidget::setProject(Project* p) { project = p; }

QDomDocument PerformanceFunctionalWidget::toXML() const
{
    QDomDocument document;
    document.appendChild(document.createElement("PerformanceFunctional"));
    return document;
}

void PerformanceFunctionalWidget::fromXML(const QDomDocument&) {}
void PerformanceFunctionalWidget::clear() {}

void PerformanceFunctionalWidget::setDefault() {}
QString PerformanceFunctionalWidget::getObjectivePage() const { return "NO_OBJECTIVE"; }
QString PerformanceFunctionalWidget::getRegularizationPage() const { return "NO_REGULARIZATION"; }
void PerformanceFunctionalWidget::checkTrainingInstances(const QString&) const {}
void PerformanceFunctionalWidget::checkGeneralizationInstances(const QString&) const {}
void PerformanceFunctionalWidget::checkObjectiveRegularization(const QString&) const {}
void PerformanceFunctionalWidget::checkMinkowskiParameter(const QString&) const {}
void PerformanceFunctionalWidget::checkNeuralParametersNormWeight(const QString&) const {}
void PerformanceFunctionalWidget::checkRootMinkowskiNeuralPagesError() {}
