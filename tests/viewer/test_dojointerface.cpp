/*
 * Exercises, with Qt Test, the script text that DojoInterface writes for Dojo charts, data grids
 * and network drawings. It also covers the free helpers behind that text: escaping strings for
 * single-quoted script literals, reading and formatting numbers, widening axis ends, thinning
 * points, merging histogram bins and counting a network's parts. Each private slot is one test; a
 * slot ending in _data fills a table whose rows its partner runs once each, reading the columns
 * with QFETCH. Most tests build a default DojoInterface and compare whole scripts or look for
 * fragments, and several assert that no '<', '>' or '&' is left in a generated script.
 */
#include "ChartAxis.h"
#include "ChartReduction.h"
#include "DojoInterface.h"
#include "ScriptText.h"

#include <QtTest>

#include <limits>
#include <stdexcept>

namespace {

// What follows a table's JSON text: the page names each row's cells.
const QString tableDataEnd = QStringLiteral(
    ".map(function(cells){\nvar row = {};\ncells.forEach(function(cell, k){ row['c' + k] = cell; });\nreturn row;\n});\n");

} // namespace

// Qt Test finds these slots through the meta-object code generated for Q_OBJECT, which is why the
// file ends by including its own .moc output.
class TestDojoInterface : public QObject
{
    Q_OBJECT

private slots:
    // Each slot ending in _data is paired by name with the slot of the same name without the
    // suffix, which then runs once per data row, so the two must be renamed together.
    void headTexts();
    void scriptStringEscaping_data();
    void scriptStringEscaping();
    void scriptNumbers_data();
    void scriptNumbers();
    void numberTexts_data();
    void numberTexts();
    void drawnTexts_data();
    void drawnTexts();
    void randomIds();
    void labels();
    void unsignedVector();
    void barsData();
    void pieDataEscapesLegendsAndNumbers();
    void histogramAxisTitle();
    void equalValuesAndPerturbation_data();
    void equalValuesAndPerturbation();
    void seriesPerturbedOnce();
    void axisOptions();
    void drawableAxes_data();
    void drawableAxes();
    void drawableValues_data();
    void drawableValues();
    void flatSeriesStayOnTheirAxis_data();
    void flatSeriesStayOnTheirAxis();
    void pieSharesStayFinite();
    void mergedBins_data();
    void mergedBins();
    void linePointsPerColumn_data();
    void linePointsPerColumn();
    void scatterPointsPerPixel();
    void maximumValue();
    void namesWidth();
    void architecture_data();
    void architecture();
    void networkCost_data();
    void networkCost();
    void networkGraph();
    void networkGraphUnknownLearningTask_data();
    void networkGraphUnknownLearningTask();
    void tableRows();
    void tableRowsHearAStop();
    void tableDataPadsShortRowsAndNames();
    void longTableDataInPieces_data();
    void longTableDataInPieces();
    void tableRowPiecesInScriptsOfTheirOwn();
    void tableStructure_data();
    void tableStructure();
    void tableStructureWithoutColumns();
    void tableEntriesInSteps_data();
    void tableEntriesInSteps();
};

// Fixed texts of the page head and of the edit-box scripts, compared exactly where the format
// matters and by fragment where the text is long.
void TestDojoInterface::headTexts()
{
    // One default-built, const object serves every check here, so each of these writers is
    // callable on a const DojoInterface with no setup.
    const DojoInterface dojo;
    QCOMPARE(dojo.getTheme(), QStringLiteral("Julie"));
    QCOMPARE(dojo.getFont(), QStringLiteral("normal normal normal 12px Arial"));
    // The separator is a single backslash, the same character that splits table cells,
    // architecture entries and number lists in the tests below.
    QCOMPARE(dojo.getSeparator(), QStringLiteral("\\"));
    // The source path and config are written as they stand, so any change to them changes the page
    // head exactly, which these comparisons catch.
    QCOMPARE(dojo.writeDojoSource(), QStringLiteral("dojo/dojo/dojo.js"));
    QCOMPARE(dojo.writeDojoConfig(), QStringLiteral("isDebug:0, async:1, parseOnLoad:1"));
    QVERIFY(dojo.writeStyle().contains(QStringLiteral("@import 'dojo/dojox/grid/resources/claroGrid.css';\n")));
    // One box per call: the id goes into the InlineEditBox constructor as the element to replace,
    // and the box is set disabled right after it is made.
    QCOMPARE(dojo.writeInlineEditBox(QStringLiteral("Ab12cd")),
             QStringLiteral("\nrequire(\n['dojo/ready',\n'dijit/InlineEditBox',\n'dijit/form/Textarea'],\n"
                            "function(ready, InlineEditBox, Textarea){\nready(\nfunction(){\n"
                            "var inlineEditBox = new InlineEditBox({editor: Textarea}, 'Ab12cd');\n"
                            "inlineEditBox.disabled=true;\n});\n});\n"));
    // One script for all the page's boxes, each given the text it shows.
    const QString boxes = dojo.writeInlineEditBoxes({QStringLiteral("Ab12cd"), QStringLiteral("x'y")});
    // The ids travel as script strings in one array, so x'y comes out as 'x\'y', and forEach
    // builds a box for each entry.
    QVERIFY(boxes.contains(QStringLiteral("function(){\n['Ab12cd', 'x\\'y'].forEach(function(id){\n")));
    // Inside the shared loop every box still ends disabled, as in the single-box script.
    QVERIFY(boxes.contains(QStringLiteral("new InlineEditBox({editor: Textarea, value: text}, id);\ninlineEditBox.disabled=true;\n")));
    // The page keeps a script's text as it stands only without these.
    QVERIFY(!boxes.contains(QLatin1Char('<')) && !boxes.contains(QLatin1Char('>')) && !boxes.contains(QLatin1Char('&')));
}

void TestDojoInterface::scriptStringEscaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "sepal length" << "sepal length";
    QTest::newRow("apostrophe") << "it's" << "it\\'s";
    QTest::newRow("quote") << "a\"b" << "a\\\"b";
    QTest::newRow("backslash") << "a\\b" << "a\\\\b";
    QTest::newRow("line ends") << "a\nb\rc" << "a\\nb\\rc";
    QTest::newRow("markup") << "<img src=x onerror=alert(1)>" << "\\u003Cimg src=x onerror=alert(1)\\u003E";
    // Escaping '<' also keeps a closing script tag from ending the page's script block early.
    QTest::newRow("script end") << "</script>" << "\\u003C/script\\u003E";
    QTest::newRow("ampersand") << "R&D" << "R\\u0026D";
    // These two characters can end a line in script source, so they are escaped like \n and \r.
    QTest::newRow("line separators") << QString(QChar(0x2028)) + QChar(0x2029) << "\\u2028\\u2029";
    QTest::newRow("control") << QString(QChar(0x01)) << "\\u0001";
    // Without a quote or backslash the text cannot leave the string it is placed in, so it is
    // written unchanged; escaping works on characters, not on whether the text looks like code.
    QTest::newRow("breakout") << "2}]; alert(1); [{" << "2}]; alert(1); [{";
}

// Only escapeScriptString is checked here; the writers' outputs below show the same escapes in
// titles, labels, names and ids.
void TestDojoInterface::scriptStringEscaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(escapeScriptString(text), escaped);
}

// toScriptNumber accepts text only if it reads as a finite decimal number, with blanks around it
// allowed. It writes the number back in the shortest form that reads as the same double, so
// "5.000" becomes "5" and "1e6" becomes "1e+06". Commas, words, empty text, inf, nan and overflow
// are refused.
void TestDojoInterface::scriptNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("number");
    QTest::newRow("integer") << "42" << true << "42";
    QTest::newRow("fraction") << "0.25" << true << "0.25";
    QTest::newRow("exponent") << "1e6" << true << "1e+06";
    QTest::newRow("negative") << "-3.5" << true << "-3.5";
    QTest::newRow("blanks") << " 7 " << true << "7";
    // Seven significant digits survive in both rows, so writing does not round to six digits as a
    // default real format would.
    QTest::newRow("seven digits") << "0.1234567" << true << "0.1234567";
    QTest::newRow("seven digit integer") << "1000001" << true << "1000001";
    // The shortest text that reads back as this double needs all seventeen significant digits, and
    // every one is kept.
    QTest::newRow("seventeen digits") << "0.30000000000000004" << true << "0.30000000000000004";
    QTest::newRow("written longer") << "5.000" << true << "5";
    QTest::newRow("comma") << "1,5" << false << "";
    QTest::newRow("code") << "2}]; alert(1); [{" << false << "";
    QTest::newRow("identifier") << "alert" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("infinity") << "inf" << false << "";
    QTest::newRow("not a number") << "nan" << false << "";
    QTest::newRow("overflow") << "1e999" << false << "";
    QTest::newRow("negative overflow") << "-1e999" << false << "";
    // A magnitude too small for a double is not refused: it reads as zero and is written "0".
    QTest::newRow("too small to hold") << "1e-999" << true << "0";
}

