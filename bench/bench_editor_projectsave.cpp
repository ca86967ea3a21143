// Times saving a project whose data set was loaded from a data file, with the
// peak memory of the save above what the loaded project holds and the peak of
// the whole process, then reopens the saved file; a wide one is saved again
// from its file and opened again. Each step with the window's longest
// unheard stretch. Each case may be run in a process of its own:
// bench_editor_projectsave million|wide|wide-two-thousand|twelve-million|...

#include "DataSetWidget.h"
#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "Project.h"
#include "WindowHeard.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool sameBytes(const QString& first, const QString& second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size()) return false;
    while (!a.atEnd())
        if (a.read(1 << 24) != b.read(1 << 24)) return false;
    return true;
}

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
    double saveUnheard = 0;
    double saveUnheardThread = 0;
    QString saveEndedAt;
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

        const HeardFigures save = measureHeard([&] { window.on_actionSaveProject_triggered(); });
        saveSeconds = save.seconds;
        saveMegabytes = save.peakMegabytes;
        saveUnheard = save.longestUnheardSeconds;
        saveUnheardThread = save.longestUnheardThreadSeconds;
        saveEndedAt = save.longestEndedAt;
        saved = project->getSaved();
        projectFile = project->getProjectFileName();
        if (!saved) {
            for (const QPushButton* line : window.getOutputWidget()->findChildren<QPushButton*>())
                std::printf("%s\n", qPrintable(line->text()));
        }
    }
    const double processMegabytes = statusKilobytes("VmHWM:") / 1024.0;
    std::printf("save %s: data load %.2f s | save %.2f s (longest unheard %.2f s, %.2f s of the thread's time, ended at %s), %s, file %.1f MB, save peak above the loaded project "
                "%.0f MB, process peak %.0f MB\n",
                qPrintable(label), loadSeconds, saveSeconds, saveUnheard, saveUnheardThread, qPrintable(saveEndedAt), saved ? "saved" : "NOT SAVED",
                QFileInfo(projectFile).size() / 1e6, saveMegabytes, processMegabytes);
    std::fflush(stdout);

    if (!reopen || !saved) return;
    // The project opened from its file, saved again and opened again: the
    // network is then a stored text, not a draw. The window's longest
    // unheard stretch for each step; the second save must give the bytes of
    // the first.
    const QString firstFile = folder.filePath("first_" + label + ".kvp");
    QFile::remove(firstFile);
    QFile::rename(projectFile, firstFile);
    QFile::copy(firstFile, projectFile);
    {
        MainWindow window;
        const HeardFigures open = measureHeard([&] { window.setExistingProject(projectFile); });
        std::printf("reopen %s: %.2f s (longest unheard %.2f s, %.2f s of the thread's time, ended at %s), %s, "
                    "process peak %.0f MB\n",
                    qPrintable(label), open.seconds, open.longestUnheardSeconds, open.longestUnheardThreadSeconds,
                    qPrintable(open.longestEndedAt), window.getProject() ? "opened" : "REFUSED",
                    statusKilobytes("VmHWM:") / 1024.0);
        std::fflush(stdout);
        if (!window.getProject()) return;
        window.getProject()->setSaved(false);
        const HeardFigures save = measureHeard([&] { window.on_actionSaveProject_triggered(); });
        std::printf("save of the reopened %s: %.2f s (longest unheard %.2f s, %.2f s of the thread's time, ended at "
                    "%s), %s, peak above the opened project %.0f MB, %s\n",
                    qPrintable(label), save.seconds, save.longestUnheardSeconds, save.longestUnheardThreadSeconds,
                    qPrintable(save.longestEndedAt),
                    window.getProject()->getSaved() ? "saved" : "NOT SAVED", save.peakMegabytes,
                    sameBytes(firstFile, projectFile) ? "bytes as the first save" : "BYTES DIFFER");
        std::fflush(stdout);
    }
    MainWindow window;
    const HeardFigures open = measureHeard([&] { window.setExistingProject(projectFile); });
    std::printf("reopen of the resaved %s: %.2f s (longest unheard %.2f s, %.2f s of the thread's time, ended at %s), "
                "%s\n",
                qPrintable(label), open.seconds, open.longestUnheardSeconds, open.longestUnheardThreadSeconds,
                qPrintable(open.longestEndedAt), window.getProject() ? "opened" : "REFUSED");
    std::fflush(stdout);
    QFile::remove(firstFile);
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
    if (runs("wide-two-thousand")) saveProject(folder, 3, 2000, true);
    // Past the sizes a project built whole in memory could be saved at.
    if (only == "eleven-million") saveProject(folder, 11500000, 2, false);
    if (only == "twelve-million") saveProject(folder, 12000000, 2, true);
    return 0;
}
