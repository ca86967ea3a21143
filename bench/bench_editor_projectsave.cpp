// Times saving a project whose data set was loaded from a data file, with the
// peak memory of the save above what the loaded project holds and the peak of
// the whole process, then reopens the saved file. Each case may be run in a
// process of its own: bench_editor_projectsave million|wide|twelve-million|...

#include "DataSetWidget.h"
#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "Project.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

void saveProject(const QDir& folder, int instances, int variables, bool reopen)
{
    const QString label = QString("%1x%2").arg(instances).arg(variables);
    const QString dataFile = folder.filePath("data_" + label + ".dat");
    writePatternedDataFile(dataFile, instances, variables);

    QElapsedTimer timer;
    double loadSeconds = 0;
    double saveSeconds = 0;
    double saveMegabytes = 0;
    bool saved = false;
    QString projectFile;
    {
        MainWindow window;
        window.setNewProject("save_" + label, folder.path(), "FunctionRegression");
        Project* project = window.getProject();
        timer.start();
        project->getDataSetWidget()->setDataFile(dataFile);
        loadSeconds = seconds(timer);
        project->setSaved(false);

        PeakMemory peak;
        timer.start();
        window.on_actionSaveProject_triggered();
        saveSeconds = seconds(timer);
        saveMegabytes = peak.megabytes();
        saved = project->getSaved();
        projectFile = project->getProjectFileName();
        if (!saved) {
            for (const QPushButton* line : window.getOutputWidget()->findChildren<QPushButton*>())
                std::printf("%s\n", qPrintable(line->text()));
        }
    }
    const double processMegabytes = statusKilobytes("VmHWM:") / 1024.0;
    std::printf("save %s: data load %.2f s | save %.2f s, %s, file %.1f MB, save peak above the loaded project "
                "%.0f MB, process peak %.0f MB\n",
                qPrintable(label), loadSeconds, saveSeconds, saved ? "saved" : "NOT SAVED",
                QFileInfo(projectFile).size() / 1e6, saveMegabytes, processMegabytes);
    std::fflush(stdout);

    if (!reopen || !saved) return;
    MainWindow window;
    timer.start();
    window.setExistingProject(projectFile);
    std::printf("reopen %s: %.2f s, %s, process peak %.0f MB\n", qPrintable(label), seconds(timer),
                window.getProject() ? "opened" : "REFUSED", statusKilobytes("VmHWM:") / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    QTemporaryDir temporary;
    const QDir folder(temporary.path());

    const QString only = argc > 1 ? QString(argv[1]) : QString();
    auto runs = [&only](const char* name) { return only.isEmpty() || only == name; };
    if (runs("million")) saveProject(folder, 1000000, 3, false);
    if (runs("million-two")) saveProject(folder, 1000000, 2, false);
    // Few instances, many variables: a default network of about 25 M parameters, held undrawn until the save.
    if (runs("wide")) saveProject(folder, 3, 5000, true);
    // Past the sizes a project built whole in memory could be saved at.
    if (only == "eleven-million") saveProject(folder, 11500000, 2, false);
    if (only == "twelve-million") saveProject(folder, 12000000, 2, true);
    return 0;
}
