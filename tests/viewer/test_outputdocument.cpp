/*
 * Drives MainWindow through whole documents on disk: each case writes or copies a .kvo file into a
 * fresh temporary folder, opens it with setExistingOutput while StdoutCapture collects what the
 * viewer prints, then checks the built page, the index tree, the log file and the bytes left on
 * disk. init gives every case its own TemporaryHome and QTemporaryDir, and cleanup resets the
 * change-time tick and clock that changeTimesWithinTheClocksTick sets. Message box and file dialog
 * answers are queued before the action that shows them, and read and save gates set on the window
 * hold the work at a chosen step.
 */
#include "ViewerTestSupport.h"
// Documents that take the viewer seconds to read and build.
#include "../../bench/ViewerDocuments.h"
#include "../common/FileSizeLimit.h"
#include "../common/SmallDisk.h"
#include "BoundedXml.h"
#include "DojoInterface.h"
#include "FileSnapshot.h"
#include "IndexFill.h"
#include "RetiredPages.h"
#include "ScriptText.h"
#include "ViewerLog.h"

#include <QAction>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString copyFixture(const QString& fixture, const QDir& folder, const QString& name)
{
    // QFile::copy does not overwrite, so any earlier file at the name is removed first and the
    // copy always holds the fixture's bytes.
    const QString target = folder.filePath(name);
    QFile::remove(target);
    QFile::copy(testDataPath(fixture), target);
    // Owner read and write, whatever mode the fixture carries, so the viewer can save over the
    // copy.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// A disk full to the last byte for the cases that ask for one, where the
// case's files then go.
std::unique_ptr<SmallDisk> fullDiskFor(const QString& cause, QDir* dir)
{
    // Any cause but "full" gets no disk: dir is left as it was and a null pointer comes back,
    // which callers test with !disk.
    if (cause != QLatin1String("full")) return nullptr;
    auto disk = std::make_unique<SmallDisk>();
    // dir now points at the small disk, so the files the case makes land there; the returned owner
    // keeps the disk for the case's length.
    dir->setPath(disk->path());
    return disk;
}

void collectHeadings(const QDomElement& element, QStringList* texts)
{
    // Depth first, in document order: a heading's text comes before those of headings nested below
    // it.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("h2") || child.tagName() == QLatin1String("h3")) {
            // text() joins all text beneath the heading, so markup inside it does not split the
            // entry.
            texts->append(child.text());
        }
        // Recurses into every child, headings included.
        collectHeadings(child, texts);
    }
}

QStringList headings(const QDomDocument& page)
{
    QStringList texts;
    collectHeadings(page.documentElement(), &texts);
    return texts;
}

QStringList treeTexts(QTreeWidget* tree)
{
    QStringList texts;
    // Reads two levels only, each top-level task followed by its direct children, which is the
    // order headings lists h2 and h3 in when the tree and page agree.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* task = tree->topLevelItem(i);
        texts << task->text(0);
        for (int j = 0; j < task->childCount(); ++j) texts << task->child(j)->text(0);
    }
    return texts;
}

// The page with every id replaced, so two builds compare equal.
QString maskedPage(const QDomDocument& page)
{
    // One space of indent per level, the layout the golden file report.page holds.
    QString text = page.toString(1);
    // Six letters or digits after id=" or after a single quote, then either quote; the first and
    // third groups keep the quotes, so id="a1B2c3" becomes id="ID".
    static const QRegularExpression ids(QStringLiteral("(id=\"|')[0-9A-Za-z]{6}([\"'])"));
    text.replace(ids, QStringLiteral("\\1ID\\2"));
    return text;
}

// Opens, in the window, a document at path of one task holding the item, and
// returns what the viewer logged.
QString openItem(MainWindow& window, const QString& path, const QString& item)
{
    // A failed write returns a text naming the path, which the caller's log check then fails on
    // and prints.
    if (!writeTaskDocument(path, QString(), QStringLiteral("t"), item)) return QStringLiteral("cannot write ") + path;
    // Captured only to keep the viewer's lines out of the test's output; the log file is what is
    // returned.
    StdoutCapture output;
    window.setExistingOutput(path);
    output.stop();
    // The log is emptied when the window is made (see logEntries), so this holds only what this
    // window logged.
    QFile log(getLogFileName());
    if (!log.open(QIODevice::ReadOnly)) return QStringLiteral("no log ") + log.fileName();
    return QString::fromUtf8(log.readAll());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so a comparison with expected bytes
    // fails instead of stopping the case.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// As another program rewrites a file in place, at the same size, and sets
// its times back to what they were.
bool rewriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ReadWrite opens at position 0 without truncating, so the write below covers the old bytes
    // from the start.
    if (!file.open(QIODevice::ReadWrite)) return false;
    struct stat before {};
    // Refuses unless the new bytes are exactly the present size: every old byte is covered, and
    // the size alone cannot show the change.
    if (::fstat(file.handle(), &before) != 0 || before.st_size != bytes.size()) return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) return false;
    // Access and modification times as read before the write; futimens sets them back, leaving
    // only the change time, which the system sets itself, to move.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return ::futimens(file.handle(), times) == 0;
}

// Every change time reads as one instant, and the clock stands within its
// tick: as on a file system of whole seconds within the second of the last
// change, a file's identity cannot tell a later change.
void changeTimesWithinTheClocksTick()
{
    // A tick of 1 << 62 is wider than any change time the cases meet, so all of them fall into one
    // tick.
    FileIdentity::setChangeTimeTickForTesting(qint64(1) << 62);
    // The clock is held at one fixed value, so the present never leaves that tick either; cleanup
    // puts back 0 and an empty function.
    FileSnapshot::setClockForTesting([] { return qint64(1000000000); });
}

} // namespace

class TestOutputDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void logEntries();
    void emptyWindow();
    void pageOfReport();
    void indexTreeMatchesHeadings();
    void longIndexFilledInSteps();
    void unknownNamesReported();
    void missingRoot();
    void badItemsInThePage();
    void longFirstRowOverEmptyLines();
    void readClearSaveRoundTrip();
    void savedAsUtf8_data();
    void savedAsUtf8();
    void itemChecks_data();
    void itemChecks();
    void longTextsShownCut_data();
    void longTextsShownCut();
    void oneColumnTables_data();
    void oneColumnTables();
    void severalDotsKeepTheirName();
    void otherExtensionReadsTheKvo();
    void missingFileLines();
    void keptCopyIsNamedOnOpen();
    void deeplyNestedRefused_data();
    void deeplyNestedRefused();
    void failedSaveStaysUnsaved();
    void saveWritesOnlyOverTheFileRead_data();
    void saveWritesOnlyOverTheFileRead();
    void savePastSizeLimitKeepsTheFile();
    void unreadFileIsNotWrittenOver_data();
    void unreadFileIsNotWrittenOver();
    void readStopped_data();
    void readStopped();
    void replacedPageDrawsNoMore();
    void saveOffTheWindowsThread_data();
    void saveOffTheWindowsThread();
    void saveTellsAChangeByItsBytes_data();
    void saveTellsAChangeByItsBytes();
    void pageFileFailure_data();
    void pageFileFailure();
    void exportPdfFailure_data();
    void exportPdfFailure();
    void closeQuestion_data();
    void closeQuestion();
    void exitQuestion_data();
    void exitQuestion();
    void toolBarActions();
    void saveAsTakesTheBaseName();
    void exportPdfSuffix_data();
    void exportPdfSuffix();
    void fileWrittenIsAskedAbout_data();
    void fileWrittenIsAskedAbout();
    void previewPrintedToAFile_data();
    void previewPrintedToAFile();

private:
    // Made new in init and deleted in cleanup for each case, so the log file,
    // home->path()/kyvernviewer.log, belongs to one case alone.
    TemporaryHome* home = nullptr;
    // Each case's documents go here; deleting it removes them.
    QTemporaryDir* folder = nullptr;
};

void TestOutputDocument::initTestCase()
{
    // Attribute order in the serialized page follows the hash seed.
    qSetGlobalQHashSeed(0);
    initViewerResources();
}

void TestOutputDocument::init()
{
    home = new TemporaryHome;
    folder = new QTemporaryDir;
}

void TestOutputDocument::cleanup()
{
    // The test hooks are reset first, so a case that froze the clock does not hand it on to the
    // next one.
    FileIdentity::setChangeTimeTickForTesting(0);
    FileSnapshot::setClockForTesting({});
    delete folder;
    delete home;
}

