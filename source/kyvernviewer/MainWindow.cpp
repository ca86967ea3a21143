#include "MainWindow.h"
#include "ui_MainWindow.h"
#include "BoundedXml.h"
#include "CheckedWrite.h"
#include "ContextMenuStyle.h"
#include "FileDoor.h"
#include "WrittenFileQuestion.h"
#include "XmlText.h"

#include "DojoInterface.h"
#include "IndexEntries.h"
#include "IndexFill.h"
#include "OffThreadWork.h"
#include "OutputTags.h"
#include "PageContextMenu.h"
#include "PageDrawing.h"
#include "PagePreview.h"
#include "PrintedPdf.h"
#include "PrivateFolder.h"
#include "ProcessWindow.h"
#include "ProductWebAddress.h"
#include "RetiredPages.h"
#include "SystemPath.h"
#include "TestHolds.h"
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

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <thread>
#include <malloc.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString plainTitle = QStringLiteral("Kyvern Designer - Viewer");
// How long a read runs before its progress dialog shows.
constexpr int readingDialogDelay = 400;

// How a print's wait for the page ended; Quit while it waits, and when the
// program's end ends the wait.
enum class DrawingWaitEnd { Quit, Drawn, Cancelled, Replaced, Closed };
const QString assistantName = QStringLiteral("kyvernassistant");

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

// Returns what is free to the system. A page replaced leaves its scripts'
// objects to the engine's collector, which frees them a slice at a time: a
// collection forced then would free them all in one step (17 s of the
// window's time after a page of 60,000 texts).
void returnFreeMemory()
{
    malloc_trim(0);
}

// A folder where no one but the user can put a file or a link.
bool isPrivateFolder(const QString& path)
{
    return PrivateFolder::whyNotPrivate(path).isEmpty();
}

// Actions that must wait while work runs off the window's thread, disabled
// for as long as the holder lives and then set back as they were.
class HeldActions
{
public:
    explicit HeldActions(const QList<QAction*>& held) : actions(held)
    {
        for (QAction* action : actions) {
            wasEnabled.append(action->isEnabled());
            action->setEnabled(false);
        }
    }
    ~HeldActions()
    {
        for (int i = 0; i < actions.size(); ++i) actions.at(i)->setEnabled(wasEnabled.at(i));
    }
    HeldActions(const HeldActions&) = delete;
    HeldActions& operator=(const HeldActions&) = delete;

private:
    const QList<QAction*> actions;
    QVector<bool> wasEnabled;
};

// What a write hands the file at a time: some milliseconds' work.
constexpr int charactersPerWrite = 1 << 20;

// Turns the document into UTF-8 text and writes it, both off the window's
// thread; false when it was not written. The program's end stops it before
// the file is replaced, and sets stopped.
bool writeOffThread(const QString& fileName, const QDomDocument& document, CheckedWrite::Links links,
                    QString* failure, QString* notice, bool* opened, bool* stopped, FileIdentity* writtenFile = nullptr)
{
    OffThreadWork work;
    bool written = false;
    work.run([&]() {
        written = CheckedWrite::writeFile(
            fileName,
            [&work, &document, opened](QIODevice& device) {
                *opened = true;
                const QString text = XmlText::documentText(document, 1, work.stopCheck());
                QTextStream stream(&device);
                stream.setCodec("UTF-8");
                // In pieces, so that a stop is heard while a long text is written.
                for (int at = 0; at < text.size(); at += charactersPerWrite) {
                    if (work.stopRequested()) return false;
                    stream << text.midRef(at, charactersPerWrite);
                }
                stream.flush();
                return !work.stopRequested() && stream.status() == QTextStream::Ok;
            },
            failure, links, notice, writtenFile);
    });
    *stopped = work.stopRequested();
    return written;
}

// The text as UTF-8, a piece at a time: a stop, asked between pieces, ends
// it with nothing.
QByteArray utf8Text(const QString& text, const std::function<bool()>& stopRequested)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (int at = 0; at < text.size();) {
        if (stopRequested()) return QByteArray();
        int end = std::min(at + charactersPerWrite, text.size());
        // A surrogate pair is converted whole.
        if (end < text.size() && text.at(end).isLowSurrogate()) ++end;
        bytes += text.midRef(at, end - at).toUtf8();
        at = end;
    }
    return bytes;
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