void TestDojoInterface::scriptNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, number);
    // The output starts as "unchanged", so each refused row, which expects an empty string, proves
    // the function clears its output instead of leaving it alone.
    QString result = QStringLiteral("unchanged");
    QCOMPARE(toScriptNumber(text, &result), accepted);
    QCOMPARE(result, number);

    // Axis ends: no number reads as 0, a number that is not finite is refused.
    bool ok = false;
    // readReal follows other rules: text that is no number still sets ok to true (numberTexts
    // shows its value is 0), while a non-finite number sets it to false.
    readReal(QStringLiteral("x"), &ok);
    QVERIFY(ok);
    QCOMPARE(readReal(QStringLiteral("2.5"), &ok), 2.5);
    readReal(QStringLiteral("inf"), &ok);
    QVERIFY(!ok);
}

// Every number the viewer reads: an axis end as a real, a bar value, an axis
// maximum or a width as a whole number. Overflow is refused like inf.
void TestDojoInterface::numberTexts_data()
{
    // One text, two readers: the first pair of columns is what readReal returns and reports, the
    // second what readUnsigned returns and reports.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("realFinite");
    QTest::addColumn<double>("real");
    QTest::addColumn<bool>("wholeFinite");
    QTest::addColumn<unsigned>("whole");
    QTest::newRow("whole") << "12" << true << 12.0 << true << 12u;
    // readUnsigned does not truncate: a fraction gives 0, yet ok stays true, just as for text with
    // no number.
    QTest::newRow("fraction") << "2.5" << true << 2.5 << true << 0u;
    QTest::newRow("no number") << "x" << true << 0.0 << true << 0u;
    QTest::newRow("empty") << "" << true << 0.0 << true << 0u;
    // 4294967295 is the largest 32-bit unsigned value and is read whole; one more, in the next
    // row, is refused by readUnsigned while readReal still takes it.
    QTest::newRow("largest whole") << "4294967295" << true << 4294967295.0 << true << 4294967295u;
    QTest::newRow("beyond 32 bits") << "4294967296" << true << 4294967296.0 << false << 0u;
    // Twenty nines go beyond a double's precision and round to 1e20 as a real; as a whole number
    // they are refused like overflow.
    QTest::newRow("twenty digits") << "99999999999999999999" << true << 1e20 << false << 0u;
    QTest::newRow("overflow") << "1e999" << false << 0.0 << false << 0u;
    // Blanks around the text are ignored, and overflow is refused in either sign.
    QTest::newRow("negative overflow") << " -1e999 " << false << 0.0 << false << 0u;
    QTest::newRow("infinity") << "inf" << false << 0.0 << false << 0u;
    QTest::newRow("not a number") << "nan" << false << 0.0 << false << 0u;
    QTest::newRow("too small to hold") << "1e-999" << true << 0.0 << true << 0u;
    // A negative whole number reads as -3 as a real, but as 0 with ok true as an unsigned.
    QTest::newRow("negative whole") << "-3" << true << -3.0 << true << 0u;
}

void TestDojoInterface::numberTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, realFinite);
    QFETCH(double, real);
    QFETCH(bool, wholeFinite);
    QFETCH(unsigned, whole);
    // ok starts as the opposite of the expected flag, so each comparison proves the reader wrote
    // ok rather than leaving the caller's value in place.
    bool ok = !realFinite;
    QCOMPARE(readReal(text, &ok), real);
    QCOMPARE(ok, realFinite);
    ok = !wholeFinite;
    QCOMPARE(readUnsigned(text, &ok), whole);
    QCOMPARE(ok, wholeFinite);
}

// drawnText leaves text of at most length UTF-16 units alone. Longer text keeps length - 1 units
// and gets the ellipsis U+2026 appended: 33 'a' with length 32 gives 31 'a' plus the ellipsis, 32
// units in all.
void TestDojoInterface::drawnTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("drawn");
    const QString ellipsis(QChar(0x2026));
    // One character outside the basic plane, held in a QString as the two units of a surrogate
    // pair.
    const QString face = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("short") << "Mean error" << 32 << "Mean error";
    QTest::newRow("at the length") << QString(32, QLatin1Char('a')) << 32 << QString(32, QLatin1Char('a'));
    QTest::newRow("one longer") << QString(33, QLatin1Char('a')) << 32 << QString(31, QLatin1Char('a')) + ellipsis;
    QTest::newRow("very long") << QString(32000, QLatin1Char('b')) << 64 << QString(63, QLatin1Char('b')) + ellipsis;
    // A character outside the basic plane stays whole or goes whole.
    QTest::newRow("pair at the cut") << QString(30, QLatin1Char('c')) + face + face << 32
                                     << QString(30, QLatin1Char('c')) + ellipsis;
    // In the row above, 30 'c' and two faces make 34 units; keeping 31 would keep only the first
    // half of the first face, so the whole face goes and 31 units remain. Here 29 'c' and one face
    // fill 31 units exactly, so that face stays.
    QTest::newRow("pair before the cut") << QString(29, QLatin1Char('c')) + face + face << 32
                                         << QString(29, QLatin1Char('c')) + face + ellipsis;
}

void TestDojoInterface::drawnTexts()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, drawn);
    QCOMPARE(drawnText(text, length), drawn);
    // size() counts UTF-16 units, the same measure as length, so dropping a whole pair can leave
    // the result one unit short of the limit, never over it.
    QVERIFY(drawnText(text, length).size() <= length);
}

// Two hundred ids must each be exactly six ASCII letters or digits, and at least 191 must differ,
// which allows a few repeats so the test does not hinge on chance.
void TestDojoInterface::randomIds()
{
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Za-z]{6}$"));
    QSet<QString> ids;
    for (int i = 0; i < 200; ++i) {
        const QString id = generateRandomId();
        QVERIFY2(idPattern.match(id).hasMatch(), qPrintable(id));
        ids.insert(id);
    }
    QVERIFY(ids.size() > 190);
}

void TestDojoInterface::labels()
{
    const DojoInterface dojo;
    // Labels are numbered from 1 in the value field, matching the 1-based x values the bar data
    // writes.
    QCOMPARE(dojo.writeLabels({QStringLiteral("a"), QStringLiteral("b")}),
             QStringLiteral("var labels = [\n{value:1, text: 'a'},\n{value:2, text: 'b'}\n];\n"));
    QStringList ten;
    for (int i = 0; i < 10; ++i) ten << QString::number(i);
    // Ten labels are still written, the tenth as value 10.
    QVERIFY(dojo.writeLabels(ten).contains(QStringLiteral("{value:10, text: '9'}\n];\n")));
    // ten << "x" appends to the list itself, so eleven labels are passed; past ten, writeLabels
    // writes an empty array, the same as for no labels.
    QCOMPARE(dojo.writeLabels(ten << QStringLiteral("x")), QStringLiteral("var labels = [];\n"));
    QCOMPARE(dojo.writeLabels({}), QStringLiteral("var labels = [];\n"));
    // Labels are drawn as text: only the script string escapes them.
    QCOMPARE(dojo.writeLabels({QStringLiteral("<b>'"), QStringLiteral("R&D")}),
             QStringLiteral("var labels = [\n{value:1, text: '\\u003Cb\\u003E\\''},\n{value:2, text: 'R\\u0026D'}\n];\n"));
    // The axis measures them through markup; the chart escapes them there alone.
    const QString measured = QStringLiteral("axis._groupLabelWidth = function(labels, font, wcLimit){\n");
    for (const QString& chart : {dojo.writeBarsChart(QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("id"), 1),
                                 dojo.writeHistogramChart(1, QStringLiteral("D"), QStringLiteral("L"), QStringLiteral("id"))}) {
        // The replacement must follow the series being added and come before render and before the
        // fitting call, in both bar and histogram charts.
        QVERIFY(chart.indexOf(measured) > chart.indexOf(QStringLiteral("chart.addSeries('default', data);\n")));
        QVERIFY(chart.indexOf(measured) < chart.indexOf(QStringLiteral("chart.render();\n")));
        // The chart is fitted to its plot as its labels are measured.
        QVERIFY(chart.indexOf(measured) < chart.indexOf(QStringLiteral("kyvernPlots.fit")));
        // The chart script itself holds none of the markup characters, as with the edit boxes.
        QVERIFY(!chart.contains(QLatin1Char('<')) && !chart.contains(QLatin1Char('>')) && !chart.contains(QLatin1Char('&')));
    }
    // The fitting script is written on its own and is held to the same rule.
    const QString fitting = dojo.writeChartFitting();
    QVERIFY(!fitting.contains(QLatin1Char('<')) && !fitting.contains(QLatin1Char('>')) && !fitting.contains(QLatin1Char('&')));
}

void TestDojoInterface::unsignedVector()
{
    // toUnsignedVector reads each entry like readUnsigned and writes 0 for anything refused or not
    // whole. "-1", "2.5", "x", empty text and one past the 32-bit range all become 0, while
    // 4294967295 is kept.
    const DojoInterface dojo;
    const QVector<unsigned> expected{7, 0, 0, 0, 0, 4294967295u, 0};
    QCOMPARE(dojo.toUnsignedVector({QStringLiteral("7"), QStringLiteral("-1"), QStringLiteral("2.5"),
                                    QStringLiteral("x"), QString(), QStringLiteral("4294967295"),
                                    QStringLiteral("4294967296")}),
             expected);
    // The text form is split on the backslash first: "3\x\12" gives the entries 3, x and 12, read
    // as 3, 0 and 12.
    QCOMPARE(dojo.textToUnsignedVector(QStringLiteral("3\\x\\12")), (QVector<unsigned>{3, 0, 12}));
    // The array is a plain script declaration named by the first argument, with entries joined by
    // ", ".
    QCOMPARE(dojo.writeUnsignedArray(QStringLiteral("a"), {1, 2}), QStringLiteral("var a = [1, 2];\n"));
}

