// How the printed page breaks into sheets, on each paper: no sheet ends with
// a heading or a heading and its caption, and none is blank, whatever the
// items (texts, tables, charts of each kind, drawings taller than a sheet).

#include "DojoInterface.h"
#include "PageDrawing.h"
#include "PagePreview.h"
#include "PageTestSupport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextCodec>
#include <QtTest>

namespace {

QString words(int count)
{
    static const QStringList some{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                                  QStringLiteral("delta"), QStringLiteral("epsilon")};
    QStringList text;
    text.reserve(count);
    for (int k = 0; k < count; ++k) text << some.at(k % some.size());
    return text.join(QLatin1Char(' '));
}

QString textItem(const QString& title, int count)
{
    return QStringLiteral("<Text Title=\"%1\">%2</Text>").arg(title, words(count));
}

QString nextTask(int task)
{
    return QStringLiteral("</Task><Task Component=\"Data set\" Title=\"Task %1\">").arg(task);
}

// A network of the given inputs, named x1, x2...: forty make it taller than
// any sheet.
QString network(const QString& title, int inputs)
{
    QStringList names;
    for (int k = 1; k <= inputs; ++k) names << QStringLiteral("x%1").arg(k);
    return QStringLiteral("<NeuralNetworkGraph Title=\"%1\"><Caption>Caption of %1</Caption>"
                          "<LearningTask>FunctionRegression</LearningTask><InputsName>%2</InputsName>"
                          "<Architecture>%3\\%3\\1\\1</Architecture><OutputsName>y</OutputsName>"
                          "</NeuralNetworkGraph>")
        .arg(title, names.join(QLatin1Char('\\')))
        .arg(inputs);
}

// One item of each kind that is not a text, each with a caption.
QStringList otherItems()
{
    QStringList rows;
    QStringList names;
    for (int k = 1; k <= 30; ++k) {
        rows << QStringLiteral("r%1\\%1").arg(k);
        names << QStringLiteral("n%1").arg(k);
    }
    QStringList wideColumns;
    QStringList wideRow;
    for (int k = 1; k <= 40; ++k) {
        wideColumns << QStringLiteral("column%1").arg(k);
        wideRow << QStringLiteral("cell%1").arg(k);
    }
    return {
        QStringLiteral("<Table Title=\"Table\"><Caption>Caption of Table</Caption><Data>%1</Data><RowsName>%2</RowsName>"
                       "<ColumnsName>a\\b</ColumnsName></Table>")
            .arg(rows.join(QLatin1Char('\n')), names.join(QLatin1Char('\\'))),
        QStringLiteral("<Table Title=\"Wide\"><Caption>Caption of Wide</Caption><Data>%1</Data><RowsName>w</RowsName>"
                       "<ColumnsName>%2</ColumnsName></Table>")
            .arg(wideRow.join(QLatin1Char('\\')), wideColumns.join(QLatin1Char('\\'))),
        QStringLiteral("<BarsChart Title=\"Bars\"><Caption>Caption of Bars</Caption><Data>3\\5\\2</Data>"
                       "<Names>b1\\b2\\b3</Names><Maximum>6</Maximum></BarsChart>"),
        QStringLiteral("<PieChart Title=\"Pie\"><Caption>Caption of Pie</Caption><Data>1\\2\\3</Data>"
                       "<Names>s1\\s2\\s3</Names></PieChart>"),
        QStringLiteral("<HistogramChart Title=\"Histogram\"><Caption>Caption of Histogram</Caption>"
                       "<Centers>h1\\h2\\h3</Centers><Frequencies>1\\2\\3</Frequencies><Maximum>5</Maximum>"
                       "</HistogramChart>"),
        QStringLiteral("<LineChart Title=\"Line\"><Caption>Caption of Line</Caption><XLabel>lx</XLabel>"
                       "<YLabel>ly</YLabel><XData>0\\1\\2</XData><YData>1\\3\\2</YData><XMinimum>0</XMinimum>"
                       "<XMaximum>2</XMaximum><YMinimum>0</YMinimum><YMaximum>4</YMaximum></LineChart>"),
        QStringLiteral("<LinearRegressionChart Title=\"Regression\"><Caption>Caption of Regression</Caption>"
                       "<XLabel>rx</XLabel><YLabel>ry</YLabel><XData>0\\1\\2</XData><YData>1\\2\\3</YData>"
                       "<XMinimum>0</XMinimum><XMaximum>2</XMaximum><YMinimum>0</YMinimum><YMaximum>4</YMaximum>"
                       "<Intercept>1</Intercept><Slope>1</Slope></LinearRegressionChart>"),
        QStringLiteral("<PreformattedText Title=\"Lines\"><Caption>Caption of Lines</Caption><Text>%1</Text>"
                       "</PreformattedText>")
            .arg(words(60).replace(QLatin1Char(' '), QLatin1Char('\n'))),
        network(QStringLiteral("Small"), 3),
        network(QStringLiteral("Tall"), 40),
    };
}

// The lines of each sheet of the PDF, blanks dropped.
QVector<QStringList> sheetLines(const QString& pdf)
{
    QVector<QStringList> sheets;
    QStringList texts = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    // The text ends with the last sheet's form feed.
    if (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
    for (const QString& text : qAsConst(texts)) {
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
        }
        sheets << lines;
    }
    return sheets;
}

// True when the sheet (from 1) has no mark at all.
bool sheetIsEmpty(const QString& pdf, int sheet)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-gray"),
                                              QStringLiteral("-f"), QString::number(sheet), QStringLiteral("-l"),
                                              QString::number(sheet), pdf});
    if (!render.waitForFinished(Waits::hangBound)) return false;
    const QImage image = QImage::fromData(render.readAllStandardOutput()).convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] < 250) return false;
        }
    }
    return !image.isNull();
}