QString getPageFolder(QString* reason)
{
    // The page file's name is fixed: in a folder others can write, they could
    // put a link there to a file of the user's.
    const QString documents = getDocumentsPath();
    if (isPrivateFolder(documents)) return QFileInfo(documents).absoluteFilePath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime)) return QFileInfo(runtime).absoluteFilePath();
    const QString noFolder = QStringLiteral("the documents and runtime folders are not folders only you can write,"
                                            " and no such folder could be made in ");
    // Qt names no temporary folder when TMPDIR names one that does not exist;
    // the root folder is not the user's.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty()) {
        if (reason) *reason = noFolder + qEnvironmentVariable("TMPDIR") + QStringLiteral(": ") + qt_error_string(ENOENT);
        return QString();
    }
    // Made without others' access, and removed when the program ends.
    static QTemporaryDir privateFolder(temporary + QStringLiteral("/kyvernviewer-XXXXXX"));
    if (privateFolder.isValid()) return privateFolder.path();
    if (reason) *reason = noFolder + temporary + QStringLiteral(": ") + privateFolder.errorString();
    return QString();
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , outputDirectory(QString())
    , separator(QStringLiteral("\\"))
    , ui(new Ui::MainWindow)
    , dojoInterface(new DojoInterface)
    , reportPage(*dojoInterface, separator)
{
    ui->setupUi(this);

    indexFill = new IndexFill(ui->treeWidget);
    retiredPages = new RetiredPages(this);
    retiredPages->setObjectName(QStringLiteral("retiredPages"));
    // The drawing outlives each page: whatever page the view shows reports to it.
    pageDrawing = new PageDrawing(this);
    webPage = new ViewerWebPage(pageDrawing, ui->webView);
    ui->webView->setPage(webPage);
    // The web engine seeds the runtime's generator from the clock when it
    // starts; the page's element ids are to be the same on every start.
    std::srand(1);
    ui->treeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    new PageContextMenu(ui->webView);
    ui->webView->show();

    setSaved(true);
    setupWebView();
    createLogFile();

    // What the pages before it held goes back to the system once the next
    // one has loaded, and once they are gone.
    connect(ui->webView, &QWebView::loadFinished, this, []() { returnFreeMemory(); });
    connect(retiredPages, &RetiredPages::allLetGo, this, [this]() {
        returnFreeMemory();
        pageDrawing->holdSteps(false);
    });
    connect(ui->treeWidget, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { selectTreeWidgetAction(item); });
    connect(ui->treeWidget, &QTreeWidget::customContextMenuRequested, this, &MainWindow::showContextMenu);
    // Enter or Return on the current entry finds it as a double click does.
    ui->treeWidget->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    // The pages report to the drawing until they go.
    delete retiredPages;
    delete ui;
    if (assistantProcess.state() != QProcess::NotRunning) {
        assistantProcess.kill();
        assistantProcess.waitForFinished();
    }
    delete dojoInterface;
}

QList<QAction*> MainWindow::documentActions() const
{
    return {ui->actionOpen,  ui->actionSave,      ui->actionSaveAs, ui->actionClose,
            ui->actionClear, ui->actionExportPdf, ui->actionPrint,  ui->actionPrintPreview};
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
    // Without a folder of its own the name would be "/.html".
    if (folder.isEmpty()) return QString();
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
    const QString standing = FileDoor::standingLine(path);
    if (!standing.isEmpty() || FileDoor::whatStands(path).isEmpty()) {
        const QString message = standing.isEmpty()
            ? QStringLiteral("The file ") + path + QStringLiteral(" does not exist.")
            : QStringLiteral("The file ") + standing + QLatin1Char('.');
        writeOutputLine(message);
        writeLogMessage(message);
    }
    outputName = info.completeBaseName();
    outputDirectory.setPath(QFileInfo(SystemPath::absolute(path)).path());
    // A stopped read's line is the last one.
    if (readKVO()) writeOutputLine(QStringLiteral("Done!"));
}

