#include "ChartReduction.h"
#include "DojoInterface.h"
#include "IndexFill.h"
#include "MainWindow.h"
#include "PageBudget.h"
#include "PageDrawing.h"
#include "ReportPage.h"
#include "RetiredPages.h"
#include "PageTestSupport.h"

#include <QAction>
#include <QPointer>
#include <QTextCodec>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWebView>
#include <QtTest>

#include <algorithm>

// A page is bounded by the work and memory it counts against its budget and,
// far off, by the memory and CPU time it measures as it draws: what is drawn,
// and what the page and the log say of the rest. Every test sets the bounds it meets, its
// own small ones, and sets the others off: the real budget is fitted in the
// budget benchmark.
namespace {

QString barsCharts(int count)
{
    return QStringLiteral("<BarsChart Title=\"b\"><Caption>c</Caption><Data>1\\2</Data><Names>a\\b</Names>"
                          "<Maximum>3</Maximum></BarsChart>")
        .repeated(count);
}

QString tables(int count, int rows)
{
    QStringList data;
    QStringList names;
    for (int row = 1; row <= rows; ++row) {
        data << QStringLiteral("%1\\x").arg(row);
        names << QString::number(row);
    }
    return (QStringLiteral("<Table Title=\"t\"><Caption>c</Caption><Data>") + data.join(QLatin1Char('\n'))
            + QStringLiteral("</Data><RowsName>") + names.join(QLatin1Char('\\'))
            + QStringLiteral("</RowsName><ColumnsName>a\\b</ColumnsName></Table>"))
        .repeated(count);
}

QString preformattedTexts(int count, int lines, int lineLength)
{
    const QString text = (QString(lineLength, QLatin1Char('x')) + QLatin1Char('\n')).repeated(lines);
    return (QStringLiteral("<PreformattedText Title=\"p\"><Caption>c</Caption><Text>") + text
            + QStringLiteral("</Text></PreformattedText>"))
        .repeated(count);
}

QString longCellTable(int rows, int cellLength)
{
    const QString cell(cellLength, QLatin1Char('y'));
    QStringList data;
    QStringList names;
    for (int row = 1; row <= rows; ++row) {
        data << cell + QLatin1Char('\\') + cell;
        names << QString::number(row);
    }
    return QStringLiteral("<Table Title=\"t\"><Caption>c</Caption><Data>") + data.join(QLatin1Char('\n'))
        + QStringLiteral("</Data><RowsName>") + names.join(QLatin1Char('\\'))
        + QStringLiteral("</RowsName><ColumnsName>a\\b</ColumnsName></Table>");
}

// Opens the items as one task's document and waits until the page reports
// it is drawn, with the log of it; false when it never was.
bool openAndDraw(MainWindow& window, const QTemporaryDir& folder, const QString& items, QString* logText)
{
    PageDrawing* drawing = window.getWebPage()->pageDrawing();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    const QString path = folder.filePath(QStringLiteral("items.kvo"));
    if (!writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("t"), items)) return false;
    createLogFile();
    window.setExistingOutput(path);
    if (drawn.isEmpty() && !drawn.wait(Waits::hangBound)) {
        qWarning("%s", Waits::neverCame(QStringLiteral("the end of the page's drawing")).constData());
        return false;
    }
    // The log is made with its first line.
    QFile log(getLogFileName());
    if (log.open(QIODevice::ReadOnly)) *logText = QString::fromUtf8(log.readAll());
    return true;
}

// Texts titled by the prefix and their number, of the given length.
QString numberedTexts(const QString& prefix, int count, int length)
{
    QString items;
    for (int k = 1; k <= count; ++k) {
        items += QStringLiteral("<Text Title=\"%1 %2\">").arg(prefix).arg(k) + QString(length, QLatin1Char('w'))
            + QStringLiteral("</Text>");
    }
    return items;
}

// A document of tasks, each given as its title and items.
bool writeTasks(const QString& path, const QVector<QPair<QString, QString>>& tasks)
{
    QString text = QStringLiteral("<KyvernDesignerOutput>");
    for (const auto& task : tasks)
        text += QStringLiteral("<Task Component=\"Testing analysis\" Title=\"%1\">%2</Task>").arg(task.first, task.second);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write((text + QStringLiteral("</KyvernDesignerOutput>")).toUtf8()) > 0;
}

// Each section of the page as its title and its subsections' headings.
QString sectionHeadings(const QDomDocument& page)
{
    QStringList sections;
    const QDomElement body = page.documentElement().firstChildElement(QStringLiteral("body"));
    for (QDomElement section = body.firstChildElement(QStringLiteral("section")); !section.isNull();
         section = section.nextSiblingElement(QStringLiteral("section"))) {
        QStringList headings;
        for (QDomElement item = section.firstChildElement(QStringLiteral("section")); !item.isNull();
             item = item.nextSiblingElement(QStringLiteral("section")))
            headings << item.firstChildElement(QStringLiteral("h3")).text();
        sections << section.attribute(QStringLiteral("title")) + QLatin1Char(':') + headings.join(QLatin1Char('|'));
    }
    return sections.join(QLatin1Char('\n'));
}

// Three tasks whose first and last hold more than the page's first text: the
// second and third come in pieces.
bool writeLongTasks(const QString& path, int texts)
{
    return writeTasks(path, {{QStringLiteral("a"), numberedTexts(QStringLiteral("A"), texts, 2000)},
                             {QStringLiteral("b"), numberedTexts(QStringLiteral("B"), 1, 10)},
                             {QStringLiteral("c"), numberedTexts(QStringLiteral("C"), texts, 2000)}});
}

int pageCount(MainWindow& window, const QString& text)
{
    return evaluate(window, QStringLiteral("document.body.textContent.split('%1').length - 1").arg(text)).toInt();
}

// For each chart's division in order, 1 when it holds a drawing, 0 when not.
QString drawnCharts(MainWindow& window)
{
    return evaluate(window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('center div[id]'),"
                                           " function(node){ return node.querySelector('svg') ? 1 : 0; }).join('')"))
        .toString();
}

// The page's notes of what it does not show, in order.
QString pageNotes(MainWindow& window)
{
    return evaluate(window, QStringLiteral("(document.body.textContent.match(/[^.]*not displayed[^.]*[.]/g) || [])"
                                           ".join('\\n')"))
        .toString();
}

constexpr char smallHistogram[] = "<HistogramChart Title=\"h\"><Caption>c</Caption><Centers>0.5\\1.5\\2.5</Centers>"
                                  "<Frequencies>3\\1\\2</Frequencies><Maximum>3</Maximum></HistogramChart>";
constexpr char smallLine[] = "<LineChart Title=\"l\"><Caption>c</Caption><XData>0\\0.5\\1</XData>"
                             "<YData>1\\3\\2</YData><XMinimum>0</XMinimum><XMaximum>1</XMaximum><YMinimum>0</YMinimum>"
                             "<YMaximum>3</YMaximum></LineChart>";

} // namespace

class TestPageBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stepsStopBeforeTheBound_data();
    void stepsStopBeforeTheBound();
    void textsAndTablesEndThePage_data();
    void textsAndTablesEndThePage();
    void longBarsChartDrawnInSteps();
    void stepsCountedFromTheDocument();
    void longTablesReadInSteps();
    void cutByTheDocumentAlone_data();
    void cutByTheDocumentAlone();
    void nextPageAsAloneWhileTheOldGoes_data();
    void nextPageAsAloneWhileTheOldGoes();
    void chartsChargedAgainstTheBudget_data();
    void chartsChargedAgainstTheBudget();
    void longSeriesChargedByPointsRead_data();
    void longSeriesChargedByPointsRead();
    void wideTableShownInGrids();
    void gridsShowEveryCell_data();
    void gridsShowEveryCell();
    void itemsInPartsNamedOnce();
    void bodyTakenInPieces();
    void chartScriptsTakenInPieces();
    void closeBetweenPieces();
    void indexChoiceWaitsForItsPiece_data();
    void indexChoiceWaitsForItsPiece();
    void choiceFoundAtOnceReplacesAWaitingOne();
    void closedPageGoesWhileTheNextShows();
    void waitingChoiceDroppedWithItsPage_data();
    void waitingChoiceDroppedWithItsPage();

private:
    TemporaryHome* home = nullptr;
    MainWindow* window = nullptr;
};

void TestPageBounds::initTestCase()
{
    initViewerResources();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void TestPageBounds::init()
{
    home = new TemporaryHome;
    window = new MainWindow;
    window->resize(1200, 900);
    window->show();
    // A budget these pages fit in, and no measured bound: the tests that
    // meet one set it.
    PageBudget::setPageLimits({2000.0, 200.0});
    window->getWebPage()->pageDrawing()->setBounds({qInf(), qInf()});
}

void TestPageBounds::cleanup()
{
    delete window;
    delete home;
    PageBudget::setPageLimits({pageDrawingMilliseconds, pageDrawingMegabytes});
}

// Each step of the page's drawing takes what the row says, counted by the
// test's own measure; the page stops before the step that could pass the
// memory bound, within the most a step took so far (twice over) or the margin
// of 100 MB, and after the far guard of the time.
void TestPageBounds::stepsStopBeforeTheBound_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<double>("stepMilliseconds");
    QTest::addColumn<double>("stepMegabytes");
    QTest::addColumn<double>("farGuard");
    QTest::addColumn<int>("charts");
    QTest::addColumn<int>("grids");
    QTest::addColumn<QString>("reason");
    const QString memoryBound = QStringLiteral(" MB when it came to draw it, past the 1000 MB after which it draws no"
                                               " more: the machine ran short of memory, not the page too large for the"
                                               " budget the viewer gives a page");
    const QString farGuard = QStringLiteral(" s on the page when it came to draw it, past the 12 s after which it draws"
                                            " no more: the machine is too slow or too busy, not the page too large"
                                            " for the budget the viewer gives a page");
    // Steps: the charts in order, the edit boxes of their captions, the grids.
    QTest::newRow("within both bounds") << barsCharts(5) << 1000.0 << 10.0 << 12000.0 << 5 << 0 << QString();
    // However long a step takes, the clock decides nothing with its guard off.
    QTest::newRow("slow steps, guard off")
        << barsCharts(20) << 1e9 << 0.0 << qInf() << 20 << 0 << QString();
    // Past 12 s the thirteenth step is not taken.
    QTest::newRow("far guard") << barsCharts(20) << 1000.0 << 0.0 << 12000.0 << 12 << 0
                               << QStringLiteral("the viewer had worked 13.0") + farGuard;
    // The eleventh step finds 1100 MB.
    QTest::newRow("memory") << barsCharts(20) << 0.0 << 100.0 << qInf() << 10 << 0
                            << QStringLiteral("the viewer held 1100") + memoryBound;
    // Up to the guard itself, the charts and their edit boxes, however large
    // the steps: no margin is kept.
    QTest::newRow("to the guard") << barsCharts(20) << 0.0 << 45.0 << qInf() << 20 << 0 << QString();
    // Grids come after the charts and the edit boxes: the page stops among them.
    QTest::newRow("charts and grids") << barsCharts(4) + tables(6, 3) << 1000.0 << 0.0 << 12000.0 << 4 << 6 << QString();
    // A long table reads its rows a step's worth at a time: left out among
    // them, it is named once.
    QTest::newRow("long table cut") << barsCharts(10) + tables(1, 3 * tableRowsPerStep + 1) << 1000.0 << 0.0
                                    << 12000.0 << 10 << 0 << QStringLiteral("the viewer had worked 13.0") + farGuard;
    QTest::newRow("grids cut") << barsCharts(8) + tables(6, 3) << 1000.0 << 0.0 << 12000.0 << 8 << 3
                               << QStringLiteral("the viewer had worked 13.0") + farGuard;
}

void TestPageBounds::stepsStopBeforeTheBound()
{
    QFETCH(QString, items);
    QFETCH(double, stepMilliseconds);
    QFETCH(double, stepMegabytes);
    QFETCH(double, farGuard);
    QFETCH(int, charts);
    QFETCH(int, grids);
    QFETCH(QString, reason);
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    drawing->setBounds({farGuard, 1000.0});
    // The steps of the drawing only: the page's build, before its load, takes nothing.
    bool loadBegun = false;
    connect(window->getWebView(), &QWebView::loadStarted, drawing, [&loadBegun]() { loadBegun = true; });
    int steps = 0;
    drawing->setMeasure([&steps, &loadBegun, stepMilliseconds, stepMegabytes]() {
        if (!loadBegun) return PageUse();
        ++steps;
        return PageUse{steps * stepMilliseconds, steps * stepMegabytes};
    });
    QTemporaryDir folder;
    QString log;
    QVERIFY(openAndDraw(*window, folder, items, &log));
    const int drawnCharts = evaluate(*window, QStringLiteral("document.querySelectorAll('center div[id] svg').length")).toInt();
    QCOMPARE(drawnCharts, charts);
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('.dojoxGrid').length")).toInt(), grids);
    const int chartsLeft = items.count(QStringLiteral("<BarsChart")) - charts;
    const int gridsLeft = items.count(QStringLiteral("<Table")) - grids;
    if (reason.isEmpty()) {
        QCOMPARE(pageCount(*window, QStringLiteral("not displayed")), 0);
        QVERIFY2(!log.contains(QStringLiteral("Error")), qPrintable(log));
        return;
    }
    // Every step left out is named where it would have been, with why; the
    // edit boxes, which come after the charts, at the page's top.
    const bool editBoxesLeft = chartsLeft > 0;
    QCOMPARE(pageCount(*window, QStringLiteral("The bars chart is not displayed: ") + reason), chartsLeft);
    QCOMPARE(pageCount(*window, QStringLiteral("The table is not displayed: ") + reason), gridsLeft);
    QCOMPARE(pageCount(*window, QStringLiteral("The edit boxes are not displayed: ") + reason), editBoxesLeft ? 1 : 0);
    QCOMPARE(log.count(QStringLiteral("Error: the bars chart is not displayed: ") + reason), chartsLeft);
    QCOMPARE(log.count(QStringLiteral("Error: the table is not displayed: ") + reason), gridsLeft);
    QCOMPARE(log.count(QStringLiteral("Error: ")), chartsLeft + gridsLeft + (editBoxesLeft ? 1 : 0));
    // The division of a chart left out takes no room on the page.
    QCOMPARE(evaluate(*window, QStringLiteral("Array.prototype.filter.call(document.querySelectorAll('center'),"
                                              " function(node){ return node.style.display == 'none'; }).length"))
                 .toInt(),
             chartsLeft + gridsLeft);
}

