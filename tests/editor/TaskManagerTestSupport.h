#ifndef TASKMANAGERTESTSUPPORT_H
#define TASKMANAGERTESTSUPPORT_H

// Shared by the task manager tests: a project inside a main window, the
// output panel's lines, the debug log and answers to modal dialogs.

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

inline QStringList& debugLines()
{
    static QStringList lines;
    return lines;
}

// Only debug lines: the platform plugin's warnings are not the editor's log.
inline void recordDebugLine(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg) debugLines().append(message);
}

// Lines of the "Editor output" tab; the panel's own tool buttons have no text.
inline QStringList outputLines(const OutputWidget* outputWidget)
{
    QStringList lines;
    for (const QPushButton* button : outputWidget->findChildren<QPushButton*>()) {
        if (!button->text().isEmpty()) lines.append(button->text());
    }
    return lines;
}

// Runs the answer on the next modal widget as soon as it shows.
inline void answerModal(std::function<void(QWidget*)> answer, int attempts = 200)
{
    QTimer::singleShot(10, [answer, attempts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            answer(modal);
        } else if (attempts > 0) {
            answerModal(answer, attempts - 1);
        }
    });
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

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
