#include "MainWindow.h"
#include "ui_MainWindow.h"
#include "BoundedXml.h"
#include "CheckedWrite.h"
#include "ContextMenuStyle.h"
#include "WrittenFileQuestion.h"

#include "ChartAxis.h"
#include "ChartReduction.h"
#include "DojoInterface.h"
#include "OutputTags.h"
#include "PageDrawing.h"
#include "PagePreview.h"
#include "ProcessWindow.h"
#include "ProductWebAddress.h"
#include "ScriptText.h"
#include "ViewerLog.h"
#include "ViewerWebPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <malloc.h>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString plainTitle = QStringLiteral("Kyvern Designer - Viewer");

// How a print's wait for the page ended; Quit while it waits, and when the
// program's end ends the wait.
enum class DrawingWaitEnd { Quit, Drawn, Cancelled, Replaced, Closed };
const QString assistantName = QStringLiteral("kyvernassistant");
const QString chartStyle = QStringLiteral("width:%1px; height:%2px;").arg(chartWidth).arg(chartHeight);

QString childText(const QDomElement& item, const QString& tag)
{
    return item.firstChildElement(tag).text();
}

QString pageError(const char* signature, const char* reason, const char* prefix = "KyvernViewer")
{
    return QString::fromLatin1(prefix) + QStringLiteral(" Exception: MainWindow class.\n")
        + QString::fromLatin1(signature) + QStringLiteral(" method.\n") + QString::fromLatin1(reason)
        + QLatin1Char('\n');
}

// True when every text reads as an unsigned whole number or as none (which
// draws as 0); false at one beyond 32 bits or beyond the reals.
bool wholeNumbersFinite(const QStringList& texts)
{
    bool ok = true;
    for (const QString& text : texts) {
        readUnsigned(text, &ok);
        if (!ok) return false;
    }
    return true;
}

QString notFiniteWholeNumber(const QString& itemName)
{
    return QStringLiteral("Error: a value of the ") + itemName + QStringLiteral(" is not a finite whole number.");
}

// Cuts each text longer than the length as drawnText does; returns how many were.
int cutTexts(QStringList* texts, int length)
{
    int cut = 0;
    for (QString& text : *texts) {
        if (text.size() <= length) continue;
        text = drawnText(text, length);
        ++cut;
    }
    return cut;
}

// The one log line for texts cut on their way to the page ("drawn" in SVG,
// "shown" as HTML).
void reportCutTexts(int cut, int count, int length, const QString& how, const QString& what, const QString& itemName)
{
    if (cut == 0) return;
    writeLogMessage(QStringLiteral("Warning: ") + what + QStringLiteral(" of the ") + itemName
                    + QStringLiteral(" longer than ") + QString::number(length) + QStringLiteral(" characters are ")
                    + how + QStringLiteral(" cut to that length: ") + QString::number(cut) + QStringLiteral(" of ")
                    + QString::number(count) + QLatin1Char('.'));
}

// Texts drawn as SVG, cut as drawnText cuts them; the log says how many were.
QStringList drawnTexts(const QStringList& texts, int length, const QString& what, const QString& itemName)
{
    QStringList drawn = texts;
    reportCutTexts(cutTexts(&drawn, length), texts.size(), length, QStringLiteral("drawn"), what, itemName);
    return drawn;
}

// Texts shown as HTML, cut to shownTextLength; the log says how many were.
QStringList shownTexts(const QStringList& texts, const QString& what, const QString& itemName)
{
    QStringList shown = texts;
    reportCutTexts(cutTexts(&shown, shownTextLength), texts.size(), shownTextLength, QStringLiteral("shown"), what,
                   itemName);
    return shown;
}

QString shownText(const QString& text, const QString& what, const QString& itemName)
{
    return shownTexts(QStringList(text), what, itemName).constFirst();
}

// An item as the log names it: its tag and its title.
QString itemLabel(const QDomElement& item)
{
    return item.tagName() + QStringLiteral(" \"") + drawnText(item.attribute(OutputTags::title), drawnTitleLength)
        + QLatin1Char('"');
}

// A task's or an item's title as its heading and its index entry show it: the
// two are cut alike, so that the entry still finds its heading. The page's
// heading logs the cut (shownTitle); the index shows the same text.
QString indexTitle(const QDomElement& element)
{
    return drawnText(element.attribute(OutputTags::title), shownTextLength);
}

QString shownTitle(const QDomElement& element)
{
    return shownText(element.attribute(OutputTags::title), QStringLiteral("titles"), itemLabel(element));
}

// A document text quoted in a log or output line: the line names it, it need
// not hold it whole.
QString quotedInLine(const QString& text)
{
    return drawnText(text, drawnTitleLength);
}

// A table's heading width as its grid can use it, in em: 0 (the grid's own
// width) for text that is no unsigned whole number, and for a width that would
// make the grid wider than the page can lay out, which would squeeze the
// following cells to nothing; the log says so for the latter.
quint64 headingsWidth(const QDomElement& item, const QString& tag, quint64 widthBefore, quint64 columns,
                      const QString& itemName)
{
    const QString text = childText(item, tag);
    static const QRegularExpression digits(QStringLiteral("^\\s*[+]?[0-9]+\\s*$"));
    if (!digits.match(text).hasMatch()) return 0;
    bool fits = false;
    const quint64 width = text.trimmed().toULongLong(&fits, 10);
    if (fits && width <= largestGridWidth && columns * width <= largestGridWidth - widthBefore) return width;
    writeLogMessage(QStringLiteral("Warning: the ") + tag + QStringLiteral(" \"") + quotedInLine(text.trimmed())
                    + QStringLiteral("\" of the ") + itemName + QStringLiteral(" makes the grid wider than ")
                    + QString::number(largestGridWidth) + QStringLiteral(" em; the default width is used."));
    return 0;
}

// Names that an axis shows as its labels, cut as drawnTexts cuts them.
QStringList drawnLabels(const QStringList& names, const QString& what, const QString& itemName)
{
    return names.size() > maximumAxisLabels ? names : drawnTexts(names, drawnLabelLength, what, itemName);
}

// Values brought in to the chart's edge: the log says how many.
void reportFarOutside(const QStringList& numbers, bool includeZero, const QString& what, const QString& itemName,
                      const AxisRange& axis)
{
    const int count = countFarOutside(numbers, axis, includeZero);
    if (count == 0) return;
    writeLogMessage(QStringLiteral("Warning: ") + what + QStringLiteral(" of the ") + itemName
                    + QStringLiteral(" far outside its axis from ") + formatReal(axis.minimum) + QStringLiteral(" to ")
                    + formatReal(axis.maximum) + QStringLiteral(" are drawn at its edge: ") + QString::number(count)
                    + QStringLiteral(" of ") + QString::number(numbers.size()) + QLatin1Char('.'));
}

