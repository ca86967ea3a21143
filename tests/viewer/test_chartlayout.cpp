/*
 * Opens small documents of charts in the viewer's main window and checks the drawn page: bar and
 * histogram layout, cut and turned names, merged histogram columns, axes for flat or extreme
 * values, and the notes or refusals the page and log give. Anonymous helpers run page scripts
 * through mapChart and evaluate to read SVG lines, texts and notes in the chart's own pixels. Each
 * test builds item markup, opens it through openDrawn, and compares measured pixels with values
 * derived from the drawn axes. Qt Test runs initTestCase once, then init, one test function or
 * data row, and cleanup in turn, so every case gets a fresh window.
 */
#include "ChartAxis.h"
#include "ChartReduction.h"
#include "DojoInterface.h"
#include "PageBudget.h"
#include "PageDrawing.h"
#include "PageTestSupport.h"

#include <QTextCodec>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// A chart's axes, each as the longest line of its direction: x runs from its
// left to its right, y from its top to its bottom.
struct ChartAxes
{
    // The longest horizontal line, oriented so p1 is its left end; a default QLineF has length 0,
    // so the first horizontal line found replaces it.
    QLineF x;
    // The longest vertical line, oriented so p1 is its top end, where page y grows downwards.
    QLineF y;
};

// Reads each svg line's four end coordinates and keeps the longest horizontal and the longest
// vertical one. Only a strictly longer line replaces the current one, so of two equally long lines
// the first in document order stays. Slanted lines are ignored, and a chart with no line of a
// direction leaves that axis at length 0.
ChartAxes chartAxes(MainWindow& window, const QString& id)
{
    ChartAxes axes;
    for (const QVariant& line : mapChart(window, id, QStringLiteral("svg line"),
                                         QStringLiteral("function(l){ return ['x1', 'y1', 'x2', 'y2'].map("
                                                        "function(a){ return Number(l.getAttribute(a)); }); }"))) {
        // The script returns the attributes in the order x1, y1, x2, y2, so indices 0 and 1 are
        // one end and 2 and 3 the other.
        const QVariantList ends = line.toList();
        const QPointF first(ends.at(0).toDouble(), ends.at(1).toDouble());
        const QPointF second(ends.at(2).toDouble(), ends.at(3).toDouble());
        // Exact equality picks lines drawn as horizontal. A zero-length line fails the strict
        // length test here and in the vertical branch, so it never becomes an axis.
        if (first.y() == second.y() && std::abs(second.x() - first.x()) > axes.x.length()) {
            // Orders the ends so x1 is the left end, whichever way the line was drawn.
            axes.x = first.x() < second.x() ? QLineF(first, second) : QLineF(second, first);
        } else if (first.x() == second.x() && std::abs(second.y() - first.y()) > axes.y.length()) {
            // Orders the ends so y1 is the smaller page y, the top of the axis.
            axes.y = first.y() < second.y() ? QLineF(first, second) : QLineF(second, first);
        }
    }
    return axes;
}

// The line the page shows below a chart, or nothing.
QString chartNote(MainWindow& window, const QString& id)
{
    // Takes the element right after the chart's container as its note and gives an empty string
    // when the container is the last element of its parent.
    return evaluate(window, QStringLiteral("(function(){ var note = document.getElementById('%1').nextElementSibling;"
                                           " return note ? note.textContent : ''; })()")
                                .arg(id))
        .toString();
}

// The texts of a chart with their boxes as drawn, turned or not: [text, left,
// top, right, bottom] within the chart.
QVariantList drawnTextBoxes(MainWindow& window, const QString& id)
{
    // Each box is measured against the owning svg's client rectangle, so coordinates are within
    // the chart, and a turned text gets the axis-aligned box around its drawn shape.
    return mapChart(window, id, QStringLiteral("svg text"),
                    QStringLiteral("function(t){ var b = t.getBoundingClientRect(), s = t.ownerSVGElement.getBoundingClientRect();"
                                   " return [t.textContent, b.left - s.left, b.top - s.top, b.right - s.left, b.bottom - s.top]; }"));
}

// Opens a document of one task holding the items and waits until its page
// shows every chart, drawing or grid drawn; gives their ids and what the
// viewer logged.
bool openDrawn(MainWindow& window, const QTemporaryDir& folder, const QString& items, QStringList* ids,
               QString* log = nullptr)
{
    // openItems yields what the viewer logged while opening; it is handed out before waiting so
    // the caller gets it even when drawing times out.
    const QString logText = openItems(window, folder, items);
    if (log) *log = logText;
    *ids = containerIds(window);
    // The ids are filled even when this returns false; callers wrap the call in QVERIFY, so a page
    // that never finishes drawing fails the test.
    return waitForScript(window, allDrawnScript(*ids));
}

} // namespace

// Each test that ends in _data has a matching data function that Qt Test runs first, feeding one
// row per run of the test.
class TestChartLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test function and before every data row of one, so each case starts with
    // its own home, window and recorder.
    void init();
    // Runs after every test function and row; it fails that case if the page wrote anything to its
    // console.
    void cleanup();

    void barNamesAndGaps();
    void everyBarHasItsRow_data();
    void everyBarHasItsRow();
    void barNamesCutAsMeasuredAlone();
    void histogramNamesAllShown();
    void turnedNamesLeaveHalfThePlot_data();
    void turnedNamesLeaveHalfThePlot();
    void mergedHistogramTrue();
    void mergedPeaksAtFullHeight_data();
    void mergedPeaksAtFullHeight();
    void flatChartsOnASoundAxis_data();
    void flatChartsOnASoundAxis();
    void valuesAboveTheMaximumDrawnWhole_data();
    void valuesAboveTheMaximumDrawnWhole();
    void barValuesReadAsZeroNoted_data();
    void barValuesReadAsZeroNoted();
    void valuesDrawnAsTheySay_data();
    void valuesDrawnAsTheySay();

private:
    // Owned here; created in init, deleted in cleanup after the window.
    TemporaryHome* home = nullptr;
    // Owned here; created in init and deleted in cleanup after the recorder that watches its page.
    MainWindow* window = nullptr;
    // Records the page's console messages; created from the window's page, so it is deleted before
    // the window.
    PageRecorder* recorder = nullptr;
};