void TestDojoInterface::barsData()
{
    const DojoInterface dojo;
    // Bars are numbered from 1 as x with the value as y, written as JSON inside a single-quoted
    // string that is handed to JSON.parse.
    QCOMPARE(dojo.writeBarsChartData({4, 0, 7}),
             QStringLiteral("var data = JSON.parse('[{\"x\":1,\"y\":4},{\"x\":2,\"y\":0},{\"x\":3,\"y\":7}]');\n"));
    // The arguments are the data script, the labels script, the element id and the y axis maximum;
    // both scripts go into the chart's code as given.
    const QString chart = dojo.writeBarsChart(QStringLiteral("DATA"), QStringLiteral("LABELS"),
                                              QStringLiteral("abc123"), 10);
    QVERIFY(chart.startsWith(QStringLiteral("\nrequire(\n['dojox/charting/Chart',\n'dojox/charting/themes/Julie',")));
    // The data script sits directly before the Chart is built on the given id, so its data
    // variable is in scope when the series is added.
    QVERIFY(chart.contains(QStringLiteral("DATAvar chart = new Chart('abc123');")));
    // The maximum goes into the y axis options, next to includeZero.
    QVERIFY(chart.contains(QStringLiteral("includeZero:true, max: 10, minorTicks:false")));
}

void TestDojoInterface::pieDataEscapesLegendsAndNumbers()
{
    const DojoInterface dojo;
    QCOMPARE(dojo.writePieChartData({QStringLiteral("60"), QStringLiteral("40")},
                                    {QStringLiteral("Training"), QStringLiteral("it's <b>")}),
             QStringLiteral("var data = [\n{y:60, legend:'Training'},\n"
                            "{y:40, legend:'it\\'s \\u0026lt;b\\u0026gt;'}\n];\n"));
    // A value that is no number never reaches the script as code.
    QVERIFY(!dojo.writePieChartData({QStringLiteral("1}]; alert(1); [{")}, {QStringLiteral("a")})
                 .contains(QStringLiteral("alert")));
    // Histogram data likewise drops text that is no number. In the merged data next, the arguments
    // are values, bins per entry and total bins: the first entry holds 2 bins, the last holds the
    // 1 left of 3, and the refused value is written as y 0.
    QVERIFY(!dojo.writeHistogramData({QStringLiteral("alert(1)")}).contains(QStringLiteral("alert")));
    // Merged bins carry how many bins each entry holds: the last those left.
    QCOMPARE(dojo.writeMergedHistogramData({QStringLiteral("1.5"), QStringLiteral("alert(1)")}, 2, 3),
             QStringLiteral("var data = JSON.parse('[{\"x\":1,\"y\":1.5,\"n\":2},{\"x\":2,\"y\":0,\"n\":1}]');\n"));
    // The arguments are the data script, the chart's element id and the legend's element id.
    const QString pie = dojo.writePieChart(QStringLiteral("DATA"), QStringLiteral("c1"), QStringLiteral("l1"));
    QVERIFY(pie.startsWith(QStringLiteral("require(\n[\n'dojox/charting/Chart',")));
    // The legend is built last, laid out vertically, on its own element.
    QVERIFY(pie.endsWith(QStringLiteral("var legend = new Legend({chart:chart, horizontal:false}, 'l1');\n}\n);\n")));
}

void TestDojoInterface::histogramAxisTitle()
{
    const DojoInterface dojo;
    // With labels that are exactly an empty array the x axis is titled 'Bin', and the y axis takes
    // the first argument, 5, as its maximum.
    const QString bins = dojo.writeHistogramChart(5, QStringLiteral("D"), QStringLiteral("var labels = [];\n"),
                                                  QStringLiteral("id"));
    QVERIFY(bins.contains(QStringLiteral("title:'Bin'")));
    QVERIFY(bins.contains(QStringLiteral("includeZero: true, max:5, minorTicks:false, title:'Frequency'")));
    // With real labels from writeLabels the same chart titles its x axis 'Center', so the choice
    // rests on the labels text alone.
    const QString centers = dojo.writeHistogramChart(5, QStringLiteral("D"), dojo.writeLabels({QStringLiteral("1")}),
                                                     QStringLiteral("id"));
    QVERIFY(centers.contains(QStringLiteral("title:'Center'")));
}

// areValuesEqual is true when every value reads as the same number, "5" and "5.0" included, and
// false for an empty list. perturbFirstValue changes only the first text: a whole number gets
// ".001", a fraction gets "001" after its last digit, and an exponent stays after the changed
// digits, as in "1e+06" to "1.001e+06".
void TestDojoInterface::equalValuesAndPerturbation_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<QStringList>("perturbed");
    QTest::newRow("empty") << QStringList() << false << QStringList();
    QTest::newRow("one") << QStringList{"5"} << true << QStringList{"5.001"};
    QTest::newRow("integers") << QStringList{"5", "5", "5"} << true << QStringList{"5.001", "5", "5"};
    QTest::newRow("fractions") << QStringList{"2.5", "2.5"} << true << QStringList{"2.5001", "2.5"};
    QTest::newRow("same number") << QStringList{"5", "5.0"} << true << QStringList{"5.001", "5.0"};
    // Values that differ are still perturbed by perturbFirstValue; writeSeries, below, perturbs
    // only equal values.
    QTest::newRow("close numbers") << QStringList{"123456", "123457"} << false << QStringList{"123456.001", "123457"};
    // Both values keep all seven digits, so close values are not taken as equal.
    QTest::newRow("seven digits apart") << QStringList{"1000001", "1000002"} << false << QStringList{"1000001.001", "1000002"};
    // Appended digits beyond a double's precision would change nothing.
    QTest::newRow("full precision") << QStringList{"0.30000000000000004", "0.30000000000000004"} << true
                                    << QStringList{"0.3000000000000001", "0.30000000000000004"};
    QTest::newRow("exponent") << QStringList{"1e+06", "1e+06"} << true << QStringList{"1.001e+06", "1e+06"};
    QTest::newRow("exponent fraction") << QStringList{"2.5e-05"} << true << QStringList{"2.5001e-05"};
}

void TestDojoInterface::equalValuesAndPerturbation()
{
    QFETCH(QStringList, values);
    QFETCH(bool, equal);
    QFETCH(QStringList, perturbed);
    QCOMPARE(areValuesEqual(values), equal);
    // For 0.30000000000000004, appending "001" would read as the same double, so the first value
    // becomes 0.3000000000000001, a different double, and the list is no longer equal.
    const QStringList result = perturbFirstValue(values);
    QCOMPARE(result, perturbed);
    // For two or more equal values one perturbation is enough to make them unequal; a single value
    // stays "equal" however it changes, as the one-point series below shows.
    if (equal && values.size() > 1) QVERIFY(!areValuesEqual(result));
    // Every perturbed text must still be a number toScriptNumber accepts.
    for (const QString& value : result) {
        QString number;
        QVERIFY2(toScriptNumber(value, &number), qPrintable(value));
    }
}

void TestDojoInterface::seriesPerturbedOnce()
{
    const DojoInterface dojo;
    // x and y texts are paired in order into JSON points; unequal y values pass untouched.
    QCOMPARE(dojo.writeSeries(QStringLiteral("data"), {QStringLiteral("1"), QStringLiteral("2")},
                              {QStringLiteral("3"), QStringLiteral("4")}),
             QStringLiteral("var data = JSON.parse('[{\"x\":1,\"y\":3},{\"x\":2,\"y\":4}]');\n"));
    // Three equal y values: only the first is perturbed, once, to 5.001.
    QCOMPARE(dojo.writeSeries(QStringLiteral("data"), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                              {QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("5")}),
             QStringLiteral("var data = JSON.parse('[{\"x\":0,\"y\":5.001},{\"x\":1,\"y\":5},{\"x\":2,\"y\":5}]');\n"));
    // One point is "all equal" after any number of perturbations: written once.
    QCOMPARE(dojo.writeSeries(QStringLiteral("data"), {QStringLiteral("1")}, {QStringLiteral("5")}),
             QStringLiteral("var data = JSON.parse('[{\"x\":1,\"y\":5.001}]');\n"));
    // No points give an empty JSON list inside the same JSON.parse call.
    QCOMPARE(dojo.writeSeries(QStringLiteral("data"), {}, {}), QStringLiteral("var data = JSON.parse('[]');\n"));
    // Values keep every digit, so close values stay apart.
    QCOMPARE(dojo.writeSeries(QStringLiteral("data"),
                              {QStringLiteral("1000001"), QStringLiteral("1000002"), QStringLiteral("1000003")},
                              {QStringLiteral("0.1234567"), QStringLiteral("0.1234568"), QStringLiteral("0.1234567")}),
             QStringLiteral("var data = JSON.parse('[{\"x\":1000001,\"y\":0.1234567},{\"x\":1000002,\"y\":0.1234568},"
                            "{\"x\":1000003,\"y\":0.1234567}]');\n"));
}