void declareUtf8(QDomDocument* document)
{
    // The declaration's encoding chooses the codec that save() writes with: a
    // character outside it would be lost, so a saved document is UTF-8.
    const QString utf8 = QStringLiteral("encoding='UTF-8'");
    QDomNode first = document->firstChild();
    if (first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml")) {
        QDomProcessingInstruction declaration = first.toProcessingInstruction();
        static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
        QString data = declaration.data();
        if (data.contains(encoding)) {
            data.replace(encoding, utf8);
        } else {
            static const QRegularExpression version(QStringLiteral("version\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
            const QRegularExpressionMatch match = version.match(data);
            data.insert(match.hasMatch() ? match.capturedEnd() : 0, QLatin1Char(' ') + utf8);
        }
        declaration.setData(data.trimmed());
    } else {
        document->insertBefore(
            document->createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0' ") + utf8),
            first);
    }
}

// Collects the page's garbage and returns the free memory to the system.
void giveBackMemory()
{
    QWebSettings::clearMemoryCaches();
    malloc_trim(0);
}

// A PDF ends with its trailer: a file cut by a failed write has none.
bool isWholePdf(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 5) return false;
    file.seek(std::max<qint64>(0, file.size() - 1024));
    return file.readAll().contains("%%EOF");
}

// A folder where no one but the user can put a file or a link.
bool isPrivateFolder(const QString& path)
{
    struct stat status {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0
        && ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// A document that exists but holds nothing: what a failed read leaves.
QDomDocument emptyDocument()
{
    QDomDocument document;
    document.setContent(QStringLiteral("<empty/>"));
    document.removeChild(document.documentElement());
    return document;
}

} // namespace

QString getDocumentsPath()
{
    return QDir::homePath() + QStringLiteral("/Documents");
}

QString getPageFolder()
{
    // The page file's name is fixed: in a folder others can write, they could
    // put a link there to a file of the user's.
    const QString documents = getDocumentsPath();
    if (isPrivateFolder(documents)) return QFileInfo(documents).absoluteFilePath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime)) return QFileInfo(runtime).absoluteFilePath();
    // Made without others' access, and removed when the program ends.
    static QTemporaryDir privateFolder(QDir::tempPath() + QStringLiteral("/kyvernviewer-XXXXXX"));
    return privateFolder.isValid() ? privateFolder.path() : QString();
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , outputDirectory(QString())
    , separator(QStringLiteral("\\"))
    , ui(new Ui::MainWindow)
    , dojoInterface(new DojoInterface)
{
    ui->setupUi(this);

    titleTag = QStringLiteral("h1");
    sectionTag = QStringLiteral("h2");
    subsectionTag = QStringLiteral("h3");

    webPage = new ViewerWebPage(ui->webView);
    ui->webView->setPage(webPage);
    // The web engine seeds the runtime's generator from the clock when it
    // starts; the page's element ids are to be the same on every start.
    std::srand(1);
    ui->treeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->webView->show();

    setSaved(true);
    setupWebView();
    createLogFile();

    // A page gives way to the next one whole: what the page before it held
    // goes back to the system once the next one has loaded.
    connect(ui->webView, &QWebView::loadFinished, this, []() { giveBackMemory(); });
    connect(ui->treeWidget, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { selectTreeWidgetAction(item); });
    connect(ui->treeWidget, &QTreeWidget::customContextMenuRequested, this, &MainWindow::showContextMenu);
}

MainWindow::~MainWindow()
{
    delete ui;
    if (assistantProcess.state() != QProcess::NotRunning) {
        assistantProcess.kill();
        assistantProcess.waitForFinished();
    }
    delete dojoInterface;
}

QWebView* MainWindow::getWebView() const
{
    return ui->webView;
}

// ---------------------------------------------------------------- names and title

QString MainWindow::getOutputFileName() const
{
    return outputDirectory.path() + QLatin1Char('/') + outputName + QStringLiteral(".kvo");
}

QString MainWindow::getHTMLFileName() const
{
    // With no document open the output folder is the program's, which the
    // user may not write to.
    const QString folder = outputName.isEmpty() ? getPageFolder() : outputDirectory.path();
    return folder + QLatin1Char('/') + outputName + QStringLiteral(".html");
}

QUrl MainWindow::getBaseUrl() const
{
    return QUrl::fromLocalFile(QCoreApplication::applicationFilePath());
}

void MainWindow::setSaved(const bool& newSaved)
{
    saved = newSaved;
    setWindowTitle(arrangeWindowTitle());
}

QString MainWindow::arrangeWindowTitle() const
{
    if (outputDocument.isNull()) return plainTitle;
    return outputName + (saved ? QStringLiteral(" - ") : QStringLiteral("* - ")) + plainTitle;
}

QStringList MainWindow::getAssistantArguments() const
{
    return {QStringLiteral("-collectionFile"), QStringLiteral("kyvernassistant.qhc"),
            QStringLiteral("-enableRemoteControl")};
}

// ---------------------------------------------------------------- output document

void MainWindow::setExistingOutput(const QString& path)
{
    const QFileInfo info(path);
    // The name keeps every dot but the extension's: iris.final.kvo is iris.final.
    writeOutputLine(QStringLiteral("Setting output file ") + info.completeBaseName() + QStringLiteral(".kvo..."));
    if (!info.exists()) {
        const QString message = QStringLiteral("The file ") + path + QStringLiteral(" does not exist.");
        writeOutputLine(message);
        writeLogMessage(message);
    }
    outputName = info.completeBaseName();
    outputDirectory.setPath(info.absolutePath());
    readKVO();
    writeOutputLine(QStringLiteral("Done!"));
}

void MainWindow::readKVO()
{
    const QString fileName = getOutputFileName();
    if (!QFileInfo::exists(fileName)) {
        writeOutputLine(QStringLiteral("The file ") + fileName + QStringLiteral(" does not exist."));
    }
    QFile file(fileName);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (!opened) writeOutputLine(QStringLiteral("Failed to open output file for reading."));

    outputDocument = emptyDocument();
    unreadFileName.clear();
    documentFileName.clear();
    QDomDocument parsed;
    QString reason = file.errorString();
    if (opened && BoundedXml::parse(file, parsed, &reason) == BoundedXml::Result::Parsed) {
        outputDocument = parsed;
        documentFileName = fileName;
        documentFile = FileIdentity::ofOpen(file.handle());
    } else {
        // A well-formed file refused for its size is not unparseable: the
        // reader's reason says which it was. What was not read is not written
        // over: saving the empty document would destroy the user's file.
        writeOutputLine(QStringLiteral("Failed to parse the output file into a DOM tree."));
        writeOutputLine(QStringLiteral("The output file ") + fileName + QStringLiteral(" was not read: ") + reason
                        + QStringLiteral(". The viewer will not save over it."));
        unreadFileName = fileName;
    }
    file.close();

    setupTreeWidget();
    setupWebView();
    setSaved(true);
}

bool MainWindow::writeKVO(QString* reason)
{
    const QString fileName = getOutputFileName();
    QString failure;
    if (isUnread()) {
        failure = QStringLiteral("the file could not be read, so there is no document to save over it");
        writeOutputLine(QStringLiteral("The output file ") + fileName + QStringLiteral(" is not written: ") + failure
                        + QLatin1Char('.'));
        if (reason) *reason = failure;
        return false;
    }
    declareUtf8(&outputDocument);
    bool opened = false;
    const bool written = CheckedWrite::writeFile(
        fileName,
        [this, &opened](QIODevice& device) {
            opened = true;
            QTextStream stream(&device);
            stream.setCodec("UTF-8");
            outputDocument.save(stream, 1);
            stream.flush();
            return stream.status() == QTextStream::Ok;
        },
        &failure);
    if (!written) {
        writeOutputLine(opened ? QStringLiteral("Failed to write output file.")
                               : QStringLiteral("Failed to open output file for writing."));
        if (reason) *reason = failure;
        return false;
    }
    documentFileName = fileName;
    documentFile = FileIdentity::of(fileName);
    return true;
}

bool MainWindow::isUnread() const
{
    return !unreadFileName.isEmpty() && unreadFileName == getOutputFileName();
}

void MainWindow::removeTasks()
{
    QDomElement root = outputDocument.firstChildElement(OutputTags::root);
    if (!root.isNull()) {
        // One pass: a search from the first child for each task costs the
        // square of the root's children.
        QDomElement task = root.firstChildElement(OutputTags::task);
        while (!task.isNull()) {
            const QDomElement next = task.nextSiblingElement(OutputTags::task);
            root.removeChild(task);
            task = next;
        }
    }
    setupTreeWidget();
    setupWebView();
    setSaved(false);
}

void MainWindow::writeHTML() const
{
    const QString fileName = getHTMLFileName();
    QString reason;
    const bool written = CheckedWrite::writeFile(
        fileName,
        [this](QIODevice& device) {
            QTextStream stream(&device);
            stream.setCodec("UTF-8");
            htmlDocument.save(stream, 1);
            stream.flush();
            return stream.status() == QTextStream::Ok;
        },
        &reason, CheckedWrite::Links::Replace);
    if (written) return;
    writeOutputLine(QStringLiteral("Failed to open HTML file for writing."));
    writeOutputLine(QStringLiteral("The page file ") + fileName + QStringLiteral(" was not written: ") + reason
                    + QLatin1Char('.'));
}

// ---------------------------------------------------------------- actions

bool MainWindow::save()
{
    QString reason;
    // Another program may have put its own file at the name since (the
    // editor sets the output aside while the engine runs, and the engine
    // writes a new one): that file was never read here.
    const QString fileName = getOutputFileName();
    if (fileName == documentFileName && FileIdentity::of(fileName) != documentFile) {
        reason = QStringLiteral("the file at its name is no longer the one the viewer read; another program has moved,"
                                " replaced or changed it (Kyvern Designer sets it aside while Kyvern Engine runs). Save As"
                                " writes the document to a file of your choice");
        writeOutputLine(QStringLiteral("The output file ") + fileName + QStringLiteral(" is not written: ") + reason
                        + QLatin1Char('.'));
        reportSaveFailure(reason);
        return false;
    }
    if (!writeKVO(&reason)) {
        reportSaveFailure(reason);
        return false;
    }
    setSaved(true);
    return true;
}

void MainWindow::reportSaveFailure(const QString& reason)
{
    QMessageBox::warning(this, QStringLiteral("Save output file"),
                         QStringLiteral("The output could not be saved to ") + getOutputFileName()
                             + QStringLiteral(": ") + reason + QStringLiteral(".\nIt stays unsaved."));
}

MainWindow::SaveAnswer MainWindow::askToSave(const QString& title)
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, title, QStringLiteral("The current output will be closed. Save changes?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return save() ? SaveAnswer::Saved : SaveAnswer::Cancelled;
    if (answer == QMessageBox::No) return SaveAnswer::Discarded;
    return SaveAnswer::Cancelled;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (saved || askToSave(QStringLiteral("Exit Kyvern Viewer")) != SaveAnswer::Cancelled) {
        // Answered once: the close that follows must not ask again.
        saved = true;
        if (stopDrawingWait) stopDrawingWait();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::on_actionExit_triggered()
{
    close();
}

void MainWindow::on_actionOpen_triggered()
{
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("Open Output"), getDocumentsPath(),
                                                          QStringLiteral("Kyvern Designer Output Files (*.kvo)"));
    if (fileName.isEmpty()) return;
    const QFileInfo info(fileName);
    outputDirectory.setPath(info.absolutePath());
    outputName = info.completeBaseName();
    readKVO();
}

void MainWindow::on_actionSave_triggered()
{
    // Nothing to save while no document is open.
    if (saved || outputName.isEmpty()) return;
    save();
}

void MainWindow::on_actionSaveAs_triggered()
{
    if (outputName.isEmpty()) return;
    if (isUnread()) {
        // The window holds nothing of the file: a copy of it would be a file
        // that holds no document.
        const QString message = QStringLiteral("There is no output to save: the file ") + getOutputFileName()
            + QStringLiteral(" could not be read.");
        writeOutputLine(message);
        QMessageBox::warning(this, QStringLiteral("Save output file"), message);
        return;
    }
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Save output file"),
                                                          getDocumentsPath(), QStringLiteral("KVO Files (*.kvo);;"));
    if (fileName.isEmpty()) return;
    const QFileInfo info(fileName);
    const QString writtenName = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".kvo");
    if (!mayWriteFileMadeFrom(this, QStringLiteral("Save output file"), fileName, writtenName)) return;
    const QString previousName = outputName;
    const QString previousDirectory = outputDirectory.path();
    outputDirectory.setPath(info.absolutePath());
    outputName = info.completeBaseName();
    QString reason;
    if (!writeKVO(&reason)) {
        reportSaveFailure(reason);
        outputName = previousName;
        outputDirectory.setPath(previousDirectory);
        setSaved(saved);
        return;
    }
    setSaved(true);
}