void TestChartLayout::initTestCase()
{
    // Runs once for the whole suite, before the first init builds a window.
    initViewerResources();
    // As the viewer's start does: file names and streams are UTF-8.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void TestChartLayout::init()
{
    // Created first and deleted last in cleanup, in the reverse order of creation.
    home = new TemporaryHome;
    window = new MainWindow;
    // Attached to this window's page, so its console messages cover exactly the case that follows.
    recorder = new PageRecorder(window->getWebPage());
    // A budget these small pages fit in, and no measured bound: what they
    // draw never depends on the machine.
    PageBudget::setPageLimits({4000.0, 300.0});
    // Infinite bounds for both measures, so the drawing of these pages is never limited by them.
    window->getWebPage()->pageDrawing()->setBounds({qInf(), qInf()});
    // A fixed size so the charts' pixel measures are the same in every run.
    window->resize(1200, 900);
    window->show();
}

void TestChartLayout::cleanup()
{
    // Checked before anything is deleted, so every console message of the case that just ran is
    // joined into the failure text.
    QVERIFY2(recorder->consoleMessages.isEmpty(), qPrintable(recorder->consoleMessages.join(QLatin1Char('\n'))));
    delete recorder;
    delete window;
    delete home;
    // Puts back the defaults that init replaced with {4000, 300}, so a later case that does not
    // call init sees the usual limits.
    PageBudget::setPageLimits({pageDrawingMilliseconds, pageDrawingMegabytes});
}

// Ten bars or fewer show every name, on screen and on paper; bars keep their
// gap of 15 while it leaves them half of their pitch, and less past that; no
// tick names a bar past the last.
void TestChartLayout::barNamesAndGaps()
{
    // The classes of a data set of digits.
    const QStringList digits = listText(10, [](int k) { return QStringLiteral("digit %1").arg(k); }).split(QLatin1Char('\\'));
    // Builds one bars chart of count bars with values 170 + k against a Maximum of 200, named by
    // the first count digit classes; with count 3 the values are 170, 171 and 172.
    const auto bars = [&digits](int count) {
        return QStringLiteral("<BarsChart Title=\"Classes\"><Caption>Instances of each class</Caption><Data>%1</Data>"
                              "<Names>%2</Names><Maximum>200</Maximum></BarsChart>")
            .arg(listText(count, [](int k) { return QString::number(170 + k); }),
                 digits.mid(0, count).join(QLatin1Char('\\')));
    };
    // As many bars as a chart of the usual height has pixel rows.
    const QString most = QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>%2</Names><Maximum>10</Maximum>"
                                        "</BarsChart>")
                             .arg(listText(barsPlotRows, [](int) { return QStringLiteral("1"); }),
                                  listText(barsPlotRows, [](int k) { return QString::number(k); }));
    // 199 bars of about a pixel each would reach a tick at 200 a pixel past the axis's end.
    const QString past = QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>%1</Names><Maximum>10</Maximum>"
                                        "</BarsChart>")
                             .arg(listText(199, [](int) { return QStringLiteral("1"); }));
    // Five charts in document order: 10, 7 and 3 digit bars, then the chart with barsPlotRows
    // bars, then the 199-bar chart; the indices below rely on ids following that order.
    QTemporaryDir folder;
    QStringList ids;
    QVERIFY(openDrawn(*window, folder, bars(10) + bars(7) + bars(3) + most + past, &ids));
    QCOMPARE(ids.size(), 5);
    // Only the ten-bar chart is expected to show all ten digit names.
    const QStringList shown = textsOf(chartTexts(*window, ids.first()));
    for (const QString& digit : digits) QVERIFY2(shown.contains(digit), qPrintable(shown.join(QLatin1Char('|'))));
    // A rectangle here reads as [left, top, width, height]; bars are horizontal, so top and height
    // are the measures across them.
    for (int k = 0; k < 3; ++k) {
        const QVariantList rectangles = chartRectangles(*window, ids.at(k));
        QCOMPARE(rectangles.size(), QList<int>({10, 7, 3}).at(k));
        // Bars lie one pitch apart.
        const double pitch = std::abs(rectangles.at(1).toList().at(1).toDouble() - rectangles.at(0).toList().at(1).toDouble());
        // The thickness is the first bar's height, taken as the height of every bar of the chart.
        const double thickness = rectangles.first().toList().at(3).toDouble();
        // A bar fills at least half its pitch, with a hundredth of a pixel of slack for rounding.
        QVERIFY2(thickness >= pitch / 2 - 0.01, qPrintable(QStringLiteral("%1 of %2").arg(thickness).arg(pitch)));
        // With three bars the room between neighbouring bars, pitch less thickness, rounds to 30
        // pixels.
        if (k == 2) QCOMPARE(qRound(pitch - thickness), 30);
    }
    // The 199-bar chart's texts must show the tick at 100 and no tick at 200, which would lie past
    // the axis's end.
    const QStringList pastTexts = textsOf(chartTexts(*window, ids.last()));
    QVERIFY2(pastTexts.contains(QStringLiteral("100")) && !pastTexts.contains(QStringLiteral("200")),
             qPrintable(pastTexts.join(QLatin1Char('|'))));
    // The tops of the bars of the barsPlotRows chart, sorted so neighbours can be compared
    // whatever order the bars were drawn in.
    QList<double> rows;
    for (const QVariant& bar : chartRectangles(*window, ids.at(3))) rows << bar.toList().at(1).toDouble();
    QCOMPARE(rows.size(), barsPlotRows);
    std::sort(rows.begin(), rows.end());
    // Tops at least a pixel apart mean no two bars share a pixel row.
    for (int k = 1; k < rows.size(); ++k) QVERIFY2(rows.at(k) - rows.at(k - 1) >= 1.0, qPrintable(QString::number(k)));
    const QString pdf = folder.filePath(QStringLiteral("bars.pdf"));
    QVERIFY(window->exportPdf(pdf));
    // pdftotext with "-" as output writes the extracted text to standard output, which runTool
    // returns.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Every digit name survives into the exported PDF text, not only on screen.
    for (const QString& digit : digits) QVERIFY2(text.contains(digit), qPrintable(digit));
}

// However many bars a chart has, each is drawn in a pixel row of its own, as
// long as its value: the chart grows for bars past its plot's rows.
void TestChartLayout::everyBarHasItsRow_data()
{
    QTest::addColumn<int>("bars");
    // Rows run from exactly as many bars as the plot has rows to one more, then well past it; each
    // row is named by its bar count.
    for (const int bars : {barsPlotRows, barsPlotRows + 1, 300, 1000}) QTest::newRow(qPrintable(QString::number(bars))) << bars;
}

void TestChartLayout::everyBarHasItsRow()
{
    QFETCH(int, bars);
    // Values cycle 1 to 9, so bar 0 is 1, bar 8 is 9 and bar 9 is 1 again; none reaches the
    // Maximum of 10.
    const auto value = [](int k) { return k % 9 + 1; };
    QTemporaryDir folder;
    QStringList ids;
    QString logText;
    QVERIFY(openDrawn(*window, folder,
                      QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>%2</Names><Maximum>10</Maximum>"
                                     "</BarsChart>")
                          .arg(listText(bars, [&value](int k) { return QString::number(value(k)); }),
                               listText(bars, [](int k) { return QStringLiteral("bar %1").arg(k); })),
                      &ids, &logText));
    // No bar count here may give the viewer anything to log.
    QCOMPARE(logText, QString());
    QCOMPARE(ids.size(), 1);
    const QVariantList rectangles = chartRectangles(*window, ids.first());
    QCOMPARE(rectangles.size(), bars);
    const ChartAxes axes = chartAxes(*window, ids.first());
    // The value axis runs from 0 to the Maximum of 10, so one unit is a tenth of its length and a
    // bar of value 3 should be three units long.
    const double unit = axes.x.length() / 10;
    // The first bar is the lowest.
    double above = axes.y.y2() + 1.0;
    for (int k = 0; k < bars; ++k) {
        const QVariantList bar = rectangles.at(k).toList();
        const QRectF box(bar.at(0).toDouble(), bar.at(1).toDouble(), bar.at(2).toDouble(), bar.at(3).toDouble());
        // Each bar must be exactly its value's length, at least a pixel high, entirely above the
        // bar before it, and not above the axis's top; together these give each bar its own row
        // within the axis.
        QVERIFY2(std::abs(box.width() - value(k) * unit) < 0.01 && box.height() >= 1.0 && box.bottom() <= above + 0.01
                     && box.top() >= axes.y.y1() - 0.01,
                 qPrintable(QStringLiteral("bar %1 of %2: %3 %4 %5 x %6, the one below at %7")
                                .arg(k).arg(bars).arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height()).arg(above)));
        // The next bar must lie wholly above this one's top.
        above = box.top();
    }
}

