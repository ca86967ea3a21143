#pragma once

#include "MainWindow.h"
#include "Project.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <malloc.h>

#include <cstring>
#include <fstream>
#include <string>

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

// A figure of /proc/self/status, e.g. "VmRSS:", in kB.
inline long statusKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0) {
            return std::stol(line.substr(length + 1));
        }
    }
    return 0;
}

// The peak resident memory since it was made, above the resident set then.
class PeakMemory
{
public:
    PeakMemory()
    {
        // Give freed heap back first, so the peak counts what the step touches.
        malloc_trim(0);
        baseline = statusKilobytes("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";
    }

    double megabytes() const { return (statusKilobytes("VmHWM:") - baseline) / 1024.0; }

private:
    long baseline = 0;
};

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

// A function regression project in the given folder, as the editor makes one.
inline Project* newBenchmarkProject(MainWindow* mainWindow, const QDir& folder, const QString& name = QString())
{
    auto* project = new Project(mainWindow);
    project->setLocation(folder);
    if (!name.isEmpty()) project->setName(name);
    project->setLearningTask(Project::FunctionRegression);
    return project;
}