void MainWindow::on_actionClose_triggered()
{
    if (outputName.isEmpty()) return;
    if (!saved && askToSave(QStringLiteral("Close output")) == SaveAnswer::Cancelled) return;
    outputName.clear();
    unreadFileName.clear();
    documentFileName.clear();
    outputDocument.clear();
    outputDocument = QDomDocument();
    setupTreeWidget();
    setupWebView();
    setSaved(true);
}

void MainWindow::on_actionClear_triggered()
{
    // With no document open there is nothing to clear, and marking the empty
    // window unsaved would only lead Save to write a file named ".kvo".
    if (outputName.isEmpty()) return;
    // A file that could not be read left nothing to clear, and nothing that
    // Save may write over it.
    if (isUnread()) return;
    removeTasks();
}

bool MainWindow::exportPdf(const QString& fileName)
{
    if (!waitForDrawnPage(QStringLiteral("Export PDF"))) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString reason;
    if (printToFile(&printer, fileName, &reason)) return true;
    reportPrintFailure(QStringLiteral("Export PDF"), fileName, reason);
    return false;
}

bool MainWindow::printToFile(QPrinter* printer, const QString& fileName, QString* reason)
{
    // The printer writes whatever it can and says nothing of a failed write:
    // it prints beside the file, and the old file is replaced only by a whole one.
    CheckedWrite::ReadyFile ready(fileName);
    if (!ready.create(reason)) return false;
    // Printed to a file, the page is a PDF, whatever the ready file is called.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(ready.path());
    printPage(printer);
    printer->setOutputFileName(fileName);
    if (printer->printerState() == QPrinter::Error) {
        *reason = QStringLiteral("the printer failed");
        return false;
    }
    if (printer->outputFormat() == QPrinter::PdfFormat && !isWholePdf(ready.path())) {
        *reason = QStringLiteral("the printer could not write the whole file (the disk may be full)");
        return false;
    }
    return ready.commit(reason);
}

void MainWindow::reportPrintFailure(const QString& title, const QString& fileName, const QString& reason)
{
    const QString message = QStringLiteral("The page could not be printed to ") + fileName + QStringLiteral(": ")
        + reason + QLatin1Char('.');
    writeOutputLine(message);
    QMessageBox::warning(this, title,
                         QFileInfo::exists(fileName) ? message + QStringLiteral("\nThe file there is left as it was.")
                                                     : message);
}

bool MainWindow::waitForDrawnPage(const QString& title)
{
    PageDrawing* drawing = webPage->pageDrawing();
    if (!drawing->isDrawn()) {
        QProgressDialog progress(this);
        progress.setWindowTitle(title);
        progress.setWindowModality(Qt::NonModal);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.setMinimumDuration(0);
        const auto showProgress = [&progress](int drawn, int total) {
            progress.setMaximum(std::max(total, 1));
            progress.setValue(drawn);
            progress.setLabelText(QStringLiteral("The page is printed once it is drawn: ") + QString::number(drawn)
                                  + QStringLiteral(" of its ") + QString::number(total)
                                  + QStringLiteral(" charts, drawings and scripts are drawn."));
        };
        showProgress(drawing->drawnParts(), drawing->parts());
        progress.show();
        // The first end counts: a page drawn just after Cancel is not printed.
        QEventLoop wait;
        DrawingWaitEnd end = DrawingWaitEnd::Quit;
        const auto stop = [&wait, &end](DrawingWaitEnd how) {
            if (end != DrawingWaitEnd::Quit) return;
            end = how;
            wait.quit();
        };
        connect(drawing, &PageDrawing::progressed, &progress, showProgress);
        connect(drawing, &PageDrawing::pageDrawn, &wait, [&stop]() { stop(DrawingWaitEnd::Drawn); });
        connect(drawing, &PageDrawing::restarted, &wait, [&stop]() { stop(DrawingWaitEnd::Replaced); });
        connect(&progress, &QProgressDialog::canceled, &wait, [&stop]() { stop(DrawingWaitEnd::Cancelled); });
        // One print waits at a time.
        const QList<QAction*> printing{ui->actionExportPdf, ui->actionPrint, ui->actionPrintPreview};
        for (QAction* action : printing) action->setEnabled(false);
        stopDrawingWait = [&stop]() { stop(DrawingWaitEnd::Closed); };
        wait.exec();
        stopDrawingWait = nullptr;
        for (QAction* action : printing) action->setEnabled(true);
        if (end != DrawingWaitEnd::Drawn) {
            const char* reason = end == DrawingWaitEnd::Replaced ? "another page replaced it before it was drawn"
                : end == DrawingWaitEnd::Cancelled ? "the print was cancelled while the page was drawn"
                                                   : "the window was closed before the page was drawn";
            writeOutputLine(title + QStringLiteral(": the page is not printed: ") + QLatin1String(reason)
                            + QLatin1Char('.'));
            return false;
        }
    }
    if (!drawing->failure().isEmpty()) {
        writeOutputLine(title + QStringLiteral(": the page is printed as far as it could be drawn: ")
                        + drawing->failure() + QLatin1Char('.'));
    }
    return true;
}

void MainWindow::printPage(QPrinter* printer)
{
    // The PDF's title, and the print job's name.
    printer->setDocName(outputName.isEmpty() ? plainTitle : outputName);
    QWebFrame* frame = ui->webView->page()->mainFrame();
    frame->evaluateJavaScript(dojoInterface->writePrintTables());
    frame->evaluateJavaScript(dojoInterface->writePrintKeeps());
    frame->evaluateJavaScript(dojoInterface->writePrintScaling());
    frame->evaluateJavaScript(dojoInterface->writePrintGroups());
    // The printed form of long tables and its layout take hundreds of
    // megabytes: the garbage of making the page and the printed form goes
    // before the layout, and the printed form, removed, is given back after.
    giveBackMemory();
    ui->webView->print(printer);
    frame->evaluateJavaScript(dojoInterface->writePrintGroupsRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintScalingRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintKeepsRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintTablesRemoval());
    giveBackMemory();
}

void MainWindow::on_actionExportPdf_triggered()
{
    QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Export PDF"), getDocumentsPath(),
                                                    QStringLiteral("PDF Files (*.pdf);;"));
    if (fileName.isEmpty()) return;
    const QString chosenName = fileName;
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".pdf");
    if (!mayWriteFileMadeFrom(this, QStringLiteral("Export PDF"), chosenName, fileName)) return;
    exportPdf(fileName);
}

void MainWindow::on_actionPrint_triggered()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog* dialog = new QPrintDialog(&printer, this);
    if (ui->webView->hasSelection()) dialog->addEnabledOption(QAbstractPrintDialog::PrintSelection);
    dialog->setWindowTitle(QStringLiteral("Print Document"));
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog;
    if (!accepted) return;
    printDocument(&printer, QStringLiteral("Print Document"));
}

void MainWindow::printDocument(QPrinter* printer, const QString& title)
{
    if (!waitForDrawnPage(title)) return;
    // Printed to a file, the page goes the way of an exported one.
    const QString fileName = printer->outputFileName();
    if (!fileName.isEmpty()) {
        QString reason;
        if (!printToFile(printer, fileName, &reason)) reportPrintFailure(title, fileName, reason);
        return;
    }
    printPage(printer);
    if (printer->printerState() == QPrinter::Error) {
        const QString message = QStringLiteral("The page could not be printed: the printer failed.");
        writeOutputLine(message);
        QMessageBox::warning(this, title, message);
    }
}

void MainWindow::on_actionPrintPreview_triggered()
{
    if (!waitForDrawnPage(QStringLiteral("Print preview"))) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    preparePreview(dialog.findChild<QPrintPreviewWidget*>());
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &MainWindow::printPreview);
    dialog.exec();
}

void MainWindow::preparePreview(QPrintPreviewWidget* widget)
{
    if (widget) pagePreview = new PagePreview(widget, [this](QPrinter* printer) { printPage(printer); });
}

void MainWindow::printPreview(QPrinter* printer)
{
    // The preview's sheets are printed as they come in sight; its Print goes
    // to the printer (or its file) as the Print action does.
    if (pagePreview && PagePreview::isPreviewPrinter(printer)) {
        pagePreview->paintSheets(printer);
        return;
    }
    printDocument(printer, QStringLiteral("Print preview"));
}

void MainWindow::on_actionStandardBar_triggered()
{
    const bool hidden = ui->standardToolBar->isHidden();
    ui->standardToolBar->setVisible(hidden);
    ui->actionStandardBar->setIconVisibleInMenu(hidden);
}

void MainWindow::on_actionHelpBar_triggered()
{
    const bool hidden = ui->helpToolBar->isHidden();
    ui->helpToolBar->setVisible(hidden);
    ui->actionHelpBar->setIconVisibleInMenu(hidden);
}

void MainWindow::on_actionCollapseAll_triggered()
{
    ui->treeWidget->collapseAll();
}

void MainWindow::on_actionExpandAll_triggered()
{
    ui->treeWidget->expandAll();
}