// The axis measures its names together, once for the page: each is cut
// where the chart's library cuts it measuring the name alone. Two charts of
// the same names show them alike.
void TestChartLayout::barNamesCutAsMeasuredAlone()
{
    // Names chosen to cut differently: 32 wide capitals, a short one, ones with characters HTML
    // treats specially, 32 narrow letters and a long plain phrase.
    const QStringList names{QString(32, QLatin1Char('W')), QStringLiteral("class 1"),
                            QStringLiteral("R&D <Lab> & Co of the north side"), QStringLiteral("<b>"),
                            QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"), QStringLiteral("Measurement of pressure no 8")};
    // Names are joined by backslashes and HTML-escaped so the ampersands and angle brackets reach
    // the document as text; the chart is then written twice in one document.
    const QString chart = QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>%2</Names><Maximum>10</Maximum>"
                                         "</BarsChart>")
                              .arg(listText(names.size(), [](int k) { return QString::number(k + 1); }),
                                   names.join(QLatin1Char('\\')).toHtmlEscaped());
    QTemporaryDir folder;
    QStringList ids;
    QVERIFY(openDrawn(*window, folder, chart + chart, &ids));
    QCOMPARE(ids.size(), 2);
    // Dojo's own cut, each name measured alone.
    QStringList quotedNames;
    // Each name becomes a single-quoted JavaScript string for the array literal below; none of
    // these names holds a quote or a backslash that would end it early.
    for (const QString& name : names) quotedNames << QStringLiteral("'") + name + QStringLiteral("'");
    // Calls Dojo's getTextWithLimitLength on an object holding only an ellipsis and the element's
    // own getTextWidth, so each name is cut as if measured by itself, in 12px Arial, to
    // maximumBarNamesWidth.
    const QStringList expected =
        evaluate(*window,
                 QStringLiteral("(function(){"
                                " var element = require('dojox/charting/Element').prototype;"
                                " var alone = {trailingSymbol: '\\u2026', getTextWidth: element.getTextWidth};"
                                " var cut = element.getTextWithLimitLength;"
                                " return [%1].map(function(name){"
                                " return cut.call(alone, name, 'normal normal normal 12px Arial', %2).text; }); })()")
                     .arg(quotedNames.join(QLatin1Char(',')))
                     .arg(maximumBarNamesWidth))
            .toStringList();
    QCOMPARE(expected.size(), names.size());
    // Makes the comparison meaningful: the 32 capitals must come back cut with an ellipsis and the
    // short class name must come back whole.
    QVERIFY2(expected.first().endsWith(QChar(0x2026)) && expected.at(1) == names.at(1), qPrintable(expected.join(QLatin1Char('|'))));
    // Both copies of the chart must show every name exactly as Dojo cut it alone.
    for (const QString& id : ids) {
        const QStringList shown = textsOf(chartTexts(*window, id));
        for (const QString& name : expected) {
            QVERIFY2(shown.contains(name), qPrintable(name + QStringLiteral(" in ") + shown.join(QLatin1Char('|'))));
        }
    }
}

// Turned names are cut so that the plot keeps at least half the chart's
// height: every column is drawn as high as its frequency, every name begins as
// written, and all the chart's texts lie within it.
void TestChartLayout::turnedNamesLeaveHalfThePlot_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<bool>("cut");
    // Each name is 31 capitals and a digit, 32 characters, too long to stand turned without a cut.
    QTest::newRow("32 wide capitals") << listText(10, [](int k) { return QString(31, QLatin1Char('W')) + QString::number(k); })
                                      << true;
    QTest::newRow("28 capitals") << listText(10, [](int k) { return QString(27, QLatin1Char('M')) + QString::number(k); })
                                 << true;
    QTest::newRow("measurement names")
        << listText(10, [](int k) { return QStringLiteral("BLOOD PRESSURE MEASUREMENT NO %1").arg(k + 1, 2, 10, QLatin1Char('0')); })
        << true;
    // The one row whose names must all appear uncut.
    QTest::newRow("names that fit turned") << listText(10, [](int k) { return QStringLiteral("class %1 of ten").arg(k); })
                                           << false;
}

// Frequencies run 1 to 10 against a Maximum of 10, so column k should be (k + 1) tenths of the y
// axis high.
void TestChartLayout::turnedNamesLeaveHalfThePlot()
{
    QFETCH(QString, names);
    QFETCH(bool, cut);
    QTemporaryDir folder;
    QStringList ids;
    QVERIFY(openDrawn(*window, folder,
                      QStringLiteral("<HistogramChart Title=\"h\"><Centers>%1</Centers><Frequencies>%2</Frequencies>"
                                     "<Maximum>10</Maximum></HistogramChart>")
                          .arg(names, listText(10, [](int k) { return QString::number(k + 1); })),
                      &ids));
    QCOMPARE(ids.size(), 1);
    const ChartAxes axes = chartAxes(*window, ids.first());
    // The plot, measured by the y axis, keeps at least half the chart's height however long the
    // turned names are.
    QVERIFY2(axes.y.length() >= chartHeight / 2.0, qPrintable(QString::number(axes.y.length())));
    const QVariantList columns = chartRectangles(*window, ids.first());
    QCOMPARE(columns.size(), 10);
    for (int k = 0; k < columns.size(); ++k) {
        const double height = columns.at(k).toList().at(3).toDouble();
        // For example column 4, of frequency 5, must be half the y axis high, to a hundredth of a
        // pixel.
        QVERIFY2(std::abs(height - (k + 1) * axes.y.length() / 10) < 0.01, qPrintable(QString::number(height)));
    }
    const QStringList written = names.split(QLatin1Char('\\'));
    int shownNames = 0;
    int cutNames = 0;
    for (const QVariant& text : drawnTextBoxes(*window, ids.first())) {
        const QVariantList box = text.toList();
        const QString shown = box.at(0).toString();
        // Every text's box lies within the chart's width and height, with half a pixel of slack.
        QVERIFY2(box.at(1).toDouble() >= -0.5 && box.at(2).toDouble() >= -0.5 && box.at(3).toDouble() <= chartWidth + 0.5
                     && box.at(4).toDouble() <= chartHeight + 0.5,
                 qPrintable(shown));
        // A text whose top is above the x axis line is not a bin name, since names lie below the
        // axis.
        if (box.at(2).toDouble() < axes.x.y1()) continue;
        const int name = written.indexOf(shown);
        // A text counts as a name when it is written exactly, or when it ends in an ellipsis and
        // the name at the same position begins with what precedes the ellipsis; the position is
        // the count of names seen so far, so names must be drawn in order.
        if (name >= 0 || (shown.endsWith(QChar(0x2026)) && written.at(shownNames).startsWith(shown.chopped(1)))) {
            ++shownNames;
            // A name counts as cut only when it is not found whole.
            cutNames += name < 0;
        }
    }
    QCOMPARE(shownNames, 10);
    // Some name is cut exactly when the row expects cutting.
    QCOMPARE(cutNames > 0, cut);
}

// Ten centres or fewer name their bins, all of them, however they are written:
// names too wide to stand side by side are turned.
void TestChartLayout::histogramNamesAllShown()
{
    const QString histogram = QStringLiteral("<HistogramChart Title=\"h\"><Centers>%1</Centers><Frequencies>%2"
                                             "</Frequencies><Maximum>10</Maximum></HistogramChart>");
    const QString frequencies = listText(10, [](int k) { return QString::number(k); });
    // Centres written with two decimals in exponent form, from 2880 up in steps of 360, which
    // yields "2.88e+03" for the first.
    const QStringList exponents = listText(10, [](int k) { return QString::number(2880 + 360 * k, 'e', 2); }).split(QLatin1Char('\\'));
    QTemporaryDir folder;
    QStringList ids;
    QVERIFY(openDrawn(*window, folder,
                      histogram.arg(exponents.join(QLatin1Char('\\')), frequencies)
                          + histogram.arg(listText(10, [](int k) { return QString::number(2880 + 360 * k); }), frequencies),
                      &ids));
    QCOMPARE(ids.size(), 2);
    QCOMPARE(exponents.first(), QStringLiteral("2.88e+03"));
    const QStringList shown = textsOf(chartTexts(*window, ids.first()));
    for (const QString& name : exponents) QVERIFY2(shown.contains(name), qPrintable(shown.join(QLatin1Char('|'))));
    // In the plain-number histogram the ten centres follow one leading text, in order and as
    // written.
    QCOMPARE(textsOf(chartTexts(*window, ids.last())).mid(1, 10),
             listText(10, [](int k) { return QString::number(2880 + 360 * k); }).split(QLatin1Char('\\')));
}