void TestOutputDocument::logEntries()
{
    // A line as a previous run would leave, so the window's construction can be seen to empty the
    // log.
    QFile log(getLogFileName());
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("previous run\n");
    log.close();
    // The log lives in the case's temporary home, not the user's.
    QCOMPARE(getLogFileName(), home->path() + QStringLiteral("/kyvernviewer.log"));

    MainWindow window; // empties the log of the previous run
    QCOMPARE(QFileInfo(getLogFileName()).size(), 0);
    writeLogMessage(QStringLiteral("first"));
    writeLogMessage(QStringLiteral("two\nlines é"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Two entries, each stamped DDMMYYYY-HHMMSS then a space; the message's own line break is
    // written as it stands, so "lines é" has no stamp, and é comes back as UTF-8.
    static const QRegularExpression format(
        QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})-(\\d{2})(\\d{2})(\\d{2}) first\\n\\d{8}-\\d{6} two\\nlines é\\n$"));
    const QRegularExpressionMatch match = format.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    // Groups 3, 2 and 1 are year, month and day, as the stamp puts the day first.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    // Within a day either way, so a run across midnight still passes.
    QVERIFY(qAbs(date.daysTo(QDate::currentDate())) <= 1);
}

void TestOutputDocument::emptyWindow()
{
    MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Kyvern Designer - Viewer"));
    QVERIFY(window.getSaved());
    QCOMPARE(window.getOutputName(), QString());
    const QDomElement body = window.getHtmlDocument().documentElement().firstChildElement(QStringLiteral("body"));
    QCOMPARE(body.attribute(QStringLiteral("class")), QStringLiteral("claro"));
    QCOMPARE(body.childNodes().count(), 4); // banner and three line breaks
    QCOMPARE(body.firstChildElement().attribute(QStringLiteral("src")), QStringLiteral("dojo/kyvern_viewer_banner.svg"));
    // The page is serialized as XML, declaration first, then html and head indented one space.
    QVERIFY(window.getHtmlDocument().toString(1).startsWith(QStringLiteral("<?xml version='1.0'?>\n<html>\n <head>")));

    // Clear and Save do nothing without a document: no ".kvo" appears.
    window.findChild<QAction*>(QStringLiteral("actionClear"))->trigger();
    window.findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    QVERIFY(window.getSaved());
    // ".kvo" is what an empty output name plus the extension gives, so its absence shows Save
    // wrote nothing.
    QVERIFY(!QFileInfo::exists(window.getOutputDirectory().filePath(QStringLiteral(".kvo"))));
    // topLevelItem(0) is null only when the tree has no items.
    QVERIFY(window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"))->topLevelItem(0) == nullptr);
}

void TestOutputDocument::pageOfReport()
{
    MainWindow window;
    // The capture keeps the viewer's progress lines out of the test log; the text itself is not
    // used here.
    StdoutCapture output;
    window.setExistingOutput(copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo")));
    output.stop();

    QFile golden(testDataPath(QStringLiteral("report.page")));
    QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString expected = QString::fromUtf8(golden.readAll());
    const QString page = maskedPage(window.getHtmlDocument());
    // On a mismatch the masked page is left as report.page.actual in the system's temp folder, to
    // diff against the golden file; QCOMPARE then fails.
    if (page != expected) {
        QFile actual(QDir::temp().filePath(QStringLiteral("report.page.actual")));
        actual.open(QIODevice::WriteOnly);
        actual.write(page.toUtf8());
    }
    QCOMPARE(page, expected);

    // A second build draws new ids and nothing else.
    window.setupWebView();
    QCOMPARE(maskedPage(window.getHtmlDocument()), expected);
    // The title is the document's base name followed by the application's.
    QCOMPARE(window.windowTitle(), QStringLiteral("report - Kyvern Designer - Viewer"));
}

void TestOutputDocument::indexTreeMatchesHeadings()
{
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(copyFixture(QStringLiteral("charts.kvo"), QDir(folder->path()), QStringLiteral("charts.kvo")));
    output.stop();
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    // Same texts in the same order: each task against an h2, each of its items against an h3.
    QCOMPARE(treeTexts(tree), headings(window.getHtmlDocument()));
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("1. Project description"));
    // Numbers follow positions: the third item of the third task reads 3.3.
    QCOMPARE(tree->topLevelItem(2)->child(2)->text(0), QStringLiteral("3.3. Table"));

    // Every item the iterator reaches must carry an icon; a failure names the item's text.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) QVERIFY2(!(*it)->icon(0).isNull(), qPrintable((*it)->text(0)));

    // The slots are called directly, as the menu's actions would call them.
    window.on_actionExpandAll_triggered();
    QVERIFY(tree->topLevelItem(1)->isExpanded());
    window.on_actionCollapseAll_triggered();
    QVERIFY(!tree->topLevelItem(1)->isExpanded());
}

// A long index goes into the tree a batch at a time; another document opened
// meanwhile shows its own index alone.
void TestOutputDocument::longIndexFilledInSteps()
{
    MainWindow window;
    // Two full steps and one item more, so at least three steps are needed and the first cannot
    // show them all; with N items per step, 2N + 1 items.
    const int items = 2 * indexItemsPerStep + 1;
    const QString path = QDir(folder->path()).filePath(QStringLiteral("long.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("long"),
                              QStringLiteral("<Text Title=\"x\">t</Text>").repeated(items)));
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    // Made before the open, so a fill that ends during setExistingOutput is still counted.
    QSignalSpy filled(window.getIndexFill(), &IndexFill::filled);
    StdoutCapture output;
    window.setExistingOutput(path);
    // Right after the open the tree holds fewer items than written: the rest come in later steps
    // on the event loop.
    QVERIFY(tree->topLevelItem(0)->childCount() < items);
    // Either the fill has already ended or it must end within the hang bound.
    QVERIFY2(!filled.isEmpty() || filled.wait(Waits::hangBound), Waits::neverCame(QStringLiteral("the filled index")).constData());
    QCOMPARE(treeTexts(tree), headings(window.getHtmlDocument()));
    // The last item is numbered by its position, 1.items, with the title x written for every item.
    QCOMPARE(tree->topLevelItem(0)->child(items - 1)->text(0), QStringLiteral("1.%1. x").arg(items));

    // Opening the same file again starts the fill over, so the tree is again short of items.
    window.setExistingOutput(path);
    QVERIFY(tree->topLevelItem(0)->childCount() < items);
    window.setExistingOutput(copyFixture(QStringLiteral("charts.kvo"), QDir(folder->path()), QStringLiteral("charts.kvo")));
    output.stop();
    // charts.kvo, opened while that fill runs, is filled by the time setExistingOutput returns.
    QVERIFY(window.getIndexFill()->isFilled());
    // Lets already posted events run, so a step left over from the long document's fill would land
    // now and show in the comparison below.
    QVERIFY(Waits::postedEventsPassed());
    QCOMPARE(treeTexts(tree), headings(window.getHtmlDocument()));
}

void TestOutputDocument::unknownNamesReported()
{
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo")));
    const QString text = output.stop();
    // Each line must appear somewhere in the output; the viewer prints its function signatures in
    // its messages, so renaming one changes the expected text.
    for (const QString& line : {
             QStringLiteral("Setting output file report.kvo...\n"),
             QStringLiteral("void MainWindow::setupTreeWidget() \nUnknown task component: Unknown.\n"),
             QStringLiteral("void MainWindow::setupTreeWidget() \nUnknown tag name: Mystery.\n"),
             QStringLiteral("void MainWindow::parseSubtask(const QDomElement&) \nUnknown subtask name: ScatterChart.\n"),
             QStringLiteral("void MainWindow::parseSubtask(const QDomElement&) \nUnknown subtask name: Plot.\n"),
             QStringLiteral("void MainWindow::parseSubtask(const QDomElement&) \nUnknown subtask name: Mystery.\n"),
             QStringLiteral("Done!\n")}) {
        // On failure prints the missing line and the whole output.
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" in ") + text));
    }
    // Icons by component and by kind; none for what is unknown, nor for Plot.
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QVERIFY(!tree->topLevelItem(1)->icon(0).isNull());             // Data set
    QVERIFY(!tree->topLevelItem(1)->child(2)->icon(0).isNull());   // ScatterChart
    QVERIFY(tree->topLevelItem(3)->icon(0).isNull());              // component "Unknown"
    QVERIFY(tree->topLevelItem(3)->child(0)->icon(0).isNull());    // Plot
    QVERIFY(tree->topLevelItem(3)->child(1)->icon(0).isNull());    // Mystery
    // An unknown item still takes its number: the third item of task 4 reads 4.3.
    QCOMPARE(tree->topLevelItem(3)->child(2)->text(0), QStringLiteral("4.3. After the unknown"));

    // ScatterChart and Plot are known to the index: no tag-name line for them.
    QVERIFY(!text.contains(QStringLiteral("Unknown tag name: ScatterChart")));
    QVERIFY(!text.contains(QStringLiteral("Unknown tag name: Plot")));

    // The mismatched bars chart is logged.
    QFile log(getLogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // This error goes to the log file, not to standard output, and must match the logged text
    // character for character, stamp apart.
    QVERIFY(QString::fromUtf8(log.readAll())
                .contains(QStringLiteral(" Error: the number of bars = 3 is different that the number of values = 2\n")));
}

