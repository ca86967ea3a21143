#ifndef TEST_NEURALNETWORK_SUPPORT_H
#define TEST_NEURALNETWORK_SUPPORT_H

// Shared by the neural network page tests.

#include "EditorTestSupport.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "Project.h"

#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(Project::LearningTask)

// A main window with a project of the given learning task; the page is the project's.
struct NetworkEditor
{
    explicit NetworkEditor(const Project::LearningTask& task)
        : window(new MainWindow)
    {
        project = newProject(window.get(), task);
        page = project->getNeuralNetworkWidget();
    }
    ~NetworkEditor() { delete project; }

    QStringList outputLines() const { return ::outputLines(window->getOutputWidget()); }

    // The variables and the default architecture, set as the data set page
    // sets them first; true for function regression.
    bool setVariables(const unsigned& inputs, const QVector<QStringList>& inputsInformation,
                      const unsigned& outputs, const QVector<QStringList>& outputsInformation) const
    {
        page->setInputsSection(inputs, inputsInformation);
        page->newOutputsNumber(outputs, outputsInformation);
        const bool regression = project->getLearningTask() == Project::FunctionRegression;
        page->setMultilayerSection(page->getDefaultArchitecture(1),
                                   regression ? QStringList{"HyperbolicTangent", "Linear"} : QStringList{"Logistic", "Logistic"});
        return regression;
    }

    template <typename T>
    T* control(const QString& name) const { return page->findChild<T*>(name); }

    std::unique_ptr<MainWindow> window;
    Project* project = nullptr;
    NeuralNetworkWidget* page = nullptr;
};

#endif