// More bins than pixel columns: every column is as wide as its bins, the last
// one of fewer bins too, and the line below the chart says so. Merged
// or not, the axis ends at the last bin, and the ticks name bins at their
// centres.
void TestChartLayout::mergedHistogramTrue()
{
    // The same list fills both Centers and Frequencies through %1, so every centre and every
    // frequency is 1, against a Maximum of 2.
    const QString histogram = QStringLiteral("<HistogramChart Title=\"h\"><Centers>%1</Centers><Frequencies>%1"
                                             "</Frequencies><Maximum>%2</Maximum></HistogramChart>");
    const auto one = [](int) { return QStringLiteral("1"); };
    // 599 bins of two to a column would reach a tick at 600 on an axis of whole
    // columns; 299 bins, each a column, one at 300 a pixel past the axis's end.
    const QVector<int> binCounts{299, 501, 599, 1001};
    QString items;
    for (const int bins : binCounts) items += histogram.arg(listText(bins, one), QStringLiteral("2"));
    QTemporaryDir folder;
    QStringList ids;
    QVERIFY(openDrawn(*window, folder, items, &ids));
    QCOMPARE(ids.size(), binCounts.size());
    for (int chart = 0; chart < ids.size(); ++chart) {
        const int bins = binCounts.at(chart);
        const QVariantList columns = chartRectangles(*window, ids.at(chart));
        // Merging keeps the column count under 450 even for 1001 bins.
        QVERIFY(columns.size() < 450);
        for (const QVariant& column : columns) {
            // All frequencies are equal, so every column must be as high as the first.
            QCOMPARE(column.toList().at(3).toDouble(), columns.first().toList().at(3).toDouble());
        }
        // Bins per column is bins divided by columns, rounded up: 1001 bins in 334 columns gives
        // 1334 / 334 = 3.
        const int perColumn = (bins + columns.size() - 1) / columns.size();
        // Either bins are merged or there are fewer bins than the chart is wide, and no column
        // beyond the last needed one exists, so the last column holds at least one bin.
        QVERIFY((perColumn > 1 || bins < chartWidth) && (columns.size() - 1) * perColumn < bins);
        const double left = columns.first().toList().at(0).toDouble();
        // The first column is always full, so its width divided by its bins is one bin's width.
        const double binWidth = columns.first().toList().at(2).toDouble() / perColumn;
        const QVariantList last = columns.last().toList();
        // The last column holds what remains: 1001 bins at 3 per column in 334 columns leave 1001
        // - 333 * 3 = 2 bins.
        const int lastBins = bins - (columns.size() - 1) * perColumn;
        QVERIFY2(std::abs(last.at(2).toDouble() - lastBins * binWidth) < 0.01,
                 qPrintable(QStringLiteral("%1 bins: the last column of %2 is %3 wide, a bin %4")
                                .arg(bins).arg(lastBins).arg(last.at(2).toDouble()).arg(binWidth)));
        // The x axis ends where the last bin does.
        const double axisEnd = chartAxes(*window, ids.at(chart)).x.x2();
        // The axis ends exactly after the last bin, not at the end of a whole last column.
        QVERIFY2(std::abs(axisEnd - (left + bins * binWidth)) < 0.01,
                 qPrintable(QStringLiteral("%1 bins: the axis ends at %2, the last bin at %3")
                                .arg(bins).arg(axisEnd).arg(left + bins * binWidth)));
        int ticks = 0;
        for (const QVariant& text : chartTexts(*window, ids.at(chart))) {
            const QVariantList label = text.toList();
            bool isNumber = false;
            const int bin = label.at(0).toString().toInt(&isNumber);
            // The frequency axis's labels stand left of its plot.
            if (!isNumber || label.at(1).toDouble() < left) continue;
            ++ticks;
            QVERIFY2(bin >= 1 && bin <= bins, qPrintable(QStringLiteral("%1 bins: a tick names bin %2").arg(bins).arg(bin)));
            // Bin b, counted from 1, has its centre half a bin before its end: bin 1 lies half a
            // bin right of the plot's left edge.
            const double centre = left + (bin - 0.5) * binWidth;
            QVERIFY2(std::abs(label.at(1).toDouble() - centre) < 0.01,
                     qPrintable(QStringLiteral("bin %1 at %2, not %3").arg(bin).arg(label.at(1).toDouble()).arg(centre)));
        }
        // At least two bins are named on the axis.
        QVERIFY(ticks >= 2);
        // Unmerged charts get no note; a merged one gives its counts, and names the last column's
        // bin count only when it differs, as in "1001 bins are shown in 334 columns of 3 bins
        // each, the last of 2; ...".
        const QString note = perColumn == 1 ? QString()
            : QStringLiteral("%1 bins are shown in %2 columns of %3 bins each%4; a column is as high as the highest"
                             " frequency of its bins.")
                  .arg(bins).arg(columns.size()).arg(perColumn)
                  .arg(lastBins == perColumn ? QString() : QStringLiteral(", the last of %1").arg(lastBins));
        QCOMPARE(chartNote(*window, ids.at(chart)), note);
    }
}

// Merged columns hide no bin's peak: one bin of the Maximum among thousands
// of zeros is drawn at the full height of the plot, wherever it lies and
// however many bins share its column.
void TestChartLayout::mergedPeaksAtFullHeight_data()
{
    QTest::addColumn<int>("bins");
    // Up to the plot's pixel columns, two, three, five and ten bins to a
    // column; and bins merged first on a finer grid, then by the page.
    for (const int bins : {narrowestPlotColumns, 2 * narrowestPlotColumns + 1, 1001, 2000, 4000, 16001, 50000}) {
        QTest::newRow(qPrintable(QString::number(bins))) << bins;
    }
}

