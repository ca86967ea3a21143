// Prints the page budget's estimate beside what the page measures: for pages
// of every item kind (texts, long titles, tables, bars, pies with long legend
// names, histograms of many bins, lines, regressions, network drawings),
// small, middling and at the budget, the estimated time and memory of the
// page, how many of its charts and drawings the budget refused, and the time
// from opening the document until the page is drawn and laid out and the
// peak memory the page took above the empty window; then the time File Close
// takes to show the empty page, the time until the page it replaced is let go
// and the window thread's longest stretch of CPU meanwhile, and the longest
// step of the page's drawing, during which the window cannot answer. Each case runs three times, each in a process of its own:
// the time is the least of the three (other programs load the machine; they
// only add to it), the memory and the longest step the most.
//
// With KYVERN_BENCH_STALL set, each run also prints to standard error what
// the window's thread did within its longest stretch without its events (the
// page's load, the index tree, the drawing's reports, paints), with the
// thread's CPU time of each: the step that holds the window, and where it
// lies on the monotonic clock (perf record -k CLOCK_MONOTONIC, then perf
// report --time). KYVERN_BENCH_STALL=events marks every event the thread
// takes as well. With KYVERN_BENCH_PAINTS=n a run then times n paints of the
// drawn view, after each script of KYVERN_BENCH_SCRIPT (parted by ";;;").
// With KYVERN_BENCH_STALL=steps it also prints every stretch of more than
// 50 ms of the thread's CPU, in order, with the last part the page reported
// drawn in it: how each step's cost goes with the steps before it.
//
// With KYVERN_BENCH_PRINT set, each run times the print's scripts and an
// Export PDF of the drawn page.
//
// With KYVERN_BENCH_QUIT=1 each run quits once its page is drawn, as the
// viewer's end does, and with KYVERN_BENCH_QUIT=2 right after File Close,
// while the page is let go: "quit s" is the time from the quit to the end of
// the process.
//
// Arguments: the number of runs (3), the timeout of a run in seconds (180),
// and a text the case names must hold; or 1 0 "case name" --write folder,
// which writes the case's document there as bench.kvo.
#include "DojoInterface.h"
#include "MainWindow.h"
#include "PageBudget.h"
#include "PageDrawing.h"
#include "PeakMemory.h"
#include "RetiredPages.h"
#include "ViewerBenchmark.h"
#include "ViewerDocuments.h"
#include "ViewerWebPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QWebFrame>
#include <QWebView>

#include <algorithm>
#include <functional>
#include <malloc.h>
#include <time.h>