void MainWindow::showContextMenu(const QPoint& point)
{
    if (!ui->treeWidget->itemAt(point)) return;
    QMenu menu(ui->treeWidget);
    menu.setStyleSheet(contextMenuStyleSheet());
    QAction* expandAll = menu.addAction(QIcon(QStringLiteral(":/icons/icons/expand_list.svg")),
                                        QStringLiteral("Expand All"));
    QAction* collapseAll = menu.addAction(QIcon(QStringLiteral(":/icons/icons/collapse_list.svg")),
                                          QStringLiteral("Collapse All"));
    QAction* chosen = menu.exec(ui->treeWidget->viewport()->mapToGlobal(point));
    if (chosen == expandAll) {
        ui->treeWidget->expandAll();
    } else if (chosen == collapseAll) {
        ui->treeWidget->collapseAll();
    } else {
        qDebug() << "void MainWindow::showContextMenu(const QPoint&) const \n"
                    "Error: no action has been implemented in the context menu.";
    }
}

void MainWindow::on_actionKyvernAssistant_triggered()
{
    if (assistantProcess.state() == QProcess::NotRunning) {
        const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/') + assistantName;
        if (!QFileInfo(program).isExecutable()) return;
        assistantProcess.start(program, getAssistantArguments(), QIODevice::ReadWrite);
        if (!assistantProcess.waitForStarted(30000)) return;
    }
    if (QWidget* focus = QApplication::focusWidget()) {
        QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier));
        QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::ControlModifier));
    }
    raiseProcessWindow(assistantProcess.processId());
}

void MainWindow::on_actionWebPage_triggered()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(productWebAddress())));
}

void MainWindow::on_actionAbout_triggered()
{
    QMessageBox::about(this, QStringLiteral("About Kyvern Designer - Viewer"),
                       QStringLiteral("Kyvern Designer - Viewer\n\nVersion %1.%2.%3\n\n"
                                      "This program comes with ABSOLUTELY NO WARRANTY.\n\n"
                                      "Copyright the Kyvern Designer developers. All rights reserved.")
                           .arg(majorVersion)
                           .arg(minorVersion)
                           .arg(patchVersion));
}

// ---------------------------------------------------------------- index tree

void MainWindow::setupTreeWidget()
{
    static const QMap<QString, QString> componentIcons = {
        {QStringLiteral("Data set"), QStringLiteral(":/icons/icons/data_set.svg")},
        {QStringLiteral("Neural network"), QStringLiteral(":/icons/icons/neural_network.svg")},
        {QStringLiteral("Performance functional"), QStringLiteral(":/icons/icons/performance_functional.svg")},
        {QStringLiteral("Training strategy"), QStringLiteral(":/icons/icons/training_strategy.svg")},
        {QStringLiteral("Testing analysis"), QStringLiteral(":/icons/icons/testing_analysis.svg")},
    };
    // "Plot" has an entry but no icon of its own among the resources.
    static const QMap<QString, QString> itemIcons = {
        {OutputTags::text, QStringLiteral(":/icons/icons/text.svg")},
        {OutputTags::preformattedText, QStringLiteral(":/icons/icons/text.svg")},
        {OutputTags::table, QStringLiteral(":/icons/icons/table.svg")},
        {OutputTags::plot, QString()},
        {OutputTags::pieChart, QStringLiteral(":/icons/icons/pie_chart.svg")},
        {OutputTags::barsChart, QStringLiteral(":/icons/icons/bars_chart.svg")},
        {OutputTags::histogramChart, QStringLiteral(":/icons/icons/bars_chart_vertical.svg")},
        {OutputTags::lineChart, QStringLiteral(":/icons/icons/line_chart.svg")},
        {OutputTags::scatterChart, QStringLiteral(":/icons/icons/scatter_chart.svg")},
        {OutputTags::linearRegressionChart, QStringLiteral(":/icons/icons/linear_regression_chart.svg")},
        {OutputTags::neuralNetworkGraph, QStringLiteral(":/icons/icons/graph_neural_network.svg")},
    };

    // Loading an SVG icon parses the file: each is loaded once per build and
    // shared by its entries.
    QHash<QString, QIcon> icons;
    const auto icon = [&icons](const QString& path) {
        auto found = icons.find(path);
        if (found == icons.end()) found = icons.insert(path, QIcon(path));
        return *found;
    };

    QTreeWidget* tree = ui->treeWidget;
    tree->clear();
    const QDomElement root = outputDocument.firstChildElement(OutputTags::root);
    if (root.isNull()) return;

    unsigned taskNumber = 0;
    if (!root.firstChildElement(OutputTags::description).isNull()) {
        auto* entry = new QTreeWidgetItem(tree, QStringList(QStringLiteral("1. Project description")));
        entry->setIcon(0, icon(QStringLiteral(":/icons/icons/text.svg")));
        taskNumber = 1;
    }
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull();
         task = task.nextSiblingElement()) {
        const QString component = task.attribute(OutputTags::component);
        ++taskNumber;
        auto* taskEntry =
            new QTreeWidgetItem(tree, QStringList(QString::number(taskNumber) + QStringLiteral(". ") + indexTitle(task)));
        if (componentIcons.contains(component)) {
            taskEntry->setIcon(0, icon(componentIcons.value(component)));
        } else {
            writeOutputLine(QStringLiteral("void MainWindow::setupTreeWidget() \nUnknown task component: ")
                            + quotedInLine(component) + QLatin1Char('.'));
        }
        unsigned itemNumber = 0;
        for (QDomElement item = task.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
            ++itemNumber;
            auto* itemEntry = new QTreeWidgetItem(
                taskEntry, QStringList(QString::number(taskNumber) + QLatin1Char('.') + QString::number(itemNumber)
                                       + QStringLiteral(". ") + indexTitle(item)));
            const QString name = item.tagName();
            if (!itemIcons.contains(name)) {
                writeOutputLine(QStringLiteral("void MainWindow::setupTreeWidget() \nUnknown tag name: ") + quotedInLine(name)
                                + QLatin1Char('.'));
            } else if (!itemIcons.value(name).isEmpty()) {
                itemEntry->setIcon(0, icon(itemIcons.value(name)));
            }
        }
    }
}

void MainWindow::selectTreeWidgetAction(QTreeWidgetItem* item)
{
    if (!item) return;
    ui->webView->page()->mainFrame()->evaluateJavaScript(dojoInterface->writeHeadingSelection(item->text(0)));
}

// ---------------------------------------------------------------- report page

void MainWindow::setupWebView()
{
    createHTMLDocument();
    if (!outputName.isEmpty()) parseOutput();
    // One script makes every caption and text an edit box: a script of its
    // own for each makes the page's start grow with the square of its items.
    if (!inlineEditBoxIds.isEmpty()) appendScript(dojoInterface->writeInlineEditBoxes(inlineEditBoxIds));
    if (!tableGrids.isEmpty()) appendScript(dojoInterface->writeTables(tableGrids));
    if (pageHasCharts) appendScript(dojoInterface->writeChartFitting());
    const QString text = htmlDocument.toString(1);
    webPage->pageDrawing()->restart();
    // Without a charset the web view reads the bytes as Latin-1.
    ui->webView->setContent(text.toUtf8(), QStringLiteral("text/html; charset=utf-8"), getBaseUrl());
}

void MainWindow::createHTMLDocument()
{
    htmlDocument.clear();
    htmlDocument = QDomDocument();
    sectionCount = 0;
    subsectionCount = 0;
    inlineEditBoxIds.clear();
    tableGrids.clear();
    elementIds.clear();
    pageBudget.reset();
    pageHasCharts = false;
    htmlDocument.appendChild(htmlDocument.createProcessingInstruction(QStringLiteral("xml"),
                                                                      QStringLiteral("version='1.0'")));
    QDomElement html = htmlDocument.createElement(QStringLiteral("html"));
    htmlDocument.appendChild(html);

    QDomElement head = htmlDocument.createElement(QStringLiteral("head"));
    html.appendChild(head);
    QDomElement style = htmlDocument.createElement(QStringLiteral("style"));
    style.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
    head.appendChild(style);
    style.appendChild(htmlDocument.createTextNode(dojoInterface->writeStyle()));
    QDomElement loader = htmlDocument.createElement(QStringLiteral("script"));
    loader.setAttribute(QStringLiteral("src"), dojoInterface->writeDojoSource());
    loader.setAttribute(QStringLiteral("data-dojo-config"), dojoInterface->writeDojoConfig());
    head.appendChild(loader);
    loader.appendChild(htmlDocument.createTextNode(QString()));
    QDomElement drawingQueue = htmlDocument.createElement(QStringLiteral("script"));
    head.appendChild(drawingQueue);
    drawingQueue.appendChild(htmlDocument.createTextNode(dojoInterface->writeDrawingQueue()));

    QDomElement body = htmlDocument.createElement(QStringLiteral("body"));
    html.appendChild(body);
    body.setAttribute(QStringLiteral("class"), QStringLiteral("claro"));
    body.setAttribute(QStringLiteral("style"), QStringLiteral("margin:0.2cm;"));
    QDomElement banner = htmlDocument.createElement(QStringLiteral("img"));
    banner.setAttribute(QStringLiteral("src"), QStringLiteral("dojo/kyvern_viewer_banner.svg"));
    banner.setAttribute(QStringLiteral("height"), QStringLiteral("100"));
    body.appendChild(banner);
    for (int i = 0; i < 3; ++i) body.appendChild(htmlDocument.createElement(QStringLiteral("br")));
}