void TestChartLayout::mergedPeaksAtFullHeight()
{
    QFETCH(int, bins);
    const QString histogram = QStringLiteral("<HistogramChart Title=\"h\"><Centers>%1</Centers><Frequencies>%2"
                                             "</Frequencies><Maximum>100</Maximum></HistogramChart>");
    const QString centers = listText(bins, [](int k) { return QString::number(k); });
    // The one non-zero bin lies first, just before the middle, at a third, and last: for 50000
    // bins at 0, 24999, 16666 and 49999.
    const QVector<int> spikes{0, bins / 2 - 1, bins / 3, bins - 1};
    QString items;
    for (const int spike : spikes) {
        // One chart per spike position: that bin is 100, the Maximum, and every other bin is 0.
        items += histogram.arg(centers, listText(bins, [spike](int k) { return QString::number(k == spike ? 100 : 0); }));
    }
    QTemporaryDir folder;
    QStringList ids;
    QVERIFY(openDrawn(*window, folder, items, &ids));
    QCOMPARE(ids.size(), spikes.size());
    for (int chart = 0; chart < ids.size(); ++chart) {
        const QVariantList columns = chartRectangles(*window, ids.at(chart));
        const double full = chartAxes(*window, ids.at(chart)).y.length();
        // Bins per column, rounded up as in mergedHistogramTrue.
        const int perColumn = (bins + columns.size() - 1) / columns.size();
        int highest = 0;
        // A strictly greater height replaces the current one, so among equal heights the first
        // column stays highest.
        for (int k = 1; k < columns.size(); ++k) {
            if (columns.at(k).toList().at(3).toDouble() > columns.at(highest).toList().at(3).toDouble()) highest = k;
        }
        // The tallest column reaches the full axis and holds the spike: with 1001 bins at 3 per
        // column, bin 499 lies in column 166.
        QVERIFY2(std::abs(columns.at(highest).toList().at(3).toDouble() - full) < 0.01 && highest == spikes.at(chart) / perColumn,
                 qPrintable(QStringLiteral("bin %1 of %2 in column %3 of %4 at %5 of %6")
                                .arg(spikes.at(chart)).arg(bins).arg(highest).arg(columns.size())
                                .arg(columns.at(highest).toList().at(3).toDouble()).arg(full)));
        // The merge note appears exactly when columns hold more than one bin.
        QCOMPARE(chartNote(*window, ids.at(chart)).startsWith(QStringLiteral("%1 bins are shown in %2 columns of %3 bins each").arg(bins).arg(columns.size()).arg(perColumn)),
                 perColumn > 1);
    }
}

// A chart whose values never change (a training that makes no progress, a
// network that answers the same for every target), or whose axis has no
// length, is drawn on an axis that has one, its values within it; what no axis
// can hold says why on the page.
void TestChartLayout::flatChartsOnASoundAxis_data()
{
    // The markup of one chart, written in full by the row.
    QTest::addColumn<QString>("item");
    // The value that the axis must hold; ignored where the chart is refused.
    QTest::addColumn<double>("value");
    // What the page says instead of the chart, or nothing where it is drawn.
    QTest::addColumn<QString>("refusal");
    const QString line = QStringLiteral("<LineChart Title=\"l\"><XLabel>x</XLabel><YLabel>y</YLabel><XData>%1</XData>"
                                        "<YData>%2</YData><XMinimum>%3</XMinimum><XMaximum>%4</XMaximum>"
                                        "<YMinimum>%5</YMinimum><YMaximum>%6</YMaximum></LineChart>");
    // A line through x = 1, 2, 3 on an x range of 1 to 3, every y and both y limits set to the
    // given value, so the y range has no length.
    const auto flatLine = [&line](const QString& value) {
        return line.arg(QStringLiteral("1\\2\\3"), QStringList{value, value, value}.join(QLatin1Char('\\')), QStringLiteral("1"),
                        QStringLiteral("3"), value, value);
    };
    QTest::newRow("line of no progress") << flatLine(QStringLiteral("0.5")) << 0.5 << QString();
    QTest::newRow("line of zeros") << flatLine(QStringLiteral("0")) << 0.0 << QString();
    QTest::newRow("negative line") << flatLine(QStringLiteral("-3")) << -3.0 << QString();
    QTest::newRow("huge line within reach") << flatLine(QStringLiteral("1e307")) << 1e307 << QString();
    // One point whose range on both axes is a single value.
    QTest::newRow("single point")
        << line.arg(QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("2"),
                    QStringLiteral("7"), QStringLiteral("7"))
        << 7.0 << QString();
    // Both points share x = 5 and the x range is 5 to 5, so the x axis has no length while y runs
    // from 0 to 1.
    QTest::newRow("flat x range")
        << line.arg(QStringLiteral("5\\5"), QStringLiteral("0\\1"), QStringLiteral("5"), QStringLiteral("5"),
                    QStringLiteral("0"), QStringLiteral("1"))
        << 5.0 << QString();
    // %5 fills YMinimum, YMaximum and Intercept alike, and with a Slope of 0 the regression line
    // stays at that one value.
    const QString regression = QStringLiteral(
        "<LinearRegressionChart Title=\"r\"><XData>%1</XData><YData>%2</YData><XMinimum>%3</XMinimum>"
        "<XMaximum>%4</XMaximum><YMinimum>%5</YMinimum><YMaximum>%5</YMaximum><Intercept>%5</Intercept>"
        "<Slope>0</Slope></LinearRegressionChart>");
    QTest::newRow("regression answering the same")
        << regression.arg(QStringLiteral("0\\0.5\\1"), QStringLiteral("0.3\\0.3\\0.3"), QStringLiteral("0"),
                          QStringLiteral("1"), QStringLiteral("0.3"))
        << 0.3 << QString();
    QTest::newRow("regression flat on both axes")
        << regression.arg(QStringLiteral("2\\2"), QStringLiteral("2\\2"), QStringLiteral("2"), QStringLiteral("2"),
                          QStringLiteral("2"))
        << 2.0 << QString();
    // Every bar is 0 and so is the Maximum.
    QTest::newRow("bars of zeros")
        << QStringLiteral("<BarsChart Title=\"b\"><Data>0\\0</Data><Names>a\\b</Names><Maximum>0</Maximum></BarsChart>")
        << 0.0 << QString();
    const QString histogram = QStringLiteral("<HistogramChart Title=\"h\"><Centers>%1</Centers><Frequencies>%2"
                                             "</Frequencies><Maximum>%3</Maximum></HistogramChart>");
    QTest::newRow("histogram of one bin")
        << histogram.arg(QStringLiteral("c"), QStringLiteral("4"), QStringLiteral("4")) << 4.0 << QString();
    QTest::newRow("histogram of zeros")
        << histogram.arg(QStringLiteral("c\\d"), QStringLiteral("0\\0"), QStringLiteral("0")) << 0.0 << QString();
    // The expected refusal is compared with the page word for word, numbers included.
    QTest::newRow("line beyond any axis")
        << flatLine(QStringLiteral("1e308")) << 0.0
        << QStringLiteral("The line chart is not displayed: its y axis from 1e+308 to 1e+308 lies beyond"
                          " 1.1235582092889473e+307 from zero, as far as a chart's axis reaches.");
    // The first y value is the word nan, so the chart is refused instead of drawn.
    QTest::newRow("line with no number")
        << line.arg(QStringLiteral("1\\2"), QStringLiteral("nan\\1"), QStringLiteral("1"), QStringLiteral("2"),
                    QStringLiteral("1"), QStringLiteral("1"))
        << 0.0 << QStringLiteral("The line chart is not displayed: the y value of point 1, \"nan\", is not a number.");
}

void TestChartLayout::flatChartsOnASoundAxis()
{
    QFETCH(QString, item);
    QFETCH(double, value);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    // A refused chart leaves no container to wait for, so the items are opened without waiting.
    if (!refusal.isEmpty()) {
        openItems(*window, folder, item);
        QVERIFY(containerIds(*window).isEmpty());
        const QString page = window->getHtmlDocument().toString(-1);
        // The refusal must be an element's whole text, between a closing > and an opening <.
        QVERIFY2(page.contains(QStringLiteral(">") + refusal + QStringLiteral("<")), qPrintable(page));
        return;
    }
    QStringList ids;
    QVERIFY(openDrawn(*window, folder, item, &ids));
    QCOMPARE(ids.size(), 1);
    // A drawn chart carries no refusal anywhere on the page.
    QVERIFY(!window->getHtmlDocument().toString(-1).contains(QStringLiteral(" is not displayed")));
    // The tick labels: finite numbers, at least two apart, around the value.
    QList<double> ticks;
    for (const QString& text : textsOf(chartTexts(*window, ids.first()))) {
        // Checks JavaScript's spellings of non-finite numbers, which a label drawn from such a
        // value would show.
        QVERIFY2(!text.contains(QStringLiteral("NaN")) && !text.contains(QStringLiteral("Infinity")), qPrintable(text));
        bool number = false;
        const double tick = text.toDouble(&number);
        // Only texts that read as numbers count as ticks; titles and axis names are passed over.
        if (number) ticks << tick;
    }
    QVERIFY(ticks.size() >= 2);
    const double lowest = *std::min_element(ticks.cbegin(), ticks.cend());
    const double highest = *std::max_element(ticks.cbegin(), ticks.cend());
    // The ticks span a range of some length, and the row's value lies within it.
    QVERIFY2(lowest < highest && lowest <= value && value <= highest,
             qPrintable(QStringLiteral("%1 to %2").arg(lowest).arg(highest)));
}