void TestOutputDocument::missingRoot()
{
    const QString path = QDir(folder->path()).filePath(QStringLiteral("noroot.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Well-formed XML whose root is not KyvernDesignerOutput: the read succeeds and parseOutput
    // then finds no output element.
    file.write("<?xml version=\"1.0\"?>\n<Other><Task Title=\"x\"/></Other>\n");
    file.close();
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    const QString text = output.stop();
    QVERIFY(text.contains(QStringLiteral("void MainWindow::parseOutput() \nError: kyvern designer output element is NULL.\n")));
    QCOMPARE(headings(window.getHtmlDocument()), QStringList());
    const QDomElement title = window.getHtmlDocument().documentElement().firstChildElement(QStringLiteral("body"))
                                  .firstChildElement(QStringLiteral("h1"));
    // The page still gets its h1, the file's base name, with no headings beneath it.
    QCOMPARE(title.text(), QStringLiteral("noroot"));
    QCOMPARE(window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"))->topLevelItemCount(), 0);
}

void TestOutputDocument::badItemsInThePage()
{
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(copyFixture(QStringLiteral("bad.kvo"), QDir(folder->path()), QStringLiteral("bad.kvo")));
    output.stop();
    // Indented one space per level; the expected fragments below rely on that layout.
    const QString page = window.getHtmlDocument().toString(1);
    // Every bad item but the line whose YMaximum is inf: an axis end that is
    // no number reads as 0, and its chart is drawn.
    QCOMPARE(page.count(QStringLiteral("src=\"dojo/error.svg\"")), 13);
    // Numbers that do not read never reach a script: the error box names them as text.
    const QDomNodeList scripts = window.getHtmlDocument().elementsByTagName(QStringLiteral("script"));
    for (int k = 0; k < scripts.size(); ++k) {
        const QString script = scripts.at(k).toElement().text();
        // The fixture's values that read as script, such as the window.kyvernInjected assignment,
        // must appear in no script element.
        QVERIFY(!script.contains(QStringLiteral("kyvernInjected")));
        QVERIFY(!script.contains(QStringLiteral("alert(8)")));
    }
    // The same value is shown as text in the error box, quoted, with the slice's number.
    QVERIFY(page.contains(QStringLiteral("slice 2, \"2}]; window.kyvernInjected=7; [{\", is not a finite real")));
    QVERIFY(!page.contains(QStringLiteral("4000000000")));
    // Widths of 12.5 and -3 read as 0; an unknown alignment is none.
    QVERIFY(page.contains(QStringLiteral("{name:' ', field:'c0', cellStyles:'text-align:center;', width:0},\n"
                                         "{name:'a', field:'c1' , headerStyles:'text-align:center;', "
                                         "cellStyles:'text-align:;', width:0}")));
    // The single point is perturbed once, the flat line once.
    QVERIFY(page.contains(QStringLiteral("var data = JSON.parse('[{\"x\":1,\"y\":5.001}]');\n")));
    QVERIFY(page.contains(QStringLiteral("var data = JSON.parse('[{\"x\":0,\"y\":5.001},{\"x\":1,\"y\":5},{\"x\":2,\"y\":5}]');\n")));
    // Items after the bad ones are still built: the nineteenth is the last heading.
    QCOMPARE(headings(window.getHtmlDocument()).last(), QStringLiteral("1.19. Last"));
}

void TestOutputDocument::longFirstRowOverEmptyLines()
{
    // One row of 1000 cells over 3000 empty lines: a table of one row, and a
    // page that grows with the document, not with rows times columns.
    QStringList cells;
    QStringList columns;
    // 1000 cells of 7 in one row, and 1000 column names c to match.
    for (int j = 0; j < 1000; ++j) {
        cells << QStringLiteral("7");
        columns << QStringLiteral("c");
    }
    const QString path = QDir(folder->path()).filePath(QStringLiteral("wide.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Backslashes part the cells of a row and line breaks part rows, as in oneColumnTables; here
    // 3000 breaks follow the single row.
    file.write(QStringLiteral("<KyvernDesignerOutput><Task Title=\"t\"><Table Title=\"Wide\"><Data>%1%2</Data>"
                              "<RowsName>r</RowsName><ColumnsName>%3</ColumnsName></Table></Task></KyvernDesignerOutput>")
                   .arg(cells.join(QLatin1Char('\\')), QString(3000, QLatin1Char('\n')), columns.join(QLatin1Char('\\')))
                   .toUtf8());
    file.close();
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    output.stop();
    const QString page = window.getHtmlDocument().toString(1);
    // A cell as it sits in the page's JSON: a comma, then "7" with its quotes escaped for the
    // script's single-quoted string.
    const QString seven = QStringLiteral(",\\\"7\\\"");
    // One row, in grids of gridColumnsPerStep columns.
    QCOMPARE(page.count(QStringLiteral("var data = JSON.parse('[[\\\"r\\\"") + seven.repeated(gridColumnsPerStep)
                        + QStringLiteral("]]')")),
             1000 / gridColumnsPerStep);
    // Under twenty times the file's size: 3001 rows of 1000 cells each would be far past it.
    QVERIFY(page.size() < 20 * QFileInfo(path).size());
}

void TestOutputDocument::readClearSaveRoundTrip()
{
    const QString path = copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo"));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    // Clear leaves only the description task and marks the document unsaved, which the title shows
    // with a star.
    window.findChild<QAction*>(QStringLiteral("actionClear"))->trigger();
    output.stop();
    QVERIFY(!window.getSaved());
    QCOMPARE(window.windowTitle(), QStringLiteral("report* - Kyvern Designer - Viewer"));
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QCOMPARE(treeTexts(tree), QStringList{QStringLiteral("1. Project description")});
    QCOMPARE(headings(window.getHtmlDocument()), QStringList{QStringLiteral("1. Project description")});

    // Save writes back over the file read, and the title loses its star.
    window.findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    QVERIFY(window.getSaved());
    QCOMPARE(window.windowTitle(), QStringLiteral("report - Kyvern Designer - Viewer"));

    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Single-quoted declaration naming UTF-8, then one space of indent per level.
    QCOMPARE(QString::fromUtf8(saved.readAll()),
             QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\n<KyvernDesignerOutput>\n"
                            " <Description>Iris flowers: three species from four measurements.</Description>\n"
                            "</KyvernDesignerOutput>\n"));

    // Reading the saved document gives the same index.
    MainWindow again;
    StdoutCapture quiet;
    again.setExistingOutput(path);
    quiet.stop();
    QCOMPARE(treeTexts(again.findChild<QTreeWidget*>(QStringLiteral("treeWidget"))),
             QStringList{QStringLiteral("1. Project description")});
}

// Whatever encoding a document declares, the saved one is UTF-8, says so,
// and holds every character (one outside the basic plane included).
void TestOutputDocument::savedAsUtf8_data()
{
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("description");
    // A character beyond 16 bits, as a reference and as bytes, keeps its value.
    const QByteArray latin = "caf\xe9 &#x1F600; &#x4E2D;";
    // The same three characters as UTF-8: é takes two bytes, the character beyond 16 bits four,
    // the last one three.
    const QByteArray utf8 = "caf\xc3\xa9 \xf0\x9f\x98\x80 \xe4\xb8\xad";
    QTest::newRow("ISO-8859-1") << QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>\n") << latin;
    QTest::newRow("windows-1252") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\n")
                                  << latin;
    // US-ASCII has no é either, so all three are references.
    QTest::newRow("US-ASCII") << QByteArray("<?xml version='1.0' encoding='US-ASCII'?>\n") << QByteArray("caf&#xe9; &#x1F600; &#x4E2D;");
    QTest::newRow("UTF-8") << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\n") << utf8;
    // With no encoding declared, or no declaration at all, XML reads the bytes as UTF-8.
    QTest::newRow("no encoding") << QByteArray("<?xml version='1.0'?>\n") << utf8;
    QTest::newRow("no declaration") << QByteArray() << utf8;
}

void TestOutputDocument::savedAsUtf8()
{
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, description);
    const QString path = QDir(folder->path()).filePath(QStringLiteral("encoded.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(declaration + "<KyvernDesignerOutput><Description>" + description
               + "</Description><Task Title=\"t\"><Text Title=\"x\">x</Text></Task></KyvernDesignerOutput>\n");
    file.close();
    const QString expected =
        QStringLiteral("caf\u00e9 ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" \u4e2d");

    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    // Clear marks the document changed, so Save writes it; the description is kept.
    window.findChild<QAction*>(QStringLiteral("actionClear"))->trigger();
    window.findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    output.stop();
    QVERIFY(window.getSaved());

    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    QVERIFY2(saved.startsWith("<?xml version"), saved.constData());
    // encoding='UTF-8' must sit in the declaration, before its ?>, and "encoding" appear once in
    // the whole file, so the old declaration is not kept beside the new one.
    QVERIFY2(saved.left(saved.indexOf("?>")).contains("encoding='UTF-8'"), saved.constData());
    QCOMPARE(saved.count("encoding"), 1);
    QVERIFY2(saved.contains(expected.toUtf8()), saved.constData());
    // A strict reader reads it back whole.
    QXmlStreamReader reader(saved);
    QString read;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Description")) {
            read = reader.readElementText();
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(read, expected);

    // And so does the viewer, which saves it unchanged.
    MainWindow again;
    StdoutCapture quiet;
    again.setExistingOutput(path);
    quiet.stop();
    // The characters come through a second read into the page whole.
    QVERIFY(again.getHtmlDocument().toString().contains(expected));
}

// Numbers that overflow refuse their item with a log line; texts drawn as
// SVG are cut, and values brought in to an axis's edge are logged.
void TestOutputDocument::itemChecks_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("notDisplayed");
    const QString bars = QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>a\\b</Names><Maximum>%2</Maximum>"
                                        "</BarsChart>");
    // Every overflow message ends alike; the rows add their own head.
    const QString pastWholeNumbers = QStringLiteral(" is past 4294967295, the largest whole number that it draws.");
    // 4294967296 is one past 4294967295, the largest value a 32-bit unsigned number holds.
    QTest::newRow("bar value beyond 32 bits") << bars.arg(QStringLiteral("1\\4294967296"), QStringLiteral("10"))
                                              << QStringLiteral("Error: the bars chart is not drawn: bar 2, \"4294967296\",")
            + pastWholeNumbers
                                              << "bars chart";
    // 1e999 overflows a double to infinity.
    QTest::newRow("bars maximum overflows") << bars.arg(QStringLiteral("1\\2"), QStringLiteral("1e999"))
                                            << QStringLiteral("Error: the bars chart is not drawn: its Maximum \"1e999\"")
            + pastWholeNumbers
                                            << "bars chart";
    QTest::newRow("histogram maximum beyond 32 bits")
        << QStringLiteral("<HistogramChart Title=\"h\"><Centers>1</Centers><Frequencies>1</Frequencies>"
                          "<Maximum>99999999999</Maximum></HistogramChart>")
        << QStringLiteral("Error: the histogram chart is not drawn: its Maximum \"99999999999\"") + pastWholeNumbers
        << "histogram chart";
    const QString line = QStringLiteral("<LineChart Title=\"l\"><XLabel>%1</XLabel><YLabel>y</YLabel><XData>0\\1</XData>"
                                        "<YData>0\\1</YData><XMinimum>0</XMinimum><XMaximum>%2</XMaximum>"
                                        "<YMinimum>0</YMinimum><YMaximum>1</YMaximum></LineChart>");
    const QString regression =
        QStringLiteral("<LinearRegressionChart Title=\"r\"><XData>0</XData><YData>0</YData><XMinimum>0</XMinimum>"
                       "<XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>%1</YMaximum><Intercept>%2</Intercept>"
                       "<Slope>1</Slope></LinearRegressionChart>");
    // A slope or intercept that is no number would draw another line.
    QTest::newRow("regression intercept with a comma")
        << regression.arg(QStringLiteral("1"), QStringLiteral("0,5"))
        << "Error: the linear regression chart is not drawn: its Intercept \"0,5\" is not a finite real written with"
           " a point."
        << "linear regression chart";
    // 1e400 also overflows a double to infinity, so the message says "not a finite number".
    QTest::newRow("regression slope overflows")
        << QStringLiteral("<LinearRegressionChart Title=\"r\"><XData>0</XData><YData>0</YData><XMinimum>0</XMinimum>"
                          "<XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>1</YMaximum><Intercept>0</Intercept>"
                          "<Slope>1e400</Slope></LinearRegressionChart>")
        << "Error: the linear regression chart is not drawn: its Slope \"1e400\" is not a finite number."
        << "linear regression chart";
    // The template's Slope of 1 is replaced by NaN first; arg then fills YMaximum and Intercept,
    // as %1 and %2 are left in the copy.
    QTest::newRow("regression slope not a number")
        << QString(regression).replace(QStringLiteral("<Slope>1</Slope>"), QStringLiteral("<Slope>NaN</Slope>"))
               .arg(QStringLiteral("1"), QStringLiteral("0"))
        << "Error: the linear regression chart is not drawn: its Slope \"NaN\" is not a number."
        << "linear regression chart";
    // A RowHeadingsWidth of 4294967296 pushes the grid past 1000000 em; the table is drawn at the
    // default width, so it is only warned about and its kind is empty.
    QTest::newRow("table width past the page")
        << QStringLiteral("<Table Title=\"t\"><Data>1</Data><RowsName>r</RowsName><ColumnsName>c</ColumnsName>"
                          "<RowHeadingsWidth>4294967296</RowHeadingsWidth><ColumnHeadingsWidth>6</ColumnHeadingsWidth>"
                          "</Table>")
        << "Warning: the RowHeadingsWidth \"4294967296\" of the Table \"t\" makes the grid wider than 1000000 em; the"
           " default width is used."
        << QString();
    // 72 characters, past the 32 at which bar and input names are cut.
    const QString longName(72, QLatin1Char('n'));
    QTest::newRow("long bar names") << bars.arg(QStringLiteral("1\\2"), QStringLiteral("10"))
                                           .replace(QStringLiteral("a\\b"), longName + QLatin1Char('\\') + QStringLiteral("b"))
                                    << "Warning: bar names of the bars chart longer than 32 characters are drawn cut to"
                                       " that length: 1 of 2."
                                    << QString();
    // A legend draws its names a line each beside the pie, cut like titles.
    QTest::newRow("long pie names")
        << QStringLiteral("<PieChart Title=\"s\"><Data>1\\2</Data><Names>a\\%1</Names></PieChart>")
               .arg(QString(shownTextLength + 1, QLatin1Char('t')))
        << "Warning: names of the PieChart \"s\" longer than 64 characters are drawn cut to that length: 1 of 2."
        << QString();
    // A 4000-character X title and a one-letter Y title: 1 of 2 is cut.
    QTest::newRow("long axis title") << line.arg(QString(4000, QLatin1Char('t')), QStringLiteral("1"))
                                     << "Warning: axis titles of the line chart longer than 64 characters are drawn cut"
                                        " to that length: 1 of 2."
                                     << QString();
    // Both inputs carry the long name: 2 of 2.
    QTest::newRow("long network names")
        << QStringLiteral("<NeuralNetworkGraph Title=\"n\"><LearningTask>FunctionRegression</LearningTask>"
                          "<InputsName>%1\\%1</InputsName><Architecture>2\\2\\1\\1</Architecture>"
                          "<OutputsName>y</OutputsName></NeuralNetworkGraph>")
               .arg(longName)
        << "Warning: input names of the neural network graph longer than 32 characters are drawn cut to that length:"
           " 2 of 2."
        << QString();
    const QString network = QStringLiteral("<NeuralNetworkGraph Title=\"n\"><LearningTask>FunctionRegression</LearningTask>"
                                           "<InputsName>x</InputsName><Architecture>%1</Architecture>"
                                           "<OutputsName>y</OutputsName></NeuralNetworkGraph>");
    // What a drawing costs is every shape on it, and the height of its widest layer.
    QTest::newRow("one wide layer") << network.arg(QStringLiteral("1\\1\\199990\\1"))
                                    << "Error: the neural network graph has 399988 shapes; at most 50000 are drawn."
                                    << "neural network graph";
    // 2001 neurons in one layer, one past the 2000 a layer may hold.
    QTest::newRow("a layer too tall") << network.arg(QStringLiteral("1\\1\\2001\\1"))
                                      << "Error: the neural network graph has 2001 neurons in a layer; at most 2000"
                                         " are drawn in a layer."
                                      << "neural network graph";
    // No column is cut: the axis runs to the highest.
    QTest::newRow("frequency far above the Maximum")
        << QStringLiteral("<HistogramChart Title=\"h\"><Centers>1\\2</Centers><Frequencies>1e300\\1</Frequencies>"
                          "<Maximum>10</Maximum></HistogramChart>")
        << "Warning: the frequency axis of the histogram chart runs to 1e+300, the highest frequency, above the Maximum"
           " of 10 that the document gives."
        << QString();
}

void TestOutputDocument::itemChecks()
{
    QFETCH(QString, item);
    QFETCH(QString, logLine);
    QFETCH(QString, notDisplayed);
    const QString path = QDir(folder->path()).filePath(QStringLiteral("item.kvo"));
    MainWindow window;
    // The item becomes the only content of one task, and the log of that open comes back.
    const QString logText = openItem(window, path, item);
    // A log line is stamp, space, message, newline (see logEntries), so a leading space and a
    // closing newline frame the whole message.
    QVERIFY2(logText.contains(QLatin1Char(' ') + logLine + QLatin1Char('\n')), qPrintable(logText));
    // Exactly one line: each check gives no other warning for these items.
    QCOMPARE(logText.count(QLatin1Char('\n')), 1);
    const QString page = window.getHtmlDocument().toString();
    // Refused rows expect a note such as "The bars chart is not displayed" on the page; the others
    // pass an empty kind, and the matching text must be absent.
    QCOMPARE(page.contains(QStringLiteral("The ") + notDisplayed + QStringLiteral(" is not displayed")),
             !notDisplayed.isEmpty());
    // A chart refused for its values says why on the page too.
    const QString reason = logLine.section(QStringLiteral(" is not drawn: "), 1);
    if (!reason.isEmpty()) {
        // documentElement().text() joins all text of the page, so the note may run across
        // elements.
        QVERIFY(window.getHtmlDocument().documentElement().text().contains(
            QStringLiteral("The ") + notDisplayed + QStringLiteral(" is not displayed: ") + reason));
    }
    // A cut text reaches no script whole.
    QVERIFY(!page.contains(QString(33, QLatin1Char('n'))));
    // 33 n's is one past the 32-character cut of names, 65 t's one past the 64 of titles.
    QVERIFY(!page.contains(QString(65, QLatin1Char('t'))));
}

// A text longer than the page lays out in seconds is shown cut, with a log
// line; the document keeps it whole, and saves it so.
void TestOutputDocument::longTextsShownCut_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("logLine");
    // One character past the display limit.
    const QString text = QString(shownTextLength + 1, QLatin1Char('q'));
    const QString table = QStringLiteral("<Table Title=\"t\"><Caption>c</Caption><Data>%1</Data><RowsName>%2</RowsName>"
                                         "<ColumnsName>%3</ColumnsName><RowHeadingsWidth>6</RowHeadingsWidth>"
                                         "<ColumnHeadingsWidth>6</ColumnHeadingsWidth><Alignment>right</Alignment>"
                                         "</Table>");
    // %1 is filled now with the limit, %2 by each row with how many texts of its kind were cut out
    // of all of them.
    const QString suffix = QStringLiteral(" longer than %1 characters are shown cut to that length: %2.")
                               .arg(shownTextLength);
    QTest::newRow("text") << QStringLiteral("<Text Title=\"w\">%1</Text>").arg(text)
                          << QStringLiteral("Warning: texts of the Text \"w\"") + suffix.arg(QStringLiteral("1 of 1"));
    QTest::newRow("preformatted text")
        << QStringLiteral("<PreformattedText Title=\"p\"><Caption>c</Caption><Text>%1</Text></PreformattedText>").arg(text)
        << QStringLiteral("Warning: texts of the PreformattedText \"p\"") + suffix.arg(QStringLiteral("1 of 1"));
    QTest::newRow("caption")
        << QStringLiteral("<PreformattedText Title=\"p\"><Caption>%1</Caption><Text>x</Text></PreformattedText>").arg(text)
        << QStringLiteral("Warning: captions of the PreformattedText \"p\"") + suffix.arg(QStringLiteral("1 of 1"));
    // Four cells in two rows of two, one of them long: 1 of 4.
    QTest::newRow("table cell") << table.arg(QStringLiteral("1\\") + text + QStringLiteral("\n3\\4"),
                                             QStringLiteral("a\\b"), QStringLiteral("x\\y"))
                                << QStringLiteral("Warning: cells of the Table \"t\"") + suffix.arg(QStringLiteral("1 of 4"));
    QTest::newRow("row name") << table.arg(QStringLiteral("1"), text, QStringLiteral("x"))
                              << QStringLiteral("Warning: row names of the Table \"t\"") + suffix.arg(QStringLiteral("1 of 1"));
    // Two column names, x and the long one: 1 of 2.
    QTest::newRow("column name") << table.arg(QStringLiteral("1\\2"), QStringLiteral("a"), QStringLiteral("x\\") + text)
                                 << QStringLiteral("Warning: column names of the Table \"t\"")
            + suffix.arg(QStringLiteral("1 of 2"));
}

void TestOutputDocument::longTextsShownCut()
{
    QFETCH(QString, item);
    QFETCH(QString, logLine);
    const QString path = QDir(folder->path()).filePath(QStringLiteral("long.kvo"));
    MainWindow window;
    const QString logText = openItem(window, path, item);
    QFile file(path);
    QVERIFY2(logText.contains(QLatin1Char(' ') + logLine + QLatin1Char('\n')), qPrintable(logText.left(500)));
    QCOMPARE(logText.count(QLatin1Char('\n')), 1);
    const QString page = window.getHtmlDocument().toString();
    // A cut text keeps shownTextLength - 1 characters and then an ellipsis, U+2026, so no run of
    // shownTextLength q's is left.
    QVERIFY(!page.contains(QString(shownTextLength, QLatin1Char('q'))));
    QVERIFY(page.contains(QString(shownTextLength - 1, QLatin1Char('q')) + QChar(0x2026)));

    // The document keeps the whole text: a save writes it back.
    window.setSaved(false);
    window.findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    QVERIFY(window.getSaved());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file holds all shownTextLength + 1 characters: the cut lives only in the page.
    QVERIFY(QString::fromUtf8(file.readAll()).contains(QString(shownTextLength + 1, QLatin1Char('q'))));
}

// A one-column table's final line break ends an empty last cell, as the line
// breaks between its rows end empty middle cells.
void TestOutputDocument::oneColumnTables_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("rowsName");
    QTest::addColumn<QString>("script");
    // The page's table data: a JSON list of rows, each its name and its
    // cells, within the script's quoted string.
    const auto rows = [](const QVector<QStringList>& list) {
        QStringList written;
        for (const QStringList& row : list) {
            QStringList cells;
            // Each cell's quotes are escaped with a backslash, as the JSON sits inside a
            // single-quoted script string.
            for (const QString& cell : row) cells << QStringLiteral("\\\"") + cell + QStringLiteral("\\\"");
            written << QLatin1Char('[') + cells.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        return QStringLiteral("var data = JSON.parse('[") + written.join(QLatin1Char(',')) + QStringLiteral("]')");
    };
    QTest::newRow("last cell empty") << "x\n" << "a\\b" << rows({{"a", "x"}, {"b", ""}});
    QTest::newRow("every cell empty") << "\n\n" << "a\\b\\c" << rows({{"a", ""}, {"b", ""}, {"c", ""}});
    // &#10; is a line break written as a character reference; it parts cells as a literal one
    // does.
    QTest::newRow("every cell empty, written as reference") << "&#10;" << "a\\b" << rows({{"a", ""}, {"b", ""}});
    // Empty data with one row name gives one empty cell.
    QTest::newRow("the only cell empty") << "" << "a" << rows({{"a", ""}});
    QTest::newRow("middle and last empty") << "x\n\n" << "a\\b\\c" << rows({{"a", "x"}, {"b", ""}, {"c", ""}});
    QTest::newRow("each line a row") << "x\ny\n" << "a\\b" << rows({{"a", "x"}, {"b", "y"}});
    // One cell for two row names: the table is refused, and an empty script selects the check for
    // that note.
    QTest::newRow("a row missing") << "x" << "a\\b" << QString();
}

void TestOutputDocument::oneColumnTables()
{
    QFETCH(QString, data);
    QFETCH(QString, rowsName);
    QFETCH(QString, script);
    const QString path = QDir(folder->path()).filePath(QStringLiteral("column.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<KyvernDesignerOutput><Task Title=\"t\"><Table Title=\"T\"><Data>%1</Data>"
                              "<RowsName>%2</RowsName><ColumnsName>c</ColumnsName></Table></Task></KyvernDesignerOutput>")
                   .arg(data, rowsName)
                   .toUtf8());
    file.close();
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    output.stop();
    const QString page = window.getHtmlDocument().toString(1);
    // An empty expected script means the table is refused and the page says so.
    if (script.isEmpty()) {
        QVERIFY(page.contains(QStringLiteral("The table is not displayed.")));
    } else {
        QVERIFY2(page.contains(script), qPrintable(page));
    }
}

void TestOutputDocument::severalDotsKeepTheirName()
{
    const QDir dir(folder->path());
    const QString path = copyFixture(QStringLiteral("iris.final.kvo"), dir, QStringLiteral("iris.final.kvo"));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    // removeTasks changes the document, so the save that follows writes a smaller file, checked
    // last.
    window.removeTasks();
    window.on_actionSave_triggered();
    const QString text = output.stop();
    QVERIFY(text.startsWith(QStringLiteral("Setting output file iris.final.kvo...\n")));
    // Only the last suffix, .kvo, is taken off; iris.final keeps its inner dot.
    QCOMPARE(window.getOutputName(), QStringLiteral("iris.final"));
    QCOMPARE(window.getOutputFileName(), dir.absoluteFilePath(QStringLiteral("iris.final.kvo")));
    QCOMPARE(window.getHTMLFileName(), dir.absoluteFilePath(QStringLiteral("iris.final.html")));
    QCOMPARE(window.windowTitle(), QStringLiteral("iris.final - Kyvern Designer - Viewer"));
    QCOMPARE(treeTexts(window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"))).size(), 1);
    // No iris.kvo appears, which is what a name cut at the first dot would give.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("iris.kvo"))));
    QVERIFY(QFileInfo(path).size() < QFileInfo(testDataPath(QStringLiteral("iris.final.kvo"))).size());
}

void TestOutputDocument::otherExtensionReadsTheKvo()
{
    const QDir dir(folder->path());
    // Two fixtures of different content under one base name: iris.kvo holds report, iris.xml holds
    // charts.
    copyFixture(QStringLiteral("report.kvo"), dir, QStringLiteral("iris.kvo"));
    const QString xml = copyFixture(QStringLiteral("charts.kvo"), dir, QStringLiteral("iris.xml"));
    MainWindow window;
    StdoutCapture output;
    // Opening the .xml reads the .kvo beside it; the second heading comes from report.kvo, which
    // shows the file read.
    window.setExistingOutput(xml);
    output.stop();
    QCOMPARE(window.getOutputFileName(), dir.absoluteFilePath(QStringLiteral("iris.kvo")));
    QCOMPARE(headings(window.getHtmlDocument()).value(1), QStringLiteral("2. Report data set"));
}

void TestOutputDocument::missingFileLines()
{
    const QString missing = QDir(folder->path()).filePath(QStringLiteral("gone.kvo"));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(missing);
    const QString text = output.stop();
    // The exact lines in order: the missing-file line twice, the open and parse failures, the
    // refusal to save over the file, the missing root, then Done!.
    QCOMPARE(text, QStringLiteral("Setting output file gone.kvo...\n"
                                  "The file %1 does not exist.\n"
                                  "The file %1 does not exist.\n"
                                  "Failed to open output file for reading.\n"
                                  "Failed to parse the output file into a DOM tree.\n"
                                  "The output file %1 was not read: No such file or directory."
                                  " The viewer will not save over it.\n"
                                  "void MainWindow::parseOutput() \n"
                                  "Error: kyvern designer output element is NULL.\n"
                                  "Done!\n")
                       .arg(missing));
    // The title takes the base name even though nothing was read.
    QCOMPARE(window.windowTitle(), QStringLiteral("gone - Kyvern Designer - Viewer"));
    QFile log(getLogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The log's last entry is the missing-file line, after its stamp and a space.
    QVERIFY(QString::fromUtf8(log.readAll()).endsWith(QStringLiteral(" The file %1 does not exist.\n").arg(missing)));
}

// A save in place that did not finish left the old bytes beside the
// document: the open names the copy and says whether the document matches it.
void TestOutputDocument::keptCopyIsNamedOnOpen()
{
    const QDir dir(folder->path());
    const QString path = copyFixture(QStringLiteral("report.kvo"), dir, QStringLiteral("kept.kvo"));
    // Same bytes as the document, so the message says the file matches the copy.
    QVERIFY(QFile::copy(path, path + QStringLiteral(".kept")));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    const QString text = output.stop();
    QVERIFY2(text.contains(path + QStringLiteral(": a copy of its bytes from before a save that did not finish stands at ")
                           + path + QStringLiteral(".kept (")),
             qPrintable(text));
    // The match phrase comes after a part in parentheses that is not checked here.
    QVERIFY2(text.contains(QStringLiteral("; the file matches it, so that save changed nothing and the copy can be"
                                          " removed.\n")),
             qPrintable(text));
    // The open only names the copy; it leaves it in place.
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".kept")));
}

// 50,000 levels overflow a recursive parser's stack: the document is refused
// as one that does not parse, before any of it is built. A fault before the
// nesting once stopped the depth check while the laxer parser read on.
void TestOutputDocument::deeplyNestedRefused_data()
{
    QTest::addColumn<QByteArray>("head");
    const QByteArray root = "<KyvernDesignerOutput><Task Component=\"Data set\" Title=\"Deep\">";
    QTest::newRow("no fault") << root;
    QTest::newRow("control character") << root + "<Text>a\x01" "b</Text>";
    QTest::newRow("undeclared entity") << root + "<Text>&foo;</Text>";
    QTest::newRow("XML 1.1") << "<?xml version='1.1'?>" + root;
    // The duplicate attribute sits on the root itself, so this row carries its own head.
    QTest::newRow("duplicate attribute") << QByteArray("<KyvernDesignerOutput a='1' a='2'><Task Component=\"Data set\">");
    QTest::newRow("undeclared prefix") << root + "<p:Text/>";
    QTest::newRow("made-up encoding") << "<?xml version='1.0' encoding='made-up'?>" + root;
    QTest::newRow("lone surrogate reference") << root + "<Text>&#xD800;</Text>";
}

void TestOutputDocument::deeplyNestedRefused()
{
    QFETCH(QByteArray, head);
    // 50000 Text elements open before any closes.
    constexpr int depth = 50000;
    // All are closed again, then the Task and the root, so only each row's fault spoils the file.
    const QByteArray content = head + QByteArray("<Text>").repeated(depth) + QByteArray("</Text>").repeated(depth)
                               + "</Task></KyvernDesignerOutput>";
    const QString path = QDir(folder->path()).filePath(QStringLiteral("deep.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    // The reader's reason differs from row to row.
    QString text = output.stop();
    // The reason, up to the last ". The viewer", becomes REASON, so one expected text serves every
    // row.
    text.replace(QRegularExpression(QStringLiteral(" was not read: [^\n]*\\. The viewer")),
                 QStringLiteral(" was not read: REASON. The viewer"));
    QCOMPARE(text, QStringLiteral("Setting output file deep.kvo...\n"
                                  "Failed to parse the output file into a DOM tree.\n"
                                  "The output file %1 was not read: REASON. The viewer will not save over it.\n"
                                  "void MainWindow::parseOutput() \n"
                                  "Error: kyvern designer output element is NULL.\n"
                                  "Done!\n")
                       .arg(path));
    QCOMPARE(window.windowTitle(), QStringLiteral("deep - Kyvern Designer - Viewer"));
    // Nothing of the document is built: no tree items and no headings.
    QCOMPARE(window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"))->topLevelItemCount(), 0);
    QVERIFY(headings(window.getHtmlDocument()).isEmpty());
}

void TestOutputDocument::failedSaveStaysUnsaved()
{
    const QString path = copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo"));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    window.removeTasks();
    // A folder that does not exist cannot take the file.
    window.setOutputDirectory(QDir(folder->path()).filePath(QStringLiteral("missing/folder")));
    QString question;
    // Queues the Ok for the failure box and keeps its title|text in question.
    answerMessageBox(QMessageBox::Ok, &question);
    window.on_actionSave_triggered();
    const QString text = output.stop();
    // The output says why, as the message box does.
    const QString reason = question.mid(question.indexOf(QStringLiteral(": ")) + 2).section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(text.contains(QStringLiteral("Failed to open output file for writing.\nThe output file ")
                           + QDir(folder->path()).filePath(QStringLiteral("missing/folder/report.kvo"))
                           + QStringLiteral(" is not written: ") + reason + QLatin1Char('\n')),
             qPrintable(text + QLatin1Char('|') + question));
    QVERIFY(question.startsWith(QStringLiteral("Save output file|")));
    QVERIFY(!window.getSaved());
    QCOMPARE(window.windowTitle(), QStringLiteral("report* - Kyvern Designer - Viewer"));

    // Exit, answered Yes, with a save that fails: the window stays open.
    window.show();
    QString second;
    // Answers are queued in order: Yes to the save question at close, then Ok to the failure box.
    answerMessageBox(QMessageBox::Yes);
    answerMessageBox(QMessageBox::Ok, &second);
    StdoutCapture quiet;
    // close() returns false as the close was refused.
    QVERIFY(!window.close());
    quiet.stop();
    QVERIFY(window.isVisible());
    QVERIFY(!window.getSaved());
}

// Save writes over the file the document came from (or was last saved to),
// never over one another program put at its name since, as the engine does
// each time it runs a task, nor where another program moved it away.
void TestOutputDocument::saveWritesOnlyOverTheFileRead_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("written");
    // Saved twice: the first save's own write must not count as another program's change for the
    // second.
    QTest::newRow("unchanged, saved twice") << QStringLiteral("none") << true;
    QTest::newRow("moved away") << QStringLiteral("moved") << false;
    QTest::newRow("replaced by a rename") << QStringLiteral("replaced") << false;
    // After Save looked at it, before the new bytes take its place.
    QTest::newRow("replaced by a rename while saved") << QStringLiteral("replaced while saved") << false;
    // In place, at the same size, its modification time set back as archive
    // and sync tools do.
    QTest::newRow("rewritten with its time restored") << QStringLiteral("rewritten") << false;
}

void TestOutputDocument::saveWritesOnlyOverTheFileRead()
{
    QFETCH(QString, change);
    QFETCH(bool, written);
    const QString path = copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo"));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    // What the other program puts at the name; the rewrite row swaps it for the file's bytes
    // changed at the same size.
    QByteArray other = "<KyvernDesignerOutput/>\n";
    // Writes to path.new and renames it over path: the name then points at a new file, as a
    // program writing a new file each time would leave it.
    const auto replace = [&path, &other]() {
        QFile file(path + QStringLiteral(".new"));
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(other);
        file.close();
        return std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
    };
    bool replacedWhileSaved = false;
    if (change == QStringLiteral("none")) {
        // One save first, so the save below must write over the viewer's own write.
        window.removeTasks();
        window.on_actionSave_triggered();
        QVERIFY(window.getSaved());
    } else if (change == QStringLiteral("moved")) {
        // Moved to .moved: nothing stands at the name.
        QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));
    } else if (change == QStringLiteral("rewritten")) {
        const QByteArray encoded = QFile::encodeName(path);
        struct stat read {};
        QVERIFY(::stat(encoded.constData(), &read) == 0);
        // "DATA SET" is as long as "data set", so the size stays the same.
        other = readFile(path).replace("Report data set", "Report DATA SET");
        QCOMPARE(other.size(), int(read.st_size));
        // Until the system's clock has moved on from the time it was written:
        // then its change time tells the rewrite.
        for (struct stat now = read; now.st_ctim.tv_sec == read.st_ctim.tv_sec
             && now.st_ctim.tv_nsec == read.st_ctim.tv_nsec;) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(other), qint64(other.size()));
            file.close();
            const struct timespec times[2] = {read.st_atim, read.st_mtim};
            // Access and modification times go back to those read; the change time is set by the
            // system and moves on.
            QVERIFY(::utimensat(AT_FDCWD, encoded.constData(), times, 0) == 0);
            QVERIFY(::stat(encoded.constData(), &now) == 0);
            // The modification time really is restored, to the nanosecond.
            QCOMPARE(now.st_mtim.tv_nsec, read.st_mtim.tv_nsec);
        }
    } else if (change == QStringLiteral("replaced while saved")) {
        window.setSaveGate([&](MainWindow::SaveStep step, const std::function<bool()>&) {
            // The gate is called at each save step; only Write replaces the file, and the flag
            // shows it did.
            if (step == MainWindow::SaveStep::Write) replacedWhileSaved = replace();
        });
    } else {
        QVERIFY(replace());
    }
    window.removeTasks();
    QString question;
    // Only a refused save shows a box to answer.
    if (!written) answerMessageBox(QMessageBox::Ok, &question);
    window.on_actionSave_triggered();
    const QString text = output.stop();
    QCOMPARE(window.getSaved(), written);
    QCOMPARE(replacedWhileSaved, change == QStringLiteral("replaced while saved"));
    if (written) {
        // The written file no longer holds the removed tasks.
        QVERIFY(!readFile(path).contains("<Task"));
        return;
    }
    QVERIFY2(text.contains(QStringLiteral("The output file ") + path
                           + QStringLiteral(" is not written: the file at its name is no longer the one the viewer read;"
                                            " another program has moved, replaced or changed it (Kyvern Engine writes a"
                                            " new one each time it runs a task). Save As writes the document to a file"
                                            " of your choice.\n")),
             qPrintable(text));
    QVERIFY(question.startsWith(QStringLiteral("Save output file|")));
    // Whatever stands at the name stays as the other program left it.
    if (change == QStringLiteral("moved"))
        QVERIFY(!QFile::exists(path));
    else
        QCOMPARE(readFile(path), other);
}

