#include "DataSetWidget.h"

DataSetWidget::DataSetWidget(QWidget* parent)
    : QWidget(parent)
{
}

DataSetWidget::~DataSetWidget() = default;

void DataSetWidget::setProject(Project* p) { project = p; }

QDomDocument DataSetWidget::toXML() const
{
    QDomDocument document;
    document.appendChild(document.createElement("DataSet"));
    return document;
}

void DataSetWidget::fromXML(const QDomDocument&) {}
void DataSetWidget::clear() {}

unsigned DataSetWidget::getVariablesNumber() const { return 0; }
unsigned DataSetWidget::getInputVariablesNumber() const { return 0; }
unsigned DataSetWidget::getTargetVariablesNumber() const { return 0; }
unsigned DataSetWidget::getUnusedVariablesNumber() const { return 0; }
unsigned DataSetWidget::getInstancesNumber() const { return 0; }
unsigned DataSetWidget::getTrainingInstancesNumber() const { return 0; }
unsigned DataSetWidget::getGeneralizationInstancesNumber() const { return 0; }
unsigned DataSetWidget::getTestingInstancesNumber() const { return 0; }
unsigned DataSetWidget::getUnusedInstancesNumber() const { return 0; }
QString DataSetWidget::getDataFileName() const { return QString(); }
void DataSetWidget::checkDataFileName(const QString&) {}
void DataSetWidget::checkInputVariablesNumber(const QString&) {}
void DataSetWidget::checkTargetVariablesNumber(const QString&) {}
void DataSetWidget::clearVariablesInformation() {}