void TestDojoInterface::axisOptions()
{
    const DojoInterface dojo;
    // formatReal writes 1000000 as 1e+06, and the title is escaped for the script.
    const QString x = dojo.writeXAxisOptions(QStringLiteral("it's"), 0.0, 1000000.0);
    // Axis labels are drawn as text, not markup, which htmlLabels:false requests from the charting
    // library.
    QVERIFY(x.startsWith(QStringLiteral("var xAxisOptions = {\nhtmlLabels:false,\nmajorTick:{length:6},")));
    QVERIFY(x.contains(QStringLiteral("min:0,\nmax:1e+06,\ntitle:'it\\'s',\ntitleOrientation:'away',")));
    const QString y = dojo.writeYAxisOptions(QStringLiteral("y"), 0.00001, 0.1234567);
    // The y options add includeZero after the ends; 0.00001 is written as 1e-05, and all seven
    // digits of the maximum are kept.
    QVERIFY(y.contains(QStringLiteral("min:1e-05,\nmax:0.1234567,\nincludeZero: true,")));
    // Close seven-digit ends are written in full, instead of both rounding to 1e+06.
    QVERIFY(dojo.writeXAxisOptions(QString(), 1000001.0, 1000003.0).contains(QStringLiteral("min:1000001,\nmax:1000003,")));
    // The title is the last option of the y axis, after which the object closes.
    QVERIFY(y.endsWith(QStringLiteral("title:'y'\n}\n")));
}

void TestDojoInterface::drawableAxes_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("includeZero");
    QTest::addColumn<double>("writtenMinimum");
    QTest::addColumn<double>("writtenMaximum");
    // The largest finite double; ends near it are brought down to fractions of it.
    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("ordinary") << 0.0 << 1.0 << false << 0.0 << 1.0;
    QTest::newRow("close values") << 1000001.0 << 1000003.0 << false << 1000001.0 << 1000003.0;
    QTest::newRow("y above zero") << 0.00001 << 0.1234567 << true << 0.00001 << 0.1234567;
    // A range of 1e-12 is wide enough to label and is left alone.
    QTest::newRow("small but labelled") << 0.0 << 1e-12 << false << 0.0 << 1e-12;
    // Too narrow for the ends' precision: grown from the end nearer zero.
    QTest::newRow("one step apart") << 1.0 << 1.0000000000000002 << false << 1.0 << 1.0000000001;
    // In the row above, one double step above 1 is too narrow, so the end nearer zero stays and
    // the other moves out to 1.0000000001; for this negative pair the minimum moves to
    // -1.0000000001 instead.
    QTest::newRow("negative") << -1.0000000000000002 << -1.0 << false << -1.0000000001 << -1.0;
    // Too small to label.
    QTest::newRow("tiny") << 0.0 << 1e-300 << false << 0.0 << 1e-15;
    // Any range that stays under 1e-15 has its maximum raised to 1e-15, whether or not zero is
    // included.
    QTest::newRow("tiny y") << 0.0 << 1e-300 << true << 0.0 << 1e-15;
    // The library draws equal or reversed ends without ticks: reversed ends
    // are swapped, equal ones spread around their value.
    QTest::newRow("reversed") << 1.0 << 0.0 << false << 0.0 << 1.0;
    // Equal ends are spread by half their value each way: 1 gives 0.5 and 1.5, and -3 gives -4.5
    // and -1.5. At zero the spread is 1, and a tiny value is spread to ±1e-15.
    QTest::newRow("equal") << 1.0 << 1.0 << false << 0.5 << 1.5;
    QTest::newRow("equal negative y") << -3.0 << -3.0 << true << -4.5 << -1.5;
    QTest::newRow("equal at zero") << 0.0 << 0.0 << true << -1.0 << 1.0;
    QTest::newRow("equal and tiny") << 1e-300 << 1e-300 << true << -1e-15 << 1e-15;
    // No end goes beyond a sixteenth of the largest double: 1e307 spreads down to 5e306 but up
    // only to largest/16, and the largest value itself is brought to largest/32 and largest/16.
    QTest::newRow("equal and huge") << 1e307 << 1e307 << false << 5e306 << largest / 16;
    QTest::newRow("equal beyond reach") << largest << largest << false << largest / 32 << largest / 16;
    // Ends whose distance, or a tick beyond them, overflows.
    QTest::newRow("whole range") << -largest << largest << false << -largest / 16 << largest / 16;
    // The row above cuts the full range of doubles to ±largest/16; here a huge maximum is lowered
    // to largest/16 while the finite minimum stays.
    QTest::newRow("largest end") << 1e307 << largest << false << 1e307 << largest / 16;
}

void TestDojoInterface::drawableAxes()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, includeZero);
    QFETCH(double, writtenMinimum);
    QFETCH(double, writtenMaximum);
    // drawableAxis returns the ends the chart is given, and both must match exactly.
    const AxisRange axis = drawableAxis(minimum, maximum, includeZero);
    QCOMPARE(axis.minimum, writtenMinimum);
    QCOMPARE(axis.maximum, writtenMaximum);
    // The options carry the drawable ends.
    const DojoInterface dojo;
    // The expected ends are written with formatReal, as in the options text.
    const QString ends = QStringLiteral("min:") + formatReal(writtenMinimum) + QStringLiteral(",\nmax:")
        + formatReal(writtenMaximum) + QLatin1Char(',');
    // includeZero selects the y writer, otherwise the x writer. Both receive the raw ends, so both
    // must pass them through drawableAxis to contain the expected text.
    const QString options = includeZero ? dojo.writeYAxisOptions(QString(), minimum, maximum)
                                        : dojo.writeXAxisOptions(QString(), minimum, maximum);
    QVERIFY2(options.contains(ends), qPrintable(options));
}

// drawableValue keeps a value within ten thousand axis widths beyond either end of the drawable
// axis. On 0 to 1, 1e308 becomes 1 + 10000 = 10001 and the lowest double becomes -10000. On equal
// ends 2, spread to 1 and 3, 1e300 becomes 3 + 2 × 10000 = 20003; -250 lies inside the band and
// stays.
void TestDojoInterface::drawableValues_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("includeZero");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("drawn");
    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("inside") << 0.0 << 1.0 << false << 0.5 << 0.5;
    QTest::newRow("somewhat outside") << 0.0 << 1.0 << false << -250.0 << -250.0;
    QTest::newRow("far above") << 0.0 << 1.0 << false << 1e308 << 10001.0;
    QTest::newRow("far below") << 0.0 << 1.0 << true << -largest << -10000.0;
    QTest::newRow("equal ends") << 2.0 << 2.0 << false << 1e300 << 20003.0;
    // With ends at ±largest/16 that band would overflow, so the value is held at largest/4
    // instead.
    QTest::newRow("whole range") << -largest << largest << false << largest << largest / 4;
    // A subnormal value far below anything visible on a 0 to 10 axis is written as 0.
    QTest::newRow("too small to show") << 0.0 << 10.0 << true << 1e-320 << 0.0;
}

void TestDojoInterface::drawableValues()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, includeZero);
    QFETCH(double, value);
    QFETCH(double, drawn);
    // The value is measured against drawableAxis of the ends, not the raw ends, which is why equal
    // ends 2 and 2 give a finite 20003.
    QCOMPARE(drawableValue(value, drawableAxis(minimum, maximum, includeZero), includeZero), drawn);
}

// A flat series is perturbed by the writer as it always was, unless that step
// would take its first point off an axis too narrow for it; a line's values
// are kept as they are, however close to zero.
void TestDojoInterface::flatSeriesStayOnTheirAxis_data()
{
    // Each row's axis is built with includeZero true, as for a y axis.
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QStringList>("drawn");
    const QStringList fives{QStringLiteral("5"), QStringLiteral("5")};
    const QStringList zeros{QStringLiteral("0"), QStringLiteral("0")};
    const QStringList tiny{QStringLiteral("1e-320"), QStringLiteral("1e-320")};
    QTest::newRow("ordinary flat series") << fives << 5.0 << 5.0 << fives;
    QTest::newRow("zeros on their own axis") << zeros << 0.0 << 0.0 << zeros;
    // Ends 0 and 1e-300 become 0 to 1e-15. Perturbing "0" to "0.001" would leave that axis, so the
    // first point is instead raised to 5e-324, the smallest positive double, and stays on it.
    QTest::newRow("zeros on a tiny axis") << zeros << 0.0 << 1e-300
                                          << QStringList{QStringLiteral("5e-324"), QStringLiteral("0")};
    // Equal ends of 1e-320 are spread to ±1e-15, and these tiny values are kept exactly rather
    // than rounded to zero.
    QTest::newRow("values near zero") << tiny << 1e-320 << 1e-320 << tiny;
    // Values that differ are left as given, even on the narrow axis.
    QTest::newRow("not flat") << QStringList{QStringLiteral("0"), QStringLiteral("1e-320")} << 0.0 << 1e-300
                              << QStringList{QStringLiteral("0"), QStringLiteral("1e-320")};
}

void TestDojoInterface::flatSeriesStayOnTheirAxis()
{
    QFETCH(QStringList, values);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QStringList, drawn);
    const AxisRange axis = drawableAxis(minimum, maximum, true);
    // Values are first kept within the axis's reach, then the flat-series rule is applied; the
    // expected lists are the result of both steps.
    QCOMPARE(keepFlatSeriesOnAxis(reachableValues(values, axis, true), axis, true), drawn);
}