// Which parts of the page's drawing share a step, and so how many steps it
// takes, is the document's alone: each step takes charts until their counted
// work fills it, the same where each step is slow, as on a loaded machine,
// as where it is quick. A clock would cut the steps at other charts.
void TestPageBounds::stepsCountedFromTheDocument()
{
    // No captions: the charts' are the page's only steps.
    const int charts = 120;
    const QString items = QStringLiteral("<BarsChart Title=\"b\"><Data>1\\2\\3</Data><Names>a\\b\\c</Names>"
                                         "<Maximum>3</Maximum></BarsChart>")
                              .repeated(charts);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("items.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("t"), items));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    // Each chart's work: its bars, and a layout of the page.
    const double work =
        barsCost(3).milliseconds + ReportPage::startingBudget(document, file.size()).layout().milliseconds;
    // The charts drawn by the end of each step; the first is a step of its own.
    QStringList expected;
    double filled = 0.0;
    for (int chart = 1; chart <= charts; ++chart) {
        filled += chart == 1 ? drawingWorkPerStep : work;
        if (filled >= drawingWorkPerStep || chart == charts) {
            expected << QString::number(chart);
            filled = 0.0;
        }
    }
    QVERIFY(expected.size() > 3 && expected.size() < charts / 2);

    for (const bool slow : {false, true}) {
        PageDrawing* drawing = window->getWebPage()->pageDrawing();
        // Asked before each chart's step: slow, each step of a few charts
        // takes far longer than a quick machine's whole page.
        drawing->setMeasure([slow]() {
            if (slow) QThread::msleep(20);
            return PageUse();
        });
        // The page's pieces come first: the charts' steps are counted past them.
        drawing->holdPieces(0);
        int pieces = -1;
        QStringList steps;
        const QMetaObject::Connection reports =
            connect(drawing, &PageDrawing::progressed, this, [&](int drawnCount, int) {
                if (pieces < 0) {
                    pieces = drawing->piecesLeft();
                    // Not from inside the page's report.
                    QMetaObject::invokeMethod(drawing, &PageDrawing::releasePieces, Qt::QueuedConnection);
                }
                // The last step of charts may go on to the page's own glue.
                const QString drawn = QString::number(std::min(drawnCount - pieces, charts));
                if (drawnCount > pieces && (steps.isEmpty() || steps.last() != drawn)) steps << drawn;
            });
        QString log;
        QVERIFY(openAndDraw(*window, folder, items, &log));
        disconnect(reports);
        QVERIFY(pieces > 0);
        QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('center div[id] svg').length")).toInt(),
                 charts);
        QCOMPARE(steps.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
    }
}

// The page's texts and tables take what it can hold, in order: where the next
// would pass the page's limits the page ends with a note, and a table there
// shows the rows that fit. Lines of preformatted texts and the length of cells
// count.
void TestPageBounds::textsAndTablesEndThePage_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<double>("limitMegabytes");
    // Whether the page ends before its last item, and whether a table is cut.
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("tableCut");
    QTest::newRow("texts within") << preformattedTexts(20, 1, 5999) << 10.0 << false << false;
    // The same characters in 3,000 lines each.
    QTest::newRow("lines past") << preformattedTexts(20, 3000, 1) << 10.0 << true << false;
    QTest::newRow("short cells within") << longCellTable(200, 10) << 10.0 << false << false;
    QTest::newRow("long cells cut") << longCellTable(200, 2000) << 10.0 << false << true;
    QTest::newRow("many rows cut, then more items")
        << tables(1, 20000) + preformattedTexts(3, 1, 10) << 10.0 << true << true;
}

void TestPageBounds::textsAndTablesEndThePage()
{
    QFETCH(QString, items);
    QFETCH(double, limitMegabytes);
    QFETCH(bool, ends);
    QFETCH(bool, tableCut);
    PageBudget::setPageLimits({2000.0, limitMegabytes});
    QTemporaryDir folder;
    QString log;
    QVERIFY(openAndDraw(*window, folder, items, &log));
    const QString limits = QStringLiteral("2.0 s of work and %1 MB").arg(limitMegabytes, 0, 'f', 0);
    const QString page = window->getHtmlDocument().toString(-1);
    const int itemCount = items.count(QStringLiteral("<PreformattedText")) + items.count(QStringLiteral("<Table"));
    const int shown = page.count(QStringLiteral("<h3 "));
    if (!ends) {
        QCOMPARE(shown, itemCount);
    } else {
        // The items after the last shown are named by their number.
        QVERIFY(shown < itemCount);
        QVERIFY(page.contains(QStringLiteral("The page ends here: the %1 items after this point are not displayed:"
                                             " with them the page's texts, titles and tables would take more than"
                                             " the %2 that the viewer gives a page.")
                                  .arg(itemCount - shown)
                                  .arg(limits)));
        QVERIFY(log.contains(QStringLiteral("Error: the page ends before its last %1 items:").arg(itemCount - shown)));
    }
    if (!tableCut) {
        QVERIFY(!page.contains(QStringLiteral("The table shows its first")));
        return;
    }
    // The grid holds the rows the note names, of all the table's rows.
    const int rows = evaluate(*window, QStringLiteral("window.kyvernTables[0].data.length")).toInt();
    const int allRows = items.count(QLatin1Char('\n')) + 1 - items.count(QStringLiteral("<PreformattedText"));
    QVERIFY(rows > 0);
    QVERIFY(rows < allRows);
    const QString note = QStringLiteral("The table shows its first %1 of %2 rows: with the rest the page's texts,"
                                        " titles and tables would take more than the %3 that the viewer gives a page.")
                             .arg(rows)
                             .arg(allRows)
                             .arg(limits);
    QVERIFY2(page.contains(note), qPrintable(note));
    QCOMPARE(log.count(QStringLiteral("Error: the Table \"t\" shows its first %1 of %2 rows").arg(rows).arg(allRows)), 1);
}

