// Prints how long the viewer takes to open, or refuse, output documents of
// 100 MB made of nodes no page draws: comments, processing instructions, a
// text split by comments, elements of blank text; and one start tag of 2 MB
// of attributes. Name one
// case on the command line to run it in a process of its own.
#include "MainWindow.h"
#include "PeakMemory.h"
#include "ViewerBenchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Distinct attributes: 190000 of them take 2 MB.
QByteArray attributeList(int count)
{
    QByteArray list;
    for (int i = 0; i < count; ++i) list += " a" + QByteArray::number(i) + "=\"\"";
    return list;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir home;
    prepareViewerBenchmark(home);
    const QDir folder(home.path());
    const QString only = argc > 1 ? QString(argv[1]) : QString();

    const int size = 100 * 1000 * 1000;
    const QVector<QPair<const char*, QByteArray>> cases = {
        {"comments", QByteArray("<!---->").repeated(size / 7)},
        {"instructions", QByteArray("<?a?>").repeated(size / 5)},
        {"split-text", "<Text Title=\"t\">" + QByteArray("x<!---->").repeated(size / 8) + "</Text>"},
        {"attribute-list", "<Text Title=\"t\"" + attributeList(190000) + ">x</Text>"},
        // Elements whose whole content is a blank text: each is two nodes.
        {"blanks-600000", QByteArray("<e> </e>").repeated(600000)},
        {"blanks", QByteArray("<e> </e>").repeated(size / 8)},
    };
    for (const auto& c : cases) {
        if (!only.isEmpty() && only != c.first) continue;
        const QString path = writeBenchDocument(folder, QStringLiteral("flood"), QString::fromLatin1(c.second));
        MainWindow window;
        const PeakMemory peak;
        QElapsedTimer timer;
        timer.start();
        window.setExistingOutput(path);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const bool opened = window.getOutputDocument().documentElement().hasChildNodes();
        std::printf("%s file=%.0f MB: %s in %.2f s, peak %.0f MB\n", c.first, QFileInfo(path).size() / 1e6,
                    opened ? "opened" : "refused", seconds, peak.megabytes());
        std::fflush(stdout);
    }
    return 0;
}