void TestDojoInterface::pieSharesStayFinite()
{
    const QStringList ordinary{QStringLiteral("1"), QStringLiteral("2.5")};
    // When the sum is finite, the texts come back exactly as given.
    QCOMPARE(drawablePieValues(ordinary), ordinary);
    // A sum that overflows: every size divided by the largest, shares kept.
    QCOMPARE(drawablePieValues({QStringLiteral("1e308"), QStringLiteral("1.5e308"), QStringLiteral("3e307")}),
             (QStringList{QStringLiteral("0.6666666666666666"), QStringLiteral("1"), QStringLiteral("0.19999999999999998")}));
}

namespace {

// Test data is written as one space-separated string; splitting keeps empty parts, so a doubled
// space would add an empty entry.
QStringList listOf(const QString& text)
{
    return text.split(QLatin1Char(' '));
}

} // namespace

// Neighbouring bins merged into at most so many columns: each column is the
// highest of its own bins, the last, shorter one too, as written.
void TestDojoInterface::mergedBins_data()
{
    QTest::addColumn<QString>("frequencies");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<int>("binsPerColumn");
    // Bins per column is the bin count divided by the columns, rounded up. 5 bins in 2 columns
    // gives 3 each, so the columns take 1 2 3 and 4 5, and their highest values are 3 and 5.
    QTest::newRow("as many as columns") << "1 2 3" << 3 << "1 2 3" << 1;
    QTest::newRow("twice the columns") << "1 2 4 3" << 2 << "2 4" << 2;
    QTest::newRow("a shorter last column") << "1 2 3 4 5" << 2 << "3 5" << 3;
    // 7 bins in 3 columns give 3 per column: 0 0 0, then 0 100 0, then a last column of one 0, so
    // the peak survives in its column.
    QTest::newRow("one peak among zeros") << "0 0 0 0 100 0 0" << 3 << "0 100 0" << 3;
    // The highest is picked by value, but each column is written as its own original text, so "2"
    // stays "2" and nothing is reformatted.
    QTest::newRow("reals") << "0.5 0.25 1e-3 2" << 2 << "0.5 2" << 2;
    // Among negatives the highest is the one nearest zero: -1 of -3 and -1, and -2 of -2 and -5.
    QTest::newRow("negative frequencies") << "-3 -1 -2 -5" << 2 << "-1 -2" << 2;
    // Values at the largest double are compared without overflow and written as they came.
    QTest::newRow("largest reals") << "1.7976931348623157e+308 1.7976931348623157e+308 1" << 2
                                   << "1.7976931348623157e+308 1" << 2;
    // Two bins in one column put both bins in it, so perColumn is 2.
    QTest::newRow("largest negative reals") << "-1.7976931348623157e+308 -1.7976931348623157e+308" << 1
                                            << "-1.7976931348623157e+308" << 2;
}

void TestDojoInterface::mergedBins()
{
    QFETCH(QString, frequencies);
    QFETCH(int, columns);
    QFETCH(QString, merged);
    QFETCH(int, binsPerColumn);
    // mergeBins sets the bins per column through this pointer.
    int perColumn = 0;
    QCOMPARE(mergeBins(listOf(frequencies), columns, &perColumn), listOf(merged));
    QCOMPARE(perColumn, binsPerColumn);
}

// Of each run of neighbouring points in one pixel column the first, lowest,
// highest and last are kept, in order; on an axis from 0 to 4 of 4 columns.
void TestDojoInterface::linePointsPerColumn_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QVector<int>>("kept");
    // The axis runs from 0 to 4 over 4 columns, so each column is one unit wide and x 0.5 falls in
    // the first.
    QTest::newRow("one point") << "0" << "5" << QVector<int>{0};
    QTest::newRow("a point to a column") << "0.5 1.5 2.5 3.5" << "1 2 3 4" << QVector<int>{0, 1, 2, 3};
    // All seven points share one column. The kept points are the first, index 0 (5); the lowest,
    // index 2 (the first 1); the highest, index 1 (the first 9); and the last, index 6. Ties keep
    // the earlier point, and indices come sorted.
    QTest::newRow("one column") << "0 0.1 0.2 0.3 0.4 0.5 0.6" << "5 9 1 4 1 9 3" << QVector<int>{0, 1, 2, 6};
    // When the first point is also the lowest and the last also the highest, two points are
    // enough.
    QTest::newRow("lowest is first, highest last") << "1 1.1 1.2 1.3" << "0 2 1 3" << QVector<int>{0, 3};
    // Points 0 to 2 lie in the first column and 3 to 6 in the second; each run's first, lowest,
    // highest and last cover all seven.
    QTest::newRow("two columns") << "0 0.2 0.4 1 1.2 1.4 1.6" << "0 7 3 5 2 8 5"
                                 << QVector<int>{0, 1, 2, 3, 4, 5, 6};
    // A run ends when the line leaves a column, even if it comes back. x 0, 0.1, 0.2, then 3 and
    // 3.1, then 0.3 to 0.5 make three runs, keeping 0 and 2, then 3 and 4, then 5 and 7.
    QTest::newRow("runs of a line going back")
        << "0 0.1 0.2 3 3.1 0.3 0.4 0.5" << "1 2 3 4 5 6 7 8" << QVector<int>{0, 2, 3, 4, 5, 7};
    // Points beyond the axis are grouped by their own columns, not dropped: the points at -10 and
    // at 9 form two runs.
    QTest::newRow("outside the axis") << "-10 -10 -10 9 9 9" << "1 0 1 2 3 2" << QVector<int>{0, 1, 2, 3, 4, 5};
    // Even at ±1e300 the two groups stay apart as two runs, each thinned by the same rule.
    QTest::newRow("far outside, one run each") << "-1e300 -1e300 -1e300 1e300 1e300" << "0 5 0 0 0"
                                               << QVector<int>{0, 1, 2, 3, 4};
}

void TestDojoInterface::linePointsPerColumn()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QVector<int>, kept);
    // The result lists indices into the input, the form pickEntries takes.
    QCOMPARE(lineColumnPoints(listOf(x), listOf(y), AxisRange{0.0, 4.0}, 4), kept);
}

void TestDojoInterface::scatterPointsPerPixel()
{
    // A chart of 4 by 2 pixels, x from 0 to 4 and y from 1 to 3, drawn from 0:
    // its pixel rows part at 1.5.
    const AxisRange xAxis{0.0, 4.0};
    // Each pixel column is one unit of x. With zero drawn, y spans 0 to 3 over two rows, so 1.6
    // and 2.9 fall in the upper row and 0, 0.1 and 0.3 in the lower.
    const AxisRange yAxis{1.0, 3.0};
    // The first point in each pixel is kept. (0,0), (0.5,1.6), (1,0) and (3.9,2.9) each open a
    // pixel, while (0.9,0.1) and (0.2,0.3) repeat the first one. Of the two points at (-5,0),
    // outside the chart, only the first stays.
    QCOMPARE(scatterPixelPoints(listOf(QStringLiteral("0 0.5 0.9 1 0.2 3.9 -5 -5")),
                                listOf(QStringLiteral("0 1.6 0.1 0 0.3 2.9 0 0")), xAxis, yAxis, 4, 2),
             (QVector<int>{0, 1, 3, 5, 6}));
    // pickEntries keeps the entries at the given indices, in the given order.
    QCOMPARE(pickEntries(listOf(QStringLiteral("a b c d")), {0, 2, 3}), listOf(QStringLiteral("a c d")));
}

void TestDojoInterface::maximumValue()
{
    // Each entry is read as a whole number and the largest is returned; empty text counts as 0,
    // and no entries give 0.
    QCOMPARE(calculateMaximumValue({QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("7")}), 12u);
    QCOMPARE(calculateMaximumValue({QString()}), 0u);
    QCOMPARE(calculateMaximumValue({}), 0u);
}

void TestDojoInterface::namesWidth()
{
    // The text's length counts, not the value it would read as.
    QCOMPARE(calculateNamesWidth({QStringLiteral("4000000000")}), calculateNamesWidth({QStringLiteral("abcdefghij")}));
    // A longer name makes the width grow.
    QVERIFY(calculateNamesWidth({QStringLiteral("x1"), QStringLiteral("sepal_length")})
            > calculateNamesWidth({QStringLiteral("x1")}));
    // One very long name is held to a width of 400, however many characters it has.
    QCOMPARE(calculateNamesWidth({QString(10000, QLatin1Char('a'))}), 400u);
    // An empty name adds no width.
    QCOMPARE(calculateNamesWidth({QString()}), 0u);
}

void TestDojoInterface::architecture_data()
{
    // readArchitecture accepts three or more entries, each made only of decimal digits and within
    // 32 bits. Two entries, signs, fractions, letters, empty entries and other text are refused.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("regression") << "2\\2\\3\\1\\1" << true;
    QTest::newRow("three layers") << "2\\2\\1" << true;
    QTest::newRow("two layers") << "2\\2" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters") << "2\\x\\1" << false;
    QTest::newRow("negative") << "-1\\2\\1" << false;
    QTest::newRow("plus sign") << "+1\\2\\1" << false;
    QTest::newRow("fraction") << "2\\2.5\\1" << false;
    QTest::newRow("empty entry") << "2\\\\1" << false;
    QTest::newRow("image inputs") << "784\\784\\30\\10\\10" << true;
    QTest::newRow("largest size") << "4294967295\\1\\1" << true;
    QTest::newRow("beyond 32 bits") << "4294967296\\1\\1" << false;
    QTest::newRow("code") << "2\\2\\1'];while(1){}//" << false;
}