// A chart of many bars is drawn as charts of barsPerStep bars, each a step of
// its own, so that the window answers between them; the last holds the rest.
// Each numbers its bars as the whole chart does, and says which they are.
void TestPageBounds::longBarsChartDrawnInSteps()
{
    const int bars = 2 * barsPerStep + barsPerStep / 2;
    QStringList values;
    QStringList names;
    for (int bar = 0; bar < bars; ++bar) {
        values << QString::number(bar % 7);
        names << QString::number(bar);
    }
    QTemporaryDir folder;
    QString log;
    QVERIFY(openAndDraw(*window, folder,
                        QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>%2</Names><Maximum>7</Maximum>"
                                       "</BarsChart>")
                            .arg(values.join(QLatin1Char('\\')), names.join(QLatin1Char('\\'))),
                        &log));
    QCOMPARE(evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('center div[id]'),"
                                              " function(node){ return node.querySelectorAll('svg rect').length"
                                              " == 0 ? 0 : 1; }).join(',')"))
                 .toString(),
             QStringLiteral("1,1,1"));
    // The numbers its axis shows (the values' axis ends at 7).
    const QVariantList shown = evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('center div[id]'),"
                                                                " function(node){ return Array.prototype.map.call(node.querySelectorAll('svg text'),"
                                                                " function(text){ return Number(text.textContent); })"
                                                                ".filter(function(number){ return number > 7; }); })"))
                                   .toList();
    QCOMPARE(shown.size(), 3);
    for (int part = 0; part < 3; ++part) {
        const QVariantList numbers = shown.at(part).toList();
        QVERIFY2(numbers.size() >= 2, qPrintable(QString::number(part)));
        for (const QVariant& number : numbers) {
            QVERIFY2(number.toInt() > part * barsPerStep && number.toInt() <= std::min(bars, (part + 1) * barsPerStep),
                     qPrintable(QStringLiteral("part %1 shows %2").arg(part).arg(number.toInt())));
        }
    }
    const QString notes = evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('.kyvernChartNote'),"
                                                           " function(note){ return note.previousElementSibling.id + ' ' + note.textContent; })"
                                                           ".join('|')"))
                              .toString();
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 3);
    const QString note = QStringLiteral("%1 Bars %2 to %3 of %4: the chart is drawn as 3 charts of at most %5 bars, one"
                                        " below the other.");
    QCOMPARE(notes, QStringList({note.arg(ids.at(0)).arg(1).arg(barsPerStep).arg(bars).arg(barsPerStep),
                                 note.arg(ids.at(1)).arg(barsPerStep + 1).arg(2 * barsPerStep).arg(bars).arg(barsPerStep),
                                 note.arg(ids.at(2)).arg(2 * barsPerStep + 1).arg(bars).arg(bars).arg(barsPerStep)})
                        .join(QLatin1Char('|')));
    // One line, after its time.
    QCOMPARE(log.count(QLatin1Char('\n')), 1);
    QVERIFY2(log.endsWith(QStringLiteral(" Warning: the bars chart has %1 bars; it is drawn as 3 charts of at most %2"
                                         " bars, one below the other.\n")
                              .arg(bars)
                              .arg(barsPerStep)),
             qPrintable(log));
}

// A long table's rows wait in pieces of a step's worth: a grid made as the
// page loads reads them in steps of the page's drawing, one made as it comes
// in sight a piece at a time, and a print reads them all, in order.
void TestPageBounds::longTablesReadInSteps()
{
    const int rows = tableRowsPerStep + 1;
    QTemporaryDir folder;
    QString log;
    QVERIFY(openAndDraw(*window, folder, tables(1, rows) + tables(gridsMadeAtOnce - 1, 1) + tables(1, rows), &log));
    const int last = gridsMadeAtOnce;
    const auto rowsRead = [this](int table) {
        return evaluate(*window, QStringLiteral("window.kyvernTables[%1].data.map(function(row){ return row.c1; }).join(',')")
                                     .arg(table))
            .toString();
    };
    QStringList numbers;
    for (int row = 1; row <= rows; ++row) numbers << QString::number(row);
    QCOMPARE(rowsRead(0), numbers.join(QLatin1Char(',')));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('.dojoxGrid').length")).toInt(), gridsMadeAtOnce);
    // Out of sight the last one has read none of its rows; the print reads them all.
    QCOMPARE(rowsRead(last), QString());
    const QString pdf = folder.filePath(QStringLiteral("tables.pdf"));
    QVERIFY(window->exportPdf(pdf));
    QCOMPARE(rowsRead(last), numbers.join(QLatin1Char(',')));
    // In sight, its grid is made from them.
    const QString lastGrid = QStringLiteral("window.kyvernTables[%1].id").arg(last);
    evaluate(*window, QStringLiteral("document.getElementById(%1).scrollIntoView()").arg(lastGrid));
    QVERIFY(waitForScript(*window, QStringLiteral("document.getElementById(%1).querySelectorAll('.dojoxGridRow').length"
                                                  " >= 2")
                                       .arg(lastGrid)));
    QVERIFY2(!log.contains(QStringLiteral("Error")), qPrintable(log));
}

// What a page draws is decided by its budget alone: whatever the program's
// memory and CPU time measure as it is built and drawn, short of the far
// guards, the same document gives the same charts drawn and the same notes.
// Rows: the measured memory at the first step and what each step adds
// (cycling after the period, when one is given), and each step's CPU time.
void TestPageBounds::cutByTheDocumentAlone_data()
{
    QTest::addColumn<double>("firstMegabytes");
    QTest::addColumn<double>("stepMegabytes");
    QTest::addColumn<int>("period");
    QTest::addColumn<double>("stepMilliseconds");
    const PageUse guards = PageDrawing::pageBounds();
    QTest::newRow("nothing measured") << 0.0 << 0.0 << 0 << 0.0;
    QTest::newRow("memory at the guard") << guards.megabytes << 0.0 << 0 << 0.0;
    QTest::newRow("memory rising") << 0.0 << guards.megabytes / 40.0 << 0 << 0.0;
    QTest::newRow("memory that comes and goes") << 600.0 << 700.0 << 5 << 0.0;
    // Each step a long one on a slow or busy machine.
    QTest::newRow("slow steps") << 0.0 << 0.0 << 0 << guards.milliseconds / 40.0;
}

void TestPageBounds::cutByTheDocumentAlone()
{
    QFETCH(double, firstMegabytes);
    QFETCH(double, stepMegabytes);
    QFETCH(int, period);
    QFETCH(double, stepMilliseconds);
    const int charts = 30;
    // Room for about two thirds of the charts.
    PageBudget::setPageLimits({20.0 * barsCost(2).milliseconds, 200.0});
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    drawing->setBounds(PageDrawing::pageBounds());
    QTemporaryDir folder;
    QString log;
    drawing->setMeasure([]() { return PageUse(); });
    QVERIFY(openAndDraw(*window, folder, barsCharts(charts), &log));
    // The budget refuses a third or so, each with its note.
    const QString alone = drawnCharts(*window);
    const QString notes = pageNotes(*window);
    const int refused = notes.count(QStringLiteral("The bars chart is not displayed: with the page"));
    QVERIFY2(alone.count(QLatin1Char('1')) == charts - refused && refused > 0, qPrintable(alone + QLatin1Char('\n') + notes));

    int calls = 0;
    drawing->setMeasure([&]() {
        const int step = period > 0 ? calls % period : calls;
        ++calls;
        // No more than the 40 steps of the rows' figures: at most the guards.
        return PageUse{std::min(calls, 40) * stepMilliseconds, firstMegabytes + std::min(step, 40) * stepMegabytes};
    });
    QVERIFY(openAndDraw(*window, folder, barsCharts(charts), &log));
    QVERIFY(calls > 1);
    QCOMPARE(drawnCharts(*window), alone);
    QCOMPARE(pageNotes(*window), notes);
}

// A page opened while a heavy one is let go is the page it is when opened
// alone: its build and its drawing do not depend on how far the old page's
// letting go has come, held unfinished through the old pages' seam, nor on
// the memory the old page still holds (the second measure counts it while
// any old page is left).
void TestPageBounds::nextPageAsAloneWhileTheOldGoes_data()
{
    QTest::addColumn<bool>("oldPageMeasured");
    QTest::addColumn<bool>("heldUnfinished");
    QTest::newRow("held, measured as it is") << false << true;
    QTest::newRow("held, its memory counted") << true << true;
    QTest::newRow("let go meanwhile, its memory counted") << true << false;
}