// The write fails at its last buffered bytes: the old file stays whole.
void TestOutputDocument::savePastSizeLimitKeepsTheFile()
{
    const QString path = QDir(folder->path()).filePath(QStringLiteral("big.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Clear keeps the description, so the saved document still passes the 1000-byte limit below.
    const QByteArray old = "<KyvernDesignerOutput><Description>" + QByteArray(3000, 'd')
        + "</Description><Task Component=\"Data set\" Title=\"t\"/></KyvernDesignerOutput>";
    file.write(old);
    file.close();
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    window.findChild<QAction*>(QStringLiteral("actionClear"))->trigger();
    QString message;
    answerMessageBox(QMessageBox::Ok, &message);
    {
        // Within this scope no file may grow past 1000 bytes.
        const FileSizeLimit limit(1000);
        window.findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    }
    QVERIFY(output.stop().contains(QStringLiteral("Failed to write output file.\nThe output file ") + path
                                   + QStringLiteral(" is not written: ")));
    QVERIFY2(message.startsWith(QStringLiteral("Save output file|The output could not be saved to ") + path
                                + QStringLiteral(": ")),
             qPrintable(message));
    QVERIFY(!window.getSaved());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old bytes are all still there.
    QCOMPARE(file.readAll(), old);
}

// A file that could not be read left an empty document in the window: Clear,
// Save and Close must not put it in the file's place, and no question offers
// to. The reader's reason tells a refused size from broken XML.
void TestOutputDocument::unreadFileIsNotWrittenOver_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    const QByteArray head = "<?xml version='1.0'?>\n<KyvernDesignerOutput><Task Component=\"Data set\" Title=\"t\">";
    const QByteArray tail = "</Task></KyvernDesignerOutput>\n";
    QTest::newRow("control character") << head + "<Text Title=\"a\">a\x01b</Text>" + tail
                                       << QStringLiteral("line 2, column");
    QTest::newRow("truncated") << head + "<Text Title=\"a\">ab</Te" << QStringLiteral("line 2, column");
    // maximumNodes empty T elements, with the Task and root beyond them, pass the node limit; the
    // reason names the limit.
    QTest::newRow("over the node limit") << head + QByteArray("<T/>").repeated(BoundedXml::maximumNodes) + tail
                                         << QString::number(BoundedXml::maximumNodes);
    // head.mid(21) drops head's own 21-character declaration, <?xml version='1.0'?>, so the row's
    // one takes its place; the newline after it stays.
    QTest::newRow("encoding not read") << "<?xml version='1.0' encoding='Big5'?>" + head.mid(21) + tail
                                       << QStringLiteral("its encoding Big5 is not supported");
    QTest::newRow("KOI8 byte the converter refuses")
        << "<?xml version='1.0' encoding='KOI8'?>" + head.mid(21) + "<Text Title=\"a\">\x80</Text>" + tail
        << QStringLiteral("its byte 0x80 at line 2, column 76 is not defined in its encoding KOI8");
    // U+FFFF is valid UTF-8 but not a character XML allows.
    QTest::newRow("U+FFFF") << head + "<Text Title=\"a\">a\xef\xbf\xbf</Text>" + tail
                            << QStringLiteral("its character U+FFFF at line 2, column 77 is not allowed in XML");
    // Null content: nothing at that path (it cannot be opened).
    QTest::newRow("missing") << QByteArray() << QStringLiteral("No such file or directory");
}

void TestOutputDocument::unreadFileIsNotWrittenOver()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString path = QDir(folder->path()).filePath(QStringLiteral("broken.kvo"));
    // A null row makes no file at all.
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    MainWindow window;
    window.show();
    StdoutCapture output;
    window.setExistingOutput(path);
    const QString text = output.stop();
    QVERIFY(text.contains(QStringLiteral("Failed to parse the output file into a DOM tree.\nThe output file ") + path
                          + QStringLiteral(" was not read: ")));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral(". The viewer will not save over it.\n")));

    // For the missing row, unchanged means there is still nothing at the path.
    const auto unchanged = [&]() {
        QFile file(path);
        if (content.isNull()) return !file.exists();
        return file.open(QIODevice::ReadOnly) && file.readAll() == content;
    };
    StdoutCapture quiet;
    window.findChild<QAction*>(QStringLiteral("actionClear"))->trigger();
    // Clear on a document that was not read leaves it saved, so there is nothing to save.
    QVERIFY(window.getSaved());
    window.findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    QVERIFY(unchanged());
    // writeKVO itself refuses too, not only the Save action.
    QVERIFY(!window.writeKVO());
    QVERIFY(unchanged());
    // Save As has nothing to write either: it says so and asks for no name.
    QString message;
    answerMessageBox(QMessageBox::Ok, &message);
    window.findChild<QAction*>(QStringLiteral("actionSaveAs"))->trigger();
    QCOMPARE(message, QStringLiteral("Save output file|There is no output to save: the file ") + path
                          + QStringLiteral(" could not be read."));
    // Saved, so Close and Exit ask nothing.
    window.findChild<QAction*>(QStringLiteral("actionClose"))->trigger();
    QCOMPARE(window.getOutputName(), QString());
    QVERIFY(window.close());
    quiet.stop();
    QVERIFY(unchanged());
}