void TestDojoInterface::architecture()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QStringList sizes;
    // The texts are split on the backslash separator, as in the page's architecture text.
    QCOMPARE(readArchitecture(text.split(QLatin1Char('\\')), &sizes), accepted);
    // On success the sizes are filled; on refusal they stay empty, so a caller gets all or
    // nothing.
    QCOMPARE(sizes.isEmpty(), !accepted);
}

// countNetworkNeurons adds up every entry, for example 2+2+3+1+1 = 9 and 784+784+30+10+10 = 1618.
// The connection counts are written as the products they stand for, such as 784 inputs, 784 × 30,
// 30 × 10, then 10 for a regression's outputs.
void TestDojoInterface::networkCost_data()
{
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<bool>("probabilistic");
    QTest::addColumn<quint64>("neurons");
    QTest::addColumn<quint64>("connections");
    // 2 inputs to scaling, 2x3, 3x1, then 1 or 1x1.
    QTest::newRow("small regression") << "2\\2\\3\\1\\1" << false << quint64(9) << quint64(12);
    QTest::newRow("image regression") << "784\\784\\30\\10\\10" << false << quint64(1618)
                                      << quint64(784 + 784 * 30 + 30 * 10 + 10);
    QTest::newRow("wide classifier") << "2000\\2000\\50\\10\\10" << true << quint64(4070)
                                     << quint64(2000 + 2000 * 50 + 50 * 10 + 10 * 10);
    QTest::newRow("no hidden layer") << "3\\3\\2" << true << quint64(8) << quint64(3 + 4);
    // Only neurons that exist are joined: one perceptron to 447 probabilistic
    // neurons, one input to its scaling neuron of five.
    QTest::newRow("last layer larger") << "1\\1\\1\\447" << true << quint64(450) << quint64(1 + 1 + 447);
    // As a regression the same network counts 1 + 1 + 1 connections, against 447 for the last link
    // when probabilistic.
    QTest::newRow("last layer larger, regression") << "1\\1\\1\\447" << false << quint64(450) << quint64(1 + 1 + 1);
    QTest::newRow("more scaling neurons") << "1\\5\\2\\2" << false << quint64(10) << quint64(1 + 10 + 2);
    QTest::newRow("empty layer") << "0\\0\\3\\3" << false << quint64(6) << quint64(0 + 0 + 3);
    // Three 32-bit maxima and a 1 give 3 × 4294967295 + 1 neurons and 4294967295 + 4294967295² + 1
    // connections, which equals 4294967295 × 4294967296 + 1 and still fits in 64 bits.
    QTest::newRow("huge layers") << "4294967295\\4294967295\\4294967295\\1" << false
                                 << quint64(3) * 4294967295u + 1 << quint64(4294967295u) * 4294967296u + 1;
    // Here the products would pass 64 bits, so the connection count stops at the largest quint64
    // instead of wrapping, while the neuron count still fits.
    QTest::newRow("counts stop at the largest") << "1\\4294967295\\4294967295\\4294967295\\4294967295\\1" << false
                                                << quint64(4) * 4294967295u + 2 << std::numeric_limits<quint64>::max();
}

void TestDojoInterface::networkCost()
{
    QFETCH(QString, architecture);
    QFETCH(bool, probabilistic);
    QFETCH(quint64, neurons);
    QFETCH(quint64, connections);
    QStringList sizes;
    QVERIFY(readArchitecture(architecture.split(QLatin1Char('\\')), &sizes));
    QCOMPARE(countNetworkNeurons(sizes), neurons);
    QCOMPARE(countNetworkConnections(sizes, probabilistic), connections);
    // Besides circles and lines, a name for each input and output, and the
    // outputs' lines.
    const quint64 named = quint64(sizes.first().toUInt()) + 2 * quint64(sizes.last().toUInt());
    // The expected shape count adds the first entry (inputs) and twice the last (outputs) to the
    // neurons and connections. It sums in 128 bits so that it can saturate like the counts above
    // rather than wrap.
    const unsigned __int128 sum = static_cast<unsigned __int128>(neurons) + connections + named;
    const quint64 largest = std::numeric_limits<quint64>::max();
    QCOMPARE(countNetworkShapes(sizes, probabilistic), sum > largest ? largest : static_cast<quint64>(sum));
}