// A bar value that is no whole number from 0 up is drawn as 0, and the note
// below the chart and the log say so, as they do of a Maximum read so.
void TestChartLayout::barValuesReadAsZeroNoted_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("note");
    // Whole numbers draw with no note and nothing logged.
    QTest::newRow("whole numbers") << QStringLiteral("4\\0\\7") << QStringLiteral("10") << QString();
    // Two backslashes in a row leave the middle value empty, and the row expects no note or log
    // for it.
    QTest::newRow("an empty value") << QStringLiteral("4\\\\7") << QStringLiteral("10") << QString();
    QTest::newRow("a negative value")
        << QStringLiteral("4\\-3\\7") << QStringLiteral("10")
        << QStringLiteral("Bar 2, \"-3\", is drawn as 0: a value that is no whole number from 0 up reads as 0.");
    // Both 2.5 and -3 are read as 0; the note counts them and names only the first.
    QTest::newRow("two values")
        << QStringLiteral("2.5\\4\\-3") << QStringLiteral("10")
        << QStringLiteral("2 bars are drawn as 0, the first bar 1, \"2.5\": a value that is no whole number from 0 up"
                          " reads as 0.");
    // A Maximum of 2.5 reads as 0, so the axis note comes first and the bar note follows it in the
    // same line.
    QTest::newRow("with the axis's own note")
        << QStringLiteral("4\\x") << QStringLiteral("2.5")
        << QStringLiteral("The value axis runs to 4, the highest value, above the Maximum of \"2.5\" (read as 0) that"
                          " the document gives. Bar 2, \"x\", is drawn as 0: a value that is no whole number from 0 up"
                          " reads as 0.");
}

void TestChartLayout::barValuesReadAsZeroNoted()
{
    QFETCH(QString, data);
    QFETCH(QString, maximum);
    QFETCH(QString, note);
    // One more bar than there are separators, counting an empty value as a bar.
    const int bars = data.count(QLatin1Char('\\')) + 1;
    QTemporaryDir folder;
    QStringList ids;
    QString log;
    QVERIFY(openDrawn(*window, folder,
                      QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>%2</Names><Maximum>%3</Maximum>"
                                     "</BarsChart>")
                          .arg(data, listText(bars, [](int) { return QStringLiteral("n"); }), maximum),
                      &ids, &log));
    QCOMPARE(ids.size(), 1);
    QCOMPARE(chartNote(*window, ids.first()), note);
    if (note.isEmpty()) {
        QCOMPARE(log, QString());
    } else {
        // Only the bar sentence, from "Bar " on, is looked for in the log; a note counting bars,
        // such as "2 bars are drawn as 0", holds no "Bar " and is taken whole.
        const QString zeroes = note.contains(QStringLiteral("Bar ")) ? note.mid(note.indexOf(QStringLiteral("Bar ")))
                                                                     : note;
        // The logged form prefixes the chart and lowers the first letter, as in "Warning: in the
        // bars chart, bar 2, \"-3\", is drawn as 0: ...".
        const QString logged = QStringLiteral("Warning: in the bars chart, ") + zeroes.at(0).toLower() + zeroes.mid(1);
        // The trailing newline requires the sentence to end a log line.
        QVERIFY2(log.contains(logged + QLatin1Char('\n')), qPrintable(log));
    }
}

// A Maximum below the highest bar or bin gives way: the axis runs to the
// highest, every bar and column is drawn at its true length, and the note
// below the chart says so.
void TestChartLayout::valuesAboveTheMaximumDrawnWhole_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<double>>("values");
    // Histograms draw upright columns measured by height; bars lie flat and are measured by width.
    QTest::addColumn<bool>("columns");
    QTest::addColumn<QString>("note");
    QTest::newRow("histogram")
        << QStringLiteral("<HistogramChart Title=\"h\"><Centers>1\\2\\3\\4\\5\\6</Centers>"
                          "<Frequencies>10\\54\\60\\85\\71\\20</Frequencies><Maximum>50</Maximum></HistogramChart>")
        << QList<double>{10, 54, 60, 85, 71, 20} << true
        << QStringLiteral("The frequency axis runs to 85, the highest frequency, above the Maximum of 50 that the"
                          " document gives.");
    QTest::newRow("bars")
        << QStringLiteral("<BarsChart Title=\"b\"><Data>54\\85\\20</Data><Names>a\\b\\c</Names><Maximum>50</Maximum>"
                          "</BarsChart>")
        << QList<double>{54, 85, 20} << false
        << QStringLiteral("The value axis runs to 85, the highest value, above the Maximum of 50 that the document"
                          " gives.");
}

void TestChartLayout::valuesAboveTheMaximumDrawnWhole()
{
    QFETCH(QString, item);
    QFETCH(QList<double>, values);
    QFETCH(bool, columns);
    QFETCH(QString, note);
    QTemporaryDir folder;
    QStringList ids;
    QString log;
    QVERIFY(openDrawn(*window, folder, item, &ids, &log));
    QCOMPARE(ids.size(), 1);
    QCOMPARE(chartNote(*window, ids.first()), note);
    // The log must hold the note from " runs to" on, ending a line.
    QVERIFY2(log.contains(note.mid(note.indexOf(QStringLiteral(" runs to"))) + QLatin1Char('\n')), qPrintable(log));
    const ChartAxes axes = chartAxes(*window, ids.first());
    // The value axis: y for columns, x for bars.
    const double full = columns ? axes.y.length() : axes.x.length();
    const QVariantList drawn = chartRectangles(*window, ids.first());
    QCOMPARE(drawn.size(), values.size());
    const double highest = *std::max_element(values.cbegin(), values.cend());
    QList<double> lengths;
    // Index 3 is a rectangle's height and index 2 its width.
    for (const QVariant& rectangle : drawn) lengths << rectangle.toList().at(columns ? 3 : 2).toDouble();
    // Sorting lengths and values alike pairs the smallest drawn length with the smallest value,
    // whatever order the shapes were drawn in.
    std::sort(lengths.begin(), lengths.end());
    std::sort(values.begin(), values.end());
    for (int k = 0; k < values.size(); ++k) {
        // A value should take its share of the full axis against the highest value: a frequency of
        // 54 under a highest of 85 gets 54 / 85 of the axis, within a pixel.
        QVERIFY2(std::abs(lengths.at(k) - full * values.at(k) / highest) < 1.0,
                 qPrintable(QStringLiteral("value %1 drawn %2 of %3").arg(values.at(k)).arg(lengths.at(k)).arg(full)));
    }
}