bool MainWindow::readKVO()
{
    const QString fileName = getOutputFileName();
    // What the window held goes first: two documents need not fit at once.
    // The last share of the document before is let go off the window's thread.
    QDomDocument previousDocument = outputDocument;
    outputDocument = emptyDocument();
    documentBytes = 0;
    unreadFileName.clear();
    documentFileName.clear();
    // The document before is given up, saved or not, as Open replaces it, and
    // its page with it: what that page reports from now on is not heard.
    saved = true;
    webPage->pageDrawing()->restart();
    // The page before goes now, a piece at a time while the file is read (its
    // build's part with the read); the view is empty until the next page.
    takeNewPage();

    // The file is read and the page built off the window's thread: the window
    // answers meanwhile, and Cancel, its close and the program's end stop the
    // read. A second read, or a save, print or clear of what is not there
    // yet, waits for the end.
    std::optional<HeldActions> held(documentActions());
    OffThreadWork work;
    // What stopped the read: the program's end, unless a stop of the user's came first.
    QString stoppedBy = QStringLiteral("the program is ending");
    const auto stop = [&work, &stoppedBy](const QString& by) {
        if (work.stopRequested()) return;
        stoppedBy = by;
        work.stop();
    };
    QProgressDialog progress(QStringLiteral("Reading ") + fileName + QStringLiteral("..."), QStringLiteral("Cancel"),
                             0, 0, this);
    progress.setWindowTitle(QStringLiteral("Open Output"));
    progress.setWindowModality(Qt::NonModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // A small document is read before the dialog would show; the count
    // starts with the first value.
    progress.setMinimumDuration(readingDialogDelay);
    progress.setValue(0);
    connect(&progress, &QProgressDialog::canceled, &progress,
            [&stop]() { stop(QStringLiteral("Cancel was chosen")); });
    stopReading = [&stop]() { stop(QStringLiteral("the window was closed")); };

    QDomDocument parsed;
    bool read = false;
    FileIdentity readFile;
    qint64 readBytes = 0;
    QVector<IndexEntry> index;
    bool done = work.run([&]() {
        previousDocument = QDomDocument();
        reportPage.build(QDomDocument(), QString());
        if (readGate) readGate(work.stopCheck());
        if (work.stopRequested()) return;
        // A FIFO or a device at the name is refused at once, never waited on.
        FileDoor door(fileName);
        if (door.isMissing())
            writeOutputLine(QStringLiteral("The file ") + fileName + QStringLiteral(" does not exist."));
        QFile& file = door.device();
        const bool opened = door.isOpen();
        if (!opened) writeOutputLine(QStringLiteral("Failed to open output file for reading."));
        if (!door.keptCopyLine().isEmpty()) writeOutputLine(door.keptCopyLine());
        QString reason = door.reason();
        BoundedXml::Options options;
        options.stopRequested = TestHolds::readStopCheck(work.stopCheck());
        const BoundedXml::Result result =
            opened ? BoundedXml::parse(file, parsed, &reason, options) : BoundedXml::Result::Malformed;
        if (result == BoundedXml::Result::Stopped) return;
        read = result == BoundedXml::Result::Parsed;
        if (read) {
            readFile = FileIdentity::ofOpen(file.handle());
            readBytes = file.size();
        } else {
            // A well-formed file refused for its size is not unparseable: the
            // reader's reason says which it was. What was not read is not written
            // over: saving the empty document would destroy the user's file.
            parsed = emptyDocument();
            writeOutputLine(QStringLiteral("Failed to parse the output file into a DOM tree."));
            writeOutputLine(QStringLiteral("The output file ") + fileName + QStringLiteral(" was not read: ") + reason
                            + QStringLiteral(". The viewer will not save over it."));
        }
        file.close();
        index = indexEntries(parsed, work.stopCheck());
    });
    QByteArray page;
    if (done) {
        // The page's time runs from its build.
        webPage->pageDrawing()->restart();
        done = work.run([&]() {
            page = utf8Text(reportPage.build(parsed, outputName, readBytes, work.stopCheck()), work.stopCheck());
            // Stopped, the document goes here rather than on the window's thread.
            if (work.stopRequested()) parsed = QDomDocument();
        });
    }
    stopReading = nullptr;
    held.reset();

    if (!done) {
        // Stopped, the read is one that failed: nothing of the file is kept,
        // and nothing is saved over it.
        parsed = QDomDocument();
        writeOutputLine(QStringLiteral("The output file ") + fileName + QStringLiteral(" was not read: ")
                        + BoundedXml::stoppedReason() + QStringLiteral(" (") + stoppedBy
                        + QStringLiteral("). The viewer will not save over it."));
        unreadFileName = fileName;
        setupTreeWidget();
        // Nothing is said after the stop's line: the page holds no document,
        // not even the line of its missing root.
        webPage->pageDrawing()->restart();
        showPage(reportPage.build(QDomDocument(), QString()).toUtf8());
        setSaved(true);
        return false;
    }
    outputDocument = parsed;
    if (read) {
        documentFileName = fileName;
        documentFile = readFile;
        documentBytes = readBytes;
    } else {
        unreadFileName = fileName;
    }
    indexFill->show(index);
    showPage(page);
    setSaved(true);
    return true;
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
    bool written = false;
    QString notice;
    FileIdentity writtenFile;
    // A large document takes seconds to turn into text and write: that runs
    // off the window's thread, with the document's actions held. A close
    // meanwhile waits for the end; the program's end stops it before the file
    // is replaced.
    {
        const HeldActions held(documentActions());
        bool stopped = false;
        saving = true;
        written = writeOffThread(fileName, outputDocument, CheckedWrite::Links::Follow, &failure, &notice, &opened,
                                 &stopped, &writtenFile);
        saving = false;
        // Stopped before the write, or its file removed by the program's end.
        if (!written && (stopped || failure == CheckedWrite::abandonedReason()))
            failure = QStringLiteral("the program is ending; the file stays as it was");
    }
    if (closeAfterSave) {
        closeAfterSave = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    if (!written) {
        writeOutputLine(opened ? QStringLiteral("Failed to write output file.")
                               : QStringLiteral("Failed to open output file for writing."));
        // The message box that tells the user why never shows once the
        // program is ending: the output says it too.
        if (!failure.isEmpty()) {
            writeOutputLine(QStringLiteral("The output file ") + fileName + QStringLiteral(" is not written: ") + failure
                            + QLatin1Char('.'));
        }
        if (reason) *reason = failure;
        return false;
    }
    if (!notice.isEmpty()) writeOutputLine(notice);
    documentFileName = fileName;
    // The file written, from its own handle: another put at the name since is not it.
    documentFile = writtenFile;
    return true;
}

bool MainWindow::isUnread() const
{
    return !unreadFileName.isEmpty() && unreadFileName == getOutputFileName();
}

void MainWindow::removeTasks()
{
    // The tasks of a large document take a while to free, and its page with
    // them: they go off the window's thread, with the document's actions held.
    QByteArray page;
    pageDrawing->restart();
    {
        const HeldActions held(documentActions());
        OffThreadWork work;
        const bool done = work.run([&]() {
            QDomElement root = outputDocument.firstChildElement(OutputTags::root);
            if (!root.isNull()) {
                // One pass: a search from the first child for each task costs the
                // square of the root's children.
                QDomElement task = root.firstChildElement(OutputTags::task);
                while (!task.isNull() && !work.stopRequested()) {
                    const QDomElement next = task.nextSiblingElement(OutputTags::task);
                    root.removeChild(task);
                    task = next;
                }
            }
            page = utf8Text(reportPage.build(outputDocument, outputName, documentBytes, work.stopCheck()),
                            work.stopCheck());
        });
        // The program is ending: nothing is shown or saved any more.
        if (!done) return;
    }
    setupTreeWidget();
    showPage(page);
    setSaved(false);
}

void MainWindow::letGoOffThread(QList<QDomDocument> documents)
{
    // The thread owns the documents, which nothing else refers to any more:
    // nothing waits for it, and the process's end ends it.
    std::thread([documents = std::move(documents)]() mutable { documents.clear(); }).detach();
}

void MainWindow::writeHTML()
{
    const QString fileName = getHTMLFileName();
    QString reason;
    if (fileName.isEmpty()) {
        getPageFolder(&reason);
        writeOutputLine(QStringLiteral("No page file was written: ") + reason + QLatin1Char('.'));
        return;
    }
    bool opened = false;
    bool written = false;
    QString notice;
    // The page of a large document takes a second to write: it is written off
    // the window's thread, and nothing may rebuild it meanwhile. At the
    // program's end nothing is written.
    const HeldActions held(documentActions());
    bool ended = false;
    written = writeOffThread(fileName, reportPage.getHtmlDocument(), CheckedWrite::Links::Replace, &reason, &notice,
                             &opened, &ended);
    if (ended) return;
    if (written) {
        if (!notice.isEmpty()) writeOutputLine(notice);
        return;
    }
    writeOutputLine(opened ? QStringLiteral("Failed to write HTML file.")
                           : QStringLiteral("Failed to open HTML file for writing."));
    writeOutputLine(QStringLiteral("The page file ") + fileName + QStringLiteral(" was not written: ") + reason
                    + QLatin1Char('.'));
}

// ---------------------------------------------------------------- actions

bool MainWindow::save()
{
    QString reason;
    // Another program may have put its own file at the name since (the
    // engine writes a new one each time it runs a task): that file was never
    // read here.
    const QString fileName = getOutputFileName();
    if (fileName == documentFileName && FileIdentity::of(fileName) != documentFile) {
        reason = QStringLiteral("the file at its name is no longer the one the viewer read; another program has moved,"
                                " replaced or changed it (Kyvern Engine writes a new one each time it runs a task). Save As"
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
    // A save is not cut short by a close: the window closes once it ends.
    if (saving) {
        closeAfterSave = true;
        event->ignore();
        return;
    }
    // A read gives up the document before it, so a close while it runs asks
    // nothing and stops the read.
    if (saved || askToSave(QStringLiteral("Exit Kyvern Viewer")) != SaveAnswer::Cancelled) {
        // Answered once: the close that follows must not ask again.
        saved = true;
        if (stopReading) stopReading();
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
    const QFileInfo info(SystemPath::absolute(fileName));
    outputDirectory.setPath(info.path());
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
    const QFileInfo info(SystemPath::absolute(fileName));
    const QString writtenName = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".kvo");
    if (!mayWriteFileMadeFrom(this, QStringLiteral("Save output file"), fileName, writtenName)) return;
    const QString previousName = outputName;
    const QString previousDirectory = outputDirectory.path();
    outputDirectory.setPath(info.path());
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
    // The empty page shows at once; the document and the page it replaces
    // are let go after it, off the window's thread.
    QList<QDomDocument> previous{outputDocument, reportPage.getHtmlDocument()};
    outputName.clear();
    unreadFileName.clear();
    documentFileName.clear();
    documentBytes = 0;
    outputDocument = QDomDocument();
    setupTreeWidget();
    setupWebView();
    setSaved(true);
    letGoOffThread(std::move(previous));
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
    bool found = false;
    if (printToFile(&printer, fileName, &reason, &found)) return true;
    reportPrintFailure(QStringLiteral("Export PDF"), fileName, reason, found);
    return false;
}

bool MainWindow::printToFile(QPrinter* printer, const QString& fileName, QString* reason, bool* found)
{
    // The printer opens its file by name and says nothing of a failed write:
    // it prints where no one else can reach, and the file comes in through
    // the checked write, which replaces an old file only by a whole one. The
    // write looks at the name first: a name it cannot replace is refused
    // before the page is printed.
    CheckedWrite::ReadyFile file(fileName, CheckedWrite::Links::Follow);
    const bool created = file.create(reason);
    *found = file.foundAtName();
    if (!created) return false;
    PrintedPdf printed;
    if (!printed.print(printer, [this](QPrinter* pdfPrinter) { printPage(pdfPrinter); }, reason)) return false;
    QString readFailure;
    const auto copy = [&printed, &readFailure](QIODevice& device) { return printed.copyTo(device, &readFailure); };
    if (!file.write(copy, reason) || !file.commit(reason)) {
        if (!readFailure.isEmpty()) *reason = readFailure;
        return false;
    }
    if (!file.notice().isEmpty()) writeOutputLine(file.notice());
    return true;
}

void MainWindow::reportPrintFailure(const QString& title, const QString& fileName, const QString& reason,
                                    bool found)
{
    const QString message = QStringLiteral("The page could not be printed to ") + fileName + QStringLiteral(": ")
        + reason + QLatin1Char('.');
    writeOutputLine(message);
    QMessageBox::warning(this, title, found ? message + QStringLiteral("\nThe file there is left as it was.") : message);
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
            // Quit: the program's end (a signal) ended the wait, as it ends a print to a file.
            const char* reason = end == DrawingWaitEnd::Replaced ? "another page replaced it before it was drawn"
                : end == DrawingWaitEnd::Cancelled ? "the print was cancelled while the page was drawn"
                : end == DrawingWaitEnd::Closed    ? "the window was closed before the page was drawn"
                                                   : "the program is ending";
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
    frame->evaluateJavaScript(dojoInterface->writePrintViewKeep());
    frame->evaluateJavaScript(dojoInterface->writePrintTables());
    frame->evaluateJavaScript(dojoInterface->writePrintKeeps());
    frame->evaluateJavaScript(dojoInterface->writePrintScaling());
    frame->evaluateJavaScript(dojoInterface->writePrintGroups());
    // The printed form of long tables and its layout take hundreds of
    // megabytes: the garbage of making the page and the printed form goes
    // before the layout, and the printed form, removed, is given back after.
    giveBackMemory();
    // Paper is white: the page's own ground is not printed. A sheet filled
    // whole costs every reader of the PDF a smoothed pass over each of its
    // pixels (the preview's drawing of a sheet of text nearly twice over).
    const QPalette palette = ui->webView->page()->palette();
    QPalette clear = palette;
    clear.setBrush(QPalette::Base, Qt::transparent);
    ui->webView->page()->setPalette(clear);
    ui->webView->print(printer);
    ui->webView->page()->setPalette(palette);
    frame->evaluateJavaScript(dojoInterface->writePrintGroupsRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintScalingRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintKeepsRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintTablesRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintViewReturn());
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
        bool found = false;
        if (!printToFile(printer, fileName, &reason, &found)) reportPrintFailure(title, fileName, reason, found);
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
        QString reason;
        if (!pagePreview->paintSheets(printer, &reason)) {
            const QString message = QStringLiteral("The page could not be previewed: ") + reason + QLatin1Char('.');
            writeOutputLine(message);
            QMessageBox::warning(this, QStringLiteral("Print preview"), message);
        }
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
    indexFill->show(indexEntries(outputDocument));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the tree's own handling, which would only emit activated.
    if (watched == ui->treeWidget && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Enter || key == Qt::Key_Return) && ui->treeWidget->currentItem()) {
            selectTreeWidgetAction(ui->treeWidget->currentItem());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::selectTreeWidgetAction(QTreeWidgetItem* item)
{
    if (!item) return;
    PageDrawing* drawing = webPage->pageDrawing();
    // A later choice replaces one still waiting for its heading.
    drawing->setWantedHeading(QString());
    // Until the next page's text comes in, the view holds the page before it.
    const bool found = drawing->isAttached()
        && ui->webView->page()
               ->mainFrame()
               ->evaluateJavaScript(dojoInterface->writeHeadingSelection(item->text(0)))
               .toBool();
    // The heading may be in what the page has not taken in yet: the page
    // selects it as it comes.
    if (!found && !drawing->isDrawn()) drawing->setWantedHeading(item->text(0));
}

// ---------------------------------------------------------------- report page

void MainWindow::setupWebView()
{
    // The page's time runs from its build.
    webPage->pageDrawing()->restart();
    showPage(reportPage.build(outputDocument, outputName, documentBytes).toUtf8());
}

void MainWindow::showPage(const QByteArray& page)
{
    if (webPage->isShown()) takeNewPage();
    // The page's text holds its start; its drawing takes in the rest.
    webPage->pageDrawing()->setPieces(reportPage.takePagePieces());
    webPage->showPage(page, getBaseUrl());
}

void MainWindow::takeNewPage()
{
    ViewerWebPage* previous = webPage;
    webPage = new ViewerWebPage(pageDrawing, ui->webView);
    pageDrawing->holdSteps(true);
    // Given away first: the view deletes a page of its own that it no longer shows.
    retiredPages->retire(previous);
    ui->webView->setPage(webPage);
    previous->giveWayTo(webPage);
}

void MainWindow::leaveToProcessEnd()
{
    // Torn down, a large page, its index and its documents would hold the
    // end for seconds; the process's end frees them at once.
    retiredPages->leaveToProcessEnd();
    webPage->setParent(nullptr);
    indexFill->leaveToProcessEnd();
    new QDomDocument(outputDocument);
    new QDomDocument(reportPage.getHtmlDocument());
}
