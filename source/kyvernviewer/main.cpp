#include "CheckedWrite.h"
#include "FileDoor.h"
#include "FileNameCodec.h"
#include "MainWindow.h"
#include "TerminationSignals.h"
#include "ViewerLog.h"

#include <QApplication>
#include <QDir>
#include <QFile>

int main(int argc, char* argv[])
{
    CheckedWrite::ignoreFileSizeSignal();
    // UTF-8, but a file name's bytes that are not UTF-8 come back as they were.
    FileNameCodec::install();

    if (argc > 2) {
        writeOutputLine(QStringLiteral("Kyvern Viewer error: Invalid number of arguments.\n"
                                       "Usage: kyvernviewer.exe [outputfilename.kvo]"));
        return 1;
    }

    QApplication application(argc, argv);
    Q_INIT_RESOURCE(viewer);

    int result = 0;
    {
        MainWindow window;
        window.showMaximized();

        // Ended from outside (a logout, kill, Ctrl+C): as the editor ends, without
        // questions and writing nothing; the window, the help program and the
        // private page folder go as at any end.
        TerminationSignals terminationSignals;
        // A signal heard while the document is read or its page written,
        // before the event loop runs, ends that work: the loop is then not
        // started at all.
        int endedBySignal = 0;
        QObject::connect(&terminationSignals, &TerminationSignals::received, &window, [&endedBySignal](int signal) {
            endedBySignal = 128 + signal;
            QCoreApplication::exit(endedBySignal);
        });

        // Relative paths, and the help program, are found in the program's folder.
        QDir::setCurrent(QCoreApplication::applicationDirPath());

        if (argc == 2) {
            const QString path = QFile::decodeName(argv[1]);
            // A FIFO, a folder or a device is no document: it is named, never opened.
            const QString standing = FileDoor::standingLine(path);
            if (FileDoor::whatStands(path).isEmpty()) {
                writeOutputLine(QStringLiteral("Kyvern Viewer error: \n") + path + QStringLiteral(" does not exist."));
            } else if (!standing.isEmpty()) {
                writeOutputLine(QStringLiteral("Kyvern Viewer error: \n") + standing + QLatin1Char('.'));
            } else {
                window.setExistingOutput(path);
            }
        }
        if (endedBySignal == 0) window.writeHTML();
        // Closed while its document was read: the program ends as at any close.
        if (endedBySignal == 0 && window.isVisible()) result = application.exec();
        window.leaveToProcessEnd();
        if (endedBySignal != 0) return endedBySignal;
    }
    return result;
}