// What is wrong with the sheets: one that ends with a heading or with a
// heading and its caption, one that is blank. headings counts the headings
// printed.
QStringList sheetFaults(const QString& pdf, int* headings)
{
    static const QRegularExpression heading(QStringLiteral("^\\d+\\.(\\d+\\.)? "));
    static const QRegularExpression caption(QStringLiteral("^Caption of "));
    const QVector<QStringList> sheets = sheetLines(pdf);
    QStringList faults;
    *headings = 0;
    for (int k = 0; k < sheets.size(); ++k) {
        const QStringList& lines = sheets.at(k);
        for (const QString& line : lines) *headings += heading.match(line).hasMatch();
        if (lines.isEmpty()) {
            if (sheetIsEmpty(pdf, k + 1)) faults << QStringLiteral("sheet %1 of %2 is blank").arg(k + 1).arg(sheets.size());
            continue;
        }
        if (k + 1 == sheets.size()) continue;
        int last = lines.size() - 1;
        if (caption.match(lines.at(last)).hasMatch() && last > 0) --last;
        if (heading.match(lines.at(last)).hasMatch()) {
            faults << QStringLiteral("sheet %1 ends with %2").arg(k + 1).arg(lines.mid(last).join(QStringLiteral(" / ")));
        }
    }
    return faults;
}

struct Paper
{
    const char* name;
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
};

const Paper papers[] = {{"A4", QPageSize::A4, QPageLayout::Portrait},
                        {"A5", QPageSize::A5, QPageLayout::Portrait},
                        {"Letter", QPageSize::Letter, QPageLayout::Portrait},
                        {"A4 landscape", QPageSize::A4, QPageLayout::Landscape}};

} // namespace

class TestPrintSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sheetsBreakBetweenWholeParts_data();
    void sheetsBreakBetweenWholeParts();
    void paperKeepsEveryLayer();

private:
    // Waits until the page is drawn, its tables' grids made.
    bool waitForDrawnPage();
    // Prints the page drawn on the paper to the PDF, as Export PDF and the
    // preview print it.
    bool printOn(const Paper& paper, const QString& pdf);

    TemporaryHome* home = nullptr;
    MainWindow* window = nullptr;
};