namespace {

QString textItems(int count, int length)
{
    const QString text = longText(length);
    QString items;
    for (int i = 1; i <= count; ++i) items += QStringLiteral("<Text Title=\"Text %1\">").arg(i) + text + "</Text>";
    return items;
}

// Small bars charts, each titled with letters of the given length.
QString titledCharts(int count, int titleLength)
{
    const QString title = longText(titleLength);
    QString items;
    for (int i = 0; i < count; ++i) {
        items += QStringLiteral("<BarsChart Title=\"") + title
            + QStringLiteral("\"><Caption>Bars</Caption><Data>4\\2\\7</Data><Names>a\\b\\c</Names>"
                             "<Maximum>10</Maximum></BarsChart>");
    }
    return items;
}

// Bars charts whose names do not match their bars: each is an error on the page.
QString refusedCharts(int count)
{
    return QStringLiteral("<BarsChart Title=\"Bars\"><Caption>Bars</Caption><Data>4\\2\\7</Data><Names>a\\b</Names>"
                          "<Maximum>10</Maximum></BarsChart>")
        .repeated(count);
}

// Preformatted texts of short numbered lines.
QString preformattedItems(int count, int lines)
{
    QString text;
    for (int line = 1; line <= lines; ++line) text += QString::number(line % 100) + QLatin1Char('\n');
    QString items;
    for (int i = 1; i <= count; ++i) {
        items += QStringLiteral("<PreformattedText Title=\"Log %1\"><Caption>Log</Caption><Text>").arg(i) + text
            + QStringLiteral("</Text></PreformattedText>");
    }
    return items;
}

// A table of three columns whose cells are all of the given length.
QString longCellTable(int rows, int length)
{
    const QString cell = longText(length);
    const QString row = QStringList{cell, cell, cell}.join(QLatin1Char('\\'));
    QStringList data;
    QStringList names;
    for (int i = 1; i <= rows; ++i) {
        data << row;
        names << QString::number(i);
    }
    return QStringLiteral("<Table Title=\"Cells\"><Caption>Cells</Caption><Data>") + data.join(QLatin1Char('\n'))
        + QStringLiteral("</Data><RowsName>") + names.join(QLatin1Char('\\'))
        + QStringLiteral("</RowsName><ColumnsName>a\\b\\c</ColumnsName></Table>");
}

// A table of the given rows and columns of short numbers.
QString wideTable(int rows, int columns)
{
    QStringList data;
    QStringList names;
    QStringList columnNames;
    for (int j = 0; j < columns; ++j) columnNames << QStringLiteral("c%1").arg(j + 1);
    for (int i = 0; i < rows; ++i) {
        QStringList row;
        for (int j = 0; j < columns; ++j) row << QString::number((i * 7 + j * 13) % 1000);
        data << row.join(QLatin1Char('\\'));
        names << QString::number(i + 1);
    }
    return QStringLiteral("<Table Title=\"Wide\"><Caption>Wide</Caption><Data>") + data.join(QLatin1Char('\n'))
        + QStringLiteral("</Data><RowsName>") + names.join(QLatin1Char('\\')) + QStringLiteral("</RowsName><ColumnsName>")
        + columnNames.join(QLatin1Char('\\')) + QStringLiteral("</ColumnsName></Table>");
}

// Texts whose titles are of the given length.
QString longTitledTexts(int count, int titleLength)
{
    const QString title = longText(titleLength);
    QString items;
    for (int i = 0; i < count; ++i) items += QStringLiteral("<Text Title=\"") + title + QStringLiteral("\">t</Text>");
    return items;
}

// Tasks of their own, each a short text, a bars chart of 8 bars and a table
// of 5 rows and 3 columns.
QString smallTasks(int count)
{
    const QString items = QStringLiteral("<Text Title=\"Text\">A short text of the task.</Text>") + barsDocument(8)
        + tableDocument(5, 3);
    QString tasks = items;
    for (int i = 2; i <= count; ++i)
        tasks += QStringLiteral("</Task><Task Component=\"Testing analysis\" Title=\"Task %1\">").arg(i) + items;
    return tasks;
}

struct Shape
{
    QString name;
    std::function<QString()> items;
};

QVector<Shape> shapes()
{
    const auto repeated = [](const QString& item, int count) { return item.repeated(count); };
    return {
        {QStringLiteral("200 texts"), [] { return textItems(200, 40); }},
        {QStringLiteral("3000 texts"), [] { return textItems(3000, 40); }},
        {QStringLiteral("3000 texts of 2000 letters"), [] { return textItems(3000, 2000); }},
        {QStringLiteral("3000 texts, bars charts at the budget"),
         [repeated] { return textItems(3000, 40) + repeated(barsDocument(200), 2000); }},
        {QStringLiteral("3000 texts, 100 bars charts of 200 bars"),
         [repeated] { return textItems(3000, 40) + repeated(barsDocument(200), 100); }},
        {QStringLiteral("3000 charts refused for their data, 100 bars charts of 200 bars"),
         [repeated] { return refusedCharts(3000) + repeated(barsDocument(200), 100); }},
        {QStringLiteral("100 charts with 2000-letter titles"), [] { return titledCharts(100, 2000); }},
        {QStringLiteral("1500 charts with 2000-letter titles"), [] { return titledCharts(1500, 2000); }},
        {QStringLiteral("3000 charts with 2000-letter titles"), [] { return titledCharts(3000, 2000); }},
        {QStringLiteral("1500 charts with 10-letter titles"), [] { return titledCharts(1500, 10); }},
        {QStringLiteral("3000 charts refused for their data"), [] { return refusedCharts(3000); }},
        {QStringLiteral("3000 charts refused for their data, bars charts at the budget"),
         [repeated] { return refusedCharts(3000) + repeated(barsDocument(200), 2000); }},
        {QStringLiteral("20 tables of 10 rows"), [repeated] { return repeated(tableDocument(10, 4), 20); }},
        {QStringLiteral("400 tables of 10 rows"), [repeated] { return repeated(tableDocument(10, 4), 400); }},
        {QStringLiteral("5000 tables of 3 rows"), [repeated] { return repeated(tableDocument(3, 3), 5000); }},
        {QStringLiteral("20000 tables of 1 row"), [repeated] { return repeated(tableDocument(1, 3), 20000); }},
        {QStringLiteral("800 tasks of a text, a bars chart and a table"), [] { return smallTasks(800); }},
        {QStringLiteral("table of 50000 rows"), [] { return tableDocument(50000, 3); }},
        {QStringLiteral("table of 100000 rows"), [] { return tableDocument(100000, 5); }},
        {QStringLiteral("10 bars charts of 10 bars"), [repeated] { return repeated(barsDocument(10), 10); }},
        {QStringLiteral("100 bars charts of 200 bars"), [repeated] { return repeated(barsDocument(200), 100); }},
        {QStringLiteral("bars charts of 200 bars at the budget"),
         [repeated] { return repeated(barsDocument(200), 2000); }},
        {QStringLiteral("pie of 100 slices, 99999-letter names"), [] { return pieDocument(100, 99999); }},
        {QStringLiteral("4 pies of 700 slices, 10000-letter names"),
         [repeated] { return repeated(pieDocument(700, 10000), 4); }},
        {QStringLiteral("8 pies of 700 slices, 10000-letter names"),
         [repeated] { return repeated(pieDocument(700, 10000), 8); }},
        {QStringLiteral("pies of 700 slices at the budget"), [repeated] { return repeated(pieDocument(700), 200); }},
        {QStringLiteral("10 histograms of 2000 bins"), [repeated] { return repeated(histogramDocument(2000), 10); }},
        {QStringLiteral("100 histograms of 16000 bins"),
         [repeated] { return repeated(histogramDocument(16000), 100); }},
        {QStringLiteral("350 histograms of 16000 bins"),
         [repeated] { return repeated(histogramDocument(16000), 350); }},
        // A chart for each variable of a wide data set.
        {QStringLiteral("1000 histograms of 10 bins"), [repeated] { return repeated(histogramDocument(10), 1000); }},
        {QStringLiteral("2000 histograms of 10 bins"), [repeated] { return repeated(histogramDocument(10), 2000); }},
        {QStringLiteral("11 lines of 10000 points"), [repeated] { return repeated(lineDocument(10000), 11); }},
        {QStringLiteral("11 lines of 16000 points"), [repeated] { return repeated(lineDocument(16000), 11); }},
        {QStringLiteral("60 lines of 16000 points"), [repeated] { return repeated(lineDocument(16000), 60); }},
        {QStringLiteral("lines of 16000 points at the budget"),
         [repeated] { return repeated(lineDocument(16000), 400); }},
        {QStringLiteral("3 regressions of 7000 points"), [repeated] { return repeated(regressionDocument(7000), 3); }},
        // A regression for each output, on thousands of instances.
        {QStringLiteral("50 regressions of 5000 points"),
         [repeated] { return repeated(regressionDocument(5000), 50); }},
        {QStringLiteral("20 regressions of 20000 points"),
         [repeated] { return repeated(regressionDocument(20000), 20); }},
        {QStringLiteral("regressions of 20000 points at the budget"),
         [repeated] { return repeated(regressionDocument(20000), 200); }},
        {QStringLiteral("network 784-30-10"), [] { return networkDocument(784, 30, 10); }},
        {QStringLiteral("16 networks 784-30-10"), [repeated] { return repeated(networkDocument(784, 30, 10), 16); }},
        {QStringLiteral("networks 784-30-10 at the budget"),
         [repeated] { return repeated(networkDocument(784, 30, 10), 60); }},
        {QStringLiteral("networks 1000-30-10 at the budget"),
         [repeated] { return repeated(networkDocument(1000, 30, 10), 60); }},
        {QStringLiteral("50 tables, bars charts at the budget"),
         [repeated] { return repeated(tableDocument(10, 4), 50) + repeated(barsDocument(200), 2000); }},
        {QStringLiteral("8 networks, bars charts at the budget"),
         [repeated] { return repeated(networkDocument(784, 30, 10), 8) + repeated(barsDocument(200), 2000); }},
        {QStringLiteral("40 histograms, bars charts at the budget"),
         [repeated] { return repeated(histogramDocument(16000), 40) + repeated(barsDocument(200), 2000); }},
        // Shapes past the estimate's fit, bounded as they draw.
        {QStringLiteral("700 preformatted texts of 3000 lines"), [] { return preformattedItems(700, 3000); }},
        {QStringLiteral("8000 rows of 2000-letter cells"), [] { return longCellTable(8000, 2000); }},
        {QStringLiteral("60000 texts"), [] { return textItems(60000, 10); }},
        {QStringLiteral("table of 1000000 rows"), [] { return tableDocument(1000000, 3); }},
        {QStringLiteral("bars chart of 100000 bars"), [] { return barsDocument(100000); }},
        {QStringLiteral("40 noisy lines of 64000 points"), [repeated] { return repeated(lineDocument(64000), 40); }},
        {QStringLiteral("300 networks 10-10-100-10-10"),
         [repeated] { return repeated(networkDocument(10, 100, 10), 300); }},
        {QStringLiteral("600 histograms of 4001 bins"), [repeated] { return repeated(histogramDocument(4001), 600); }},
        // Pages whose cut moved from run to run while memory was measured.
        {QStringLiteral("450 histograms of 2000 bins"), [repeated] { return repeated(histogramDocument(2000), 450); }},
        {QStringLiteral("700 histograms of 2000 bins"), [repeated] { return repeated(histogramDocument(2000), 700); }},
        // Real reports that are to draw whole.
        {QStringLiteral("150 small charts"),
         [repeated] { return repeated(barsDocument(10) + histogramDocument(10) + lineDocument(20), 50); }},
        {QStringLiteral("10 tables of 200 rows"), [repeated] { return repeated(tableDocument(200, 5), 10); }},
        {QStringLiteral("100000 short texts"), [] { return textItems(100000, 10); }},
        {QStringLiteral("120 bars charts of 5001 bars"), [repeated] { return repeated(barsDocument(5001), 120); }},
        // Single items that grow with the document.
        {QStringLiteral("table of 200 rows and 3000 columns"), [] { return wideTable(200, 3000); }},
        {QStringLiteral("table of 60 rows and 800 columns"), [] { return wideTable(60, 800); }},
        {QStringLiteral("line of 1500000 points"), [] { return lineDocument(1500000); }},
        {QStringLiteral("regression of 600000 points"), [] { return regressionDocument(600000); }},
        {QStringLiteral("1500 texts with 100000-letter titles"), [] { return longTitledTexts(1500, 100000); }},
        {QStringLiteral("3000 rows of 5000-letter cells"), [] { return longCellTable(3000, 5000); }},
        {QStringLiteral("every kind at the budget"),
         [repeated] {
             return textItems(500, 200) + titledCharts(200, 1000) + repeated(tableDocument(10, 4), 50)
                 + repeated(pieDocument(700, 1000), 10) + repeated(histogramDocument(16000), 40)
                 + repeated(lineDocument(16000), 20) + repeated(regressionDocument(20000), 5)
                 + repeated(networkDocument(784, 30, 10), 8) + repeated(barsDocument(200), 400);
         }},
    };
}

// CPU seconds of the clock given: the process's, or the calling thread's. They
// hardly change with what else the machine runs, as its wall time does.
double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// What the window's thread did within its longest stretch without its
// events, each with the thread's CPU time: with KYVERN_BENCH_STALL set the
// run prints them, so that the step that holds the window is seen.
class StallMarks : public QObject
{
public:
    explicit StallMarks(MainWindow& window)
        : enabled(qEnvironmentVariableIsSet("KYVERN_BENCH_STALL"))
        , everyStep(qgetenv("KYVERN_BENCH_STALL") == "steps")
    {
        if (!enabled) return;
        follow(window.getWebPage());
        connect(window.getRetiredPages(), &RetiredPages::allLetGo, this,
                [this]() { mark(QStringLiteral("pages before let go")); });
        connect(window.getWebPage()->pageDrawing(), &PageDrawing::progressed, this,
                [this](int done, int total) { mark(QStringLiteral("drawn %1 of %2").arg(done).arg(total)); });
        if (auto* tree = window.findChild<QTreeWidget*>()) {
            connect(tree->model(), &QAbstractItemModel::rowsAboutToBeInserted, this,
                    [this](const QModelIndex&, int first, int last) {
                        mark(QStringLiteral("index rows %1 to %2 coming").arg(first).arg(last));
                    });
            connect(tree->model(), &QAbstractItemModel::rowsInserted, this,
                    [this](const QModelIndex&, int first, int last) {
                        mark(QStringLiteral("index rows %1 to %2 in").arg(first).arg(last));
                    });
        }
        window.getWebView()->installEventFilter(this);
        view = window.getWebView();
        // With KYVERN_BENCH_STALL=events every event the window's thread
        // takes is marked too: the one that opens a stretch without marks.
        if (qEnvironmentVariable("KYVERN_BENCH_STALL") == QLatin1String("events")) qApp->installEventFilter(this);
    }
    // Each page the view shows, the next one too.
    void follow(ViewerWebPage* page)
    {
        connect(page, &QWebPage::loadStarted, this, [this]() { mark(QStringLiteral("load started")); });
        connect(page, &QWebPage::loadProgress, this,
                [this](int percent) { mark(QStringLiteral("load progress %1").arg(percent)); });
        connect(page, &QWebPage::loadFinished, this, [this]() { mark(QStringLiteral("load finished")); });
        connect(page->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
                [this]() { mark(QStringLiteral("window object cleared")); });
        connect(page, &ViewerWebPage::replaced, this, [this](ViewerWebPage* next) {
            mark(QStringLiteral("page replaced"));
            follow(next);
        });
    }
    void mark(const QString& what)
    {
        if (!enabled || QThread::currentThread() != thread()) return;
        since.append({cpuSeconds(CLOCK_THREAD_CPUTIME_ID), what});
    }
    // At each turn of the event loop: the marks since the last turn are kept
    // when theirs is the longest stretch so far.
    void turn(double stretch, double startCpu)
    {
        if (!enabled) return;
        if (everyStep && stretch > 0.05) {
            QString drawn;
            for (const auto& mark : qAsConst(since)) {
                if (mark.second.startsWith(QLatin1String("drawn "))) drawn = mark.second;
            }
            steps << QString::number(stretch, 'f', 3) + QStringLiteral(" s ") + drawn;
        }
        const double now = cpuSeconds(CLOCK_MONOTONIC);
        if (stretch > longest) {
            longest = stretch;
            longestStart = startCpu;
            longestMarks = since;
            longestClock = {lastTurn, now};
        }
        lastTurn = now;
        since.clear();
    }
    // A new count: the longest stretch from now on.
    void reset()
    {
        longest = 0.0;
        longestMarks.clear();
        since.clear();
    }
    // The bench's own tick, whose events are no mark.
    QObject* ticker = nullptr;