// A long read shows its progress while the window answers; Cancel or the
// window's close stops it, and the file is then treated as one that could not
// be read: nothing of it is kept, and nothing is saved over it.
void TestOutputDocument::readStopped_data()
{
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("by");
    QTest::newRow("cancel") << "cancel" << "Cancel was chosen";
    QTest::newRow("window closed") << "close" << "the window was closed";
    QTest::newRow("exit") << "exit" << "the window was closed";
}

void TestOutputDocument::readStopped()
{
    QFETCH(QString, stop);
    QFETCH(QString, by);
    const QString path = QDir(folder->path()).filePath(QStringLiteral("large.kvo"));
    // Two line documents; the gate below keeps the read going whatever their size.
    QVERIFY(writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("t"),
                              lineDocument(64000).repeated(2)));
    const QByteArray content = readFile(path);
    MainWindow window;
    window.show();
    // The read lasts until it is stopped, however fast the machine.
    window.setReadGate([](const std::function<bool()>& stopped) {
        while (!stopped()) QThread::msleep(2);
    });
    // Actions that would open, save, close or print; each must be off while the read runs and on
    // again after.
    const QStringList held{QStringLiteral("actionOpen"),      QStringLiteral("actionSave"),
                           QStringLiteral("actionSaveAs"),    QStringLiteral("actionClose"),
                           QStringLiteral("actionClear"),     QStringLiteral("actionExportPdf"),
                           QStringLiteral("actionPrint"),     QStringLiteral("actionPrintPreview")};
    QString label;
    QStringList enabledWhileRead;
    // Runs once the progress dialog exists: notes its label and which of the held actions are on,
    // then stops the read in the row's way.
    answerWhenShown([&window]() { return window.findChild<QProgressDialog*>(); },
                    [&](QWidget* widget) {
                        auto* progress = static_cast<QProgressDialog*>(widget);
                        label = progress->labelText();
                        for (const QString& name : held) {
                            if (window.findChild<QAction*>(name)->isEnabled()) enabledWhileRead << name;
                        }
                        if (stop == QLatin1String("cancel")) {
                            // The dialog's push button, its Cancel.
                            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                        } else if (stop == QLatin1String("close")) {
                            window.close();
                        } else {
                            window.findChild<QAction*>(QStringLiteral("actionExit"))->trigger();
                        }
                    });
    StdoutCapture output;
    window.setExistingOutput(path);
    const QString text = output.stop();
    QCOMPARE(label, QStringLiteral("Reading ") + path + QStringLiteral("..."));
    QCOMPARE(enabledWhileRead, QStringList());
    // The stop's line is the last one.
    QVERIFY2(text.endsWith(QStringLiteral("The output file ") + path
                           + QStringLiteral(" was not read: the read was stopped (") + by
                           + QStringLiteral("). The viewer will not save over it.\n")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Failed to parse")));
    // Only Cancel leaves the window open; a close and Exit end it.
    QCOMPARE(window.isVisible(), stop == QLatin1String("cancel"));
    // The output document has no root: nothing read is kept.
    QVERIFY(window.getOutputDocument().firstChildElement(QStringLiteral("KyvernDesignerOutput")).isNull());
    QVERIFY(window.findChild<QProgressDialog*>() == nullptr);
    for (const QString& name : held) QVERIFY2(window.findChild<QAction*>(name)->isEnabled(), qPrintable(name));

    StdoutCapture quiet;
    window.findChild<QAction*>(QStringLiteral("actionClear"))->trigger();
    window.findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    QVERIFY(!window.writeKVO());
    quiet.stop();
    // The file keeps its bytes after Clear, Save and writeKVO.
    QCOMPARE(readFile(path), content);
}

// A page being replaced draws none of its steps left while the next document
// is read: it is let go meanwhile, and held here to count what it drew.
void TestOutputDocument::replacedPageDrawsNoMore()
{
    const QDir dir(folder->path());
    const QString charts = dir.filePath(QStringLiteral("charts.kvo"));
    // Many quick steps: the page would take dozens of them while the next is read.
    QVERIFY(writeTaskDocument(charts, QStringLiteral("Training strategy"), QStringLiteral("t"),
                              barsDocument(100).repeated(600)));
    // The next document's read is held until its progress shows.
    const QString large = dir.filePath(QStringLiteral("large.kvo"));
    QVERIFY(writeTaskDocument(large, QStringLiteral("Testing analysis"), QStringLiteral("t"), lineDocument(1000)));
    MainWindow window;
    window.show();
    StdoutCapture output;
    window.setExistingOutput(charts);
    // The first page's drawer, kept to hold and release its steps.
    PageDrawing* drawing = window.getWebPage()->pageDrawing();
    // The steps the page has taken: the charts drawn and the notes of those left out.
    QPointer<QWebPage> replaced = window.getWebPage();
    // Counts svg elements, the charts drawn, plus error images, the notes of charts left out.
    const auto stepsTaken = [&replaced]() {
        return replaced->mainFrame()
            ->evaluateJavaScript(QStringLiteral("document.querySelectorAll('svg').length"
                                                " + document.querySelectorAll('img[src=\"dojo/error.svg\"]').length"))
            .toInt();
    };
    // Its steps wait once it has drawn some, so that most are left when the
    // next read begins; they may go on again as it begins.
    bool stepsWait = false;
    const QMetaObject::Connection holding = connect(drawing, &PageDrawing::progressed, &window, [&]() {
        // Waits for a progress with something drawn, holds the steps once, then lets later signals
        // pass.
        if (stepsWait || stepsTaken() == 0) return;
        stepsWait = true;
        drawing->holdSteps(true);
    });
    WAIT_UNTIL(stepsWait, QStringLiteral("the page's first charts"));
    disconnect(holding);
    // A page already drawn whole would leave no steps for the check to catch.
    QVERIFY2(!drawing->isDrawn(), "the page was drawn before the next read began");
    window.getRetiredPages()->setHeld(true);
    int whenShown = -1;
    int beforeBuild = -1;
    int restarts = 0;
    std::atomic<bool> released{false};
    // The read waits until the dialog's answer sets released, or until it is stopped.
    window.setReadGate([&released](const std::function<bool()>& stopped) {
        while (!released && !stopped()) QThread::msleep(2);
    });
    answerWhenShown([&window]() { return window.findChild<QProgressDialog*>(); },
                    [&](QWidget*) {
                        // Steps taken when the read's progress shows.
                        whenShown = stepsTaken();
                        released = true;
                    });
    // Counts the drawer's restarts from here on; at the second, the old page's steps are counted
    // again.
    connect(drawing, &PageDrawing::restarted, &window, [&]() {
        if (++restarts == 2) beforeBuild = stepsTaken();
    });
    // Steps may go on now, until the next read begins.
    drawing->holdSteps(false);
    window.setExistingOutput(large);
    output.stop();
    QVERIFY2(whenShown >= 0, "the read ended before its progress showed");
    // The old page took no step between its progress showing and the second restart.
    QCOMPARE(beforeBuild, whenShown);
}

// A save runs off the window's thread: the window answers meanwhile with the
// document's actions held. A close waits for the end of the write, which
// writes the whole document; it gives up the look at the bytes of the file
// written over, and nothing is written.
void TestOutputDocument::saveOffTheWindowsThread_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("write held: a close waits for it") << int(MainWindow::SaveStep::Write);
    QTest::newRow("comparison held: a close gives the save up") << int(MainWindow::SaveStep::Compare);
}