void TestPrintSheets::initTestCase()
{
    initViewerResources();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

void TestPrintSheets::init()
{
    home = new TemporaryHome;
    window = new MainWindow;
    window->getWebPage()->pageDrawing()->setBounds({qInf(), qInf()});
    window->resize(1200, 900);
    window->show();
}

void TestPrintSheets::cleanup()
{
    delete window;
    delete home;
}

bool TestPrintSheets::waitForDrawnPage()
{
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    if (drawing->isDrawn() || drawn.wait(Waits::hangBound)) return true;
    qWarning("%s", Waits::neverCame(QStringLiteral("the drawn page")).constData());
    return false;
}

bool TestPrintSheets::printOn(const Paper& paper, const QString& pdf)
{
    if (!waitForDrawnPage()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The margins Export PDF prints with.
    QPageLayout layout = printer.pageLayout();
    layout.setPageSize(QPageSize(paper.size));
    layout.setOrientation(paper.orientation);
    printer.setPageLayout(layout);
    printer.setOutputFileName(pdf);
    window->printPage(&printer);
    return printer.printerState() != QPrinter::Error && QFileInfo(pdf).size() > 0;
}

// Each document on each paper: a task's heading, or an item's heading and
// caption, lies wherever the text before it ends; a report may end with a
// drawing taller than a sheet.
void TestPrintSheets::sheetsBreakBetweenWholeParts_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("headings");

    QVector<QPair<QString, QPair<QString, int>>> documents;
    // Tasks of a text that ends at another height each time, each followed
    // by a task of a drawing taller than a sheet.
    QString items;
    int headings = 0;
    for (int task = 1; task <= 12; task += 2) {
        if (task > 1) items += nextTask(task);
        items += textItem(QStringLiteral("Before"), 120 + 173 * task) + nextTask(task + 1)
            + network(QStringLiteral("T%1I1").arg(task + 1), 40);
        headings += 4;
    }
    documents.append({QStringLiteral("task headings before tall drawings"), {items, headings}});

    // Every other kind of item after a text of its own length.
    const QStringList others = otherItems();
    items.clear();
    headings = 1;
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < others.size(); ++k) {
            items += textItem(QStringLiteral("Text"), 40 + (round * 11 + k * 37) * 7 % 400) + others.at(k);
            headings += 2;
        }
    }
    documents.append({QStringLiteral("item headings and captions before every kind"), {items, headings}});

    // A task's heading before each kind, as the last of a task.
    items.clear();
    headings = 0;
    for (int k = 0; k < others.size(); ++k) {
        if (k > 0) items += nextTask(2 * k + 1);
        items += textItem(QStringLiteral("Text"), 90 + k * 61) + nextTask(2 * k + 2) + others.at(k);
        headings += 4;
    }
    documents.append({QStringLiteral("task headings before every kind"), {items, headings}});

    // A report ending with a drawing taller than a sheet, its end at every
    // height of the sheet.
    for (int count = 2050; count <= 2200; count += 30) {
        documents.append({QStringLiteral("a tall drawing last, after %1 words").arg(count),
                          {textItem(QStringLiteral("Before"), count) + nextTask(2) + network(QStringLiteral("T2I1"), 40),
                           4}});
    }
    for (int p = 0; p < int(std::size(papers)); ++p) {
        for (const auto& document : documents) {
            QTest::newRow(qPrintable(QLatin1String(papers[p].name) + QStringLiteral(", ") + document.first))
                << p << document.second.first << document.second.second;
        }
    }
}