void TestDojoInterface::networkGraph()
{
    const DojoInterface dojo;
    // The arguments are the learning task, the input names, the architecture texts, the output
    // names and the element id.
    const QString script = dojo.writeNeuralNetworkGraph(
        QStringLiteral("FunctionRegression"), {QStringLiteral("a'b"), QStringLiteral("x2")},
        {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("1")},
        {QStringLiteral("y")}, QStringLiteral("graph1"));
    // Names are script-escaped, so a'b becomes 'a\'b', and the architecture entries are written as
    // quoted strings, not numbers.
    QVERIFY(script.startsWith(QStringLiteral("\nrequire(\n['dojox/gfx',\n'dojo/domReady!'],\nfunction(gfx){\n"
                                             "var inputsName = ['a\\'b', 'x2'];\n"
                                             "var architecture = ['2', '2', '3', '1', '1'];\n"
                                             "var outputsName = ['y'];\n")));
    // The drawing is 1500 wide plus the width needed for the input names and for the output names,
    // and its height is fixed at 280.
    const unsigned width = 1500 + calculateNamesWidth({QStringLiteral("a'b"), QStringLiteral("x2")})
        + calculateNamesWidth({QStringLiteral("y")});
    QVERIFY(script.contains(QStringLiteral("var width = %1;\nvar height = 280;\n").arg(width)));
    QVERIFY(script.contains(QStringLiteral("surface = gfx.createSurface('graph1', width, height);")));
    // A regression task draws an unscaling neuron; a pattern recognition task, next, draws a
    // probabilistic neuron instead.
    QVERIFY(script.contains(QStringLiteral("text:'Unscaling neuron'")));
    QVERIFY(script.endsWith(QStringLiteral("}\n);\n")));

    const QString classifier = dojo.writeNeuralNetworkGraph(
        QStringLiteral("PatternRecognition"), {QString()}, {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
        {QString()}, QStringLiteral("graph2"));
    // Empty names are written as empty strings, not dropped.
    QVERIFY(classifier.contains(QStringLiteral("var inputsName = [''];\n")));
    QVERIFY(classifier.contains(QStringLiteral("text:'Probabilistic neuron'")));
}

void TestDojoInterface::networkGraphUnknownLearningTask_data()
{
    QTest::addColumn<QString>("learningTask");
    // Task names must match exactly: the lower-case spelling of FunctionRegression is unknown, and
    // so is empty text.
    QTest::newRow("lower case") << "functionregression";
    QTest::newRow("empty") << "";
}

void TestDojoInterface::networkGraphUnknownLearningTask()
{
    QFETCH(QString, learningTask);
    const DojoInterface dojo;
    // The exception's text names the method and ends with the task exactly as given, so the whole
    // message can be compared.
    try {
        dojo.writeNeuralNetworkGraph(learningTask, {QStringLiteral("a")},
                                     {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")},
                                     {QStringLiteral("y")}, QStringLiteral("id"));
        // Reached only if no exception was thrown.
        QFAIL("no exception");
    } catch (const std::logic_error& error) {
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("Kyvern Viewer Exception:\nQString DojoInterface::writeNeuralNetworkGraph() method\n"
                                "Unknown learning task: ")
                     + learningTask);
    }
    // The legend writer refuses the same tasks with the same exception type.
    QVERIFY_EXCEPTION_THROWN(dojo.writeNeuralNetworkLegend(learningTask), std::logic_error);
}

void TestDojoInterface::tableRows()
{
    const DojoInterface dojo;
    // Empty and blank lines are rows of one empty cell; nothing follows a
    // final line break.
    const QVector<QStringList> rows = dojo.readTableData(QStringLiteral("x   y \\ z\r\n\n \r\n1\\2\n"));
    QCOMPARE(rows.size(), 4);
    // A run of spaces within a cell shrinks to one and a '\r' before the line break is dropped,
    // while the single space at the start of " z" stays.
    QCOMPARE(rows.at(0), (QStringList{QStringLiteral("x y "), QStringLiteral(" z")}));
    QCOMPARE(rows.at(1), QStringList(QString()));
    QCOMPARE(rows.at(2), QStringList(QString()));
    QCOMPARE(rows.at(3), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Three line breaks make three empty rows; a break at the very end starts no further row.
    QCOMPARE(dojo.readTableData(QStringLiteral("\n\n\n")).size(), 3);
    // Empty text gives no rows at all.
    QVERIFY(dojo.readTableData(QString()).isEmpty());
    // No rows give an empty JSON list, still followed by the mapping that gives each row's cells
    // the fields c0, c1 and so on.
    QCOMPARE(dojo.writeTableData({}, {}), QStringLiteral("var data = JSON.parse('[]')") + tableDataEnd);
    // Each row becomes a JSON array with its name first and its cells after, so the name lands in
    // field c0 and the cells in c1 onward.
    QCOMPARE(dojo.writeTableData({{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}},
                                 {QStringLiteral("r1"), QStringLiteral("r2")}),
             QStringLiteral("var data = JSON.parse('[[\\\"r1\\\",\\\"a\\\",\\\"b\\\"],[\\\"r2\\\",\\\"c\\\",\\\"d\\\"]]')")
                 + tableDataEnd);
    // A cell's text is escaped for the JSON text and that again for the
    // script's string, which holds no markup characters.
    QCOMPARE(dojo.writeTableData({{QStringLiteral("\"\\'\t<>&")}}, {QStringLiteral("r")}),
             QStringLiteral("var data = JSON.parse('[[\\\"r\\\",\\\"\\\\\\\"\\\\\\\\\\'\\\\u0009\\u003C\\u003E\\u0026\\\"]]')")
                 + tableDataEnd);
}

// A long table's rows are read and written a row at a time: a stop is heard
// between two rows, and nothing is made then.
void TestDojoInterface::tableRowsHearAStop()
{
    const DojoInterface dojo;
    // 100000 rows of two cells, so a stop is asked for long before the work is done.
    const QString text = QStringLiteral("1\\2\n").repeated(100000);
    int asked = 0;
    // stopAfter resets the counter and returns a check that answers yes on call number rows + 1.
    const auto stopAfter = [&asked](int rows) {
        asked = 0;
        return [&asked, rows]() { return ++asked > rows; };
    };
    // A stop gives an empty result, never the rows read so far.
    QVERIFY(dojo.readTableData(text, stopAfter(1000)).isEmpty());
    // 1001 calls for a stop after 1000 rows show the check is asked once per row and reading ends
    // at its first yes.
    QCOMPARE(asked, 1001);
    // A check that never says stop lets all 100000 rows be read.
    const QVector<QStringList> rows = dojo.readTableData(text, [] { return false; });
    QCOMPARE(rows.size(), 100000);
    QStringList names;
    for (int i = 0; i < rows.size(); ++i) names << QString::number(i);
    // Writing asks the same check once per row and also returns nothing when stopped; the third
    // argument is allLater, false here.
    QVERIFY(dojo.writeTableData(rows, names, false, stopAfter(1000)).isEmpty());
    QCOMPARE(asked, 1001);
    // With a check that never stops, the output matches writing with no check at all.
    QCOMPARE(dojo.writeTableData(rows, names, false, [] { return false; }), dojo.writeTableData(rows, names));
}

void TestDojoInterface::tableDataPadsShortRowsAndNames()
{
    const DojoInterface dojo;
    // Two rows of three columns written as one line of five cells and one of
    // one: the second row and the missing third name are padded.
    const QVector<QStringList> rows = dojo.readTableData(QStringLiteral("a\\b\\c\\d\\e\nf\ng"));
    // An empty JSON string as it appears inside the script string. The first line's five cells set
    // the width, "f" and "g" have one each, and only two names are given for three rows.
    const QString e = QStringLiteral("\\\"\\\"");
    // Every row is padded to five cells with empty strings, and the third row's missing name
    // becomes an empty string too.
    QCOMPARE(dojo.writeTableData(rows, {QStringLiteral("r1"), QStringLiteral("r2")}),
             QStringLiteral("var data = JSON.parse('[[\\\"r1\\\",\\\"a\\\",\\\"b\\\",\\\"c\\\",\\\"d\\\",\\\"e\\\"],"
                            "[\\\"r2\\\",\\\"f\\\",%1,%1,%1,%1],[%1,\\\"g\\\",%1,%1,%1,%1]]')")
                     .arg(e)
                 + tableDataEnd);
}

// Rows past a step's worth, by their count or by their characters, wait in
// data.rest as pieces of a step's worth each; so do all when asked.
void TestDojoInterface::longTableDataInPieces_data()
{
    // Each generated row is one cell of cellLength characters; pieces lists the row count of each
    // piece expected in data.rest, empty when none is expected.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cellLength");
    QTest::addColumn<bool>("allLater");
    QTest::addColumn<QList<int>>("pieces");
    // Exactly tableRowsPerStep short rows fit one step and are written inline, with no data.rest.
    QTest::newRow("one step's worth") << tableRowsPerStep << 1 << false << QList<int>();
    // With one row more, no row stays inline: all of them go to data.rest, as one full piece and
    // then a piece of one row.
    QTest::newRow("one row more") << tableRowsPerStep + 1 << 1 << false << QList<int>{tableRowsPerStep, 1};
    // Two full pieces and a last piece of the five rows left.
    QTest::newRow("three pieces") << 2 * tableRowsPerStep + 5 << 1 << false
                                  << QList<int>{tableRowsPerStep, tableRowsPerStep, 5};
    // Each row on its own past the characters of a step.
    QTest::newRow("long cells") << 3 << tableCharactersPerStep << false << QList<int>{1, 1, 1};
    // allLater moves even two short rows into data.rest, as one piece.
    QTest::newRow("all later") << 2 << 1 << true << QList<int>{2};
    // With no rows at all, allLater still writes data.rest with one empty piece.
    QTest::newRow("none, all later") << 0 << 1 << true << QList<int>{0};
}

void TestDojoInterface::longTableDataInPieces()
{
    QFETCH(int, rows);
    QFETCH(int, cellLength);
    QFETCH(bool, allLater);
    QFETCH(QList<int>, pieces);
    const DojoInterface dojo;
    QVector<QStringList> data;
    QStringList names;
    for (int row = 0; row < rows; ++row) {
        // Names are the row indices, so each piece's first name shows where it starts.
        data << QStringList(QString(cellLength, QLatin1Char('c')));
        names << QString::number(row);
    }
    // allLater is the third argument; no stop check is passed.
    const QString script = dojo.writeTableData(data, names, allLater);
    const QString restStart = QStringLiteral("data.rest = [");
    if (pieces.isEmpty()) {
        QVERIFY(!script.contains(restStart));
        return;
    }
    // Whenever pieces exist, the inline data is the empty list and data.rest follows it directly.
    QVERIFY(script.startsWith(QStringLiteral("var data = JSON.parse('[]')") + tableDataEnd + restStart));
    QVERIFY(script.endsWith(QStringLiteral("];\n")));
    // The pieces are separated by ",\n" and the list closes with "];\n", which chopped(3) removes.
    const QStringList written = script.mid(script.indexOf(restStart) + restStart.size()).chopped(3).split(QStringLiteral(",\n"));
    QCOMPARE(written.size(), pieces.size());
    int first = 0;
    for (int k = 0; k < pieces.size(); ++k) {
        // Each piece is a quoted JSON list of its rows, in order.
        const QString piece = written.at(k);
        // Each row array opens with its quoted name, so counting that opening counts the rows.
        QCOMPARE(piece.count(QStringLiteral("[\\\"")), pieces.at(k));
        // The first row of each piece carries the next index, proving the pieces keep the rows'
        // order.
        if (pieces.at(k) > 0) QVERIFY(piece.startsWith(QStringLiteral("'[[\\\"%1\\\"").arg(first)));
        QVERIFY(piece.endsWith(QStringLiteral("]'")));
        first += pieces.at(k);
    }
}

// The pieces leave the table's script for scripts of their own, in order,
// which the data takes them from by the table's id; a table read whole keeps
// its script as it was.
void TestDojoInterface::tableRowPiecesInScriptsOfTheirOwn()
{
    const DojoInterface dojo;
    QVector<QStringList> rows;
    QStringList names;
    for (int row = 0; row < 2 * tableRowsPerStep + 1; ++row) {
        // The cell holds a comma and a line break; once escaped, it cannot be mistaken for the
        // ",\n" between pieces.
        rows << QStringList(QStringLiteral("a,\nb"));
        names << QString::number(row);
    }
    QString data = dojo.writeTableData(rows, names);
    // 13 is the length of "data.rest = [", and chopped(3) drops "];\n", leaving the pieces exactly
    // as written.
    const QString pieces = data.mid(data.indexOf(QStringLiteral("data.rest = [")) + 13).chopped(3);
    // The pieces move into scripts of their own, and the data text is rewritten in place, through
    // the pointer, to take data.rest from window.kyvernRows under the given id.
    const QStringList scripts = dojo.takeTableRowPieces(&data, QStringLiteral("g1"));
    QCOMPARE(data, dojo.writeTableData({}, {}) + QStringLiteral("data.rest = window.kyvernRows['g1'];\n"));
    // 2 × tableRowsPerStep + 1 rows make three pieces: two full ones and one of a single row.
    QCOMPARE(scripts.size(), 3);
    QStringList pushed;
    for (const QString& script : scripts) {
        // Each script creates the shared store and the table's list if they are missing, so none
        // depends on another having run first; each then pushes one quoted piece.
        QVERIFY(script.startsWith(QStringLiteral("\nwindow.kyvernRows = window.kyvernRows || {};\n"
                                                 "(kyvernRows['g1'] = kyvernRows['g1'] || []).push('[[")));
        QVERIFY(script.endsWith(QStringLiteral("]]');\n")));
        // Taking the text after ".push(" and dropping ");\n" leaves the quoted piece itself.
        pushed << script.section(QStringLiteral(".push("), 1).chopped(3);
    }
    // Joined again, the pushed pieces equal the original data.rest list exactly and in order.
    QCOMPARE(pushed.join(QStringLiteral(",\n")), pieces);
    QString whole = dojo.writeTableData(rows.mid(0, 2), names);
    const QString before = whole;
    // Two rows make no pieces, so no scripts come back and the text is left untouched.
    QVERIFY(dojo.takeTableRowPieces(&whole, QStringLiteral("g2")).isEmpty());
    QCOMPARE(whole, before);
}

void TestDojoInterface::tableStructure_data()
{
    // writeTableStructure trims and lower-cases the alignment and writes it only if it is one of
    // the six keywords listed here; anything else leaves an empty text-align value.
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<QString>("written");
    QTest::newRow("left") << "left" << "left";
    QTest::newRow("right") << "right" << "right";
    QTest::newRow("center") << "center" << "center";
    QTest::newRow("justify") << "justify" << "justify";
    QTest::newRow("start") << "start" << "start";
    QTest::newRow("end") << "end" << "end";
    QTest::newRow("upper case") << "LEFT" << "left";
    QTest::newRow("mixed case") << "Justify" << "justify";
    QTest::newRow("blanks") << " Center " << "center";
    // Anything else leaves the cells their own alignment.
    QTest::newRow("empty") << "" << "";
    // Unknown words are not mapped to a near keyword; they are written as empty.
    QTest::newRow("unknown") << "middle" << "";
    // Text that would close the style attribute or the script string fails the keyword test and is
    // written as empty, not escaped.
    QTest::newRow("attribute") << "right;\" onmouseover=\"alert(1)" << "";
    QTest::newRow("breakout") << "right;', width:1}]; alert(1); [{" << "";
}

void TestDojoInterface::tableStructure()
{
    QFETCH(QString, alignment);
    QFETCH(QString, written);
    const DojoInterface dojo;
    // The arguments are the column names, the alignment, the width of the first column and the
    // width of every other. Column c0 holds row names under an empty header, centred. Each named
    // column gets field c1, c2 and so on, a centred header, the chosen alignment and its width;
    // names become entities and are then script-escaped.
    QCOMPARE(dojo.writeTableStructure({QStringLiteral("a"), QStringLiteral("<b>")}, alignment, 80, 60),
             QStringLiteral("var structure = [\n{name:' ', field:'c0', cellStyles:'text-align:center;', width:80},\n"
                            "{name:'a', field:'c1' , headerStyles:'text-align:center;', cellStyles:'text-align:%1;', width:60},\n"
                            "{name:'\\u0026lt;b\\u0026gt;', field:'c2' , headerStyles:'text-align:center;', cellStyles:'text-align:%1;', width:60}];\n")
                 .arg(written));
}

void TestDojoInterface::tableStructureWithoutColumns()
{
    const DojoInterface dojo;
    // No names give an empty structure list, whatever the alignment and widths.
    QCOMPARE(dojo.writeTableStructure({}, QStringLiteral("right"), 1, 1), QStringLiteral("var structure = [\n];\n"));
    // The arguments are the data script, the structure script and the element id.
    const QString table = dojo.writeTable(QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("grid1"));
    // The data script is followed straight away by readAll(data), then the store is built on the
    // data, then the structure script comes.
    QVERIFY(table.contains(QStringLiteral("DreadAll(data);\nstore = new ObjectStore({objectStore:new Memory({data:data})});\nS")));
    // Long tables scroll within the grid.
    QVERIFY(table.contains(QStringLiteral("structure:structure,\nautoHeight:30,\nautoWidth:true\n")));
    // The grid is placed into the given element and started, and only then is sorting turned off.
    QVERIFY(table.endsWith(QStringLiteral("grid.placeAt('grid1');\ngrid.startup();\ngrid.canSort=function(){return false};\n}\n);\n")));
    QVERIFY(!table.contains(QLatin1Char('<')) && !table.contains(QLatin1Char('>')) && !table.contains(QLatin1Char('&')));
    // One program for every table of the page; the page's serialization would
    // escape a '<', '>' or '&' in it and break it.
    const QString entry = dojo.writeTableEntry(QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("grid1"));
    // An entry wraps the data and structure scripts in a function expression that runs at once and
    // returns the grid's id, the item it belongs to, and both values.
    QCOMPARE(entry, QStringLiteral("(function(){\nDSreturn {id:'grid1', item:'grid1', data:data, structure:structure};\n})()"));
    // A grid of a wide table's later columns names the table's first grid.
    QVERIFY(dojo.writeTableEntry(QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("grid2"), QStringLiteral("grid1"))
                .contains(QStringLiteral("{id:'grid2', item:'grid1', ")));
    // Two short entries fit one step, so only one script comes back, and it is the program itself.
    const QStringList scripts = dojo.writeTables({entry, entry});
    QCOMPARE(scripts.size(), 1);
    const QString tables = scripts.first();
    // The entries appear in the given order, joined by ",\n", inside the program's tables array.
    QVERIFY(tables.contains(QStringLiteral("var tables = [\n") + entry + QStringLiteral(",\n") + entry
                            + QStringLiteral("\n];\n")));
    // (Each grid it makes at once is a part of the page's drawing of its own.)
    QCOMPARE(tables.count(QStringLiteral("require(\n")), 1);
    // The statement that makes a grid appears once, however many entries there are.
    QCOMPARE(tables.count(QStringLiteral("require(['dojo/domReady!'], function(){ readAll(table.data); makeGrid(table); })")), 1);
    QVERIFY(!tables.contains(QLatin1Char('<')) && !tables.contains(QLatin1Char('>')) && !tables.contains(QLatin1Char('&')));
}

// Past the grids made at load, the entries of a page's tables come in scripts
// of a step's worth each, counted in entries and characters, in the page's
// order; the program that makes the grids holds the first and comes last.
void TestDojoInterface::tableEntriesInSteps_data()
{
    // tables is how many entries to write; characters is each entry's length.
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("characters");
    // The entries in the program, then in each later script.
    QTest::addColumn<QVector<int>>("entries");
    // tablesPerStep short entries fill the program exactly; one more, in the next row, goes into a
    // later script.
    QTest::newRow("one step") << tablesPerStep << 10 << QVector<int>{tablesPerStep};
    QTest::newRow("one past a step") << tablesPerStep + 1 << 10 << QVector<int>{tablesPerStep, 1};
    QTest::newRow("steps of entries") << 3 * tablesPerStep + 7 << 10
                                      << QVector<int>{tablesPerStep, tablesPerStep, tablesPerStep, 7};
    // Long entries: those of the grids made at load stay together, past the
    // characters of a step.
    const int third = tableEntryCharactersPerStep / 3;
    // With entries a third of a step long, three fill a later script, so the seven beyond the
    // grids made at load split as 3, 3 and 1.
    QTest::newRow("steps of characters") << gridsMadeAtOnce + 7 << third
                                         << QVector<int>{gridsMadeAtOnce, 3, 3, 1};
    // An entry longer than a step still goes whole into a script of its own.
    QTest::newRow("an entry longer than a step") << gridsMadeAtOnce + 2 << tableEntryCharactersPerStep + 1
                                                 << QVector<int>{gridsMadeAtOnce, 1, 1};
}

void TestDojoInterface::tableEntriesInSteps()
{
    QFETCH(int, tables);
    QFETCH(int, characters);
    QFETCH(QVector<int>, entries);
    QStringList written;
    for (int k = 0; k < tables; ++k) {
        const QString mark = QStringLiteral("'t%1'").arg(k);
        // Each entry is a quoted mark carrying its index, padded with spaces to the row's length,
        // so entries can be told apart and their length controlled.
        written << mark + QString(std::max(0, characters - int(mark.size())), QLatin1Char(' '));
    }
    // A temporary DojoInterface serves, as the writer needs no state.
    const QStringList scripts = DojoInterface().writeTables(written);
    QCOMPARE(scripts.size(), entries.size());
    int next = 0;
    // Takes the text between start and the first end after it, compares it with the next count
    // entries joined by ",\n", then moves past them.
    const auto takeEntries = [&](const QString& script, const QString& start, const QString& end, int count) {
        const int from = script.indexOf(start);
        const int to = script.indexOf(end, from);
        QVERIFY(from >= 0 && to > from);
        QCOMPARE(script.mid(from + start.size(), to - from - start.size()),
                 written.mid(next, count).join(QStringLiteral(",\n")));
        next += count;
    };
    // The program is the last script, holding the first entries between its tables array's opening
    // and the statement that follows.
    takeEntries(scripts.last(), QStringLiteral("var tables = [\n"), QStringLiteral("\n];\nwindow.kyvernTables"),
                entries.first());
    // Later entries come in the scripts before the program, in order: script k - 1 holds group k,
    // wrapped in a function pushed onto window.kyvernTableEntries.
    for (int k = 1; k < entries.size(); ++k) {
        takeEntries(scripts.at(k - 1),
                    QStringLiteral("(window.kyvernTableEntries = window.kyvernTableEntries || []).push(function(){\n"
                                   "return [\n"),
                    QStringLiteral("\n];\n});\n"), entries.at(k));
    }
    // Every entry is found exactly once, in order.
    QCOMPARE(next, tables);
}

// Builds main so that the slots run without a QApplication; the .moc include that follows supplies
// the Q_OBJECT code for the class defined in this file.
QTEST_APPLESS_MAIN(TestDojoInterface)
#include "test_dojointerface.moc"
