#ifndef TASKMANAGERTESTSUPPORT_H
#define TASKMANAGERTESTSUPPORT_H

// Shared by the task manager tests: a project inside a main window and the
// task manager's fixtures.

#include "EditorTestSupport.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "Project.h"
#include "TaskManagerWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

inline QByteArray readFixture(const QString& name)
{
    return readFile(QString(KYVERN_TEST_DATA_DIR) + "/taskmanager/" + name);
}

// A new project named "iris" in a folder of its own, opened in a main window
// as the new-project command opens it (so its file is written and saved).
class ProjectFixture
{
public:
    explicit ProjectFixture(Project::LearningTask learningTask, const QString& name = "iris")
    {
        window.setNewProject(name, folder.path(),
                             learningTask == Project::FunctionRegression ? "FunctionRegression"
                                                                         : "PatternRecognition");
        project = window.getProject();
    }

    TaskManagerWidget* taskManager() const { return project->getTaskManagerWidget(); }
    OutputWidget* output() const { return window.getOutputWidget(); }
    QStringList lines() const { return outputLines(output()); }
    QString path(const QString& fileName) const { return QDir(folder.path()).absoluteFilePath(fileName); }

    QTemporaryDir folder;
    MainWindow window;
    Project* project = nullptr;
};

#endif