// Each value a chart does not draw is named with what it really is; an axis
// end that is no number reads as 0 and the chart is drawn, its note saying
// so; a line towards points beyond what an axis reaches is drawn on its true
// course to the plot's edge, and its note says how many lie beyond.
void TestChartLayout::valuesDrawnAsTheySay_data()
{
    QTest::addColumn<QString>("item");
    // The error box's text, or the chart's notes joined by '|'.
    QTest::addColumn<QString>("shown");
    // Whether the chart is drawn, or refused with the shown text instead.
    QTest::addColumn<bool>("drawn");
    // Where the widest line crosses the top and the bottom of the plot, as
    // shares of the x axis; none where it need not.
    QTest::addColumn<QVector<double>>("crossings");
    // Three bars named a, b and c with data and Maximum filled per row.
    const QString bars = QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>a\\b\\c</Names>"
                                        "<Maximum>%2</Maximum></BarsChart>");
    QTest::newRow("bar not a number") << bars.arg(QStringLiteral("1\\NaN\\2"), QStringLiteral("5"))
                                      << "The bars chart is not displayed: bar 2, \"NaN\", is not a number." << false
                                      << QVector<double>();
    QTest::newRow("bar below all reals") << bars.arg(QStringLiteral("1\\2\\-inf"), QStringLiteral("5"))
                                         << "The bars chart is not displayed: bar 3, \"-inf\", is not a finite number."
                                         << false << QVector<double>();
    QTest::newRow("bar past the whole numbers")
        << bars.arg(QStringLiteral("inf\\1\\2"), QStringLiteral("5"))
        << "The bars chart is not displayed: bar 1, \"inf\", is past 4294967295, the largest whole number that it draws."
        << false << QVector<double>();
    QTest::newRow("bars Maximum not a number")
        << bars.arg(QStringLiteral("1\\3\\2"), QStringLiteral("nan"))
        << "The value axis runs to 3, the highest value, above the Maximum of \"nan\" (read as 0) that the document"
           " gives."
        << true << QVector<double>();
    QTest::newRow("pie slice not a number")
        << QStringLiteral("<PieChart Title=\"p\"><Data>1\\NaN</Data><Names>a\\b</Names></PieChart>")
        << "The pie chart is not displayed: slice 2, \"NaN\", is not a number." << false << QVector<double>();
    const QString histogram = QStringLiteral("<HistogramChart Title=\"h\"><Centers>a\\b</Centers><Frequencies>%1"
                                             "</Frequencies><Maximum>%2</Maximum></HistogramChart>");
    QTest::newRow("frequency beyond the reals")
        << histogram.arg(QStringLiteral("1e999\\1"), QStringLiteral("5"))
        << "The histogram chart is not displayed: the frequency of bin 1, \"1e999\", is not a finite number." << false
        << QVector<double>();
    QTest::newRow("frequency a word") << histogram.arg(QStringLiteral("2\\two"), QStringLiteral("5"))
                                      << "The histogram chart is not displayed: the frequency of bin 2, \"two\", is not"
                                         " a finite real written with a point."
                                      << false << QVector<double>();
    // A Maximum below every real reads as 0 and the axis runs to the highest frequency.
    QTest::newRow("histogram Maximum below all reals")
        << histogram.arg(QStringLiteral("2\\4"), QStringLiteral("-1e999"))
        << "The frequency axis runs to 4, the highest frequency, above the Maximum of \"-1e999\" (read as 0) that the"
           " document gives."
        << true << QVector<double>();
    const QString line = QStringLiteral("<LineChart Title=\"l\"><XData>%1</XData><YData>%2</YData><XMinimum>%3"
                                        "</XMinimum><XMaximum>%4</XMaximum><YMinimum>%5</YMinimum><YMaximum>%6"
                                        "</YMaximum></LineChart>");
    QTest::newRow("line point not a number")
        << line.arg(QStringLiteral("0\\NaN"), QStringLiteral("1\\2"), QStringLiteral("0"), QStringLiteral("1"),
                    QStringLiteral("0"), QStringLiteral("2"))
        << "The line chart is not displayed: the x value of point 2, \"NaN\", is not a number." << false
        << QVector<double>();
    // The word reads as 0, but the lowest x of -1 lies below it, so the axis also extends and a
    // second sentence follows.
    QTest::newRow("XMinimum a word")
        << line.arg(QStringLiteral("-1\\0\\1"), QStringLiteral("1\\3\\2"), QStringLiteral("abc"), QStringLiteral("1"),
                    QStringLiteral("0"), QStringLiteral("4"))
        << "The XMinimum \"abc\" is not a finite real written with a point, so it reads as 0. The x axis runs from -1,"
           " the lowest x value, below the XMinimum of \"abc\" (read as 0) that the document gives."
        << true << QVector<double>();
    // The comma form also reads as 0; the lowest x of 0.5 lies above it, so no axis sentence
    // follows.
    QTest::newRow("XMinimum with a comma")
        << line.arg(QStringLiteral("0.5\\1\\2"), QStringLiteral("1\\3\\2"), QStringLiteral("0,5"), QStringLiteral("2"),
                    QStringLiteral("0"), QStringLiteral("4"))
        << "The XMinimum \"0,5\" is not a finite real written with a point, so it reads as 0." << true
        << QVector<double>();
    QTest::newRow("YMaximum infinite")
        << line.arg(QStringLiteral("0\\1"), QStringLiteral("1\\2"), QStringLiteral("0"), QStringLiteral("1"),
                    QStringLiteral("0"), QStringLiteral("inf"))
        << "The YMaximum \"inf\" is not a finite number, so it reads as 0. The y axis runs to 2, the highest y value,"
           " above the YMaximum of \"inf\" (read as 0) that the document gives."
        << true << QVector<double>();
    // The line from (0, 1.7e308) to (1, -1.7e308) crosses the plot's top,
    // 1.12e307, at 0.467, and its bottom at 0.533.
    const double reach = largestAxisEnd();
    // The line's y is 1.7e308 * (1 - 2t) for a share t of the x axis; solving y = reach gives t =
    // 0.5 - reach / 1.7e308 / 2, and the bottom crossing mirrors it at 1 - t.
    const double top = 0.5 - reach / 1.7e308 / 2;
    QTest::newRow("line through points beyond the axis")
        << line.arg(QStringLiteral("0\\1"), QStringLiteral("1.7e308\\-1.7e308"), QStringLiteral("0"),
                    QStringLiteral("1"), QStringLiteral("-1.7e308"), QStringLiteral("1.7e308"))
        << "2 of the 2 points lie beyond the y axis, which is drawn from -1.1235582092889473e+307 to"
           " 1.1235582092889473e+307, as far as a chart's axis reaches; the line is drawn on its true course towards"
           " them up to the plot's edge."
        << true << QVector<double>{top, 1 - top};
    // Beyond the reach on both sides: the visible part still lies on the line.
    QTest::newRow("line from far outside through the plot")
        << line.arg(QStringLiteral("-1e308\\1"), QStringLiteral("1e308\\0"), QStringLiteral("0"), QStringLiteral("1"),
                    QStringLiteral("0"), QStringLiteral("1"))
        << "The x axis runs from -1.1235582092889473e+307, as far as a chart's axis reaches, below the XMinimum of 0"
           " that the document gives. The y axis runs to 1.1235582092889473e+307, as far as a chart's axis reaches,"
           " above the YMaximum of 1 that the document gives. 1 of the 2 points lies beyond the x axis, which is drawn"
           " from -1.1235582092889473e+307 to 1, as far as a chart's axis reaches; the line is drawn on its true"
           " course towards it up to the plot's edge. 1 of the 2 points lies beyond the y axis, which is drawn from 0"
           " to 1.1235582092889473e+307, as far as a chart's axis reaches; the line is drawn on its true course"
           " towards it up to the plot's edge."
        << true << QVector<double>();
    // Three points at x 0, 0.5 and 1 on a fixed x range; the y data, y limits, intercept and slope
    // come from each row.
    const QString regression = QStringLiteral(
        "<LinearRegressionChart Title=\"r\"><XData>0\\0.5\\1</XData><YData>%1</YData><XMinimum>0</XMinimum>"
        "<XMaximum>1</XMaximum><YMinimum>%2</YMinimum><YMaximum>%3</YMaximum><Intercept>%4</Intercept>"
        "<Slope>%5</Slope></LinearRegressionChart>");
    QTest::newRow("regression YMaximum a word")
        << regression.arg(QStringLiteral("0\\1\\2"), QStringLiteral("0"), QStringLiteral("one"), QStringLiteral("0"),
                          QStringLiteral("2"))
        << "The YMaximum \"one\" is not a finite real written with a point, so it reads as 0. The y axis runs to 2,"
           " the highest y value, above the YMaximum of \"one\" (read as 0) that the document gives."
        << true << QVector<double>();
    // Its regression line from (0, -8.5e307) to (1, 8.5e307) crosses the
    // plot's bottom, -1.12e307, at 0.434 and its top at 0.566.
    const double bottom = (8.5e307 - reach) / 1.7e308;
    // The expected crossings list the top one first, then the bottom one.
    QTest::newRow("regression line beyond the axis")
        << regression.arg(QStringLiteral("0\\1\\2"), QStringLiteral("-1"), QStringLiteral("1"),
                          QStringLiteral("-8.5e307"), QStringLiteral("1.7e308"))
        << "The y axis runs from -1.1235582092889473e+307, as far as a chart's axis reaches, below the YMinimum of -1"
           " that the document gives. The y axis runs to 1.1235582092889473e+307, as far as a chart's axis reaches,"
           " above the YMaximum of 1 that the document gives."
        << true << QVector<double>{1 - bottom, bottom};
    // A slope of nan refuses the whole chart.
    QTest::newRow("regression slope not a number")
        << regression.arg(QStringLiteral("0\\1\\2"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0"),
                          QStringLiteral("nan"))
        << "The linear regression chart is not displayed: its Slope \"nan\" is not a number." << false
        << QVector<double>();
}