void TestOutputDocument::saveOffTheWindowsThread()
{
    QFETCH(int, step);
    const auto heldStep = MainWindow::SaveStep(step);
    const bool write = heldStep == MainWindow::SaveStep::Write;
    // The bytes are compared only where the identity cannot tell.
    if (!write) changeTimesWithinTheClocksTick();
    const QString path = QDir(folder->path()).filePath(QStringLiteral("large.kvo"));
    // Twenty line charts, counted in the saved file at the end.
    QVERIFY(writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("t"),
                              lineDocument(1000).repeated(20)));
    const QByteArray before = readFile(path);
    MainWindow window;
    window.show();
    StdoutCapture output;
    window.setExistingOutput(path);
    // Marked changed so the save writes.
    window.setSaved(false);
    auto* open = window.findChild<QAction*>(QStringLiteral("actionOpen"));
    bool answered = false;
    bool heldWhileSaved = false;
    std::atomic<bool> released{false};
    // Runs off the window's thread: posts to the window's thread, then waits until released or
    // stopped.
    window.setSaveGate([&](MainWindow::SaveStep reached, const std::function<bool()>& stopped) {
        if (reached != heldStep) return;
        // Held here until the window's thread has answered, and closed the window.
        QMetaObject::invokeMethod(
            &window,
            [&]() {
                answered = true;
                // Open is off while the save runs.
                heldWhileSaved = !open->isEnabled();
                window.close();
                // Only the Write row lets the gate go; the Compare row waits until the close stops
                // the save.
                if (write) released = true;
            },
            Qt::QueuedConnection);
        while (!released && !stopped()) QThread::msleep(2);
    });
    QString message;
    // Compare: the failure box, then the close's question, are answered in that order.
    if (!write) {
        answerMessageBox(QMessageBox::Ok, &message);
        // The close then asks, as for any unsaved document.
        answerMessageBox(QMessageBox::No);
    }
    // Returns once the save has ended or been given up, the queued call having run.
    window.on_actionSave_triggered();
    QVERIFY(answered);
    QVERIFY(heldWhileSaved);
    QVERIFY(open->isEnabled());
    // Write: the document is written and saved; Compare: given up, unsaved.
    QCOMPARE(window.getSaved(), write);
    WAIT_UNTIL(!window.isVisible(), "the window's close after the save");
    const QString text = output.stop();
    if (!write) {
        const QString reason = QStringLiteral("the window was closed while the file at its name was compared with the"
                                              " one the viewer read; the file stays as it was");
        QVERIFY2(text.contains(QStringLiteral("The output file ") + path + QStringLiteral(" is not written: ") + reason
                               + QStringLiteral(".\n")),
                 qPrintable(text));
        QVERIFY2(message.contains(reason), qPrintable(message));
        // The file is untouched.
        QCOMPARE(readFile(path), before);
        return;
    }
    QDomDocument saved;
    QVERIFY(saved.setContent(readFile(path)));
    // All 20 charts are in the saved file, so the close did not cut the write short.
    QCOMPARE(saved.elementsByTagName(QStringLiteral("LineChart")).count(), 20);
}

