// Prints how long the viewer takes to draw large tables, many items and
// tables, charts of many bars, slices and bins, wide texts, network graphs,
// real reports of many charts and a page at its budget: from opening the
// output document until the page is drawn; then how long the PDF export
// takes, and how long the drawn page takes to go again on Clear, on Close and
// when the window is destroyed (Exit); and the memory of the process: its
// peak, what it held at start, its peak once the page was drawn, and what it
// holds after Close. Each case runs in a process of its own, so its figures
// are its own.
#include "ChartAxis.h"
#include "ChartReduction.h"
#include "DojoInterface.h"
#include "MainWindow.h"
#include "ViewerBenchmark.h"
#include "ViewerDocuments.h"

#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWebFrame>
#include <QWebView>

#include <algorithm>
#include <malloc.h>
#include <array>
#include <functional>
#include <cstdio>

namespace {

// Items as a report holds them: each with its caption or text box.
QString itemsDocument(int items)
{
    QString text;
    for (int i = 0; i < items; ++i) {
        text += i % 2 == 0 ? QStringLiteral("<Text Title=\"Item %1\">Text of item %1</Text>").arg(i + 1)
                           : QStringLiteral("<PreformattedText Title=\"Item %1\"><Caption>Caption %1</Caption>"
                                            "<Text>x  y\n1  2</Text></PreformattedText>")
                                 .arg(i + 1);
    }
    return text;
}

// A histogram of ten bins as a report of a data set holds one per variable:
// centres of a pixel's grey levels, frequencies of 1797 instances.
QString smallHistogramDocument(int variable)
{
    QStringList centers;
    QStringList frequencies;
    for (int i = 0; i < 10; ++i) {
        centers << QString::number(0.8 + 1.6 * i, 'g', 6);
        frequencies << QString::number((variable * 31 + i * 97) % 400);
    }
    return QStringLiteral("<HistogramChart Title=\"Variable %1\"><Caption>Histogram of variable %1</Caption><Centers>")
               .arg(variable + 1)
        + centers.join(QLatin1Char('\\')) + QStringLiteral("</Centers><Frequencies>")
        + frequencies.join(QLatin1Char('\\')) + QStringLiteral("</Frequencies><Maximum>400</Maximum></HistogramChart>");
}

// A table of one cell holding one word of the given length.
QString bigCellDocument(int characters)
{
    return QStringLiteral("<Table Title=\"Cell\"><Caption>Big cell</Caption><Data>") + QString(characters, QLatin1Char('x'))
        + QStringLiteral("</Data><RowsName>r</RowsName><ColumnsName>c</ColumnsName><RowHeadingsWidth>6"
                         "</RowHeadingsWidth><ColumnHeadingsWidth>6</ColumnHeadingsWidth><Alignment>right"
                         "</Alignment></Table>");
}

// Text items whose one line or word is far wider than the paper.
QString wideTextDocument(int characters)
{
    return QStringLiteral("<PreformattedText Title=\"Line\"><Caption>Line</Caption><Text>")
        + QString(characters, QLatin1Char('-')) + QStringLiteral("</Text></PreformattedText><Text Title=\"Word\">")
        + QString(characters, QLatin1Char('w')) + QStringLiteral("</Text>");
}

// Items whose texts are drawn into the charts' SVG, each text the given length.
QString longTextDocument(const QString& kind, int length)
{
    const QString text = longText(length);
    if (kind == QLatin1String("bar names")) {
        return QStringLiteral("<BarsChart Title=\"Bars\"><Caption>Bars</Caption><Data>4\\2\\7</Data><Names>")
            + QStringList({text, text, text}).join(QLatin1Char('\\'))
            + QStringLiteral("</Names><Maximum>10</Maximum></BarsChart>");
    }
    if (kind == QLatin1String("histogram centres")) {
        return QStringLiteral("<HistogramChart Title=\"Histogram\"><Caption>Histogram</Caption><Centers>")
            + QStringList({text, text, text}).join(QLatin1Char('\\'))
            + QStringLiteral("</Centers><Frequencies>4\\2\\7</Frequencies><Maximum>10</Maximum></HistogramChart>");
    }
    if (kind == QLatin1String("axis titles")) {
        return QStringLiteral("<LineChart Title=\"Line\"><Caption>Line</Caption><XLabel>") + text
            + QStringLiteral("</XLabel><YLabel>") + text
            + QStringLiteral("</YLabel><XData>0\\1</XData><YData>0\\1</YData><XMinimum>0</XMinimum>"
                             "<XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>1</YMaximum></LineChart>");
    }
    return QStringLiteral("<NeuralNetworkGraph Title=\"Network\"><Caption>Network</Caption>"
                          "<LearningTask>FunctionRegression</LearningTask><InputsName>")
        + text + QStringLiteral("</InputsName><Architecture>1\\1\\2\\1\\1</Architecture><OutputsName>") + text
        + QStringLiteral("</OutputsName></NeuralNetworkGraph>");
}

// A network given by its architecture text, with no names.
QString architectureDocument(const QString& learningTask, const QString& architecture)
{
    return QStringLiteral("<NeuralNetworkGraph Title=\"Network\"><Caption>Network</Caption><LearningTask>")
        + learningTask + QStringLiteral("</LearningTask><InputsName>x</InputsName><Architecture>") + architecture
        + QStringLiteral("</Architecture><OutputsName>y</OutputsName></NeuralNetworkGraph>");
}

// Milliseconds until the page that the action starts has loaded, or -1
// after the timeout: what it costs to tear the drawn page down.
qint64 timeUntilLoaded(MainWindow& window, const std::function<void()>& action, int timeout)
{
    bool loaded = false;
    const QMetaObject::Connection connection =
        QObject::connect(window.getWebView(), &QWebView::loadFinished, [&loaded]() { loaded = true; });
    QElapsedTimer timer;
    timer.start();
    action();
    while (!loaded && timer.elapsed() < timeout) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(connection);
    return loaded ? timer.elapsed() : -1;
}

QString formatTime(qint64 milliseconds, int timeout)
{
    return milliseconds < 0 ? QStringLiteral("not within %1 s").arg(timeout / 1000) : QString::number(milliseconds);
}

// Milliseconds until the condition holds, or -1 after the timeout. The
// condition is asked for once the page is built.
qint64 timeUntilDrawn(MainWindow& window, const QString& path, const std::function<QString()>& condition,
                      qint64* buildTime, int timeout)
{
    bool loaded = false;
    const QMetaObject::Connection connection =
        QObject::connect(window.getWebView(), &QWebView::loadFinished, [&loaded]() { loaded = true; });
    QElapsedTimer timer;
    timer.start();
    window.setExistingOutput(path);
    *buildTime = timer.elapsed();
    const QString drawn = condition();
    QWebFrame* frame = window.getWebView()->page()->mainFrame();
    qint64 elapsed = -1;
    while (timer.elapsed() < timeout) {
        if (loaded && frame->evaluateJavaScript(drawn).toBool()) {
            elapsed = timer.elapsed();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QObject::disconnect(connection);
    return elapsed;
}

// Resident memory of this process in megabytes: its peak (VmHWM) or what it
// holds now (VmRSS).
long statusMegabytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toLong() / 1024;
    }
    return -1;
}

long peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

// Every caption and text box made, and what the case draws.
QString pageDrawn(const MainWindow& window, const QString& condition)
{
    return QStringLiteral("document.querySelectorAll('.dijitInlineEditBoxDisplayMode[widgetid]').length >= %1 && ")
               .arg(window.getInlineEditBoxIds().size())
        + condition;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir home;
    prepareViewerBenchmark(home);
    // Arguments: the timeout in seconds, and a text that the case names must
    // hold; a case is run in a process of its own, called with its exact name.
    const int timeout = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() * 1000 : 120000;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool single = argc > 3 && qstrcmp(argv[3], "--single") == 0;
    QTextStream out(stdout);

    struct Case
    {
        QString name;
        QString item;
        int count;
        QString condition;
        bool exported = true;
        bool tornDown = false;
    };
    QVector<Case> cases;
    // Every container of a chart or drawing holds what its script draws.
    const QString everyChartDrawn = QStringLiteral(
        "Array.prototype.every.call(document.querySelectorAll('center div[id]'),"
        " function(division){ return division.children.length > 0; })");
    const auto addLongTextCases = [&cases]() {
        for (const QString& kind : {QStringLiteral("bar names"), QStringLiteral("histogram centres"),
                                    QStringLiteral("axis titles"), QStringLiteral("network names")}) {
            for (int length : {4000, 32000}) {
                cases.append({QStringLiteral("%1 of %2 characters").arg(kind).arg(length),
                              longTextDocument(kind, length), 1,
                              QStringLiteral("document.querySelectorAll('svg text').length >= 3")});
            }
        }
    };
    // What a drawing of few bytes may ask for: a wide layer, and a last layer
    // wider than the one before it. Either is drawn or refused, in seconds.
    const auto addNetworkSizeCases = [&cases]() {
        const QString drawnOrRefused = QStringLiteral(
            "(document.querySelectorAll('svg').length >= 1 || document.body.textContent.indexOf('not displayed') >= 0)");
        cases.append({QStringLiteral("network 1-1-199990-1"),
                      architectureDocument(QStringLiteral("FunctionRegression"), QStringLiteral("1\\1\\199990\\1")),
                      1, drawnOrRefused});
        // The widest layer drawn, and a wider one within the shape cap.
        for (const QString& architecture : {QStringLiteral("1\\1\\2000\\1"), QStringLiteral("1\\1\\24990\\1")}) {
            cases.append({QStringLiteral("network ") + QString(architecture).replace(QLatin1Char('\\'), QLatin1Char('-')),
                          architectureDocument(QStringLiteral("FunctionRegression"), architecture), 1, drawnOrRefused});
        }
        cases.append({QStringLiteral("network 1-1-1-447 classifier"),
                      architectureDocument(QStringLiteral("PatternRecognition"), QStringLiteral("1\\1\\1\\447")), 1,
                      drawnOrRefused});
    };
    const QString gridDrawn =
        QStringLiteral("document.querySelectorAll('.dojoxGridRow').length >= Math.min(%1, 30)"
                       " && document.querySelector('.dojoxGridContent').offsetHeight > 0");
    for (int rows : {1000, 10000, 100000}) {
        cases.append({QStringLiteral("table %1 rows x 5").arg(rows), tableDocument(rows, 5), rows,
                      gridDrawn.arg(rows), rows <= 10000});
    }
    for (int tables : {100, 400, 800, 2000}) {
        QString items;
        for (int i = 0; i < tables; ++i) items += tableDocument(3, 4);
        // The grids past the first ones are made as they come in sight.
        cases.append({QStringLiteral("%1 tables").arg(tables), items, tables,
                      QStringLiteral("document.querySelectorAll('.dojoxGrid[widgetid] .dojoxGridRow').length >= %1")
                          .arg(std::min(tables, gridsMadeAtOnce) * 3),
                      true, true});
    }
    for (int megabytes : {1, 3, 10}) {
        const int characters = megabytes << 20;
        cases.append({QStringLiteral("table cell %1 MB").arg(megabytes), bigCellDocument(characters), 1,
                      gridDrawn.arg(1), true, true});
    }
    for (int characters : {600, 5000}) {
        cases.append({QStringLiteral("line and word of %1 characters").arg(characters), wideTextDocument(characters),
                      1, QStringLiteral("true")});
    }
    for (int items : {2000, 16000}) {
        cases.append({QStringLiteral("%1 items").arg(items), itemsDocument(items), items, QStringLiteral("true")});
    }
    for (int points : {1000, 10000, 20000}) {
        cases.append({QStringLiteral("regression %1 points").arg(points), regressionDocument(points), points,
                      everyChartDrawn, true, true});
    }

    // Past its plot's pixel columns a histogram is drawn with its bins merged.
    for (int bins : {chartWidth, 20000}) {
        cases.append({QStringLiteral("histogram %1 bins").arg(bins), histogramDocument(bins), bins, everyChartDrawn,
                      true, true});
    }
    cases.append({QStringLiteral("10 histograms of 2000 bins"), histogramDocument(2000).repeated(10), 20000,
                  everyChartDrawn, true, true});
    // The largest pie drawn.
    cases.append({QStringLiteral("pie %1 slices").arg(maximumPieSlices), pieDocument(maximumPieSlices),
                  maximumPieSlices,
                  QStringLiteral("document.querySelectorAll('svg path').length >= %1"
                                 " && document.querySelectorAll('.dojoxLegendText').length >= %1")
                      .arg(maximumPieSlices),
                  true, true});

    // What can be seen of a chart bounds what it costs: each of these is drawn
    // reduced, or refused, in seconds.
    const QString chartDrawnOrRefused = QStringLiteral(
        "(document.querySelectorAll('svg').length >= 1 || document.body.textContent.indexOf('not displayed') >= 0)");
    cases.append({QStringLiteral("pie 100000 slices"), pieDocument(100000), 100000, chartDrawnOrRefused, true, true});
    cases.append({QStringLiteral("histogram 1000000 bins"), histogramDocument(1000000), 1000000, chartDrawnOrRefused,
                  true, true});
    cases.append({QStringLiteral("line 1000000 points"), lineDocument(1000000), 1000000,
                  QStringLiteral("document.querySelectorAll('svg polyline, svg path').length >= 1"
                                 " || document.body.textContent.indexOf('not displayed') >= 0"),
                  true, true});
    cases.append({QStringLiteral("regression 1000000 points"), regressionDocument(1000000), 1000000,
                  chartDrawnOrRefused, true, true});
    // A bars chart grows a pixel row for each bar past its plot's rows.
    for (int bars : {barsPlotRows, 1000, 10000, 100000}) {
        cases.append({QStringLiteral("bars %1 bars").arg(bars), barsDocument(bars), bars, chartDrawnOrRefused, true, true});
    }
    // Sixteen drawings of a common network for image data on one page; then
    // more than the page's budget holds, of that network and of one whose
    // wide input layer spends the budget on circles and names: the drawings
    // past it are refused.
    for (const auto& drawings : {std::array<int, 3>{16, 784, 30}, std::array<int, 3>{24, 784, 30},
                                 std::array<int, 3>{9, 2000, 10}}) {
        QString items;
        for (int i = 0; i < drawings[0]; ++i) items += networkDocument(drawings[1], drawings[2], 10);
        cases.append({QStringLiteral("%1 networks %2-%3-10").arg(drawings[0]).arg(drawings[1]).arg(drawings[2]),
                      items, drawings[0],
                      QStringLiteral("document.querySelectorAll('svg').length"
                                     " + document.querySelectorAll('img[src=\"dojo/error.svg\"]').length >= %1")
                          .arg(drawings[0]),
                      true, true});
    }

    for (const auto& layers : {std::array<int, 3>{784, 30, 10}, std::array<int, 3>{2000, 50, 10}}) {
        // Inputs to scaling, all to all, the probabilistic layer all to all, the outputs.
        const int lines = layers[0] + layers[0] * layers[1] + layers[1] * layers[2] + layers[2] * layers[2] + layers[2];
        // A network of more shapes than the viewer draws is refused at once.
        cases.append({QStringLiteral("network %1-%2-%3").arg(layers[0]).arg(layers[1]).arg(layers[2]),
                      networkDocument(layers[0], layers[1], layers[2]), lines,
                      QStringLiteral("(Array.prototype.reduce.call(document.querySelectorAll('svg path'), function(sum, path){"
                                     " return sum + (path.getAttribute('d').match(/M/g) || []).length; }, 0) >= %1"
                                     " || document.body.textContent.indexOf('not displayed') >= 0)")
                          .arg(lines), true, layers[0] == 784});
    }

    addLongTextCases();
    addNetworkSizeCases();

    // A report of a data set: a histogram of each of its variables.
    for (int charts : {785, 1000}) {
        QString items;
        for (int i = 0; i < charts; ++i) items += smallHistogramDocument(i);
        cases.append({QStringLiteral("%1 small histograms").arg(charts), items, charts, everyChartDrawn, true, true});
    }
    // Real reports' training histories and regressions, each drawn whole.
    {
        QString lines;
        QString regressions;
        for (int i = 0; i < 11; ++i) lines += lineDocument(10000);
        for (int i = 0; i < 3; ++i) regressions += regressionDocument(7000);
        cases.append({QStringLiteral("11 lines of 10000 points"), lines, 11, everyChartDrawn, true, true});
        cases.append({QStringLiteral("3 regressions of 7000 points"), regressions, 3, everyChartDrawn, true, true});
        cases.append({QStringLiteral("10 pies of 700 slices"), pieDocument(700).repeated(10), 10, everyChartDrawn, true,
                      true});
    }
    // The page that held every budget of the earlier viewer at once.
    {
        QString items;
        for (int i = 0; i < 10; ++i) items += pieDocument(700);
        for (int i = 0; i < 2; ++i) items += regressionDocument(10000);
        for (int i = 0; i < 7; ++i) items += lineDocument(10000);
        items += histogramDocument(500) + barsDocument(300);
        for (int i = 0; i < 16; ++i) items += networkDocument(784, 30, 10);
        for (int i = 0; i < 463; ++i) items += smallHistogramDocument(i);
        cases.append({QStringLiteral("page of the earlier budgets"), items, 500, everyChartDrawn, true, true});
        // And a bars chart of as many bars as its plot has rows, and small
        // charts past the page's budget: the page at its budget, and the
        // charts past it refused.
        items += barsDocument(barsPlotRows);
        for (int i = 463; i < 2000; ++i) items += smallHistogramDocument(i);
        cases.append({QStringLiteral("every-budget page"), items, 2037, everyChartDrawn, true, true});
    }

    if (!single) {
        QStringList names;
        for (const Case& c : cases) {
            if (c.name.contains(filter)) names << c.name;
        }
        runCasesInChildren(out,
                           QStringLiteral("case; page build ms; drawn ms; pdf export ms; clear ms; close ms;"
                                          " exit ms; peak MB; MB at start; peak MB when drawn; MB after close"),
                           names, timeout / 1000);
        return 0;
    }

    const QDir folder(home.path());
    // The other cases' documents are let go before the window opens: the
    // memory at start is the viewer's own.
    const auto chosen = std::find_if(cases.cbegin(), cases.cend(), [&filter](const Case& c) { return c.name == filter; });
    if (chosen == cases.cend()) return 0;
    const QString path = writeBenchDocument(folder, QStringLiteral("bench"), chosen->item);
    cases = {*chosen};
    cases.first().item.clear();
    cases.squeeze();
    malloc_trim(0);
    // The peak counts from here: making the documents of all cases is not the viewer's.
    QFile peak(QStringLiteral("/proc/self/clear_refs"));
    if (peak.open(QIODevice::WriteOnly)) peak.write("5");
    peak.close();
    for (const Case& c : cases) {
        auto* window = new MainWindow;
        window->resize(1200, 900);
        window->show();
        // The window is open with its empty page when a document is opened.
        bool emptyPageLoaded = false;
        QObject::connect(window->getWebView(), &QWebView::loadFinished, [&emptyPageLoaded]() { emptyPageLoaded = true; });
        QElapsedTimer startTimer;
        startTimer.start();
        while (!emptyPageLoaded && startTimer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const long atStart = statusMegabytes("VmRSS:");
        qint64 buildTime = 0;
        std::fflush(stdout);
        const auto draw = [&]() {
            return timeUntilDrawn(
                *window, path, [window, &c]() { return pageDrawn(*window, c.condition); }, &buildTime, timeout);
        };
        const qint64 drawn = draw();
        const long drawnPeak = peakMegabytes();
        qint64 exported = -1;
        if (drawn >= 0 && c.exported) {
            QElapsedTimer pdfTimer;
            pdfTimer.start();
            window->exportPdf(folder.filePath(QStringLiteral("bench.pdf")));
            exported = pdfTimer.elapsed();
        }
        // Each teardown starts from the drawn page.
        qint64 cleared = -1;
        qint64 closed = -1;
        qint64 exited = -1;
        long afterClose = -1;
        if (drawn >= 0 && c.tornDown) {
            cleared = timeUntilLoaded(*window, [window]() { window->on_actionClear_triggered(); }, timeout);
            if (cleared >= 0 && draw() >= 0) {
                closed = timeUntilLoaded(*window, [window]() { window->on_actionClose_triggered(); }, timeout);
                // What the closed page still holds.
                if (closed >= 0) afterClose = statusMegabytes("VmRSS:");
            }
            if (closed >= 0 && draw() >= 0) {
                QElapsedTimer exitTimer;
                exitTimer.start();
                delete window;
                window = nullptr;
                exited = exitTimer.elapsed();
            }
        }
        delete window;
        const QString none = QStringLiteral("-");
        out << c.name << "; " << buildTime << "; " << formatTime(drawn, timeout) << "; "
            << (exported < 0 ? none : QString::number(exported)) << "; "
            << (c.tornDown ? formatTime(cleared, timeout) : none) << "; "
            << (c.tornDown ? formatTime(closed, timeout) : none) << "; "
            << (exited < 0 ? none : QString::number(exited)) << "; " << peakMegabytes() << "; " << atStart << "; " << drawnPeak << "; "
            << (afterClose < 0 ? none : QString::number(afterClose)) << "\n";
        out.flush();
    }
    return 0;
}
