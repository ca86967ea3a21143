// Times opening and saving whole project files against loading their data
// file alone, with the peak memory of each step, and opens flat files that
// no page reads: one wide root, one huge text, one huge attribute, floods of
// comments, processing instructions and text split by comments, and one start
// tag of many attributes.

#include "BoundedXml.h"
#include "DataSetWidget.h"
#include "EditorBenchmark.h"
#include "MainWindow.h"
#include "Project.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The data set element as a saved project holds it.
QByteArray storedDataSet(const QString& dataFile, int instances, int variables)
{
    // Instance i gets uses[i % 5], so two in every five are Training: instance 7 gets uses[2],
    // "Training", and instance 9 gets "Unused".
    const char* const uses[] = {"Training", "Testing", "Training", "Generalization", "Unused"};
    QByteArray text = " <DataSet>\n  <DataFileName>" + dataFile.toUtf8() + "</DataFileName>\n  <Variables>\n"
                      "   <VariablesNumber>" + QByteArray::number(variables) + "</VariablesNumber>\n";
    for (int j = 0; j < variables; ++j) {
        const QByteArray n = QByteArray::number(j);
        // Item indices count from 1 while j counts from 0, and only the last variable is the
        // Target: with 3 variables, items 1 and 2 are inputs and item 3 the target.
        text += "   <Item Index=\"" + QByteArray::number(j + 1) + "\">\n    <Name>quantity " + n
                + "</Name>\n    <Units>m</Units>\n    <Description>measured quantity " + n
                + "</Description>\n    <Use>" + (j + 1 == variables ? "Target" : "Input") + "</Use>\n   </Item>\n";
    }
    text += "  </Variables>\n  <Instances>\n   <InstancesNumber>" + QByteArray::number(instances)
            + "</InstancesNumber>\n";
    // One Item element per instance, so this text grows with the instance count: the "million"
    // case writes a million of them.
    for (int i = 0; i < instances; ++i)
        text += "   <Item Index=\"" + QByteArray::number(i + 1) + "\">\n    <Use>" + uses[i % 5]
                + "</Use>\n   </Item>\n";
    text += "  </Instances>\n </DataSet>\n";
    return text;
}

// Opening with WriteOnly replaces whatever file was at the path.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Every generated file is head, a body and tail, so each case differs only in what sits under the
// one root element.
const QByteArray head = "<?xml version='1.0'?>\n<KyvernDesignerProject Version=\"1\" LearningTask=\"FunctionRegression\">\n";
const QByteArray tail = "</KyvernDesignerProject>\n";

struct Figures
{
    double seconds = 0;
    double megabytes = 0;
};

// Runs the step once and returns its wall time in seconds with the peak memory that PeakMemory
// reports for it.
template <typename Step>
Figures measure(Step step)
{
    PeakMemory peak;
    QElapsedTimer timer;
    timer.start();
    step();
    return {timer.nsecsElapsed() / 1e9, peak.megabytes()};
}

// Writes a data file and a project file whose DataSet element describes it, then measures loading
// the data alone, opening the project file and saving it again; the label reads as instances x
// variables, e.g. "1000000x3".
void bigProject(const QDir& folder, int instances, int variables)
{
    const QString label = QString("%1x%2").arg(instances).arg(variables);
    const QString dataFile = folder.filePath("data_" + label + ".dat");
    writePatternedDataFile(dataFile, instances, variables);
    const QString projectFile = folder.filePath("project_" + label + ".kvp");
    writeBytes(projectFile, head + storedDataSet(dataFile, instances, variables) + tail);

    // The data-only load runs in a window of its own that is destroyed before the open is
    // measured.
    Figures load;
    {
        MainWindow window;
        Project* project = newBenchmarkProject(&window, folder, "load");
        load = measure([&] { project->getDataSetWidget()->setDataFile(dataFile); });
        delete project;
    }

    MainWindow window;
    const Figures open = measure([&] { window.setExistingProject(projectFile); });
    // A refused open leaves the window without a project; the save is then skipped, its figures
    // stay at zero and the line is marked REFUSED.
    const bool opened = window.getProject() != nullptr;
    Figures save;
    if (opened) {
        window.getProject()->setSaved(false);
        save = measure([&] { window.on_actionSaveProject_triggered(); });
    }
    // The open is shown as a multiple of the data load, and the save as the load plus the printed
    // difference, save seconds minus load seconds.
    std::printf("project %s file=%.1f MB: data load %.2f s %.0f MB | open %.2f s (%.2f x load) peak %.0f MB%s | "
                "save %.2f s (load + %.2f s) peak %.0f MB\n",
                qPrintable(label), QFileInfo(projectFile).size() / 1e6, load.seconds, load.megabytes, open.seconds,
                open.seconds / load.seconds, open.megabytes, opened ? "" : " REFUSED", save.seconds,
                save.seconds - load.seconds, save.megabytes);
    std::fflush(stdout);
}