// Where the file's identity cannot tell (another program rewrote it in place
// at the same size within the tick of its change time, as on a file system
// of whole seconds), Save compares its bytes with those the viewer read or
// last wrote: it writes over the same bytes only. What stands at the name is
// opened once, never blocking: a FIFO there is named, never waited on.
void TestOutputDocument::saveTellsAChangeByItsBytes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("written");
    QTest::newRow("none") << "none" << true;
    QTest::newRow("rewritten with the same bytes") << "same bytes" << true;
    QTest::newRow("rewritten at the same size") << "other bytes" << false;
    QTest::newRow("saved, then saved again") << "saved" << true;
    QTest::newRow("saved, then rewritten at the same size") << "saved, other bytes" << false;
    QTest::newRow("a FIFO put at its name") << "fifo" << false;
}

void TestOutputDocument::saveTellsAChangeByItsBytes()
{
    QFETCH(QString, change);
    QFETCH(bool, written);
    // In every row the identity cannot tell, so the bytes decide.
    changeTimesWithinTheClocksTick();
    const QString path = copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo"));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    window.removeTasks();
    // One save, then marked changed: the bytes compared next are those the viewer wrote.
    if (change.startsWith(QStringLiteral("saved"))) {
        window.on_actionSave_triggered();
        QVERIFY(window.getSaved());
        window.setSaved(false);
    }
    QByteArray other = readFile(path);
    if (change == QStringLiteral("other bytes")) other.replace("Report data set", "Report DATA SET");
    // Changes only the letter case of the declared encoding: same size, other bytes.
    if (change == QStringLiteral("saved, other bytes")) other.replace("encoding='UTF-8'", "encoding='utf-8'");
    if (change.endsWith(QStringLiteral("bytes"))) {
        // Except in the same-bytes row, the bytes really differ.
        QVERIFY(other != readFile(path) || change == QStringLiteral("same bytes"));
        QVERIFY(rewriteInPlace(path, other));
    }
    if (change == QStringLiteral("fifo")) {
        QVERIFY(QFile::remove(path));
        // A FIFO in the file's place; no writer ever opens it, so a save that waited on it would
        // hang the case.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    QString question;
    if (!written) answerMessageBox(QMessageBox::Ok, &question);
    window.on_actionSave_triggered();
    const QString text = output.stop();
    QCOMPARE(window.getSaved(), written);
    if (written) {
        QVERIFY(!readFile(path).contains("<Task"));
        return;
    }
    const QString reason = change == QStringLiteral("fifo")
        ? QStringLiteral("what stands at its name cannot be compared with the file the viewer read (") + path
            + QStringLiteral(" is a FIFO (named pipe), not a regular file)")
        : QStringLiteral("the file at its name is no longer the one the viewer read; another program has moved,"
                         " replaced or changed it (Kyvern Engine writes a new one each time it runs a task). Save As"
                         " writes the document to a file of your choice");
    QVERIFY2(text.contains(QStringLiteral("The output file ") + path + QStringLiteral(" is not written: ") + reason
                           + QStringLiteral(".\n")),
             qPrintable(text));
    QVERIFY2(question.startsWith(QStringLiteral("Save output file|")) && question.contains(reason),
             qPrintable(question));
    struct stat standing {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &standing) == 0);
    // The FIFO still stands, not replaced by a file.
    if (change == QStringLiteral("fifo"))
        QVERIFY(S_ISFIFO(standing.st_mode));
    else
        QCOMPARE(readFile(path), other);
}

void TestOutputDocument::pageFileFailure_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("past a size limit") << "limit" << "Failed to write HTML file." << "File too large";
    QTest::newRow("on a full disk") << "full" << "Failed to write HTML file." << "No space left on device";
    QTest::newRow("missing folder") << "missing" << "Failed to open HTML file for writing."
                                    << "No such file or directory";
}

// The page file is written whole or not at all, and a failure says truly
// which step failed and why.
void TestOutputDocument::pageFileFailure()
{
    QFETCH(QString, cause);
    QFETCH(QString, line);
    QFETCH(QString, reason);
    // Skips with SmallDisk's own reason when no full disk can be made.
    if (cause == QLatin1String("full") && SmallDisk::unavailable()) QSKIP(SmallDisk::unavailable());
    QDir dir(folder->path());
    const std::unique_ptr<SmallDisk> disk = fullDiskFor(cause, &dir);
    QVERIFY(!disk || disk->isFull());
    // The document stays in the case folder; only the output directory below moves to the full
    // disk.
    const QString path = copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo"));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    output.stop();
    // The missing row points at a folder that does not exist under dir.
    window.setOutputDirectory(cause == QLatin1String("missing") ? dir.filePath(QStringLiteral("missing")) : dir.path());
    const QString pageFile = window.getHTMLFileName();
    const QByteArray old = "<html>old page</html>";
    // Only the limit row has an old page, to show it is kept.
    const bool oldPage = cause == QLatin1String("limit");
    if (oldPage) {
        QFile file(pageFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    StdoutCapture failure;
    {
        // RLIM_INFINITY leaves file size unlimited for the other causes.
        const FileSizeLimit limit(cause == QLatin1String("limit") ? 1000 : RLIM_INFINITY);
        window.writeHTML();
    }
    // Exactly two lines: the failing step, then the page file's name and the system's reason.
    QCOMPARE(failure.stop(), line + QStringLiteral("\nThe page file ") + pageFile + QStringLiteral(" was not written: ")
                                 + reason + QStringLiteral(".\n"));
    QFile file(pageFile);
    // No page where none stood; the old page stands unchanged.
    QCOMPARE(file.exists(), oldPage);
    if (oldPage) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }
    // Nothing named .kv* or *.saving is left in the folder, hidden files included.
    QCOMPARE(dir.entryList({QStringLiteral(".kv*"), QStringLiteral("*.saving")}, QDir::Files | QDir::Hidden), QStringList());
}

// A PDF that cannot be written whole leaves the old one as it was, leaves no
// part of the new one behind, and says so in the output and to the user; the
// user is told that what stood at the name is left as it was when something,
// a link to no file as well, stood there.
void TestOutputDocument::exportPdfFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("oldPdf");
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("linkTo");
    QTest::addColumn<bool>("told");
    // Export PDF, or Print on a printer set to print to a file.
    QTest::addColumn<QString>("title");
    // The printer writes first, in a folder of the user's own: a size limit stops it there.
    const QString printedTooLarge = QStringLiteral("the printed file %2 could not be written whole: File too large");
    // %2 stands for the printer's own file; the case fills it with a pattern.
    QTest::newRow("size limit over an old PDF") << "old.pdf" << true << "limit" << printedTooLarge << QString() << true << "Export PDF";
    QTest::newRow("size limit, new file") << "new.pdf" << false << "limit" << printedTooLarge << QString() << false << "Export PDF";
    QTest::newRow("full disk") << "new.pdf" << false << "full" << "No space left on device" << QString() << false << "Export PDF";
    QTest::newRow("folder in its place") << "folder.pdf" << false << "" << "Is a directory" << QString() << true << "Export PDF";
    QTest::newRow("FIFO in its place") << "fifo.pdf" << false << ""
                                       << "%1 is a FIFO (named pipe), not a regular file; only a regular file is replaced"
                                       << QString() << true << "Export PDF";
    QTest::newRow("missing folder") << "missing/new.pdf" << false << "" << "No such file or directory" << QString() << false << "Export PDF";
    // 4100 characters, past the 4096 bytes Linux allows a path.
    QTest::newRow("path too long") << QString(4100, QLatin1Char('a')) << false << "" << "File name too long" << QString() << false << "Export PDF";
    // A link to a missing file: told, since something stood at the name.
    QTest::newRow("size limit, link to no file") << "link.pdf" << false << "limit" << printedTooLarge << "gone.pdf" << true << "Export PDF";
    QTest::newRow("link into a missing folder") << "link.pdf" << false << "" << "No such file or directory"
                                                << "missing/gone.pdf" << true << "Export PDF";
    QTest::newRow("printed to a link to no file") << "link.pdf" << false << "limit" << printedTooLarge << "gone.pdf"
                                                  << true << "Print preview";
}

void TestOutputDocument::exportPdfFailure()
{
    QFETCH(QString, name);
    QFETCH(bool, oldPdf);
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    QFETCH(QString, linkTo);
    QFETCH(bool, told);
    QFETCH(QString, title);
    if (cause == QLatin1String("full") && SmallDisk::unavailable()) QSKIP(SmallDisk::unavailable());
    // A runtime folder of this test's own: other tests print beside it at the same time.
    const QTemporaryDir runtime;
    const QByteArray sharedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Restores the shared runtime folder however the case ends.
    const auto restoreRuntime = qScopeGuard([&sharedRuntime]() { qputenv("XDG_RUNTIME_DIR", sharedRuntime); });
    QDir dir(folder->path());
    const std::unique_ptr<SmallDisk> disk = fullDiskFor(cause, &dir);
    QVERIFY(!disk || disk->isFull());
    const QString fileName = dir.filePath(name);
    const QByteArray old = "%PDF-1.4\nold\n%%EOF\n";
    if (oldPdf) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // The link's target is relative, so it resolves inside dir.
    if (!linkTo.isEmpty()) QVERIFY(QFile::link(linkTo, fileName));
    if (name == QLatin1String("folder.pdf")) QVERIFY(dir.mkdir(name));
    if (name == QLatin1String("fifo.pdf")) QVERIFY(::mkfifo(QFile::encodeName(fileName).constData(), 0644) == 0);
    const QString document = copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo"));
    // Entries before the export, hidden and system ones included, to show nothing is added.
    const QStringList before = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(document);
    output.stop();
    QString message;
    answerMessageBox(QMessageBox::Ok, &message);
    StdoutCapture failure;
    bool exported = true;
    {
        const FileSizeLimit limit(cause == QLatin1String("limit") ? 1000 : RLIM_INFINITY);
        if (title == QLatin1String("Export PDF")) {
            exported = window.exportPdf(fileName);
        } else {
            // The preview's print goes to the file set on the printer; exported is then whether
            // any file stands at the name.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFileName(fileName);
            window.printPreview(&printer);
            exported = QFileInfo::exists(fileName);
        }
    }
    const QString text = failure.stop();
    QVERIFY(!exported);
    // The start of the printer's own folder names under the case's runtime folder.
    const QString printedFolder = QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(QStringLiteral("kyvernviewer-print-"));
    const QString printed = QStringLiteral("@PRINTED@");
    // The reason's %2 becomes a placeholder, then %1 the file name; once escaped, the placeholder
    // is swapped for a pattern matching the printer's folder and its page.pdf.
    const QString said = QRegularExpression::escape(QStringLiteral("The page could not be printed to ") + fileName
                                                    + QStringLiteral(": ") + QString(reason).replace(QStringLiteral("%2"), printed).arg(fileName)
                                                    + QLatin1Char('.'))
                             .replace(QRegularExpression::escape(printed),
                                      QRegularExpression::escape(printedFolder) + QStringLiteral("[^/]+/page\\.pdf"));
    QVERIFY2(QRegularExpression(QLatin1Char('^') + said + QLatin1Char('\n')).match(text).hasMatch(), qPrintable(text));
    // The box's title, a bar, then the same text.
    QVERIFY2(QRegularExpression(QLatin1Char('^') + title + QStringLiteral("\\|") + said).match(message).hasMatch(), qPrintable(message));
    // The printer's own file and folder are gone.
    QCOMPARE(QDir(printedFolder.section(QLatin1Char('/'), 0, -2)).entryList({QStringLiteral("kyvernviewer-print-*")}, QDir::AllEntries),
             QStringList());
    // Rows with told set end with the note that the file there stays.
    QCOMPARE(message.endsWith(QStringLiteral("\nThe file there is left as it was.")), told);
    QFile file(fileName);
    if (oldPdf) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
}