void TestPrintSheets::sheetsBreakBetweenWholeParts()
{
    QFETCH(int, paper);
    QFETCH(QString, items);
    QFETCH(int, headings);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheets.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Data set"), QStringLiteral("Task 1"), items));
    QVERIFY(openAndWait(*window, path));
    QVERIFY(waitForDrawnPage());
    const QString page = evaluate(*window, QStringLiteral("document.body.innerHTML")).toString();
    const QString pdf = folder.filePath(QStringLiteral("sheets.pdf"));
    QVERIFY(printOn(papers[paper], pdf));
    int printed = 0;
    const QStringList faults = sheetFaults(pdf, &printed);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QCOMPARE(printed, headings);
    // On screen the page is as it was.
    QCOMPARE(evaluate(*window, QStringLiteral("document.body.innerHTML")).toString().remove(QStringLiteral(" style=\"\"")),
             page);
}

// What the page's print rules change between screen and paper never gives a
// shown element a layer of its own or takes one away: the engine places
// each such layer by walking the page after it, so thousands of them made
// a print take time that grew as their square (most of a minute for 5,000
// tables, their grid boxes clipped on screen and not on paper).
void TestPrintSheets::paperKeepsEveryLayer()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("layers.kvo"));
    // Past the grids made at once, boxes wait for their grids as well.
    QString items = otherItems().join(QString());
    for (int k = 0; k < gridsMadeAtOnce + 10; ++k) items += otherItems().constFirst();
    QVERIFY(writeTaskDocument(path, QStringLiteral("Data set"), QStringLiteral("Task 1"), items));
    QVERIFY(openAndWait(*window, path));
    QVERIFY(waitForDrawnPage());
    const DojoInterface dojo;
    // The page as the print finds it.
    for (const QString& script : {dojo.writePrintViewKeep(), dojo.writePrintTables(), dojo.writePrintKeeps(),
                                  dojo.writePrintScaling(), dojo.writePrintGroups()})
        evaluate(*window, script);
    const QString faults =
        evaluate(*window,
                 QStringLiteral(
                     "(function(){\n"
                     "var layered = ['overflow', 'overflow-x', 'overflow-y', 'position', 'z-index', 'opacity',"
                     " 'transform', '-webkit-transform'];\n"
                     "var faults = [];\n"
                     "var rulesOf = function(list){\n"
                     "Array.prototype.forEach.call(list, function(rule){\n"
                     "if(rule.type == CSSRule.MEDIA_RULE){\n"
                     "if(/print/.test(rule.media.mediaText)){ paperRules(rule.cssRules); }\n"
                     "} else if(rule.type == CSSRule.IMPORT_RULE && rule.styleSheet){ rulesOf(rule.styleSheet.cssRules); }\n"
                     "});\n"
                     "};\n"
                     "var paperRules = function(list){\n"
                     "Array.prototype.forEach.call(list, function(rule){\n"
                     "if(!rule.selectorText){ return; }\n"
                     "var shown = Array.prototype.filter.call(document.querySelectorAll(rule.selectorText),"
                     " function(element){ return getComputedStyle(element).display != 'none'; });\n"
                     "layered.forEach(function(name){\n"
                     "var paper = rule.style.getPropertyValue(name);\n"
                     "if(!paper){ return; }\n"
                     "shown.forEach(function(element){\n"
                     "var screen = getComputedStyle(element).getPropertyValue(name);\n"
                     "if(screen != paper){ faults.push(rule.selectorText + ' ' + name + ': ' + screen + ' on screen, '"
                     " + paper + ' on paper'); }\n"
                     "});\n"
                     "});\n"
                     "});\n"
                     "};\n"
                     "Array.prototype.forEach.call(document.styleSheets, function(sheet){ rulesOf(sheet.cssRules); });\n"
                     "return faults.slice(0, 5).join('; ');\n"
                     "})()"))
            .toString();
    for (const QString& script : {dojo.writePrintGroupsRemoval(), dojo.writePrintScalingRemoval(),
                                  dojo.writePrintKeepsRemoval(), dojo.writePrintTablesRemoval(),
                                  dojo.writePrintViewReturn()})
        evaluate(*window, script);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

QTEST_MAIN(TestPrintSheets)
#include "test_printsheets.moc"
