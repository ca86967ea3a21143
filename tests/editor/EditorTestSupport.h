#ifndef EDITORTESTSUPPORT_H
#define EDITORTESTSUPPORT_H

// Shared by the editor tests: the editor's resources, the debug log, the
// output panel's lines, answers to modal widgets and reading files back.

#include "MainWindow.h"
#include "OutputWidget.h"
#include "Project.h"

#include "../common/Waits.h"
#include "../common/WidgetAnswers.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <stdexcept>

// Icons and forms live in the editor library's resources, which a static
// library does not register by itself.
inline void initEditorResources()
{
    Q_INIT_RESOURCE(editor);
}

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

// Resources plus the debug log caught into debugLines() for the whole test program.
inline void initEditorResourcesAndLog()
{
    initEditorResources();
    qInstallMessageHandler(recordDebugLine);
}

// Catches every message of the log while it lives.
class DebugLog
{
public:
    DebugLog() { lines().clear(); previous = qInstallMessageHandler(&DebugLog::handler); }
    ~DebugLog() { qInstallMessageHandler(previous); }
    static QStringList& lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; }
    QtMessageHandler previous = nullptr;
};

// Lines of the "Editor output" tab; the panel's own tool buttons have no text.
inline QStringList outputLines(const OutputWidget* outputWidget)
{
    QStringList lines;
    for (const QPushButton* button : outputWidget->findChildren<QPushButton*>()) {
        if (!button->text().isEmpty()) lines.append(button->text());
    }
    return lines;
}

inline QStringList outputLines(MainWindow& window)
{
    return outputLines(window.getOutputWidget());
}

// Runs the answer on the next modal widget as soon as it shows.
inline void answerModal(const std::function<void(QWidget*)>& answer)
{
    answerWhenShown(shownModal, answer);
}

// A project of the given learning task whose pages are wired to the window.
inline Project* newProject(MainWindow* window, Project::LearningTask learningTask)
{
    auto* project = new Project(window);
    project->setLearningTask(learningTask);
    return project;
}

// The project goes first: its pages sit in the window's tabs.
inline void deleteEditor(Project*& project, MainWindow*& window)
{
    delete project;
    delete window;
    project = nullptr;
    window = nullptr;
}

// The file's bytes, or nothing when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

inline QString readText(const QString& path)
{
    return QString::fromUtf8(readFile(path));
}

// A fixture the test cannot do without: a missing one stops the program.
inline QString requiredText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// The text of the failure that a call throws; empty when it throws none.
inline QString thrownBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::logic_error& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// A wheel notch as the window system delivers it: unlike a sent event, it
// gives the focus to a control that takes it by the wheel.
inline void turnWheel(QWidget* control)
{
    const QPoint position(5, 5);
    QWheelEvent wheel(position, control->mapToGlobal(position), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(control, &wheel);
}

#endif
