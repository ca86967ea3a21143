// Times a wide data file through the editor: the load with its default
// network, the save of the project and its opening, with the memory each
// step takes and the longest the window went without its events. Files as
// wide as the parameters limit allows, and one beyond, or the widths given
// as arguments.

#include "DataSetWidget.h"
#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "NeuralNetworkWidget.h"
#include "Project.h"
#include "WindowHeard.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

const int instances = 5;

} // namespace

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    QTemporaryDir folder;
    MainWindow mainWindow;

    Project* probe = newBenchmarkProject(&mainWindow, QDir(folder.path()), "wide");
    const unsigned limit = probe->getNeuralNetworkWidget()->getParametersNumberLimit();
    delete probe;
    // The default network of V variables has V * V parameters.
    const int widest = static_cast<int>(std::sqrt(static_cast<double>(limit)));

    // Widths given as arguments replace the default ones.
    QVector<int> widths{1000, 4000, widest, widest + 1};
    if (argc > 1) widths.clear();
    for (int i = 1; i < argc; ++i) widths << QByteArray(argv[i]).toInt();
    for (const int variables : widths) {
        const QString name = QString("wide_%1.dat").arg(variables);
        writePatternedDataFile(QDir(folder.path()).filePath(name), instances, variables);

        Project* project = newBenchmarkProject(&mainWindow, QDir(folder.path()), "wide");
        const HeardFigures load = measureHeard([&] { project->getDataSetWidget()->setDataFile(name); });
        const unsigned parameters = project->getNeuralNetworkWidget()->getParametersNumber();
        const HeardFigures save = measureHeard([&] { project->writeKVP(); });
        delete project;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const double fileMegabytes = QFile(QDir(folder.path()).filePath("wide.kvp")).size() / 1e6;
        Project* reopened = newBenchmarkProject(&mainWindow, QDir(folder.path()), "wide");
        const HeardFigures open = measureHeard([&] { reopened->readKVP(); });
        const unsigned reopenedParameters = reopened->getNeuralNetworkWidget()->getParametersNumber();
        delete reopened;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(QDir(folder.path()).filePath("wide.kvp"));

        std::printf("wide-file cols=%d rows=%d parameters=%u limit=%u project_mb=%.0f "
                    "load_s=%.2f load_unheard_s=%.2f load_peak_mb=%.0f save_s=%.2f save_unheard_s=%.2f save_peak_mb=%.0f open_s=%.2f open_unheard_s=%.2f open_peak_mb=%.0f "
                    "reopened_parameters=%u%s%s%s%s\n",
                    variables, instances, parameters, limit, fileMegabytes, load.seconds, load.longestUnheardSeconds, load.peakMegabytes,
                    save.seconds, save.longestUnheardSeconds, save.peakMegabytes, open.seconds, open.longestUnheardSeconds, open.peakMegabytes, reopenedParameters,
                    load.error.isEmpty() ? "" : " load_error=", qPrintable(load.error),
                    open.error.isEmpty() ? "" : " open_error=", qPrintable(open.error));
        std::fflush(stdout);
    }
    return 0;
}
