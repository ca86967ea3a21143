// Stand-in for the computing engine, which is not part of this system.
//
// It does what the editor expects of the engine and nothing more: it takes
// the project name and folder, reads the task document beside the project
// file, writes an output document under the project name with the extension
// .kvo, prints text for the user and exits with 0. It trains nothing. After
// the tasks that change the project the engine saves the project file; this
// one writes it back as it stands, a new file as the engine's save makes.
//
// Test modes, read only here:
//   KYVERNENGINE_STANDIN_EXIT_CODE  exit with this code (after writing)
//   KYVERNENGINE_STANDIN_CRASH      abort instead of exiting
//   KYVERNENGINE_STANDIN_NO_OUTPUT  write no output document
//   KYVERNENGINE_STANDIN_OUTPUT_LINES  print this many numbered progress lines
//   KYVERNENGINE_STANDIN_CARRIAGE_RETURNS  end the progress lines with a carriage return, as a progress bar does
//   KYVERNENGINE_STANDIN_LINE_CHARACTERS  first print one line of this many characters
//   KYVERNENGINE_STANDIN_FLOOD_SECONDS  print progress lines without pause for this long
//   KYVERNENGINE_STANDIN_OUTPUT_TIME   stamp the output document with this
//                                      modification time (seconds since 1970),
//                                      as a file system of coarse times would
//   KYVERNENGINE_STANDIN_WAIT_FILE     before the output, print "Waiting for <path>"
//                                      and wait until that file exists
//   KYVERNENGINE_STANDIN_WAIT_FILE_AFTER_OUTPUT  the same, after the output
//                                      document is written and before exiting
//   KYVERNENGINE_STANDIN_PROJECT_TEXT  write the project file back with this
//                                      text instead of the bytes it holds, as
//                                      a save of a changed project would
// The waits let a test hold the engine at a known point for as long as it
// needs, whatever the machine's load, rather than racing a fixed delay.
#include "BoundedXml.h"
#include "CheckedWrite.h"
#include "FileDoor.h"
#include "FileNameCodec.h"
#include "SystemPath.h"
#include "TerminationSignals.h"
#include "XmlText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

QString componentOfTaskElement(const QString& element)
{
    static const QList<QPair<QString, QString>> components = {
        {"DataSetTask", "Data set"},
        {"NeuralNetworkTask", "Neural network"},
        {"PerformanceFunctionalTask", "Performance functional"},
        {"TrainingStrategyTask", "Training strategy"},
        {"TestingAnalysisTask", "Testing analysis"},
    };
    for (const auto& component : components) {
        if (component.first == element) return component.second;
    }
    return QString();
}

bool readDocument(QTextStream& out, const QString& path, QDomDocument& document, QString& error,
                  BoundedXml::Options options = BoundedXml::Options())
{
    // Nothing here reads a comment or writes a document it read back.
    options.keepsComments = false;
    FileDoor door(path);
    if (!door.isOpen()) {
        error = "cannot open " + path + ": " + door.reason();
        return false;
    }
    if (!door.keptCopyLine().isEmpty()) out << "Warning: " << door.keptCopyLine() << Qt::endl;
    QString parseError;
    if (BoundedXml::parse(door.device(), document, &parseError, options) != BoundedXml::Result::Parsed) {
        error = path + " is not valid XML: " + parseError;
        return false;
    }
    return true;
}

QDomElement appendItem(QDomDocument& output, QDomElement& task, const QString& kind,
                       const QString& title)
{
    QDomElement item = output.createElement(kind);
    item.setAttribute("Title", title);
    task.appendChild(item);
    return item;
}

// Holds the engine until the file the variable names exists. The line goes
// out first, so a test can see that the engine has reached this point.
void waitForSign(QTextStream& out, const char* variable)
{
    const QString sign = qEnvironmentVariable(variable);
    if (sign.isEmpty()) return;
    out << "Waiting for " << sign << Qt::endl;
    while (!QFileInfo::exists(sign)) QThread::msleep(10);
}