void TestPageBounds::nextPageAsAloneWhileTheOldGoes()
{
    QFETCH(bool, oldPageMeasured);
    QFETCH(bool, heldUnfinished);
    QTemporaryDir folder;
    const QString heavy = folder.filePath(QStringLiteral("heavy.kvo"));
    // More nodes than the old pages' steps remove in a few.
    QVERIFY(writeTasks(heavy, {{QStringLiteral("heavy"), numberedTexts(QStringLiteral("Old"), 3 * retiredNodesPerStep, 10)}}));
    const QString next = folder.filePath(QStringLiteral("next.kvo"));
    QVector<QPair<QString, QString>> tasks;
    for (int task = 1; task <= 4; ++task) {
        tasks.append({QStringLiteral("task %1").arg(task),
                      barsCharts(1) + QLatin1String(smallHistogram) + QLatin1String(smallLine) + barsCharts(1)});
    }
    QVERIFY(writeTasks(next, tasks));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    drawing->setBounds(PageDrawing::pageBounds());
    RetiredPages* retired = window->getRetiredPages();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    const auto openAndWait = [&](const QString& path) {
        drawn.clear();
        window->setExistingOutput(path);
        return !drawn.isEmpty() || drawn.wait(Waits::hangBound);
    };
    QVERIFY2(openAndWait(next), Waits::neverCame(QStringLiteral("the page alone")).constData());
    const QString alone = drawnCharts(*window);
    const QString notes = pageNotes(*window);
    QCOMPARE(alone, QStringLiteral("1").repeated(16));
    QCOMPARE(notes, QString());
    QVERIFY2(openAndWait(heavy), Waits::neverCame(QStringLiteral("the heavy page")).constData());

    if (oldPageMeasured) {
        // As much as the old page could hold, short of the far guard.
        drawing->setMeasure([retired]() {
            return PageUse{0.0, retired->count() > 0 ? PageDrawing::pageBounds().megabytes - 1.0 : 100.0};
        });
    }
    retired->setHeld(heldUnfinished);
    drawn.clear();
    QSignalSpy progressed(drawing, &PageDrawing::progressed);
    window->setExistingOutput(next);
    if (heldUnfinished) {
        // Read, built and its text in while the old page is whole: its steps wait.
        WAIT_UNTIL(drawing->isAttached() && !progressed.isEmpty(), QStringLiteral("the next page's text"));
        QVERIFY(retired->count() > 0);
        QVERIFY(drawing->stepsHeld());
        QVERIFY(drawn.isEmpty());
        retired->setHeld(false);
    }
    WAIT_FOR_SIGNAL(drawn, QStringLiteral("the next page drawn"));
    QCOMPARE(retired->count(), 0);
    QCOMPARE(drawnCharts(*window), alone);
    QCOMPARE(pageNotes(*window), notes);
    QCOMPARE(drawing->failure(), QString());
}

// A chart is charged against the page's budget itself: what passes it is
// refused before it is drawn.
void TestPageBounds::chartsChargedAgainstTheBudget_data()
{
    QTest::addColumn<double>("timeShare");
    QTest::addColumn<double>("memoryShare");
    QTest::addColumn<bool>("charged");
    QTest::newRow("within") << 0.9 << 0.9 << true;
    QTest::newRow("to the limits") << 1.0 << 1.0 << true;
    QTest::newRow("time past") << 1.01 << 0.0 << false;
    QTest::newRow("memory past") << 0.0 << 1.01 << false;
}

void TestPageBounds::chartsChargedAgainstTheBudget()
{
    QFETCH(double, timeShare);
    QFETCH(double, memoryShare);
    QFETCH(bool, charged);
    const DrawingCost limits = PageBudget::pageLimits();
    PageBudget budget;
    QCOMPARE(budget.charge({timeShare * limits.milliseconds, memoryShare * limits.megabytes}), charged);
    QCOMPARE(budget.total().milliseconds, charged ? timeShare * limits.milliseconds : 0.0);
}

// A line or regression too long for its script to hold whole is charged for
// every point it reads, though its plot keeps a few: 100,000 points on one x
// keep four, and still take their reading.
void TestPageBounds::longSeriesChargedByPointsRead_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("extra");
    QTest::newRow("line") << QStringLiteral("LineChart") << QStringLiteral("line chart") << QString();
    QTest::newRow("regression") << QStringLiteral("LinearRegressionChart") << QStringLiteral("linear regression chart")
                                << QStringLiteral("<Intercept>0</Intercept><Slope>1</Slope>");
}

void TestPageBounds::longSeriesChargedByPointsRead()
{
    QFETCH(QString, tag);
    QFETCH(QString, itemName);
    QFETCH(QString, extra);
    const int points = 100000;
    const QString x = listText(points, [](int) { return QStringLiteral("0.5"); });
    const QString y = listText(points, [](int k) { return QString::number(k % 10); });
    const QString chart = QStringLiteral("<%1 Title=\"c\"><XData>%2</XData><YData>%3</YData><XMinimum>0</XMinimum>"
                                         "<XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>10</YMaximum>%4</%1>")
                              .arg(tag, x, y, extra);
    // Room for the chart and its four points, not for reading them all.
    PageBudget::setPageLimits({pointsReadCost(points / 2).milliseconds, 200.0});
    QTemporaryDir folder;
    QString log;
    QVERIFY(openAndDraw(*window, folder, chart, &log));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('center div[id] svg').length")).toInt(), 0);
    QCOMPARE(pageCount(*window, QStringLiteral("The ") + itemName + QStringLiteral(" is not displayed: with the page")), 1);
    QCOMPARE(log.count(QStringLiteral("Error: the ") + itemName + QStringLiteral(" is not drawn: with the page's")), 1);
}

// A table wider than a grid's columns is shown as grids of gridColumnsPerStep
// columns, one below the other, each with the row names: each a step of its
// own, so that the window answers between them.
void TestPageBounds::wideTableShownInGrids()
{
    const int columns = 2 * gridColumnsPerStep + 1;
    const QString row = listText(columns, [](int k) { return QString::number(k + 1); });
    const QString table = QStringLiteral("<Table Title=\"w\"><Data>%1\n%1</Data><RowsName>r1\\r2</RowsName>"
                                         "<ColumnsName>%2</ColumnsName></Table>")
                              .arg(row, listText(columns, [](int k) { return QStringLiteral("c%1").arg(k + 1); }));
    QTemporaryDir folder;
    QString log;
    QVERIFY(openAndDraw(*window, folder, table, &log));
    // Each grid's columns after the row names, and its first row's first and last cells.
    QCOMPARE(evaluate(*window, QStringLiteral("window.kyvernTables.map(function(t){ var s = t.structure;"
                                              " return [s.length - 1, t.data[1].c0, t.data[1].c1,"
                                              " t.data[1]['c' + (s.length - 1)], s[s.length - 1].name].join(' '); })"
                                              ".join(',')"))
                 .toString(),
             QStringLiteral("%1 r2 1 %1 c%1,%1 r2 %2 %3 c%3,1 r2 %4 %4 c%4")
                 .arg(gridColumnsPerStep)
                 .arg(gridColumnsPerStep + 1)
                 .arg(2 * gridColumnsPerStep)
                 .arg(columns));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('.dojoxGrid').length")).toInt(), 3);
    // Each grid says below it which columns it shows, and so does the printed page.
    const QString note = QStringLiteral("Columns %1 to %2 of %3: the table is shown as 3 tables of at most %4 columns,"
                                        " one below the other.");
    const QStringList notes{note.arg(1).arg(gridColumnsPerStep).arg(columns).arg(gridColumnsPerStep),
                            note.arg(gridColumnsPerStep + 1).arg(2 * gridColumnsPerStep).arg(columns).arg(gridColumnsPerStep),
                            note.arg(columns).arg(columns).arg(columns).arg(gridColumnsPerStep)};
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 3);
    QCOMPARE(evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('.kyvernTableNote'),"
                                              " function(note){ var box = note.previousElementSibling;"
                                              " return (box ? box.id : '') + ' ' + note.textContent; }).join('|')"))
                 .toString(),
             QStringList({ids.at(0) + QLatin1Char(' ') + notes.at(0), ids.at(1) + QLatin1Char(' ') + notes.at(1),
                          ids.at(2) + QLatin1Char(' ') + notes.at(2)})
                 .join(QLatin1Char('|')));
    const QString pdf = folder.filePath(QStringLiteral("wide.pdf"));
    QVERIFY(window->exportPdf(pdf));
    const QString printed = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    int from = 0;
    for (const QString& text : notes) {
        from = printed.indexOf(text, from);
        QVERIFY2(from >= 0, qPrintable(text));
    }
    QCOMPARE(log.count(QLatin1Char('\n')), 1);
    QVERIFY2(log.endsWith(QStringLiteral(" Warning: the Table \"w\" has %1 columns; it is shown as 3 grids of at most"
                                         " %2 columns, one below the other.\n")
                              .arg(columns)
                              .arg(gridColumnsPerStep)),
             qPrintable(log));
}