void TestOutputDocument::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true << true;
    QTest::newRow("no") << int(QMessageBox::No) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void TestOutputDocument::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);
    const QString path = copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo"));
    // The size before, so a changed size shows a write.
    const qint64 size = QFileInfo(path).size();
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    window.removeTasks();
    QString question;
    answerMessageBox(QMessageBox::StandardButton(answer), &question);
    window.findChild<QAction*>(QStringLiteral("actionClose"))->trigger();
    output.stop();
    QCOMPARE(question, QStringLiteral("Close output|The current output will be closed. Save changes?"));
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    if (closed) {
        QCOMPARE(window.windowTitle(), QStringLiteral("Kyvern Designer - Viewer"));
        QCOMPARE(window.getOutputName(), QString());
        QCOMPARE(tree->topLevelItemCount(), 0);
        QVERIFY(window.getSaved());
        // The output folder stays where the document was.
        QCOMPARE(window.getOutputDirectory().absolutePath(), QDir(folder->path()).absolutePath());
    } else {
        QCOMPARE(window.windowTitle(), QStringLiteral("report* - Kyvern Designer - Viewer"));
        QCOMPARE(tree->topLevelItemCount(), 1);
    }
    QCOMPARE(QFileInfo(path).size() != size, written);
}

void TestOutputDocument::exitQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
}

void TestOutputDocument::exitQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    const QString path = copyFixture(QStringLiteral("report.kvo"), QDir(folder->path()), QStringLiteral("report.kvo"));
    MainWindow window;
    window.show();
    StdoutCapture output;
    window.setExistingOutput(path);
    window.removeTasks();
    QString question;
    answerMessageBox(QMessageBox::StandardButton(answer), &question);
    window.findChild<QAction*>(QStringLiteral("actionExit"))->trigger();
    output.stop();
    QCOMPARE(question, QStringLiteral("Exit Kyvern Viewer|The current output will be closed. Save changes?"));
    // Yes and No close the window; Cancel keeps it.
    QCOMPARE(!window.isVisible(), closed);

    // A saved document closes at once, without a question.
    MainWindow quiet;
    quiet.show();
    QVERIFY(quiet.close());
}

void TestOutputDocument::toolBarActions()
{
    MainWindow window;
    window.show();
    auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("standardToolBar"));
    auto* action = window.findChild<QAction*>(QStringLiteral("actionStandardBar"));
    // Toggles the toolbar and the action's menu icon together.
    QVERIFY(toolBar->isVisible());
    action->trigger();
    QVERIFY(!toolBar->isVisible());
    QVERIFY(!action->isIconVisibleInMenu());
    action->trigger();
    QVERIFY(toolBar->isVisible());
    QVERIFY(action->isIconVisibleInMenu());
    QVERIFY(!window.windowIcon().isNull());
    // Every action named action... must carry an icon; a failure names it.
    for (QAction* each : window.findChildren<QAction*>()) {
        if (each->objectName().startsWith(QLatin1String("action"))) {
            QVERIFY2(!each->icon().pixmap(16, 16).isNull(), qPrintable(each->objectName()));
        }
    }
    QCOMPARE(window.getAssistantArguments(),
             (QStringList{"-collectionFile", "kyvernassistant.qhc", "-enableRemoteControl"}));
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("actionSave"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    // Close and Exit do not share a shortcut.
    QVERIFY(window.findChild<QAction*>(QStringLiteral("actionClose"))->shortcut()
            != window.findChild<QAction*>(QStringLiteral("actionExit"))->shortcut());
}

void TestOutputDocument::saveAsTakesTheBaseName()
{
    const QDir dir(folder->path());
    const QString path = copyFixture(QStringLiteral("report.kvo"), dir, QStringLiteral("report.kvo"));
    QVERIFY(dir.mkdir(QStringLiteral("other")));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    window.removeTasks();
    // Queued before the trigger: the dialog answers with a name ending in .pdf.
    answerFileDialog(dir.filePath(QStringLiteral("other/copy.final.pdf")));
    window.findChild<QAction*>(QStringLiteral("actionSaveAs"))->trigger();
    output.stop();
    // The extension typed is replaced, the other dots stay.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("other/copy.final.kvo"))));
    QCOMPARE(window.windowTitle(), QStringLiteral("copy.final - Kyvern Designer - Viewer"));
    QCOMPARE(window.getOutputFileName(), dir.absoluteFilePath(QStringLiteral("other/copy.final.kvo")));
    // The copy is smaller than the fixture, as removeTasks took its tasks out.
    QVERIFY(QFileInfo(path).size() > QFileInfo(dir.filePath(QStringLiteral("other/copy.final.kvo"))).size());
}

void TestOutputDocument::exportPdfSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // A name with no suffix gets .pdf; any other suffix is kept.
    QTest::newRow("no suffix") << "result" << "result.pdf";
    QTest::newRow("other suffix") << "result.txt" << "result.txt";
}

void TestOutputDocument::exportPdfSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    const QDir dir(folder->path());
    MainWindow window;
    answerFileDialog(dir.filePath(typed));
    window.findChild<QAction*>(QStringLiteral("actionExportPdf"))->trigger();
    QFile pdf(dir.filePath(written));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // %PDF- opens every PDF file.
    QVERIFY(pdf.read(5) == "%PDF-");
    // Written beside it first: nothing else is left in the folder.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList(written));
}

// The dialogs ask about the name typed; a file under the name actually written
// is asked about too, and No writes nothing and changes nothing.
void TestOutputDocument::fileWrittenIsAskedAbout_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("dialogAsks");
    QTest::addColumn<int>("answer");
    const QString saveAs = QStringLiteral("actionSaveAs");
    const QString exportPdf = QStringLiteral("actionExportPdf");
    // The viewer asks when the name written differs from the one typed, letter case included; the
    // dialog asks only about the typed name.
    QTest::newRow("save as, base name") << saveAs << "other" << "other.kvo" << false << int(QMessageBox::No);
    QTest::newRow("save as, other extension") << saveAs << "other.txt" << "other.kvo" << false << int(QMessageBox::No);
    QTest::newRow("save as, capitals") << saveAs << "other.KVO" << "other.kvo" << false << int(QMessageBox::No);
    QTest::newRow("save as, replaced") << saveAs << "other.v2" << "other.kvo" << false << int(QMessageBox::Yes);
    QTest::newRow("save as, name typed") << saveAs << "other.kvo" << "other.kvo" << true << int(QMessageBox::Yes);
    QTest::newRow("export, base name") << exportPdf << "result" << "result.pdf" << false << int(QMessageBox::No);
    QTest::newRow("export, replaced") << exportPdf << "result" << "result.pdf" << false << int(QMessageBox::Yes);
    QTest::newRow("export, name typed") << exportPdf << "result.pdf" << "result.pdf" << true << int(QMessageBox::Yes);
}

void TestOutputDocument::fileWrittenIsAskedAbout()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, dialogAsks);
    QFETCH(int, answer);
    const QDir dir(folder->path());
    const QByteArray old = "kept\n";
    // A file already at the name written.
    QFile existing(dir.filePath(written));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write(old);
    existing.close();
    const QString path = copyFixture(QStringLiteral("report.kvo"), dir, QStringLiteral("report.kvo"));
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(path);
    window.removeTasks();
    const QStringList before = dir.entryList(QDir::Files | QDir::Hidden);

    QString question;
    answerFileDialog(dir.filePath(typed));
    answerMessageBox(QMessageBox::StandardButton(answer), &question);
    window.findChild<QAction*>(action)->trigger();
    output.stop();

    const QString title = action == QLatin1String("actionSaveAs") ? QStringLiteral("Save output file")
                                                                  : QStringLiteral("Export PDF");
    // Where the typed name is the written one, the question is the dialog's, not the viewer's
    // "written as" one.
    if (dialogAsks) {
        QVERIFY2(!question.contains(QStringLiteral("The file is written as")), qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("already exists")), qPrintable(question));
    } else {
        QCOMPARE(question, title + QStringLiteral("|The file is written as ") + dir.absoluteFilePath(written)
                     + QStringLiteral(", which already exists.\nDo you want to replace it?"));
    }
    // No file is added either way, not even beside the target.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), before);
    QVERIFY(existing.open(QIODevice::ReadOnly));
    const QByteArray now = existing.readAll();
    if (answer == QMessageBox::No) {
        QCOMPARE(now, old);
        // No: the document keeps its file and stays unsaved.
        QCOMPARE(window.getOutputFileName(), dir.absoluteFilePath(QStringLiteral("report.kvo")));
        QVERIFY(!window.getSaved());
    } else {
        QVERIFY(now.startsWith(action == QLatin1String("actionSaveAs") ? QByteArray("<?xml") : QByteArray("%PDF-")));
    }
}

// The print preview's Print, sent to a file, replaces the file whole or not at all.
void TestOutputDocument::previewPrintedToAFile_data()
{
    QTest::addColumn<bool>("sizeLimit");
    QTest::newRow("printed") << false;
    QTest::newRow("past a size limit") << true;
}

void TestOutputDocument::previewPrintedToAFile()
{
    QFETCH(bool, sizeLimit);
    const QDir dir(folder->path());
    const QString fileName = dir.filePath(QStringLiteral("old.pdf"));
    const QByteArray old = "%PDF-1.4\nold\n%%EOF\n";
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    MainWindow window;
    StdoutCapture output;
    window.setExistingOutput(copyFixture(QStringLiteral("report.kvo"), dir, QStringLiteral("report.kvo")));
    QPrinter printer(QPrinter::HighResolution);
    // PDF output, so the preview's Print writes a file.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    QString message;
    if (sizeLimit) answerMessageBox(QMessageBox::Ok, &message);
    {
        const FileSizeLimit limit(sizeLimit ? 1000 : RLIM_INFINITY);
        window.printPreview(&printer);
    }
    output.stop();
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray now = file.readAll();
    if (sizeLimit) {
        QCOMPARE(now, old);
        QVERIFY2(message.startsWith(QStringLiteral("Print preview|The page could not be printed to ") + fileName),
                 qPrintable(message));
    } else {
        QVERIFY(now.startsWith("%PDF-") && now.size() > old.size());
    }
    // Only the two files remain: nothing printed is left beside them.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), QStringList({"old.pdf", "report.kvo"}));
}

QTEST_MAIN(TestOutputDocument)
#include "test_outputdocument.moc"
