#include "TrainingStrategyWidget.h"

TrainingStrategyWidget::TrainingStrategyWidget(QWidget* parent)
    : QWidget(parent)
{
}

TrainingStrategyWidget::~TrainingStrategyWidget() = default;

void TrainingStrategyWidget::setProject(Project* p) { project = p; }

QDomDocument TrainingStrategyWidget::toXML() const
{
    QDomDocument document;
    document.appendChild(document.createElement("TrainingStrategy"));
    return document;
}

void TrainingStrategyWidget::fromXML(const QDomDocument&) {}
void TrainingStrategyWidget::clear() {}

void TrainingStrategyWidget::checkGeneralizationInstancesWarning() {}
QString TrainingStrategyWidget::getInitPage() const { return "NO_INITIALIZATION"; }
QString TrainingStrategyWidget::getMainPage() const { return "NO_MAIN"; }
void TrainingStrategyWidget::checkTrainingAlgorithms(const QString&) {}
void TrainingStrategyWidget::checkRandomSearchParameters(const QString&) {}
void TrainingStrategyWidget::checkEvolutionaryAlgorithmParameters(const QString&) {}
void TrainingStrategyWidget::checkGradientDescentParameters(const QString&) {}
void TrainingStrategyWidget::checkConjugateGradientParameters(const QString&) {}
void TrainingStrategyWidget::checkQuasiNewtonMethodParameters(const QString&) {}
void TrainingStrategyWidget::checkLevenbergMarquardtParameters(const QString&) {}
void TrainingStrategyWidget::checkGeneralizationInstancesError(const QString&) {}
void TrainingStrategyWidget::checkLevenbergMarquardtPageError() {}
void TrainingStrategyWidget::checkPopulation() {}
