#pragma once

#include "MainWindow.h"
#include "PeakMemory.h"
#include "Project.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

// What an editor benchmark sets before its QApplication exists. Kept at global
// scope: resource initialisation cannot live inside a namespace.
inline void prepareEditorBenchmark()
{
    // The style sheet comes with the resources, as in the editor.
    Q_INIT_RESOURCE(editor);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_LOGGING_RULES", "qt.svg=false");
}

// A data file of plain values in a fixed pattern.
inline void writePatternedDataFile(const QString& path, int instances, int variables)
{
    QByteArray text;
    for (int i = 0; i < instances; ++i) {
        for (int j = 0; j < variables; ++j) {
            text += QByteArray::number((i * 7 + j * 13) % 1000 / 10.0);
            text += j + 1 < variables ? ' ' : '\n';
        }
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

// Distinct attributes for one start tag: 190000 of them take 2 MB.
inline QByteArray attributeList(int count)
{
    QByteArray list;
    for (int i = 0; i < count; ++i) list += " a" + QByteArray::number(i) + "=\"\"";
    return list;
}

// A function regression project in the given folder, as the editor makes one.
inline Project* newBenchmarkProject(MainWindow* mainWindow, const QDir& folder, const QString& name = QString())
{
    auto* project = new Project(mainWindow);
    project->setLocation(folder);
    if (!name.isEmpty()) project->setName(name);
    project->setLearningTask(Project::FunctionRegression);
    return project;
}
