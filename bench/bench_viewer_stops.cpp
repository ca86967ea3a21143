// Prints how long the viewer takes to end a read once its window is closed,
// at a few moments into documents of one long attribute, one long text, many
// small elements and a table of a million rows: the stop must be heard
// within a second in every phase (read, parse, build, table split, page text).
// Name one case on the command line to run it alone.
#include "MainWindow.h"
#include "PeakMemory.h"
#include "ViewerBenchmark.h"
#include "ViewerDocuments.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir home;
    prepareViewerBenchmark(home);
    const QDir folder(home.path());
    const QString only = argc > 1 ? QString(argv[1]) : QString();

    const int size = 150 * 1000 * 1000;
    const QVector<QPair<const char*, QString>> cases = {
        {"long-attribute", QStringLiteral("<Text Title=\"") + QString(size, QLatin1Char('x')) + QStringLiteral("\"/>")},
        {"long-text", QStringLiteral("<Text Title=\"t\">") + QString(size, QLatin1Char('x')) + QStringLiteral("</Text>")},
        {"small-elements", QStringLiteral("<Text Title=\"t\">x</Text>").repeated(size / 220)},
        {"table-1000000-rows", tableDocument(1000000, 3)},
    };
    std::printf("case; document MB; closed after ms; ended ms after the close; peak MB\n");
    std::fflush(stdout);
    for (const auto& c : cases) {
        if (!only.isEmpty() && only != c.first) continue;
        const QString path = writeBenchDocument(folder, QStringLiteral("stops"), c.second);
        for (const int after : {500, 1500, 4000, 12000}) {
            MainWindow window;
            window.show();
            const PeakMemory peak;
            QElapsedTimer sinceClose;
            QTimer::singleShot(after, &window, [&window, &sinceClose]() {
                sinceClose.start();
                window.close();
            });
            window.setExistingOutput(path);
            const bool closed = sinceClose.isValid();
            std::printf("%s; %.0f; %d; %s; %.0f\n", c.first, QFileInfo(path).size() / 1e6, after,
                        closed ? qPrintable(QString::number(sinceClose.elapsed())) : "read before the close",
                        peak.megabytes());
            std::fflush(stdout);
            if (!closed) break;
        }
    }
    return 0;
}
