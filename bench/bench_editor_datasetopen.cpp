// Times the opening of a data set element: the data file load and the stored
// names and uses, for a project at the variables limit and one with many instances.

#include "DataSetWidget.h"
#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "Project.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The element as a saved project holds it: its own names and uses.
QDomDocument storedElement(const QString& name, int instances, int variables)
{
    // Instance uses cycle through these five, so instance i gets entry i % 5; instance 3 is
    // "Generalization".
    const QStringList instanceUses{"Training", "Testing", "Training", "Generalization", "Unused"};
    QDomDocument document;
    QDomElement dataSet = document.createElement("DataSet");
    document.appendChild(dataSet);
    auto text = [&document](QDomElement& parent, const QString& tag, const QString& value) {
        QDomElement element = document.createElement(tag);
        element.appendChild(document.createTextNode(value));
        parent.appendChild(element);
    };
    text(dataSet, "DataFileName", name);
    QDomElement variablesElement = document.createElement("Variables");
    dataSet.appendChild(variablesElement);
    text(variablesElement, "VariablesNumber", QString::number(variables));
    for (int j = 0; j < variables; ++j) {
        QDomElement item = document.createElement("Item");
        // Item indices are stored counting from 1.
        item.setAttribute("Index", j + 1);
        text(item, "Name", "quantity " + QString::number(j));
        text(item, "Units", "m");
        text(item, "Description", "measured quantity " + QString::number(j));
        // Every third variable (j % 3 == 2) is Unused, and of the rest the last five are Targets;
        // with 10 variables, j = 6, 7 and 9 are Targets, while 5 and 8 stay Unused.
        text(item, "Use", j % 3 == 2 ? "Unused" : (j >= variables - 5 ? "Target" : "Input"));
        variablesElement.appendChild(item);
    }
    QDomElement instancesElement = document.createElement("Instances");
    dataSet.appendChild(instancesElement);
    text(instancesElement, "InstancesNumber", QString::number(instances));
    for (int i = 0; i < instances; ++i) {
        QDomElement item = document.createElement("Item");
        item.setAttribute("Index", i + 1);
        text(item, "Use", instanceUses.at(i % instanceUses.size()));
        instancesElement.appendChild(item);
    }
    return document;
}

} // namespace

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    QTemporaryDir folder;
    MainWindow mainWindow;

    // One case is wide (1000 variables) and the other long (100000 instances), so the two costs
    // show separately.
    const struct { int instances; int variables; } cases[] = {{1000, 1000}, {100000, 10}};
    for (const auto& size : cases) {
        const QString name = QString("open_%1x%2.dat").arg(size.instances).arg(size.variables);
        writePatternedDataFile(QDir(folder.path()).filePath(name), size.instances, size.variables);
        const QDomDocument element = storedElement(name, size.instances, size.variables);

        // The project as the user saved it: stored names and uses over the data file.
        Project* saved = newBenchmarkProject(&mainWindow, QDir(folder.path()),
                                             QString("open_%1x%2").arg(size.instances).arg(size.variables));
        saved->getDataSetWidget()->fromXML(element);
        // Whether the project file now exists decides which path gets timed below.
        saved->writeKVP();
        const bool projectFile = QFile::exists(saved->getProjectFileName());

        // A fresh project with the saved one's location and name reads the file that was just
        // written; the saved project is deleted before the timer starts.
        Project* project = newBenchmarkProject(&mainWindow, saved->getLocation(), saved->getName());
        delete saved;

        QElapsedTimer timer;
        timer.start();
        if (projectFile) {
            project->readKVP();
        } else {
            project->getDataSetWidget()->fromXML(element);
        }
        // The time covers only the reading, not building or writing the project.
        const double seconds = timer.nsecsElapsed() / 1e9;

        std::printf("dataset-open variables=%d instances=%d seconds=%.3f (%s)\n", size.variables, size.instances,
                    seconds, projectFile ? "whole project file" : "data set element");
        std::fflush(stdout);
        delete project;
    }
    return 0;
}
