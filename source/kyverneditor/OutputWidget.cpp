#include "OutputWidget.h"

#include "MainWindow.h"

#include <QVBoxLayout>
#include <QPushButton>

#include <stdexcept>

// Placeholder until the output panel's form lands.
OutputWidget::OutputWidget(QWidget* parent)
    : QWidget(parent), ui(nullptr)
{
    new QVBoxLayout(this);
}

OutputWidget::~OutputWidget() = default;

void OutputWidget::setMainWindow(MainWindow* window) { mainWindow = window; }

void OutputWidget::writeMessage(const QString& message, const QString& icon, QWidget*)
{
    auto* line = new QPushButton(QIcon(icon), message, this);
    line->setObjectName("messageLine");
    layout()->addWidget(line);
}

void OutputWidget::writeInformationMessage(const QString& m, QWidget* p) { writeMessage(m, ":/icons/icons/information.svg", p); }
void OutputWidget::writeWarningMessage(const QString& m, QWidget* p) { writeMessage(m, ":/icons/icons/warning.svg", p); }
void OutputWidget::writeErrorMessage(const QString& m, QWidget* p) { writeMessage(m, ":/icons/icons/error.svg", p); }

void OutputWidget::writeErrorMessageException(const QString& m, QWidget* p)
{
    writeErrorMessage(m, p);
    throw std::logic_error(m.toUtf8().toStdString());
}

void OutputWidget::writeMissingDataFileException(const QString& n) { writeErrorMessageException("Error: Data file " + n + " does not exist."); }
void OutputWidget::writeMissingOutputFileException(const QString& n) { writeErrorMessageException("Error: Output file " + n + " does not exist."); }
void OutputWidget::writeMissingTasksFileException(const QString& n) { writeErrorMessageException("Error: Tasks file " + n + " does not exist."); }
void OutputWidget::writeMissingProjectFileException(const QString& n) { writeErrorMessageException("Error: Project file " + n + " does not exist."); }

void OutputWidget::writeDoneMessage() { writeInformationMessage("Done!"); }
void OutputWidget::writeRunningTaskMessage(const QString& c, const QString& t) { writeInformationMessage("Running " + c + " task: " + t + "..."); }

void OutputWidget::showEditorOutput() {}
void OutputWidget::showEngineOutput() {}
void OutputWidget::writeEngineOutput(const QString&) {}
void OutputWidget::writeViewerOutput(const QString&) {}
void OutputWidget::cleanOutput() {}
void OutputWidget::cleanAllOutput() {}
void OutputWidget::stopEngine() {}
void OutputWidget::goToPreviousOutput() {}
void OutputWidget::goToNextOutput() {}
void OutputWidget::setDataSet() {}
void OutputWidget::setNeuralNetwork() {}
void OutputWidget::setPerformanceFunctional() {}
void OutputWidget::setTrainingStrategy() {}
void OutputWidget::setCurrentPage(int) {}