    void print(const QString& name) const
    {
        if (!enabled) return;
        QTextStream err(stderr);
        err << name << ": the window's longest stretch, " << QString::number(longest, 'f', 3)
            << " s of CPU (monotonic clock " << QString::number(longestClock.first, 'f', 6) << " to "
            << QString::number(longestClock.second, 'f', 6) << "):\n";
        for (const auto& mark : longestMarks)
            err << "  +" << QString::number(mark.first - longestStart, 'f', 3) << " " << mark.second << "\n";
        if (!everyStep) return;
        err << name << ": the window's stretches of more than 50 ms of CPU, in order:\n";
        for (const QString& step : steps) err << "  " << step << "\n";
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view && event->type() == QEvent::Paint) {
            mark(QStringLiteral("view painted"));
        } else if (watched != view && !(event->type() == QEvent::Timer && watched == ticker)) {
            mark(QStringLiteral("event %1 to %2 %3")
                     .arg(int(event->type()))
                     .arg(QLatin1String(watched->metaObject()->className()), watched->objectName()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QObject* view = nullptr;
    const bool enabled;
    const bool everyStep;
    QStringList steps;
    QVector<QPair<double, QString>> since;
    QVector<QPair<double, QString>> longestMarks;
    double longest = 0.0;
    double longestStart = 0.0;
    // Where the longest stretch lies on the monotonic clock, for a profiler's record.
    double lastTurn = cpuSeconds(CLOCK_MONOTONIC);
    QPair<double, double> longestClock;
};

// Until the page reports it is drawn, or the timeout; false after the timeout.
bool waitUntilDrawn(MainWindow& window, int timeout)
{
    PageDrawing* drawing = window.getWebPage()->pageDrawing();
    if (drawing->isDrawn()) return true;
    QEventLoop loop;
    QObject::connect(drawing, &PageDrawing::pageDrawn, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return drawing->isDrawn();
}

double monotonicSeconds()
{
    return cpuSeconds(CLOCK_MONOTONIC);
}

// Ends the run as the viewer's end does: the window goes and the process
// ends; the line says when the quit began, and the parent takes the time of
// the process's end.
int quitAsTheViewer(MainWindow& window, QTextStream& out, const QString& name)
{
    out << name << ";-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;-1;" << QString::number(monotonicSeconds(), 'f', 6)
        << '\n';
    out.flush();
    window.close();
    window.leaveToProcessEnd();
    return 0;
}

// One run of the case in this process: its figures as one line.
int runOnce(const Shape& shape, int timeout, QTextStream& out)
{
    QTemporaryDir home;
    prepareViewerBenchmark(home);
    const QString path = writeBenchDocument(QDir(home.path()), QStringLiteral("bench"), shape.items());
    malloc_trim(0);
    MainWindow window;
    window.resize(1200, 900);
    window.show();
    // For a fit: the page draws everything, whatever its budget.
    if (qEnvironmentVariableIsSet("KYVERN_BENCH_UNBOUNDED")) {
        PageBudget::setPageLimits({1e12, 1e12});
        window.getWebPage()->pageDrawing()->setBounds({1e12, 1e12});
    }
    if (!waitUntilDrawn(window, timeout)) return 1;
    const double atStart = statusKilobytes("VmRSS:") / 1024.0;
    std::ofstream("/proc/self/clear_refs") << "5";
    QElapsedTimer timer;
    timer.start();
    // The longest the page's scripts hold the window between two reports of
    // their progress: the window answers (a Close, a Quit) only between them.
    QElapsedTimer sinceReport;
    qint64 longestStep = 0;
    QObject::connect(window.getWebPage()->pageDrawing(), &PageDrawing::progressed, [&](int, int) {
        if (sinceReport.isValid()) longestStep = std::max(longestStep, sinceReport.elapsed());
        sinceReport.restart();
    });
    // The longest the window's thread went without turning to its events, from
    // the read of the document to the drawn page: a Close, a Quit or a signal
    // waits that long.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    // The same in the window thread's CPU time, which the load hardly changes.
    double tickCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double longestStallCpu = 0.0;
    StallMarks marks(window);
    QTimer ticks;
    marks.ticker = &ticks;
    ticks.setInterval(5);
    QObject::connect(&ticks, &QTimer::timeout, [&]() {
        longestStall = std::max(longestStall, sinceTick.restart());
        const double now = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        marks.turn(now - tickCpu, tickCpu);
        longestStallCpu = std::max(longestStallCpu, now - tickCpu);
        tickCpu = now;
    });
    const double processCpuAtStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    sinceTick.start();
    ticks.start();
    marks.mark(QStringLiteral("open"));
    window.setExistingOutput(path);
    marks.mark(QStringLiteral("opened"));
    const qint64 built = timer.elapsed();
    const bool drawn = waitUntilDrawn(window, timeout);
    // A page whose script modules did not load ends at once: its figures would say nothing.
    const QString failure = window.getWebPage()->pageDrawing()->failure();
    if (!failure.isEmpty()) {
        QTextStream(stderr) << shape.name << ": the page was not drawn: " << failure << '\n';
        return 1;
    }
    // Laid out and painted as the window shows it.
    window.getWebView()->page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.body.offsetHeight"));
    window.getWebView()->grab();
    const qint64 elapsed = timer.elapsed();
    longestStall = std::max(longestStall, sinceTick.elapsed());
    marks.mark(QStringLiteral("laid out and painted"));
    marks.turn(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - tickCpu, tickCpu);
    marks.print(shape.name);
    longestStallCpu = std::max(longestStallCpu, cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - tickCpu);
    const double processCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuAtStart;
    ticks.stop();
    // With KYVERN_BENCH_PAINTS=n, n more paints of the view as the window
    // shows it: the CPU of the first, and the least of them, the view
    // scrolled back to a part already drawn. KYVERN_BENCH_SCRIPT may give
    // scripts, parted by ";;;", each run in the page before its own paints.
    if (const int paints = qEnvironmentVariableIntValue("KYVERN_BENCH_PAINTS")) {
        const QStringList scripts = qEnvironmentVariable("KYVERN_BENCH_SCRIPT").split(QStringLiteral(";;;"));
        for (const QString& script : scripts) {
            if (!script.trimmed().isEmpty()) {
                const double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                const QVariant result = window.getWebView()->page()->mainFrame()->evaluateJavaScript(script);
                QTextStream(stderr) << shape.name << ": the script took "
                                    << QString::number(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before, 'f', 3)
                                    << " s of CPU and gave " << result.toString() << "\n";
            }
            double least = -1.0;
            double first = 0.0;
            for (int k = 0; k < paints; ++k) {
                const double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
                window.getWebView()->grab();
                const double paint = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
                if (k == 0) first = paint;
                if (least < 0.0 || paint < least) least = paint;
            }
            QTextStream(stderr) << shape.name << ": a paint of the view, the first " << QString::number(first, 'f', 3)
                                << ", least of " << paints << ": " << QString::number(least, 'f', 3) << " s of CPU\n";
        }
    }
    // With KYVERN_BENCH_PRINT set, the drawn page is exported as a PDF: the
    // CPU of each script run around the print, as the print runs them, then
    // of the whole export (the scripts and the printer's painting of every
    // sheet, in one step of the window's thread). The figures after it then
    // hold the print's memory.
    if (qEnvironmentVariableIsSet("KYVERN_BENCH_PRINT")) {
        const DojoInterface dojo;
        QWebFrame* frame = window.getWebView()->page()->mainFrame();
        const QVector<QPair<QString, QString>> scripts = {
            {QStringLiteral("view kept"), dojo.writePrintViewKeep()},
            {QStringLiteral("tables"), dojo.writePrintTables()},
            {QStringLiteral("keeps"), dojo.writePrintKeeps()},
            {QStringLiteral("scaling"), dojo.writePrintScaling()},
            {QStringLiteral("groups"), dojo.writePrintGroups()},
            {QStringLiteral("groups removed"), dojo.writePrintGroupsRemoval()},
            {QStringLiteral("scaling removed"), dojo.writePrintScalingRemoval()},
            {QStringLiteral("keeps removed"), dojo.writePrintKeepsRemoval()},
            {QStringLiteral("tables removed"), dojo.writePrintTablesRemoval()},
            {QStringLiteral("view returned"), dojo.writePrintViewReturn()}};
        QTextStream err(stderr);
        for (const auto& script : scripts) {
            const double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            frame->evaluateJavaScript(script.second);
            err << shape.name << ": print script, " << script.first << ": "
                << QString::number(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before, 'f', 3) << " s of CPU\n";
        }
        QTemporaryDir printFolder;
        const double before = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const bool printed = window.exportPdf(printFolder.filePath(QStringLiteral("bench.pdf")));
        err << shape.name << ": Export PDF " << (printed ? "" : "failed ") << "in "
            << QString::number(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before, 'f', 3)
            << " s of CPU of the window's thread, in one step\n";
    }
    const double peak = statusKilobytes("VmHWM:") / 1024.0 - atStart;
    const DrawingCost estimate = window.getPageEstimate();
    const int refused = window.getHtmlDocument().toString(-1).count(
        QStringLiteral("is not displayed: with the page's texts and the charts and drawings before it"));
    // Left out as the page drew (its time or memory near the bound), or cut
    // where its texts and tables would pass it.
    const int leftOut = window.getWebView()
                            ->page()
                            ->mainFrame()
                            ->evaluateJavaScript(QStringLiteral(
                                "(document.body.textContent.match(/not the page too large for the budget|"
                                "The page ends here|The table shows its first|not displayed: with the page/g) || [])"
                                ".length"))
                            .toInt();
    const int quit = qEnvironmentVariableIntValue("KYVERN_BENCH_QUIT");
    if (quit == 1) return quitAsTheViewer(window, out, shape.name);
    // Closing the page, as File Close does: the empty page shows, and the page
    // before is let go in steps.
    // The drawing's figures: the close below has figures of its own.
    const double drawnStallCpu = longestStallCpu;
    const qint64 drawnStall = longestStall;
    const qint64 drawnStep = longestStep;
    marks.reset();
    longestStallCpu = 0.0;
    tickCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    ticks.start();
    timer.restart();
    marks.mark(QStringLiteral("close"));
    window.on_actionClose_triggered();
    window.getWebView()->grab();
    const qint64 closed = timer.elapsed();
    if (quit == 2) return quitAsTheViewer(window, out, shape.name);
    if (window.getRetiredPages()->count() > 0) {
        QEventLoop letGo;
        QObject::connect(window.getRetiredPages(), &RetiredPages::allLetGo, &letGo, &QEventLoop::quit);
        letGo.exec();
    }
    const qint64 letGoMilliseconds = timer.elapsed();
    marks.mark(QStringLiteral("let go"));
    marks.turn(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - tickCpu, tickCpu);
    marks.print(shape.name + QStringLiteral(", closed"));
    const double closeStallCpu = std::max(longestStallCpu, cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - tickCpu);
    ticks.stop();
    out << shape.name << ';' << estimate.milliseconds << ';' << estimate.megabytes << ';' << refused << ';'
        << (drawn ? elapsed : -1) << ';' << peak << ';' << built << ';' << atStart << ';' << closed << ';' << drawnStep
        << ';' << leftOut << ';' << drawnStall << ';' << processCpu << ';' << drawnStallCpu << ';'
        << letGoMilliseconds << ';' << closeStallCpu << ";-1\n";
    out.flush();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    const int timeout = (argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 180) * 1000;
    const QString filter = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QTextStream out(stdout);
    const QVector<Shape> cases = shapes();
    // The case's document alone, to open in the viewer or a profiler.
    if (argc > 5 && qstrcmp(argv[4], "--write") == 0) {
        for (const Shape& shape : cases) {
            if (shape.name == filter) return writeBenchDocument(QDir(QFile::decodeName(argv[5])), QStringLiteral("bench"), shape.items()).isEmpty();
        }
        return 1;
    }
    if (argc > 4 && qstrcmp(argv[4], "--single") == 0) {
        for (const Shape& shape : cases) {
            if (shape.name == filter) return runOnce(shape, timeout, out);
        }
        return 1;
    }

    out << "case; estimate s; estimate MB; refused; drawn s (least of " << runs
        << "); peak MB (most); drawn / estimate; peak / estimate; of it read and built s; MB at start; closed s;"
           " longest step s (most); left out as drawn; window held s (most); CPU s (least); window held CPU s (most);"
           " let go s (least); held CPU while let go s (most); quit s (most); within the far guard of "
        << QString::number(PageDrawing::pageBounds().milliseconds / 1000.0, 'f', 0) << " s and "
        << QString::number(PageDrawing::pageBounds().megabytes, 'f', 0) << " MB\n";
    out.flush();
    for (const Shape& shape : cases) {
        if (!shape.name.contains(filter)) continue;
        qint64 least = -1;
        qint64 built = -1;
        qint64 closedLeast = -1;
        qint64 longestStep = 0;
        qint64 longestStall = 0;
        int leftOut = 0;
        double leastCpu = -1.0;
        double longestStallCpu = 0.0;
        qint64 letGoLeast = -1;
        double closeStallCpu = 0.0;
        double quitMost = -1.0;
        double most = 0.0;
        double atStart = 0.0;
        QStringList estimate;
        for (int run = 0; run < runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::number(1), QString::number(timeout / 1000), shape.name, QStringLiteral("--single")});
            child.waitForFinished(-1);
            const double ended = monotonicSeconds();
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                const QStringList fields = QString::fromUtf8(line).split(QLatin1Char(';'));
                if (fields.size() != 17 || fields.first() != shape.name) continue;
                const double quitStart = fields.at(16).toDouble();
                if (quitStart > 0.0) {
                    quitMost = std::max(quitMost, ended - quitStart);
                    estimate = QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
                    continue;
                }
                const qint64 letGo = fields.at(14).toLongLong();
                if (letGoLeast < 0 || letGo < letGoLeast) letGoLeast = letGo;
                closeStallCpu = std::max(closeStallCpu, fields.at(15).toDouble());
                estimate = fields.mid(1, 3);
                const qint64 elapsed = fields.at(4).toLongLong();
                if (elapsed >= 0 && (least < 0 || elapsed < least)) {
                    least = elapsed;
                    built = fields.at(6).toLongLong();
                }
                most = std::max(most, fields.at(5).toDouble());
                atStart = fields.at(7).toDouble();
                const qint64 closed = fields.at(8).toLongLong();
                if (closedLeast < 0 || closed < closedLeast) closedLeast = closed;
                longestStep = std::max(longestStep, fields.at(9).toLongLong());
                leftOut = fields.at(10).toInt();
                longestStall = std::max(longestStall, fields.at(11).toLongLong());
                const double cpu = fields.at(12).toDouble();
                if (leastCpu < 0.0 || cpu < leastCpu) leastCpu = cpu;
                longestStallCpu = std::max(longestStallCpu, fields.at(13).toDouble());
            }
        }
        if (estimate.isEmpty()) {
            out << shape.name << "; failed\n";
            out.flush();
            continue;
        }
        const double estimatedSeconds = estimate.at(0).toDouble() / 1000.0;
        const double estimatedMegabytes = estimate.at(1).toDouble();
        const double seconds = least / 1000.0;
        out << shape.name << "; " << QString::number(estimatedSeconds, 'f', 1) << "; "
            << QString::number(estimatedMegabytes, 'f', 0) << "; " << estimate.at(2) << "; "
            << (least < 0 ? QStringLiteral("not drawn") : QString::number(seconds, 'f', 1)) << "; "
            << QString::number(most, 'f', 0) << "; "
            << QString::number(seconds / std::max(estimatedSeconds, 0.001), 'f', 2) << "; "
            << QString::number(most / std::max(estimatedMegabytes, 0.001), 'f', 2) << "; "
            << QString::number(built / 1000.0, 'f', 1) << "; " << QString::number(atStart, 'f', 0) << "; "
            << QString::number(closedLeast / 1000.0, 'f', 1) << "; " << QString::number(longestStep / 1000.0, 'f', 2)
            << "; " << leftOut << "; " << QString::number(longestStall / 1000.0, 'f', 2) << "; "
            << QString::number(leastCpu, 'f', 1) << "; " << QString::number(longestStallCpu, 'f', 2) << "; "
            << QString::number(letGoLeast / 1000.0, 'f', 2) << "; " << QString::number(closeStallCpu, 'f', 2) << "; "
            << QString::number(quitMost, 'f', 2) << "; "
            << (least > PageDrawing::pageBounds().milliseconds || most + atStart > PageDrawing::pageBounds().megabytes
                    ? "PAST"
                    : "within")
            << "\n";
        out.flush();
    }
    return 0;
}