QDomElement MainWindow::htmlElement() const
{
    return htmlDocument.firstChildElement(QStringLiteral("html"));
}

QDomElement MainWindow::headElement() const
{
    return htmlElement().firstChildElement(QStringLiteral("head"));
}

QDomElement MainWindow::bodyElement() const
{
    return htmlElement().firstChildElement(QStringLiteral("body"));
}

QDomElement MainWindow::lastSection() const
{
    return bodyElement().lastChildElement(QStringLiteral("section"));
}

QDomElement MainWindow::lastSubsection() const
{
    return lastSection().lastChildElement(QStringLiteral("section"));
}

QDomElement MainWindow::paragraphParent() const
{
    const QDomElement subsection = lastSubsection();
    return subsection.isNull() ? lastSection() : subsection;
}

QString MainWindow::newElementId()
{
    // Ids are random; two equal ones on a page would draw two items into one
    // division, or fail the second caption box.
    QString id;
    do {
        id = generateRandomId();
    } while (elementIds.contains(id));
    elementIds.insert(id);
    return id;
}

void MainWindow::parseOutput()
{
    append_title();
    const QDomElement root = outputDocument.firstChildElement(OutputTags::root);
    if (root.isNull()) {
        writeOutputLine(QStringLiteral("void MainWindow::parseOutput() \nError: kyvern designer output element is NULL."));
        return;
    }
    const QDomElement description = root.firstChildElement(OutputTags::description);
    if (!description.isNull()) parseDescription(description);
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull();
         task = task.nextSiblingElement()) {
        parseTask(task);
    }
}

void MainWindow::append_title()
{
    QDomElement body = bodyElement();
    if (body.isNull()) throw std::logic_error(pageError("void append_title(void)", "Body element is NULL.").toStdString());
    QDomElement title = htmlDocument.createElement(titleTag);
    body.appendChild(title);
    title.appendChild(htmlDocument.createTextNode(outputName));
}

void MainWindow::parseDescription(const QDomElement& description)
{
    append_section(QStringLiteral("Project description"));
    const QString text = shownText(description.text(), QStringLiteral("texts"), QStringLiteral("project description"));
    const QString id = newElementId();
    inlineEditBoxIds << id;
    appendParagraph(id, text);
}

void MainWindow::parseTask(const QDomElement& task)
{
    append_section(shownTitle(task));
    for (QDomElement item = task.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        parseSubtask(item);
    }
}

void MainWindow::append_section(const QString& title)
{
    QDomElement body = bodyElement();
    if (body.isNull()) {
        throw std::logic_error(
            pageError("void append_section(const QString&)", "Body element is NULL.", "MainWindow").toStdString());
    }
    QDomElement section = htmlDocument.createElement(QStringLiteral("section"));
    section.setAttribute(QStringLiteral("title"), title);
    body.appendChild(section);
    ++sectionCount;
    subsectionCount = 0;
    QDomElement heading = htmlDocument.createElement(sectionTag);
    section.appendChild(heading);
    heading.appendChild(htmlDocument.createTextNode(QString::number(count_current_section_number())
                                                    + QStringLiteral(". ") + title));
}

unsigned MainWindow::count_current_section_number() const
{
    const QDomElement body = bodyElement();
    if (body.isNull()) {
        throw std::logic_error(
            pageError("unsigned count_current_section_number(void) const", "Body element is NULL.").toStdString());
    }
    // Sections and subsections are only ever appended, so running counts are
    // the counts in the page; counting the page for every heading is quadratic.
    return sectionCount;
}

void MainWindow::parseSubtask(const QDomElement& item)
{
    appendSubsection(shownTitle(item));
    const QString name = item.tagName();
    if (name == OutputTags::text) {
        parseText(item);
    } else if (name == OutputTags::preformattedText) {
        parsePreformattedText(item);
    } else if (name == OutputTags::table) {
        parseTable(item);
    } else if (name == OutputTags::barsChart) {
        parseBarsChart(item);
    } else if (name == OutputTags::pieChart) {
        parsePieChart(item);
    } else if (name == OutputTags::histogramChart) {
        parseHistogramChart(item);
    } else if (name == OutputTags::lineChart) {
        parseLineChart(item);
    } else if (name == OutputTags::linearRegressionChart) {
        parseLinearRegressionChart(item);
    } else if (name == OutputTags::neuralNetworkGraph) {
        parseNeuralNetworkGraph(item);
    } else {
        writeOutputLine(QStringLiteral("void MainWindow::parseSubtask(const QDomElement&) \nUnknown subtask name: ")
                        + quotedInLine(name) + QLatin1Char('.'));
    }
}

void MainWindow::appendSubsection(const QString& title)
{
    QDomElement section = lastSection();
    if (section.isNull()) {
        throw std::logic_error(
            pageError("void appendSubsection(const QString&)", "Section element is NULL.", "MainWindow").toStdString());
    }
    QDomElement subsection = htmlDocument.createElement(QStringLiteral("section"));
    subsection.setAttribute(QStringLiteral("title"), title);
    section.appendChild(subsection);
    ++subsectionCount;
    QDomElement heading = htmlDocument.createElement(subsectionTag);
    subsection.appendChild(heading);
    heading.appendChild(htmlDocument.createTextNode(QString::number(count_current_section_number())
                                                    + QLatin1Char('.')
                                                    + QString::number(countCurrentSubsectionNumber())
                                                    + QStringLiteral(". ") + title));
}

unsigned MainWindow::countCurrentSubsectionNumber() const
{
    const QDomElement section = lastSection();
    if (section.isNull()) {
        throw std::logic_error(
            pageError("unsigned countCurrentSubsectionNumber(void) const", "Section element is NULL.").toStdString());
    }
    return subsectionCount;
}

void MainWindow::parseText(const QDomElement& item)
{
    const QString text = shownText(item.text(), QStringLiteral("texts"), itemLabel(item));
    const QString id = newElementId();
    inlineEditBoxIds << id;
    appendParagraph(id, text);
}

void MainWindow::parsePreformattedText(const QDomElement& item)
{
    appendCaption(item);
    const QString text = shownText(childText(item, OutputTags::text), QStringLiteral("texts"), itemLabel(item));
    const QString textId = newElementId();
    inlineEditBoxIds << textId;
    appendPreformattedText(textId, text);
}

void MainWindow::appendScript(const QString& script)
{
    QDomElement head = headElement();
    if (head.isNull()) {
        throw std::logic_error(pageError("void appendScript(const QString&)", "Head element is NULL.").toStdString());
    }
    QDomElement element = htmlDocument.createElement(QStringLiteral("script"));
    head.appendChild(element);
    element.appendChild(htmlDocument.createTextNode(script));
}

void MainWindow::appendDivision(const QString& id, const QString& style)
{
    QDomElement center = htmlDocument.createElement(QStringLiteral("center"));
    QDomElement division = htmlDocument.createElement(QStringLiteral("div"));
    division.setAttribute(QStringLiteral("id"), id);
    if (!style.isEmpty()) division.setAttribute(QStringLiteral("style"), style);
    lastSubsection().appendChild(center);
    center.appendChild(division);
    division.appendChild(htmlDocument.createTextNode(QString()));
}

void MainWindow::appendParagraph(const QString& id, const QString& text)
{
    QDomElement paragraph = htmlDocument.createElement(QStringLiteral("p"));
    QDomElement division = htmlDocument.createElement(QStringLiteral("div"));
    division.setAttribute(QStringLiteral("id"), id);
    paragraphParent().appendChild(paragraph);
    paragraph.appendChild(division);
    division.appendChild(htmlDocument.createTextNode(text));
}

void MainWindow::appendPreformattedText(const QString& id, const QString& text)
{
    QDomElement paragraph = htmlDocument.createElement(QStringLiteral("p"));
    QDomElement pre = htmlDocument.createElement(QStringLiteral("pre"));
    pre.setAttribute(QStringLiteral("id"), id);
    lastSubsection().appendChild(paragraph);
    paragraph.appendChild(pre);
    pre.appendChild(htmlDocument.createTextNode(text));
}

void MainWindow::appendPieChartDivisions(const QString& chartId, const QString& legendId)
{
    const QString cellStyle = QStringLiteral("display:table-cell; width:225px; height:225px;");
    QDomElement center = htmlDocument.createElement(QStringLiteral("center"));
    QDomElement table = htmlDocument.createElement(QStringLiteral("div"));
    table.setAttribute(QStringLiteral("style"), QStringLiteral("display:table;"));
    center.appendChild(table);
    for (const QString& id : {chartId, legendId}) {
        QDomElement cell = htmlDocument.createElement(QStringLiteral("div"));
        cell.setAttribute(QStringLiteral("id"), id);
        cell.setAttribute(QStringLiteral("style"), cellStyle);
        table.appendChild(cell);
        cell.appendChild(htmlDocument.createTextNode(QString()));
    }
    lastSection().appendChild(center);
}

void MainWindow::appendErrorMessage(const QString& message)
{
    QDomElement image = htmlDocument.createElement(QStringLiteral("img"));
    image.setAttribute(QStringLiteral("src"), QStringLiteral("dojo/error.svg"));
    image.setAttribute(QStringLiteral("height"), QStringLiteral("50"));
    image.setAttribute(QStringLiteral("align"), QStringLiteral("center"));
    QDomElement paragraph = htmlDocument.createElement(QStringLiteral("p"));
    QDomElement division = htmlDocument.createElement(QStringLiteral("div"));
    division.setAttribute(QStringLiteral("id"), newElementId());
    QDomElement parent = paragraphParent();
    parent.appendChild(image);
    parent.appendChild(paragraph);
    paragraph.appendChild(division);
    division.appendChild(htmlDocument.createTextNode(message));
}