// A wide table's grids show every row and column, the later grids and the
// narrower last one as the first: nothing of a grid is hidden by the room the
// page gives it, the rows a grid scrolls to included, nor once the grid grows
// (a column widened from the keyboard).
void TestPageBounds::gridsShowEveryCell_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("every row in sight") << 3;
    QTest::newRow("rows scrolled to") << gridRowsShown + 10;
}

void TestPageBounds::gridsShowEveryCell()
{
    QFETCH(int, rows);
    const int columns = 2 * gridColumnsPerStep + 1;
    QStringList data;
    for (int row = 1; row <= rows; ++row)
        data << listText(columns, [row](int k) { return QStringLiteral("r%1c%2").arg(row).arg(k + 1); });
    const QString table = QStringLiteral("<Table Title=\"w\"><Data>%1</Data><RowsName>%2</RowsName>"
                                         "<ColumnsName>%3</ColumnsName></Table>")
                              .arg(data.join(QLatin1Char('\n')),
                                   listText(rows, [](int k) { return QStringLiteral("n%1").arg(k + 1); }),
                                   listText(columns, [](int k) { return QStringLiteral("c%1").arg(k + 1); }));
    QTemporaryDir folder;
    QString log;
    QVERIFY(openAndDraw(*window, folder, table, &log));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('.dojoxGrid').length")).toInt(), 3);
    // Whether the window, moved to show the point of the node (its centre, or
    // a corner), shows the node there.
    evaluate(*window, QStringLiteral(
                          "window.kyvernShows = function(node, across, down){\n"
                          "var rect = node.getBoundingClientRect();\n"
                          "var x = rect.left + pageXOffset + (across ? across * (rect.width / 2 - 2) : 0) + rect.width / 2;\n"
                          "var y = rect.top + pageYOffset + (down ? down * (rect.height / 2 - 2) : 0) + rect.height / 2;\n"
                          "window.scrollTo(x - innerWidth / 2, y - innerHeight / 2);\n"
                          "var hit = document.elementFromPoint(x - pageXOffset, y - pageYOffset);\n"
                          "return hit ? node.contains(hit) : false;\n"
                          "};\n"
                          "window.kyvernCell = function(text){\n"
                          "return Array.prototype.filter.call(document.querySelectorAll('.dojoxGridRow .dojoxGridCell'),"
                          " function(cell){ return cell.textContent == text; })[0];\n"
                          "};\n"));
    const QString grid = QStringLiteral("document.querySelectorAll('.dojoxGrid')[%1]");
    const QString corners = QStringLiteral("[[-1, -1], [1, -1], [-1, 1], [1, 1]].every(function(corner){"
                                           " return kyvernShows(%1, corner[0], corner[1]); })");
    const int lastColumn[] = {gridColumnsPerStep, 2 * gridColumnsPerStep, columns};
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(evaluate(*window, corners.arg(grid.arg(k))).toBool(), qPrintable(QStringLiteral("grid %1").arg(k)));
        const QString first = QStringLiteral("kyvernCell('r1c%1')").arg(k * gridColumnsPerStep + 1);
        QVERIFY(evaluate(*window, QStringLiteral("kyvernShows(%1)").arg(first)).toBool());
        // The grid's last row, scrolled to within it where it shows fewer.
        evaluate(*window, QStringLiteral("require('dijit/registry').byNode(%1).scrollToRow(%2)").arg(grid.arg(k)).arg(rows - 1));
        const QString last = QStringLiteral("kyvernCell('r%1c%2')").arg(rows).arg(lastColumn[k]);
        QVERIFY(waitForScript(*window, last + QStringLiteral(" ? true : false")));
        QVERIFY2(evaluate(*window, QStringLiteral("kyvernShows(%1)").arg(last)).toBool(), qPrintable(last));
    }
    // Its row names' column widened from the keyboard, the last grid grows
    // and still shows whole.
    const QString width = grid.arg(2) + QStringLiteral(".getBoundingClientRect().width");
    const double before = evaluate(*window, width).toDouble();
    evaluate(*window, grid.arg(2) + QStringLiteral(".focus()"));
    for (int press = 0; press < 10; ++press)
        QTest::keyClick(window->getWebView(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(waitForScript(*window, width + QStringLiteral(" >= %1").arg(before + 40)));
    QVERIFY(evaluate(*window, corners.arg(grid.arg(2))).toBool());
}

// An item drawn in parts (a long bars chart, a wide table) that the page
// leaves out is named once, and none of its parts takes room.
void TestPageBounds::itemsInPartsNamedOnce()
{
    const int bars = 2 * barsPerStep + 1;
    const QString longBars = QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>%2</Names><Maximum>9</Maximum>"
                                            "</BarsChart>")
                                 .arg(listText(bars, [](int k) { return QString::number(k % 9); }),
                                      listText(bars, [](int k) { return QString::number(k); }));
    const int columns = gridColumnsPerStep + 1;
    const QString wide = QStringLiteral("<Table Title=\"w\"><Data>%1</Data><RowsName>r</RowsName>"
                                        "<ColumnsName>%1</ColumnsName></Table>")
                             .arg(listText(columns, [](int k) { return QString::number(k); }));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    drawing->setBounds({qInf(), 1000.0});
    // Each step takes 600 MB: the second meets the guard of 1000 MB.
    bool loadBegun = false;
    connect(window->getWebView(), &QWebView::loadStarted, drawing, [&loadBegun]() { loadBegun = true; });
    int steps = 0;
    drawing->setMeasure([&steps, &loadBegun]() { return PageUse{0.0, loadBegun ? 600.0 * ++steps : 0.0}; });
    QTemporaryDir folder;
    QString log;
    QVERIFY(openAndDraw(*window, folder, barsCharts(1) + longBars + wide, &log));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('center div[id] svg').length")).toInt(), 1);
    QCOMPARE(pageCount(*window, QStringLiteral("The bars chart is not displayed: the viewer held 1200 MB")), 1);
    QCOMPARE(pageCount(*window, QStringLiteral("The table is not displayed: the viewer held")), 1);
    QCOMPARE(log.count(QStringLiteral("Error: the bars chart is not displayed")), 1);
    QCOMPARE(log.count(QStringLiteral("Error: the table is not displayed")), 1);
    // The long chart's three parts and the table's two grids.
    QCOMPARE(evaluate(*window, QStringLiteral("Array.prototype.filter.call(document.querySelectorAll('center'),"
                                              " function(node){ return node.style.display == 'none'; }).length"))
                 .toInt(),
             5);
}