// The tasks after which the engine saves the project file.
bool changesProject(const QString& taskName)
{
    static const QStringList names = {"Unuse repeated instances", "Split instances", "Randomize parameters",
                                      "Perform training"};
    return names.contains(taskName);
}

// Writes the file again with the bytes it holds now, in blocks; notice gets
// what of its access list and attributes could not be kept.
bool rewriteFile(const QString& fileName, QString* reason, QString* notice)
{
    FileDoor door(fileName);
    if (!door.isOpen()) {
        *reason = door.reason();
        return false;
    }
    QFile& source = door.device();
    const bool changed = qEnvironmentVariableIsSet("KYVERNENGINE_STANDIN_PROJECT_TEXT");
    const QByteArray text = qgetenv("KYVERNENGINE_STANDIN_PROJECT_TEXT");
    return CheckedWrite::writeFile(
        fileName,
        [&source, changed, &text](QIODevice& device) {
            if (changed) return device.write(text) == text.size();
            for (QByteArray block = source.read(1 << 16); !block.isEmpty(); block = source.read(1 << 16))
                if (device.write(block) != block.size()) return false;
            return source.error() == QFileDevice::NoError;
        },
        reason, CheckedWrite::Links::Follow, notice);
}

} // namespace

int main(int argc, char* argv[])
{
    CheckedWrite::ignoreFileSizeSignal();
    // The folder's name comes back as the bytes the editor gave, UTF-8 or not.
    FileNameCodec::install();
    QCoreApplication application(argc, argv);
    // Ended as the programs end (a logout, kill, Ctrl+C): at once, the
    // temporary file of a write going, but never while the project file is
    // written in place and not whole.
    const TerminationSignals ending(nullptr, TerminationSignals::Ending::AtOnce);
    QTextStream out(stdout);
    QTextStream err(stderr);

    out << "Kyvern Engine stand-in: the real computing engine is not part of this build." << Qt::endl;

    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        err << "Usage: kyvernengine projectname projectfolder" << Qt::endl;
        return 2;
    }
    const QString name = arguments.at(1);
    const QDir folder(SystemPath::absolute(arguments.at(2)));

    QDomDocument project;
    QDomDocument tasks;
    QString error;
    // Only the description is used here; the rest of a big project is checked, not kept.
    BoundedXml::Options projectOptions;
    projectOptions.keptRootChildren = QStringList{"Description"};
    if (!readDocument(out, folder.absoluteFilePath(name + ".kvp"), project, error, projectOptions)
        || !readDocument(out, folder.absoluteFilePath(name + ".kvt"), tasks, error)) {
        out << "Error: " << error << Qt::endl;
        return 1;
    }

    const QDomElement taskElement = tasks.documentElement().firstChildElement();
    const QString component = componentOfTaskElement(taskElement.tagName());
    QString taskName;
    for (QDomNode node = taskElement.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isText()) {
            taskName = node.nodeValue().trimmed();
            break;
        }
    }
    if (component.isEmpty() || taskName.isEmpty()) {
        out << "Error: the task document holds no known task." << Qt::endl;
        return 1;
    }
    out << "Task: " << component << ": " << taskName << Qt::endl;

    waitForSign(out, "KYVERNENGINE_STANDIN_WAIT_FILE");

    if (qEnvironmentVariableIsSet("KYVERNENGINE_STANDIN_CRASH")) std::abort();

    const qint64 lineCharacters = qEnvironmentVariable("KYVERNENGINE_STANDIN_LINE_CHARACTERS").toLongLong();
    if (lineCharacters > 0) {
        const QByteArray block(65536, '7');
        for (qint64 left = lineCharacters; left > 0; left -= block.size())
            std::fwrite(block.constData(), 1, static_cast<size_t>(qMin<qint64>(left, block.size())), stdout);
        std::fputc('\n', stdout);
    }

    const int progressLines = qEnvironmentVariableIntValue("KYVERNENGINE_STANDIN_OUTPUT_LINES");
    const char lineEnd = qEnvironmentVariableIsSet("KYVERNENGINE_STANDIN_CARRIAGE_RETURNS") ? '\r' : '\n';
    for (int line = 1; line <= progressLines; ++line) out << "Progress line " << line << lineEnd;
    out.flush();

    const int floodSeconds = qEnvironmentVariableIntValue("KYVERNENGINE_STANDIN_FLOOD_SECONDS");
    if (floodSeconds > 0) {
        QElapsedTimer flood;
        flood.start();
        for (qint64 line = 1; flood.elapsed() < floodSeconds * qint64(1000); ++line)
            std::fprintf(stdout, "Flood line %lld\n", static_cast<long long>(line));
    }
    std::fflush(stdout);

    if (!qEnvironmentVariableIsSet("KYVERNENGINE_STANDIN_NO_OUTPUT")) {
        QDomDocument output;
        output.appendChild(output.createProcessingInstruction("xml", "version='1.0' encoding='UTF-8'"));
        QDomElement root = output.createElement("KyvernDesignerOutput");
        output.appendChild(root);

        const QDomElement description = project.documentElement().firstChildElement("Description");
        if (!description.isNull()) {
            QDomElement copy = output.createElement("Description");
            copy.appendChild(output.createTextNode(description.text()));
            root.appendChild(copy);
        }

        QDomElement task = output.createElement("Task");
        task.setAttribute("Component", component);
        task.setAttribute("Title", taskName);
        root.appendChild(task);

        QDomElement text = appendItem(output, task, "Text", "Stand-in engine");
        text.appendChild(output.createTextNode(
            "This output was written by the stand-in engine. It carried out no computation."));

        QDomElement parameters = appendItem(output, task, "PreformattedText", "Task document");
        QDomElement caption = output.createElement("Caption");
        caption.appendChild(output.createTextNode("The task document as the engine received it."));
        parameters.appendChild(caption);
        QDomElement body = output.createElement("Text");
        body.appendChild(output.createTextNode(XmlText::documentText(tasks)));
        parameters.appendChild(body);

        // A cut or empty document would be shown as the run's result: the
        // old one stays until every byte of the new one is on disk.
        // The name is made up from the project's: it never leads through a
        // link another user put in the project folder.
        const QString outputFileName = folder.absoluteFilePath(name + ".kvo");
        QString reason;
        QString notice;
        if (!CheckedWrite::writeFile(outputFileName, XmlText::documentText(output).toUtf8(), &reason,
                                     CheckedWrite::Links::FollowOwn, &notice)) {
            out << "Error: cannot write the output document " << outputFileName << ": " << reason << Qt::endl;
            return 1;
        }
        if (!notice.isEmpty()) out << "Warning: " << notice << Qt::endl;
        bool stampOk = false;
        const qint64 stamp = qEnvironmentVariable("KYVERNENGINE_STANDIN_OUTPUT_TIME").toLongLong(&stampOk);
        if (stampOk) {
            FileDoor written(outputFileName, FileDoor::Mode::Append);
            if (!written.isOpen()
                || !written.device().setFileTime(QDateTime::fromSecsSinceEpoch(stamp), QFileDevice::FileModificationTime)) {
                out << "Error: cannot stamp the output document " << outputFileName << Qt::endl;
                return 1;
            }
        }
        out << "Output document written: " << outputFileName << Qt::endl;
    }

    if (changesProject(taskName)) {
        const QString projectFileName = folder.absoluteFilePath(name + ".kvp");
        QString reason;
        QString notice;
        if (!rewriteFile(projectFileName, &reason, &notice)) {
            out << "Error: cannot write the project file " << projectFileName << ": " << reason << Qt::endl;
            return 1;
        }
        if (!notice.isEmpty()) out << "Warning: " << notice << Qt::endl;
        out << "Project file written: " << projectFileName << Qt::endl;
    }

    waitForSign(out, "KYVERNENGINE_STANDIN_WAIT_FILE_AFTER_OUTPUT");

    bool exitOk = false;
    const int exitCode = qEnvironmentVariableIntValue("KYVERNENGINE_STANDIN_EXIT_CODE", &exitOk);
    return exitOk ? exitCode : 0;
}
