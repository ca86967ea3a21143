#include "CheckedWrite.h"
#include "CommandLine.h"
#include "FileNameCodec.h"
#include "MainWindow.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char* argv[])
{
    CheckedWrite::ignoreFileSizeSignal();
    // UTF-8, but a file name's bytes that are not UTF-8 come back as they were.
    FileNameCodec::install();

    QTextStream out(stdout);
    if (!checkCommandLine(argc, out)) return 1;

    Q_INIT_RESOURCE(editor);
    QApplication application(argc, argv);
    MainWindow mainWindow;
    mainWindow.showMaximized();

    // Ended from outside (a logout, kill, Ctrl+C): as Exit, without its
    // questions; the children end and nothing is written.
    TerminationSignals terminationSignals;
    int endCode = 0;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &mainWindow, [&mainWindow, &endCode](int signal) {
        mainWindow.closeProcesses();
        endCode = 128 + signal;
        QCoreApplication::exit(endCode);
    });

    // Relative paths on the command line and the child programs are taken
    // from the program's own folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (argc == 2) openCommandLineProject(mainWindow, QFile::decodeName(argv[1]));
    // A long open hears the window's events: a signal heard there, before the
    // event loop runs, has already ended the children.
    if (endCode != 0) return endCode;

    return application.exec();
}
