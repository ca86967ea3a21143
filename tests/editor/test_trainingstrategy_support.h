#ifndef TEST_TRAININGSTRATEGY_SUPPORT_H
#define TEST_TRAININGSTRATEGY_SUPPORT_H

#include "EditorTestSupport.h"

#include "DataSetWidget.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "OutputWidget.h"
#include "PerformanceFunctionalWidget.h"
#include "Project.h"
#include "TrainingStrategyWidget.h"

#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include <memory>

// A main window with a function regression project, as the editor builds it.
class ProjectFixture
{
public:
    ProjectFixture()
        : window(new MainWindow), project(new Project(window.get()))
    {
        project->setLearningTask(Project::FunctionRegression);
    }

    ~ProjectFixture()
    {
        project.reset();
    }

    TrainingStrategyWidget* page() const
    {
        return project->getTrainingStrategyWidget();
    }

    template <class T>
    T* control(const QString& name) const
    {
        T* widget = page()->findChild<T*>(name);
        if (!widget) qFatal("No control %s", qPrintable(name));
        return widget;
    }

    // The output panel's lines, oldest first; its own tool buttons have no text.
    QStringList outputLines() const { return ::outputLines(window->getOutputWidget()); }

    // Sibling pages are reached through their controls, so a placeholder page
    // without them shows up as null here.
    template <class T>
    T* siblingControl(QWidget* sibling, const QString& name) const
    {
        return sibling ? sibling->findChild<T*>(name) : nullptr;
    }

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Project> project;
};

#endif