void TestChartLayout::valuesDrawnAsTheySay()
{
    QFETCH(QString, item);
    QFETCH(QString, shown);
    QFETCH(bool, drawn);
    QFETCH(QVector<double>, crossings);
    QTemporaryDir folder;
    QStringList ids;
    QString log;
    // A refused chart creates no container, so the items are opened without waiting and only the
    // log is kept.
    if (!drawn) {
        log = openItems(*window, folder, item);
        QVERIFY(containerIds(*window).isEmpty());
        const QString page = window->getHtmlDocument().toString(-1);
        // Only the page's last 600 characters go into the failure message.
        QVERIFY2(page.contains(QLatin1Char('>') + shown + QLatin1Char('<')), qPrintable(page.right(600)));
        // The log gives the same reason as the page, after " is not drawn: " instead of " is not
        // displayed: ", as in "bar 2, \"NaN\", is not a number.".
        QVERIFY2(log.contains(QStringLiteral(" is not drawn: ") + shown.section(QStringLiteral(" is not displayed: "), 1)),
                 qPrintable(log));
        return;
    }
    QVERIFY(openDrawn(*window, folder, item, &ids, &log));
    QCOMPARE(ids.size(), 1);
    // Gathers every element of class kyvernChartNote in page order; the document holds one chart,
    // so these are its notes.
    const QString notes = evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll("
                                                           "'.kyvernChartNote'), function(n){ return n.textContent; })"
                                                           ".join('|')"))
                              .toString();
    QCOMPARE(notes, shown);
    // The log says what the note says.
    for (QString sentence : shown.split(QStringLiteral(". "))) {
        if (sentence.endsWith(QLatin1Char('.'))) sentence.chop(1);
        QVERIFY2(log.contains(sentence.section(QLatin1Char(' '), 3)), qPrintable(sentence + QLatin1Char('\n') + log));
    }
    // Only line and regression charts draw a line whose course can be checked.
    if (!item.startsWith(QStringLiteral("<LineChart")) && !item.startsWith(QStringLiteral("<LinearRegression"))) return;
    // The chart counts as drawn before its polyline may exist, so this waits for one.
    QVERIFY(waitForScript(
        *window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg polyline\").length > 0").arg(ids.first())));
    const ChartAxes axes = chartAxes(*window, ids.first());
    // Axes over 100 pixels keep a pixel's error small against the shares compared below.
    QVERIFY(axes.x.length() > 100 && axes.y.length() > 100);
    // The widest line's vertices, in the chart's pixels.
    const QVariantList lines = mapChart(
        *window, ids.first(), QStringLiteral("svg polyline"),
        QStringLiteral("function(p){ return [Number(p.getAttribute('stroke-width') || 1)].concat("
                       "(p.getAttribute('points') || '').trim().split(/[\\s,]+/).map(Number)); }"));
    QVector<QPointF> vertices;
    double widest = -1;
    for (const QVariant& entry : lines) {
        const QVariantList numbers = entry.toList();
        // Only a strictly wider line replaces the kept one, so of equally wide lines the first is
        // used.
        if (numbers.first().toDouble() <= widest) continue;
        widest = numbers.first().toDouble();
        vertices.clear();
        // Coordinates pair up as x and y; an odd one left at the end is dropped.
        for (int k = 1; k + 1 < numbers.size(); k += 2) vertices << QPointF(numbers.at(k).toDouble(), numbers.at(k + 1).toDouble());
    }
    QVERIFY(vertices.size() >= 2);
    // The plot spans from the x axis's left end and the y axis's top to the x axis's right end and
    // the y axis's bottom.
    const QRectF plot(QPointF(axes.x.x1(), axes.y.y1()), QPointF(axes.x.x2(), axes.y.y2()));
    if (crossings.isEmpty()) {
        // Every point of the line is drawn, within the plot.
        const int points = item.section(QStringLiteral("<YData>"), 1).section(QLatin1Char('<'), 0, 0).count('\\') + 1;
        // Regression lines and lines with a point beyond an axis have no vertex per point, so only
        // other line charts are checked vertex by vertex.
        if (item.startsWith(QStringLiteral("<LineChart")) && !shown.contains(QStringLiteral(" beyond "))) {
            QCOMPARE(vertices.size(), points);
            for (const QPointF& vertex : vertices) {
                // Each vertex lies in the plot widened by a pixel on every side.
                QVERIFY2(plot.adjusted(-1, -1, 1, 1).contains(vertex), qPrintable(QStringLiteral("%1 %2").arg(vertex.x()).arg(vertex.y())));
            }
        }
        return;
    }
    // Where the line crosses the plot's top and bottom edges.
    const auto crossing = [&vertices, &axes](double edge) {
        for (int k = 0; k + 1 < vertices.size(); ++k) {
            const QPointF a = vertices.at(k);
            const QPointF b = vertices.at(k + 1);
            if ((a.y() - edge) * (b.y() - edge) > 0 || a.y() == b.y()) continue;
            const double x = a.x() + (edge - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
            return (x - axes.x.x1()) / axes.x.length();
        }
        return -1.0;
    };
    // A pixel of the plot's 400 or so is a quarter of a hundredth.
    QVERIFY2(std::abs(crossing(plot.top()) - crossings.first()) < 0.005,
             qPrintable(QString::number(crossing(plot.top()))));
    QVERIFY2(std::abs(crossing(plot.bottom()) - crossings.last()) < 0.005,
             qPrintable(QString::number(crossing(plot.bottom()))));
}

// Creates the application object the window needs and runs every slot of the suite.
QTEST_MAIN(TestChartLayout)
#include "test_chartlayout.moc"
