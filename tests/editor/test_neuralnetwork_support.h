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

    template <typename T>
    T* control(const QString& name) const { return page->findChild<T*>(name); }

    std::unique_ptr<MainWindow> window;
    Project* project = nullptr;
    NeuralNetworkWidget* page = nullptr;
};

#endif