// ---------------------------------------------------------------- item writers

QStringList MainWindow::splitList(const QDomElement& item, const QString& tag) const
{
    return childText(item, tag).split(separator);
}

void MainWindow::appendCaption(const QDomElement& item)
{
    const QString caption = shownText(childText(item, OutputTags::caption), QStringLiteral("captions"), itemLabel(item));
    const QString id = newElementId();
    inlineEditBoxIds << id;
    appendParagraph(id, caption);
}

void MainWindow::appendItemError(const QString& logMessage, const QString& itemName)
{
    writeLogMessage(logMessage);
    appendErrorMessage(QStringLiteral("There has been an error reading the file kvo. The ") + itemName
                       + QStringLiteral(" is not displayed."));
}

bool MainWindow::listSizesMatch(const QStringList& first, const QStringList& second, const QString& logMessage,
                                const QString& itemName)
{
    if (first.size() == second.size()) return true;
    appendItemError(logMessage.arg(QString::number(first.size()), QString::number(second.size())), itemName);
    return false;
}

bool MainWindow::readScriptNumbers(const QStringList& texts, QStringList* numbers, const QString& logMessage,
                                   const QString& itemName)
{
    if (toScriptNumbers(texts, numbers)) return true;
    appendItemError(logMessage, itemName);
    return false;
}

void MainWindow::refuseOverLimit(const QString& itemName, const QString& count, quint64 maximum,
                                 const QString& where)
{
    writeLogMessage(QStringLiteral("Error: the ") + itemName + QStringLiteral(" has ") + count
                    + QStringLiteral("; at most ") + QString::number(maximum) + QStringLiteral(" are drawn") + where
                    + QLatin1Char('.'));
    appendErrorMessage(QStringLiteral("The ") + itemName + QStringLiteral(" is not displayed: it has ") + count
                       + QStringLiteral(", more than the ") + QString::number(maximum)
                       + QStringLiteral(" that the viewer draws") + where + QLatin1Char('.'));
}

bool MainWindow::chargePageDrawing(const QString& itemName, const DrawingCost& cost)
{
    if (pageBudget.charge(cost)) return true;
    const QString total = PageBudget::describe(pageBudget.with(cost));
    const QString budget = PageBudget::describe({pageDrawingMilliseconds, pageDrawingMegabytes}).mid(6);
    writeLogMessage(QStringLiteral("Error: the ") + itemName
                    + QStringLiteral(" is not drawn: with the charts and drawings before it the page would take ") + total
                    + QStringLiteral(" to draw them; a page draws at most ") + budget + QLatin1Char('.'));
    appendErrorMessage(QStringLiteral("The ") + itemName
                       + QStringLiteral(" is not displayed: with the charts and drawings before it the page would take ")
                       + total + QStringLiteral(" to draw them, more than the ") + budget
                       + QStringLiteral(" that the viewer gives a page."));
    return false;
}

namespace {

// An axis from zero to a maximum of zero has no length to draw on; empty
// when the maximum is above zero. The maximum's text is named: one that is
// no whole number reads as 0.
QString zeroAxisError(unsigned maximum, const QString& maximumText, const QString& axisName,
                      const QString& itemName)
{
    if (maximum > 0) return QString();
    return QStringLiteral("Error: the ") + axisName + QStringLiteral(" axis of the ") + itemName
        + QStringLiteral(" runs from 0 to 0 (Maximum \"") + quotedInLine(maximumText)
        + QStringLiteral("\"); its maximum must be a whole number greater than 0.");
}

// A chart of no points or bins has an empty list: no entry, rather than one empty one
// that reads as a value that is no number.
QStringList pointEntries(QStringList entries)
{
    if (entries.size() == 1 && entries.first().trimmed().isEmpty()) entries.clear();
    return entries;
}

} // namespace

void MainWindow::parseBarsChart(const QDomElement& item)
{
    appendCaption(item);
    const QStringList values = splitList(item, OutputTags::data);
    const QStringList names = splitList(item, OutputTags::names);
    if (!listSizesMatch(values, names,
                        QStringLiteral("Error: the number of bars = %1 is different that the number of values = %2"),
                        QStringLiteral("bars chart"))) {
        return;
    }
    if (!wholeNumbersFinite(values + QStringList(childText(item, OutputTags::maximum)))) {
        appendItemError(notFiniteWholeNumber(QStringLiteral("bars chart")), QStringLiteral("bars chart"));
        return;
    }
    if (values.size() > maximumBars) {
        refuseOverLimit(QStringLiteral("bars chart"), QString::number(values.size()) + QStringLiteral(" bars"),
                        maximumBars);
        return;
    }
    const unsigned maximum = readUnsigned(childText(item, OutputTags::maximum));
    const QString emptyAxis =
        zeroAxisError(maximum, childText(item, OutputTags::maximum), QStringLiteral("value"), QStringLiteral("bars chart"));
    if (!emptyAxis.isEmpty()) {
        appendItemError(emptyAxis, QStringLiteral("bars chart"));
        return;
    }
    if (!chargePageDrawing(QStringLiteral("bars chart"), chartCost(quint64(values.size()), 0, 0, 0))) return;
    pageHasCharts = true;
    const QString data = dojoInterface->writeBarsChartData(dojoInterface->toUnsignedVector(values));
    const QString labels =
        dojoInterface->writeLabels(drawnLabels(names, QStringLiteral("bar names"), QStringLiteral("bars chart")));
    const QString id = newElementId();
    appendScript(dojoInterface->writeBarsChart(data, labels, id, maximum));
    appendDivision(id, chartStyle);
}

void MainWindow::parsePieChart(const QDomElement& item)
{
    appendCaption(item);
    const QStringList values = splitList(item, OutputTags::data);
    const QStringList legends = splitList(item, OutputTags::names);
    const QString itemName = QStringLiteral("pie chart");
    if (!listSizesMatch(values, legends,
                        QStringLiteral("Error: the number of pie chart divisions = %1"
                                       " is different that the number of descriptions = %2"),
                        itemName)) {
        return;
    }
    // Shares too thin to see are not merged into one: that would show a
    // slice the document does not have.
    if (values.size() > maximumPieSlices) {
        refuseOverLimit(itemName, QString::number(values.size()) + QStringLiteral(" slices"), maximumPieSlices);
        return;
    }
    QStringList numbers;
    if (!readScriptNumbers(values, &numbers, QStringLiteral("Error: a pie chart value is not a number."), itemName)) {
        return;
    }
    if (!chargePageDrawing(itemName, chartCost(0, 0, 0, quint64(numbers.size())))) return;
    const QString data = dojoInterface->writePieChartData(drawablePieValues(numbers),
                                                          shownTexts(legends, QStringLiteral("names"), itemLabel(item)));
    const QString chartId = newElementId();
    const QString legendId = newElementId();
    appendScript(dojoInterface->writePieChart(data, chartId, legendId));
    appendPieChartDivisions(chartId, legendId);
}

void MainWindow::parseHistogramChart(const QDomElement& item)
{
    appendCaption(item);
    const QStringList centers = pointEntries(splitList(item, OutputTags::centers));
    const QStringList frequencies = pointEntries(splitList(item, OutputTags::frequencies));
    const QString itemName = QStringLiteral("histogram chart");
    if (!listSizesMatch(centers, frequencies,
                        QStringLiteral("Error: the number of centers = %1 is different that the number of frecuencies = %2"),
                        itemName)) {
        return;
    }
    QStringList numbers;
    if (!readScriptNumbers(frequencies, &numbers, QStringLiteral("Error: a histogram frequency is not a number."),
                           itemName)) {
        return;
    }
    if (!wholeNumbersFinite(QStringList(childText(item, OutputTags::maximum)))) {
        appendItemError(notFiniteWholeNumber(itemName), itemName);
        return;
    }
    const unsigned documentMaximum = readUnsigned(childText(item, OutputTags::maximum));
    const QString emptyAxis =
        zeroAxisError(documentMaximum, childText(item, OutputTags::maximum), QStringLiteral("frequency"), itemName);
    if (!emptyAxis.isEmpty()) {
        appendItemError(emptyAxis, itemName);
        return;
    }
    // The page draws more bins than its plot's pixel columns merged, each
    // column as high as their mean frequency; a very long list is merged
    // first on a finer grid, so that its script stays short.
    const int bins = numbers.size();
    int binsPerEntry = 1;
    const QStringList entries = mergeBins(numbers, finePlotColumns, &binsPerEntry);
    if (!chargePageDrawing(itemName, chartCost(quint64(std::min(entries.size(), chartWidth)), 0, 0, 0))) return;
    pageHasCharts = true;
    const QString labels = dojoInterface->writeLabels(drawnLabels(centers, QStringLiteral("centers"), itemName));
    if (bins > narrowestPlotColumns) {
        writeLogMessage(QStringLiteral("Warning: the histogram chart has ") + QString::number(bins)
                        + QStringLiteral(" bins; where they are more than its plot's pixel columns, neighbouring bins"
                                         " are drawn as one column, as high as their mean frequency, the last column"
                                         " holding the bins left over."));
    }
    const AxisRange frequencyAxis = drawableAxis(0.0, documentMaximum, true);
    reportFarOutside(numbers, true, QStringLiteral("frequencies"), itemName, frequencyAxis);
    const QStringList drawn = drawableValues(entries, frequencyAxis, true);
    const QString data = binsPerEntry == 1 ? dojoInterface->writeHistogramData(drawn)
                                           : dojoInterface->writeMergedHistogramData(drawn, binsPerEntry, bins);
    const QString id = newElementId();
    appendScript(dojoInterface->writeHistogramChart(documentMaximum, data, labels, id));
    appendDivision(id, chartStyle);
}