// A body past the page's first text comes in pieces as the page draws: on
// into the section it stops in, and as sections of their own, in order. A
// print asked for before they are all in waits for them.
void TestPageBounds::bodyTakenInPieces()
{
    // Each long task's texts hold more than the page's first text.
    const int texts = pagePieceCharacters / 2000 + 10;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tasks.kvo"));
    QVERIFY(writeLongTasks(path, texts));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    drawing->holdPieces(0);
    window->setExistingOutput(path);
    QVERIFY(drawing->piecesLeft() > 2);
    // Asked for while every piece is left.
    drawing->releasePieces();
    const QString pdf = folder.filePath(QStringLiteral("tasks.pdf"));
    QVERIFY(window->exportPdf(pdf));
    QCOMPARE(drawing->piecesLeft(), 0);
    const QString expected = sectionHeadings(window->getHtmlDocument());
    QVERIFY(expected.endsWith(QStringLiteral("3.%1. C %1").arg(texts)));
    QCOMPARE(evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('body > section'),"
                                              " function(section){ return section.title + ':' + Array.prototype.map.call("
                                              "section.querySelectorAll('section > h3'), function(heading){"
                                              " return heading.textContent; }).join('|'); }).join('\\n')"))
                 .toString(),
             expected);
    const QString printed = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& heading : {QStringLiteral("1.%1. A %1").arg(texts), QStringLiteral("2.1. B 1"),
                                   QStringLiteral("3.1. C 1"), QStringLiteral("3.%1. C %1").arg(texts)})
        QVERIFY2(printed.contains(heading), qPrintable(heading));
}

// Charts whose scripts pass the page's first text come in as pieces after
// it, each whole, the first that fits staying in the text: every chart is
// drawn in its own place, and the page file holds every script.
void TestPageBounds::chartScriptsTakenInPieces()
{
    const QString line = QStringLiteral("<LineChart Title=\"l%1\"><XData>%2</XData><YData>%3</YData><XMinimum>0</XMinimum>"
                                        "<XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>100</YMaximum></LineChart>");
    QString items = QStringLiteral("<BarsChart Title=\"b\"><Data>4\\2\\7</Data><Names>a\\b\\c</Names>"
                                   "<Maximum>10</Maximum></BarsChart>");
    const int charts = 3;
    // Each script holds its points whole, more than a piece's characters.
    for (int chart = 1; chart <= charts; ++chart) {
        const QString x = listText(wholeSeriesPoints, [](int k) { return QString::number(k / double(wholeSeriesPoints), 'g', 9); });
        const QString y = listText(wholeSeriesPoints, [chart](int k) { return QString::number(k * (chart + 2) % 97); });
        items += line.arg(chart).arg(x, y);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("charts.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("t"), items));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    drawing->holdPieces(0);
    window->setExistingOutput(path);
    // The lines' scripts, and the two that follow them: the edit boxes' and
    // the charts' fitting.
    QCOMPARE(drawing->piecesLeft(), charts + 2);
    drawing->releasePieces();
    QVERIFY2(!drawn.isEmpty() || drawn.wait(Waits::hangBound), Waits::neverCame(QStringLiteral("the drawn page")).constData());
    QCOMPARE(drawing->failure(), QString());
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 1 + charts);
    QVERIFY(evaluate(*window, allDrawnScript(ids)).toBool());
    QVERIFY(evaluate(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg rect\").length > 0").arg(ids.first()))
                .toBool());
    // Each line drawn in its own chart.
    for (int chart = 1; chart <= charts; ++chart) {
        QVERIFY(evaluate(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg polyline\").length > 0")
                                      .arg(ids.at(chart)))
                    .toBool());
    }
    const QString page = window->getHtmlDocument().toString(-1);
    QCOMPARE(page.count(QStringLiteral("kyvernPlots.fitLine(")), charts);
}

// Closed while its body comes in pieces, the page takes no more of them: the
// empty page replaces it at once and is drawn, with nothing of the document.
void TestPageBounds::closeBetweenPieces()
{
    PageBudget::setPageLimits({1e6, 1e4});
    const int texts = 20 * pagePieceCharacters / 200;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("texts.kvo"));
    QVERIFY(writeTasks(path, {{QStringLiteral("t"), numberedTexts(QStringLiteral("Item"), texts, 20)}}));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    // The page takes its first piece, and waits for the others.
    drawing->holdPieces(1);
    window->setExistingOutput(path);
    WAIT_UNTIL(drawing->drawnParts() > 0 && drawing->piecesReady() == 0, QStringLiteral("the page's first piece"));
    const int leftAtClose = drawing->piecesLeft();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    window->findChild<QAction*>(QStringLiteral("actionClose"))->trigger();
    // Free to take them, the closed page takes none.
    drawing->releasePieces();
    QVERIFY2(!drawn.isEmpty() || drawn.wait(Waits::hangBound),
             Waits::neverCame(QStringLiteral("the drawn page after the close")).constData());
    QVERIFY(leftAtClose > 0);
    QCOMPARE(window->getOutputName(), QString());
    QCOMPARE(drawing->piecesLeft(), 0);
    QVERIFY(waitForPageTimers(*window));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('section').length")).toInt(), 0);
    QVERIFY(!evaluate(*window, QStringLiteral("document.body.textContent")).toString().contains(QStringLiteral("Item")));
}

// An index entry chosen before its heading has come into the page is kept,
// and the heading is selected once it is in, and kept in sight as the page
// draws; a later choice replaces it. Entries: task, then item (-1 for the
// task's own).
void TestPageBounds::indexChoiceWaitsForItsPiece_data()
{
    QTest::addColumn<QVector<QPoint>>("choices");
    QTest::addColumn<QString>("landing");
    QTest::newRow("task in a later piece") << QVector<QPoint>{{2, -1}} << QStringLiteral("H2 3. c");
    QTest::newRow("later choice in an earlier piece") << QVector<QPoint>{{2, 0}, {1, 0}} << QStringLiteral("H3 2.1. B 1");
    QTest::newRow("later choice in the page's text") << QVector<QPoint>{{2, 0}, {0, 0}} << QStringLiteral("H3 1.1. A 1");
}

