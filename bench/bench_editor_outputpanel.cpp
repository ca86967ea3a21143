// Times ten batches of 2,144 warning lines through the editor's output panel,
// as ten "Calculate outputs" runs with 2,499 inputs write them, in a shown
// window under the event loop: the writes alone, and each batch from its first
// line until the loop has laid out, painted and deleted what it left. A batch
// should cost the same however many came before. An argument sets the number
// of warnings a batch.

#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "OutputWidget.h"

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <functional>

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);

    MainWindow window;
    window.resize(1200, 800);
    window.getOutputDockWidget()->show();
    window.show();
    OutputWidget* output = window.getOutputWidget();

    const int batches = 10;
    const int warnings = argc > 1 ? QByteArray(argv[1]).toInt() : 2144;
    int batch = 0;
    QElapsedTimer timer;
    double writeSeconds = 0;
    std::function<void()> runBatch = [&]() {
        if (batch > 0) {
            std::printf("batch=%d lines=%d write_seconds=%.3f seconds=%.3f rss_mb=%.0f\n", batch, warnings + 1,
                        writeSeconds, timer.nsecsElapsed() / 1e9, statusKilobytes("VmRSS:") / 1024.0);
            std::fflush(stdout);
        }
        if (batch == batches) {
            application.quit();
            return;
        }
        ++batch;
        timer.start();
        output->writeInformationMessage("Running Neural network task: Calculate outputs...");
        for (int i = 0; i < warnings; ++i) {
            output->writeWarningMessage("Warning: input x" + QString::number(i) + " (" + QString::number(i % 97 + 2)
                                        + ") is greater than its maximum (1).");
        }
        writeSeconds = timer.nsecsElapsed() / 1e9;
        // Queued behind the events the batch posted: the layout, the paint, the deletions.
        QTimer::singleShot(0, &application, runBatch);
    };
    QTimer::singleShot(0, &application, runBatch);
    return application.exec();
}