// Writes the bytes, opens them once and prints opened or refused with time and peak, then removes
// the file before the next case.
void flatFile(const QDir& folder, const char* label, const QByteArray& bytes)
{
    const QString projectFile = folder.filePath(QString("flat_%1.kvp").arg(label));
    writeBytes(projectFile, bytes);
    MainWindow window;
    const Figures open = measure([&] { window.setExistingProject(projectFile); });
    std::printf("flat %s file=%.0f MB: %s in %.2f s, peak %.0f MB\n", label, bytes.size() / 1e6,
                window.getProject() ? "opened" : "refused", open.seconds, open.megabytes);
    std::fflush(stdout);
    QFile::remove(projectFile);
}

} // namespace

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    QTemporaryDir temporary;
    const QDir folder(temporary.path());

    // One case may be named on the command line, to run each in its own process.
    const QString only = argc > 1 ? QString(argv[1]) : QString();
    // With no argument every case runs; a name runs only the case of that name.
    auto runs = [&only](const char* name) { return only.isEmpty() || only == name; };
    if (runs("million")) bigProject(folder, 1000000, 3);
    if (runs("wide")) bigProject(folder, 1000, 1000);

    // Each pattern is repeated size divided by its length, so every flat body is about 100 MB:
    // "<x/>" is 4 bytes, repeated 25,000,000 times.
    const int size = 100 * 1000 * 1000;
    if (runs("siblings")) flatFile(folder, "siblings", head + QByteArray("<x/>").repeated(size / 4) + tail);
    if (runs("read-siblings"))
        flatFile(folder, "read-siblings", head + "<DataSet>" + QByteArray("<x/>").repeated(size / 4) + "</DataSet>" + tail);
    if (runs("text")) flatFile(folder, "text", head + "<Description>" + QByteArray(size, 'a') + "</Description>" + tail);
    if (runs("attribute")) flatFile(folder, "attribute", head + "<Description a=\"" + QByteArray(size, 'a') + "\"/>" + tail);
    // "<!---->" is 7 bytes, so size / 7 gives 14,285,714 empty comments.
    if (runs("comments")) flatFile(folder, "comments", head + QByteArray("<!---->").repeated(size / 7) + tail);
    if (runs("instructions")) flatFile(folder, "instructions", head + QByteArray("<?a?>").repeated(size / 5) + tail);
    // Each 8-byte unit is one character of text followed by an empty comment, so the text comes in
    // 12,500,000 one-character pieces.
    if (runs("split-text"))
        flatFile(folder, "split-text",
                 head + "<Description>" + QByteArray("x<!---->").repeated(size / 8) + "</Description>" + tail);
    if (runs("attribute-list")) flatFile(folder, "attribute-list", head + "<Description" + attributeList(190000) + "/>" + tail);
    // As many attributes as a tag may have, in a child no page reads.
    const QByteArray fullTag = "<x" + attributeList(BoundedXml::maximumAttributes) + "/>";
    // The tag is repeated as often as it fits into size bytes, so the body stays near 100 MB
    // whatever the tag's length.
    if (runs("full-tags"))
        flatFile(folder, "full-tags", head + "<Other>" + fullTag.repeated(size / fullTag.size()) + "</Other>" + tail);
    return 0;
}