namespace {

// The points and axis ends of a line or regression chart, read and checked.
struct ChartValues
{
    QStringList x;
    QStringList y;
    double xMinimum = 0.0;
    double xMaximum = 0.0;
    double yMinimum = 0.0;
    double yMaximum = 0.0;
};

// An axis end, intercept or slope. Missing or empty it reads as 0, as stored
// files rely on; any other text must be a finite real written with a point,
// or problem names it; finite goes false at a number beyond the reals.
double readChartReal(const QDomElement& item, const QString& tag, QString* problem, bool* finite)
{
    const QString text = childText(item, tag);
    double value = 0.0;
    if (text.trimmed().isEmpty()) return 0.0;
    const RealText read = readRealText(text, &value);
    if (read == RealText::Finite) return value;
    // A number beyond the reals is named by the callers' own line.
    if (read == RealText::NotFinite) {
        *finite = false;
    } else if (problem->isEmpty()) {
        *problem = QStringLiteral("its ") + tag + QStringLiteral(" \"") + quotedInLine(text)
            + QStringLiteral("\" is not a finite real written with a point");
    }
    return 0.0;
}

// False with problem naming the first bad axis end, or empty when a point is.
bool readChartNumbers(const QStringList& xTexts, const QStringList& yTexts, const QDomElement& item,
                      ChartValues* values, QString* problem)
{
    problem->clear();
    bool finite = true;
    values->xMinimum = readChartReal(item, OutputTags::xMinimum, problem, &finite);
    values->xMaximum = readChartReal(item, OutputTags::xMaximum, problem, &finite);
    values->yMinimum = readChartReal(item, OutputTags::yMinimum, problem, &finite);
    values->yMaximum = readChartReal(item, OutputTags::yMaximum, problem, &finite);
    if (!problem->isEmpty() || !finite) return false;
    return toScriptNumbers(xTexts, &values->x) && toScriptNumbers(yTexts, &values->y);
}

// Points as the axes draw them: the axes that the writers widen where the
// chart library could not divide them, and no point where a pixel overflows.
void fitPointsToAxes(ChartValues* values)
{
    const AxisRange xAxis = drawableAxis(values->xMinimum, values->xMaximum, false);
    const AxisRange yAxis = drawableAxis(values->yMinimum, values->yMaximum, true);
    values->x = drawableValues(values->x, xAxis, false);
    values->y = drawableValues(values->y, yAxis, true);
}

// The chart shows other ends than the document gives: the log says so.
void reportRedrawnAxes(const ChartValues& values, const QString& itemName)
{
    const struct
    {
        const char* name;
        double minimum;
        double maximum;
        bool includeZero;
    } axes[] = {{"x", values.xMinimum, values.xMaximum, false}, {"y", values.yMinimum, values.yMaximum, true}};
    for (const auto& axis : axes) {
        const AxisRange drawn = drawableAxis(axis.minimum, axis.maximum, axis.includeZero);
        if (drawn.minimum == axis.minimum && drawn.maximum == axis.maximum) continue;
        writeLogMessage(QStringLiteral("Warning: the ") + QLatin1String(axis.name) + QStringLiteral(" axis of the ")
                        + itemName + QStringLiteral(" from ") + formatReal(axis.minimum) + QStringLiteral(" to ")
                        + formatReal(axis.maximum) + QStringLiteral(" cannot be divided into ticks; it is drawn from ")
                        + formatReal(drawn.minimum) + QStringLiteral(" to ") + formatReal(drawn.maximum)
                        + QLatin1Char('.'));
    }
}

// An axis whose minimum is not below its maximum has no length to draw on;
// empty when both axes have.
QString emptyAxisError(const ChartValues& values, const QString& itemName)
{
    const struct
    {
        const char* name;
        double minimum;
        double maximum;
    } axes[] = {{"x", values.xMinimum, values.xMaximum}, {"y", values.yMinimum, values.yMaximum}};
    for (const auto& axis : axes) {
        if (axis.minimum < axis.maximum) continue;
        return QStringLiteral("Error: the ") + QLatin1String(axis.name) + QStringLiteral(" axis of the ") + itemName
            + QStringLiteral(" runs from ") + formatReal(axis.minimum) + QStringLiteral(" to ")
            + formatReal(axis.maximum) + QStringLiteral("; its minimum must be less than its maximum.");
    }
    return QString();
}

void reportFarPoints(const ChartValues& values, const QString& itemName)
{
    const AxisRange xAxis = drawableAxis(values.xMinimum, values.xMaximum, false);
    const AxisRange yAxis = drawableAxis(values.yMinimum, values.yMaximum, true);
    reportFarOutside(values.x, false, QStringLiteral("x values"), itemName, xAxis);
    reportFarOutside(values.y, true, QStringLiteral("y values"), itemName, yAxis);
}

// Once the page has taken a line or regression chart: the notes on its
// redrawn axes and far points, and, when its plot draws fewer points than it
// has, the note on how; then the points its script holds are kept (all of
// them when kept is empty).
void noteAndKeep(ChartValues* values, const QVector<int>& kept, bool reduced, const QString& itemName,
                 const QString& reduction)
{
    reportRedrawnAxes(*values, itemName);
    reportFarPoints(*values, itemName);
    if (reduced) {
        writeLogMessage(QStringLiteral("Warning: the ") + itemName + QStringLiteral(" has ")
                        + QString::number(values->x.size()) + QStringLiteral(" points; ") + reduction
                        + QLatin1Char('.'));
    }
    if (kept.isEmpty()) return;
    values->x = pickEntries(values->x, kept);
    values->y = pickEntries(values->y, kept);
}

} // namespace

void MainWindow::parseLineChart(const QDomElement& item)
{
    appendCaption(item);
    const QStringList xTexts = pointEntries(splitList(item, OutputTags::xData));
    const QStringList yTexts = pointEntries(splitList(item, OutputTags::yData));
    const QString itemName = QStringLiteral("line chart");
    if (!listSizesMatch(xTexts, yTexts,
                        QStringLiteral("Error: the number of x values = %1 is different that the number of y values = %2"),
                        itemName)) {
        return;
    }
    ChartValues values;
    QString problem;
    if (!readChartNumbers(xTexts, yTexts, item, &values, &problem)) {
        appendItemError(problem.isEmpty() ? QStringLiteral("Error: a value of the line chart is not a finite number.")
                                          : QStringLiteral("Error: the line chart is not drawn: ") + problem
                                                + QLatin1Char('.'),
                        itemName);
        return;
    }
    const QString axisFault = emptyAxisError(values, itemName);
    if (!axisFault.isEmpty()) {
        appendItemError(axisFault, itemName);
        return;
    }
    // Of the points in one pixel column only the way in, the lowest, the
    // highest and the way out show: the page draws these of its own plot's
    // columns, at most what the widest plot would.
    const AxisRange xAxis = drawableAxis(values.xMinimum, values.xMaximum, false);
    const int count = values.x.size();
    const bool reduced = lineColumnPoints(values.x, values.y, xAxis, chartWidth).size() < count;
    const QVector<int> kept =
        count > wholeSeriesPoints ? lineColumnPoints(values.x, values.y, xAxis, finePlotColumns) : QVector<int>();
    if (!chargePageDrawing(itemName, chartCost(0, quint64(kept.isEmpty() ? count : kept.size()), 0, 0))) return;
    pageHasCharts = true;
    noteAndKeep(&values, kept, reduced, itemName,
                QStringLiteral("of each run of them in one pixel column of its plot the first, last, lowest and highest"
                               " are drawn, which show the same line"));
    fitPointsToAxes(&values);
    const QString series = dojoInterface->writeSeries(QStringLiteral("data"), values.x, values.y);
    const QStringList titles = drawnTexts({childText(item, OutputTags::xLabel), childText(item, OutputTags::yLabel)},
                                          drawnTitleLength, QStringLiteral("axis titles"), itemName);
    const QString xOptions = dojoInterface->writeXAxisOptions(titles.first(), values.xMinimum, values.xMaximum);
    const QString yOptions = dojoInterface->writeYAxisOptions(titles.last(), values.yMinimum, values.yMaximum);
    const QString id = newElementId();
    appendScript(dojoInterface->writeLineChart(series, xOptions, yOptions, id));
    appendDivision(id, chartStyle);
}

