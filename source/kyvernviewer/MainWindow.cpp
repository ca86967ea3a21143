#include "MainWindow.h"
#include "ui_MainWindow.h"
#include "BoundedXml.h"
#include "CheckedWrite.h"
#include "DigestedDevice.h"
#include "DocumentWrite.h"
#include "HeldActions.h"
#include "ContextMenuStyle.h"
#include "FileDoor.h"
#include "WrittenFileQuestion.h"

#include "DojoInterface.h"
#include "DocumentFile.h"
#include "IndexEntries.h"
#include "IndexFill.h"
#include "OffThreadWork.h"
#include "OutputTags.h"
#include "PageContextMenu.h"
#include "PageDrawing.h"
#include "PagePrinting.h"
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
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QWebFrame>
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

// The text as UTF-8, a piece at a time: a stop, asked between pieces, ends
// it with nothing.
QByteArray utf8Text(const QString& text, const std::function<bool()>& stopRequested)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (int at = 0; at < text.size();) {
        if (stopRequested()) return QByteArray();
        int end = std::min(at + DocumentWrite::charactersPerWrite, text.size());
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
    printing = new PagePrinting(ui->webView, pageDrawing, dojoInterface,
                                {ui->actionExportPdf, ui->actionPrint, ui->actionPrintPreview},
                                [this]() { return outputName.isEmpty() ? plainTitle : outputName; }, this);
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
    documentFile = DocumentFile();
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
    DocumentFile readFile;
    qint64 readBytes = 0;
    QVector<IndexEntry> index;
    bool done = work.run([&]() {
        previousDocument = QDomDocument();
        reportPage.build(QDomDocument(), QString());
        if (readGate) readGate(work.stopCheck());
        if (work.stopRequested()) return;
        // Before the file is opened: see DocumentFile.
        const qint64 taken = FileSnapshot::clockNow();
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
        BoundedXml::Result result = BoundedXml::Result::Malformed;
        QByteArray digest;
        if (opened) {
            // The bytes are digested as they are read, to the last one: Save
            // tells by them whether the file is still what was read where its
            // identity cannot.
            DigestedDevice digested(&file);
            result = BoundedXml::parse(digested, parsed, &reason, options);
            if (result == BoundedXml::Result::Parsed && !digested.readToEnd(work.stopCheck()) && work.stopRequested())
                return;
            digest = digested.digest();
        }
        if (result == BoundedXml::Result::Stopped) return;
        read = result == BoundedXml::Result::Parsed;
        if (read) {
            readFile = DocumentFile(fileName, FileIdentity::ofOpen(file.handle()), digest, taken);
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
    const bool written = writeDocument(reason, FileIdentity());
    closeIfAskedWhileSaving();
    return written;
}

bool MainWindow::writeDocument(QString* reason, const FileIdentity& replaced)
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
    DocumentWrite write(fileName, outputDocument, CheckedWrite::Links::Follow);
    if (replaced.exists()) write.replaceOnly(replaced, changedFileReason());
    if (saveGate) write.setGate([this](const std::function<bool()>& stopped) { saveGate(SaveStep::Write, stopped); });
    // Before the file is opened: see DocumentFile.
    const qint64 taken = FileSnapshot::clockNow();
    bool written = false;
    // A large document takes seconds to turn into text and write: that runs
    // off the window's thread, with the document's actions held. A close
    // meanwhile waits for the end; the program's end stops it before the file
    // is replaced.
    {
        const HeldActions held(documentActions());
        const QScopedValueRollback<bool> busy(saving, true);
        written = write.run();
        failure = write.failure();
        // Stopped before the write, or its file removed by the program's end.
        if (!written && (write.stopped() || failure == CheckedWrite::abandonedReason()))
            failure = QStringLiteral("the program is ending; the file stays as it was");
    }
    if (!written) {
        writeOutputLine(write.opened() ? QStringLiteral("Failed to write output file.")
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
    if (!write.notice().isEmpty()) writeOutputLine(write.notice());
    // The file written, from its own handle: another put at the name since is not it.
    documentFile = DocumentFile(fileName, write.file(), write.digest(), taken);
    return true;
}

void MainWindow::closeIfAskedWhileSaving()
{
    if (saving || !closeAfterSave) return;
    closeAfterSave = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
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
    // The page of a large document takes a second to write: it is written off
    // the window's thread, and nothing may rebuild it meanwhile. At the
    // program's end nothing is written.
    const HeldActions held(documentActions());
    DocumentWrite write(fileName, reportPage.getHtmlDocument(), CheckedWrite::Links::Replace);
    const bool written = write.run();
    if (write.stopped()) return;
    if (written) {
        if (!write.notice().isEmpty()) writeOutputLine(write.notice());
        return;
    }
    writeOutputLine(write.opened() ? QStringLiteral("Failed to write HTML file.")
                                   : QStringLiteral("Failed to open HTML file for writing."));
    writeOutputLine(QStringLiteral("The page file ") + fileName + QStringLiteral(" was not written: ") + write.failure()
                    + QLatin1Char('.'));
}

// ---------------------------------------------------------------- actions

bool MainWindow::save()
{
    QString reason;
    const QString fileName = getOutputFileName();
    // Another program may have put its own file at the name since (the
    // engine writes a new one each time it runs a task), or changed the file
    // in place: that was never read here.
    const bool overKnown = fileName == documentFile.fileName();
    bool written = false;
    {
        const QScopedValueRollback<bool> busy(saving, true);
        written = (!overKnown || isStillTheFileKnown(&reason))
            && writeDocument(&reason, overKnown ? documentFile.identity() : FileIdentity());
    }
    // Said before a close asked for meanwhile comes.
    if (written)
        setSaved(true);
    else
        reportSaveFailure(reason);
    closeIfAskedWhileSaving();
    return written;
}

bool MainWindow::isStillTheFileKnown(QString* reason)
{
    const QString fileName = documentFile.fileName();
    // Its bytes may be read, which takes as long as the file is long: off
    // the window's thread, with the document's actions held. A close gives
    // it up, and the program's end.
    DocumentFile::Look look = DocumentFile::Look::Stopped;
    QString why;
    QString stoppedBy = QStringLiteral("the program is ending");
    {
        const DocumentFile known = documentFile;
        const HeldActions held(documentActions());
        OffThreadWork work;
        stopComparing = [&work, &stoppedBy]() {
            if (work.stopRequested()) return;
            stoppedBy = QStringLiteral("the window was closed while the file at its name was compared with the one"
                                       " the viewer read");
            work.stop();
        };
        std::function<void()> beforeBytes;
        if (saveGate) beforeBytes = [this, &work]() { saveGate(SaveStep::Compare, work.stopCheck()); };
        if (!work.run([&]() { look = known.lookAgain(work.stopCheck(), beforeBytes, &why); }))
            look = DocumentFile::Look::Stopped;
        stopComparing = nullptr;
    }
    switch (look) {
    case DocumentFile::Look::Same:
        return true;
    case DocumentFile::Look::Changed:
        *reason = changedFileReason();
        break;
    case DocumentFile::Look::Unreadable:
        *reason = QStringLiteral("what stands at its name cannot be compared with the file the viewer read (") + why
            + QLatin1Char(')');
        break;
    case DocumentFile::Look::Stopped:
        *reason = stoppedBy + QStringLiteral("; the file stays as it was");
        break;
    }
    writeOutputLine(QStringLiteral("The output file ") + fileName + QStringLiteral(" is not written: ") + *reason
                    + QLatin1Char('.'));
    return false;
}

QString MainWindow::changedFileReason()
{
    return QStringLiteral("the file at its name is no longer the one the viewer read; another program has moved,"
                          " replaced or changed it (Kyvern Engine writes a new one each time it runs a task). Save As"
                          " writes the document to a file of your choice");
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
    // A save's write is not cut short by a close: the window closes once it
    // ends. Its look at the file it would write over, which reads as much as
    // the file holds, is given up: nothing is written.
    if (saving) {
        closeAfterSave = true;
        if (stopComparing) stopComparing();
        event->ignore();
        return;
    }
    // A read gives up the document before it, so a close while it runs asks
    // nothing and stops the read.
    if (saved || askToSave(QStringLiteral("Exit Kyvern Viewer")) != SaveAnswer::Cancelled) {
        // Answered once: the close that follows must not ask again.
        saved = true;
        if (stopReading) stopReading();
        printing->stopWaiting();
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
    if (writeDocument(&reason, FileIdentity())) {
        setSaved(true);
    } else {
        reportSaveFailure(reason);
        outputName = previousName;
        outputDirectory.setPath(previousDirectory);
        setSaved(saved);
    }
    closeIfAskedWhileSaving();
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
    documentFile = DocumentFile();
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
    printing->printDocument(&printer, QStringLiteral("Print Document"));
}

void MainWindow::on_actionPrintPreview_triggered()
{
    if (!printing->waitForDrawnPage(QStringLiteral("Print preview"))) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    preparePreview(dialog.findChild<QPrintPreviewWidget*>());
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &MainWindow::printPreview);
    dialog.exec();
}

bool MainWindow::exportPdf(const QString& fileName)
{
    return printing->exportPdf(fileName);
}

void MainWindow::printPage(QPrinter* printer)
{
    printing->printPage(printer);
}

void MainWindow::preparePreview(QPrintPreviewWidget* widget)
{
    printing->preparePreview(widget);
}

void MainWindow::printPreview(QPrinter* printer)
{
    printing->printPreview(printer);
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