void TestPageBounds::indexChoiceWaitsForItsPiece()
{
    QFETCH(QVector<QPoint>, choices);
    QFETCH(QString, landing);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tasks.kvo"));
    QVERIFY(writeLongTasks(path, pagePieceCharacters / 2000 + 10));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    // The choices are made before any piece is in.
    drawing->holdPieces(0);
    window->setExistingOutput(path);
    for (const QPoint& choice : choices) doubleClickIndexEntry(*window, choice.x(), choice.y());
    QVERIFY(drawing->piecesLeft() > 0);
    // A heading of the first task, in the page's text, is selected at once
    // when that text is in (the page's scripts at hand); one in a later piece waits.
    const QString atOnce = selectedHeading(*window);
    QVERIFY2(atOnce.isEmpty() || (atOnce == landing && choices.last().x() == 0), qPrintable(atOnce));
    drawing->releasePieces();
    QVERIFY2(!drawn.isEmpty() || drawn.wait(Waits::hangBound), Waits::neverCame(QStringLiteral("the drawn page")).constData());
    QCOMPARE(drawing->piecesLeft(), 0);
    QCOMPARE(selectedHeading(*window), landing);
    // In sight: its box within the window.
    QVERIFY(evaluate(*window, QStringLiteral("(function(){ var box = window.getSelection().anchorNode.parentNode"
                                             ".getBoundingClientRect(); return box.bottom > 0 && box.top < window.innerHeight; })()"))
                .toBool());
    QCOMPARE(drawing->wantedHeading(), QString());
}

// Chosen between the pieces, an entry whose heading is in goes before one
// still waiting: the last piece's heading does not take the selection back.
void TestPageBounds::choiceFoundAtOnceReplacesAWaitingOne()
{
    // Far more pieces than one step of the drawing takes in, and an index
    // filled in one step.
    const int texts = indexItemsPerStep - 100;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("texts.kvo"));
    QVERIFY(writeTasks(path, {{QStringLiteral("a"), numberedTexts(QStringLiteral("A"), texts, 20 * pagePieceCharacters / texts)}}));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    // The choices are made once the page has taken its first piece, while
    // it waits for the others.
    drawing->holdPieces(1);
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    window->setExistingOutput(path);
    WAIT_UNTIL(drawing->drawnParts() > 0 && drawing->piecesReady() == 0, QStringLiteral("the page's first piece"));
    const int leftAtChoice = drawing->piecesLeft();
    doubleClickIndexEntry(*window, 0, texts - 1);
    doubleClickIndexEntry(*window, 0, 0);
    drawing->releasePieces();
    QVERIFY2(!drawn.isEmpty() || drawn.wait(Waits::hangBound), Waits::neverCame(QStringLiteral("the drawn page")).constData());
    QVERIFY(leftAtChoice > 0);
    QCOMPARE(selectedHeading(*window), QStringLiteral("H3 1.1. A 1"));
}

// The page that Close replaces goes a batch of nodes at a time: the page
// opened next shows whole and right meanwhile, with its index, and the old
// page's end touches nothing of it.
void TestPageBounds::closedPageGoesWhileTheNextShows()
{
    QTemporaryDir folder;
    const QString old = folder.filePath(QStringLiteral("old.kvo"));
    // More nodes than one step removes.
    QVERIFY(writeTasks(old, {{QStringLiteral("old"), numberedTexts(QStringLiteral("Old"), retiredNodesPerStep, 20)}}));
    const QString next = folder.filePath(QStringLiteral("next.kvo"));
    QVERIFY(writeTasks(next, {{QStringLiteral("next"), numberedTexts(QStringLiteral("New"), 3, 20)}}));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    window->setExistingOutput(old);
    QVERIFY2(!drawn.isEmpty() || drawn.wait(Waits::hangBound), Waits::neverCame(QStringLiteral("the old page")).constData());

    RetiredPages* retired = window->getRetiredPages();
    // Its steps wait until the next page has been checked.
    retired->setHeld(true);
    QPointer<QWebPage> oldPage = window->getWebPage();
    window->findChild<QAction*>(QStringLiteral("actionClose"))->trigger();
    QVERIFY(window->getWebView()->page() != oldPage.data());
    drawn.clear();
    QSignalSpy progressed(drawing, &PageDrawing::progressed);
    window->setExistingOutput(next);
    // The next page's text is in; its steps, which measure the program's
    // memory, wait for the old page to be gone.
    WAIT_UNTIL(drawing->isAttached() && !progressed.isEmpty(), QStringLiteral("the next page's text"));
    QVERIFY(drawing->stepsHeld());
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    QSignalSpy filled(window->getIndexFill(), &IndexFill::filled);
    QVERIFY2(window->getIndexFill()->isFilled() || filled.wait(Waits::hangBound),
             Waits::neverCame(QStringLiteral("the next index")).constData());
    const QString headings = QStringLiteral("Array.prototype.map.call(document.querySelectorAll('h1, h2, h3'),"
                                            " function(heading){ return heading.textContent; }).join('|')");
    const QString nextHeadings = QStringLiteral("next|1. next|1.1. New 1|1.2. New 2|1.3. New 3");
    const auto index = [tree]() {
        QStringList texts;
        for (QTreeWidgetItemIterator item(tree); *item; ++item) texts << (*item)->text(0);
        return texts.join(QLatin1Char('|'));
    };
    const QString nextIndex = QStringLiteral("1. next|1.1. New 1|1.2. New 2|1.3. New 3");
    QCOMPARE(evaluate(*window, headings).toString(), nextHeadings);
    QCOMPARE(pageCount(*window, QStringLiteral("Old")), 0);
    QCOMPARE(index(), nextIndex);
    // The old page is still whole, apart from the view.
    QVERIFY(!oldPage.isNull());
    QCOMPARE(oldPage->mainFrame()->evaluateJavaScript(QStringLiteral("document.querySelectorAll('h3').length")).toInt(),
             retiredNodesPerStep);

    QSignalSpy letGo(retired, &RetiredPages::allLetGo);
    retired->setHeld(false);
    QVERIFY2(letGo.wait(Waits::hangBound), Waits::neverCame(QStringLiteral("the old page's end")).constData());
    QVERIFY(oldPage.isNull());
    QCOMPARE(retired->count(), 0);
    WAIT_FOR_SIGNAL(drawn, QStringLiteral("the next page drawn"));
    QCOMPARE(evaluate(*window, headings).toString(), nextHeadings);
    QCOMPARE(index(), nextIndex);
    QCOMPARE(drawing->failure(), QString());
}

// A choice still waiting for its piece goes with its page: neither the empty
// page of a close nor the document opened again selects it.
void TestPageBounds::waitingChoiceDroppedWithItsPage_data()
{
    QTest::addColumn<bool>("close");
    QTest::newRow("close") << true;
    QTest::newRow("open again") << false;
}

void TestPageBounds::waitingChoiceDroppedWithItsPage()
{
    QFETCH(bool, close);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tasks.kvo"));
    QVERIFY(writeLongTasks(path, pagePieceCharacters / 2000 + 10));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    drawing->holdPieces(0);
    window->setExistingOutput(path);
    doubleClickIndexEntry(*window, 2, 0);
    QVERIFY(drawing->piecesLeft() > 0);
    // Free to come in, they do not before the page is replaced.
    drawing->releasePieces();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    if (close) {
        window->findChild<QAction*>(QStringLiteral("actionClose"))->trigger();
    } else {
        window->setExistingOutput(path);
    }
    QVERIFY2(!drawn.isEmpty() || drawn.wait(Waits::hangBound), Waits::neverCame(QStringLiteral("the drawn page")).constData());
    QCOMPARE(drawing->piecesLeft(), 0);
    QCOMPARE(drawing->wantedHeading(), QString());
    QCOMPARE(selectedHeading(*window), QString());
}

QTEST_MAIN(TestPageBounds)
#include "test_pagebounds.moc"