void MainWindow::parseLinearRegressionChart(const QDomElement& item)
{
    appendCaption(item);
    const QStringList xTexts = pointEntries(splitList(item, OutputTags::xData));
    const QStringList yTexts = pointEntries(splitList(item, OutputTags::yData));
    const QString itemName = QStringLiteral("linear regression chart");
    if (!listSizesMatch(xTexts, yTexts,
                        QStringLiteral("Error: the number of x values = %1 is different that the number of y values = %2"),
                        itemName)) {
        return;
    }
    QString problem;
    bool finite = true;
    const double intercept = readChartReal(item, OutputTags::intercept, &problem, &finite);
    const double slope = readChartReal(item, OutputTags::slope, &problem, &finite);
    ChartValues values;
    QString axisProblem;
    const bool numbersOk =
        problem.isEmpty() && finite && readChartNumbers(xTexts, yTexts, item, &values, &axisProblem);
    if (problem.isEmpty()) problem = axisProblem;
    const double regressionStart = slope * values.xMinimum + intercept;
    const double regressionEnd = slope * values.xMaximum + intercept;
    if (!numbersOk || !std::isfinite(regressionStart) || !std::isfinite(regressionEnd)) {
        appendItemError(problem.isEmpty()
                            ? QStringLiteral("Error: a value of the linear regression chart is not a finite number.")
                            : QStringLiteral("Error: the linear regression chart is not drawn: ") + problem
                                + QLatin1Char('.'),
                        itemName);
        return;
    }
    const QString axisFault = emptyAxisError(values, itemName);
    if (!axisFault.isEmpty()) {
        appendItemError(axisFault, itemName);
        return;
    }
    // Markers on one pixel draw alike: the page draws one on each pixel of
    // its own plot, at most what the largest plot would; the identity and
    // regression lines are two points each.
    const AxisRange xAxis = drawableAxis(values.xMinimum, values.xMaximum, false);
    const AxisRange yAxis = drawableAxis(values.yMinimum, values.yMaximum, true);
    const int count = values.x.size();
    const bool reduced = scatterPixelPoints(values.x, values.y, xAxis, yAxis, chartWidth, chartHeight).size() < count;
    const QVector<int> kept = count > wholeSeriesPoints
        ? scatterPixelPoints(values.x, values.y, xAxis, yAxis, fineMarkerColumns, fineMarkerRows)
        : QVector<int>();
    if (!chargePageDrawing(itemName, chartCost(0, 4, quint64(kept.isEmpty() ? count : kept.size()), 0))) return;
    pageHasCharts = true;
    noteAndKeep(&values, kept, reduced, itemName,
                QStringLiteral("markers on one pixel of its plot draw alike, so one is drawn on each pixel they fall on"));
    ChartValues identity = values;
    identity.x = QStringList{formatReal(values.xMinimum), formatReal(values.xMaximum)};
    identity.y = QStringList{formatReal(values.yMinimum), formatReal(values.yMaximum)};
    ChartValues regression = values;
    regression.x = identity.x;
    regression.y = QStringList{formatReal(regressionStart), formatReal(regressionEnd)};
    for (ChartValues* series : {&values, &identity, &regression}) fitPointsToAxes(series);
    const QString identitySeries = dojoInterface->writeSeries(QStringLiteral("identity"), identity.x, identity.y);
    const QString data = dojoInterface->writeSeries(QStringLiteral("data"), values.x, values.y);
    const QString regressionSeries =
        dojoInterface->writeSeries(QStringLiteral("regression"), regression.x, regression.y);
    const QString labels = dojoInterface->writeLabels(xTexts);
    const QStringList titles = drawnTexts({childText(item, OutputTags::xLabel), childText(item, OutputTags::yLabel)},
                                          drawnTitleLength, QStringLiteral("axis titles"), itemName);
    const QString xOptions = dojoInterface->writeXAxisOptions(titles.first(), values.xMinimum, values.xMaximum);
    const QString yOptions = dojoInterface->writeYAxisOptions(titles.last(), values.yMinimum, values.yMaximum);
    const QString id = newElementId();
    appendScript(
        dojoInterface->writeLinearRegressionChart(labels, identitySeries, data, regressionSeries, xOptions, yOptions, id));
    appendDivision(id, chartStyle);
}

void MainWindow::parseNeuralNetworkGraph(const QDomElement& item)
{
    appendCaption(item);
    const QString learningTask = childText(item, OutputTags::learningTask);
    const QStringList inputsName = splitList(item, OutputTags::inputsName);
    const QStringList architectureTexts = splitList(item, OutputTags::architecture);
    const QStringList outputsName = splitList(item, OutputTags::outputsName);
    const QString itemName = QStringLiteral("neural network graph");

    QStringList architecture;
    if (!readArchitecture(architectureTexts, &architecture)) {
        appendItemError(QStringLiteral("Error: the architecture must be at least three whole numbers: ")
                            + quotedInLine(architectureTexts.join(separator)),
                        itemName);
        return;
    }
    // What costs time and memory is the number of shapes drawn, not the width
    // of one layer.
    const bool probabilistic = learningTask == QLatin1String("PatternRecognition");
    const struct
    {
        quint64 count;
        QString what;
        quint64 maximum;
        QString where;
    } limits[] = {{countNetworkShapes(architecture, probabilistic), QStringLiteral("shapes"), maximumNetworkShapes,
                   QString()},
                  {calculateMaximumValue(architecture), QStringLiteral("neurons in a layer"), maximumNetworkLayer,
                   QStringLiteral(" in a layer")}};
    for (const auto& limit : limits) {
        if (limit.count <= limit.maximum) continue;
        refuseOverLimit(itemName, QString::number(limit.count) + QLatin1Char(' ') + limit.what, limit.maximum,
                        limit.where);
        return;
    }
    // One unreadable item must not end the page, nor the viewer.
    try {
        dojoInterface->checkNetworkLearningTask(learningTask);
    } catch (const std::logic_error& error) {
        appendItemError(QString::fromStdString(error.what()), itemName);
        return;
    }
    // Its shapes and lines stay in memory until the page goes, and are
    // printed with it.
    if (!chargePageDrawing(itemName, networkCost(countNetworkElements(architecture),
                                                 countNetworkConnections(architecture, probabilistic)))) {
        return;
    }
    const QString id = newElementId();
    const QString script = dojoInterface->writeNeuralNetworkGraph(
        learningTask, drawnTexts(inputsName, drawnLabelLength, QStringLiteral("input names"), itemName), architecture,
        drawnTexts(outputsName, drawnLabelLength, QStringLiteral("output names"), itemName), id);
    appendScript(script);
    appendDivision(id, QStringLiteral("border:0px solid #ccc;"));
}

void MainWindow::parseTable(const QDomElement& item)
{
    appendCaption(item);
    const QString dataText = childText(item, OutputTags::data);
    const unsigned separatorCount = static_cast<unsigned>(dataText.count(separator));
    const QStringList rowsName = splitList(item, OutputTags::rowsName);
    const QStringList columnsName = splitList(item, OutputTags::columnsName);
    const unsigned expectedCount = static_cast<unsigned>(rowsName.size())
        * static_cast<unsigned>(columnsName.size() - 1);
    if (separatorCount != expectedCount) {
        appendItemError(QStringLiteral("Error: the number of table elements = ") + QString::number(expectedCount)
                            + QStringLiteral(" is different that the number of separators = ")
                            + QString::number(separatorCount),
                        QStringLiteral("table"));
        return;
    }
    // The separator count alone lets a long first row stand over many empty or
    // short lines, and the grid data would pad each of them to its width.
    QVector<QStringList> rows = dojoInterface->readTableData(dataText);
    // In a one-column table a final line break ends an empty last cell, as a
    // line break between two rows ends an empty one. Data of line breaks only
    // reads as empty (the parser drops such text): every cell is empty. Only
    // a table with no row names at all keeps no rows.
    if (columnsName.size() == 1 && rowsName != QStringList(QString())) {
        if (dataText.trimmed().isEmpty()) {
            rows.fill(QStringList(QString()), rowsName.size());
        } else if (rows.size() + 1 == rowsName.size() && dataText.endsWith(QLatin1Char('\n'))) {
            rows.append(QStringList(QString()));
        }
    }
    // An empty RowsName may also name no rows, as an empty Data holds none.
    const auto namedRowCount = [&rowsName](const QVector<QStringList>& read) {
        return read.isEmpty() && rowsName == QStringList(QString()) ? 0 : rowsName.size();
    };
    if (rows.size() != namedRowCount(rows)) {
        // An empty line is an empty cell when every line is a row; otherwise,
        // as in any table of more columns, it holds no row.
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const QStringList& row) { return row.size() == 1 && row.first().isEmpty(); }),
                   rows.end());
    }
    const int namedRows = namedRowCount(rows);
    if (rows.size() != namedRows) {
        appendItemError(QStringLiteral("Error: the number of table rows = ") + QString::number(rows.size())
                            + QStringLiteral(" is different from the number of row names = ")
                            + QString::number(namedRows),
                        QStringLiteral("table"));
        return;
    }
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).size() == columnsName.size()) continue;
        appendItemError(QStringLiteral("Error: row ") + QString::number(i + 1) + QStringLiteral(" of the table has ")
                            + QString::number(rows.at(i).size()) + QStringLiteral(" cells for ")
                            + QString::number(columnsName.size()) + QStringLiteral(" columns"),
                        QStringLiteral("table"));
        return;
    }
    const QString label = itemLabel(item);
    const auto rowHeadingsWidth = unsigned(headingsWidth(item, OutputTags::rowHeadingsWidth, 0, 1, label));
    const auto columnHeadingsWidth = unsigned(
        headingsWidth(item, OutputTags::columnHeadingsWidth, rowHeadingsWidth, quint64(columnsName.size()), label));
    const QString alignment = childText(item, OutputTags::alignment);
    int cutCells = 0;
    int cellCount = 0;
    for (QStringList& row : rows) {
        cutCells += cutTexts(&row, shownTextLength);
        cellCount += row.size();
    }
    reportCutTexts(cutCells, cellCount, shownTextLength, QStringLiteral("shown"), QStringLiteral("cells"), label);
    const QString id = newElementId();
    tableGrids << dojoInterface->writeTableEntry(
        dojoInterface->writeTableData(rows, shownTexts(rowsName, QStringLiteral("row names"), label)),
        dojoInterface->writeTableStructure(shownTexts(columnsName, QStringLiteral("column names"), label), alignment,
                                           rowHeadingsWidth, columnHeadingsWidth),
        id);
    appendDivision(id, QString());
}
