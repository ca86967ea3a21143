/*
 * Checks the argument count, then opens the named project or reports it missing in the shown
 * output panel.
 */
#include "CommandLine.h"

#include "MainWindow.h"
#include "OutputWidget.h"

#include <QDebug>
#include <QDockWidget>
#include <QFileInfo>
#include <QTextStream>

#include <stdexcept>

bool checkCommandLine(int argc, QTextStream& out)
{
    // argc counts the program name: 1 or 2 pass, 3 fails.
    if (argc <= 2) return true;
    out << "Kyvern Editor error: Invalid number of arguments\n"
        << "Usage: kyverneditor.exe [projectfilename.kvp]" << Qt::endl;
    return false;
}

void openCommandLineProject(MainWindow& mainWindow, const QString& fileName)
{
    if (QFileInfo(fileName).isFile()) {
        mainWindow.setExistingProject(fileName);
        return;
    }

    QDockWidget* dock = mainWindow.getOutputDockWidget();
    dock->setVisible(true);
    dock->setWidget(mainWindow.getOutputWidget());
    try {
        mainWindow.getOutputWidget()->writeMissingProjectFileException(fileName);
    } catch (const std::logic_error& error) {
        qDebug() << "int main(int, char**) exception: \n" << error.what();
    }
}
