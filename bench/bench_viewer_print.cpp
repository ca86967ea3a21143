// Prints what printing the page costs: for many texts, long tables, many
// tables, a tall network drawing and long unbroken titles and texts, the time
// to draw the page, the time of the PDF export, the peak memory during the
// export, the memory held before and after it, the pages of the PDF (with how
// many of them are blank, when pdftotext is there to tell), and the time and
// peak memory of a print preview of the same page: its first sheets shown,
// then every sheet brought into view, one after another; and the time of a
// second preview paged through with a user's pause before each sheet, the
// pauses left out. Each case runs in a process of its own.
#include "MainWindow.h"
#include "ViewerBenchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QWebFrame>
#include <QWebView>

#include <functional>

namespace {

QString textItems(int count)
{
    QString items;
    for (int i = 1; i <= count; ++i) items += QStringLiteral("<Text Title=\"Item %1\">Text of item %1</Text>").arg(i);
    return items;
}

QString table(int rows, int columns)
{
    QString data;
    QStringList names;
    for (int i = 0; i < rows; ++i) {
        if (i > 0) data += QLatin1Char('\n');
        names << QString::number(i + 1);
        for (int j = 0; j < columns; ++j) {
            if (j > 0) data += QLatin1Char('\\');
            data += QString::number((i * 7 + j * 13) % 1000 / 10.0, 'g', 6);
        }
    }
    QStringList columnNames{QStringLiteral("Name")};
    for (int j = 1; j < columns; ++j) columnNames << QStringLiteral("c%1").arg(j);
    return QStringLiteral("<Table Title=\"Outputs\"><Caption>Output table</Caption><Data>") + data
        + QStringLiteral("</Data><RowsName>") + names.join(QLatin1Char('\\')) + QStringLiteral("</RowsName><ColumnsName>")
        + columnNames.join(QLatin1Char('\\'))
        + QStringLiteral("</ColumnsName><RowHeadingsWidth>6</RowHeadingsWidth><ColumnHeadingsWidth>6"
                         "</ColumnHeadingsWidth><Alignment>right</Alignment></Table>");
}

QString tallNetwork(int neurons)
{
    QStringList names;
    for (int i = 1; i <= neurons; ++i) names << QStringLiteral("x%1").arg(i);
    return QStringLiteral("<NeuralNetworkGraph Title=\"Network\"><Caption>Network</Caption>"
                          "<LearningTask>FunctionRegression</LearningTask><InputsName>")
        + names.join(QLatin1Char('\\')) + QStringLiteral("</InputsName><Architecture>%1\\%1\\1\\1</Architecture>"
                                                         "<OutputsName>y</OutputsName></NeuralNetworkGraph>")
                                              .arg(neurons);
}

// Tasks and items titled with one unbroken word of the given length.
QString longTitles(int tasks, int letters)
{
    const QString title(letters, QLatin1Char('w'));
    QString text;
    for (int i = 0; i < tasks; ++i) {
        text += QStringLiteral("<Text Title=\"") + title + QStringLiteral("\">Text</Text></Task>"
                                                                          "<Task Component=\"Data set\" Title=\"")
            + title + QStringLiteral("\">");
    }
    return text + QStringLiteral("<Text Title=\"Last\">Text</Text>");
}

// Texts of words, each about a sheet long.
QString textsOfSheets(int sheets)
{
    const QStringList words{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                            QStringLiteral("delta"), QStringLiteral("epsilon")};
    QStringList text;
    for (int k = 0; k < 2000; ++k) text << words.at(k % words.size());
    const QString item = text.join(QLatin1Char(' '));
    QString items;
    for (int i = 1; i <= sheets; ++i) items += QStringLiteral("<Text Title=\"Item %1\">").arg(i) + item + "</Text>";
    return items;
}

QString longTexts(int count, int letters)
{
    const QString text(letters, QLatin1Char('w'));
    QString items;
    for (int i = 1; i <= count; ++i) items += QStringLiteral("<Text Title=\"Item %1\">").arg(i) + text + "</Text>";
    return items;
}

long statusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong() / 1024;
    }
    return -1;
}

// From here on the peak counts again from the present size.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Pages of the PDF, and how many of them hold no text.
QString pageCounts(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(300000) || text.exitCode() != 0) return QStringLiteral("-; -");
    const QList<QByteArray> pages = text.readAllStandardOutput().split('\f');
    int blank = 0;
    for (int i = 0; i + 1 < pages.size(); ++i) {
        if (pages.at(i).trimmed().isEmpty()) ++blank;
    }
    return QString::number(pages.size() - 1) + QStringLiteral("; ") + QString::number(blank);
}

QString ratio(qint64 time, qint64 exportTime)
{
    return QString::number(double(time) / double(std::max<qint64>(exportTime, 1)), 'f', 2);
}

// How long a user looks at a sheet before the next, and the most sheets
// paged through so (a longer preview is paged through without pauses only).
constexpr int userPauseMilliseconds = 250;
constexpr int pausedSheetsAtMost = 400;

struct PreviewTimes
{
    qint64 firstView = 0;
    // The first view and every sheet brought into view, pauses left out; -1
    // when not paged through.
    qint64 everySheet = 0;
};

// The preview as the dialog makes it: once, and the first sheets shown; then
// every sheet brought into view in turn, as a user pages through it, with the
// pause given before each (none: the strict measure).
// KYVERN_BENCH_QT_PREVIEW=1 measures Qt's own preview, which records every sheet.
PreviewTimes pageThroughPreview(MainWindow& window, int pauseMilliseconds)
{
    PreviewTimes times;
    QElapsedTimer timer;
    timer.start();
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewWidget preview(&printer);
    if (qEnvironmentVariableIntValue("KYVERN_BENCH_QT_PREVIEW") != 1) window.preparePreview(&preview);
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &window, &MainWindow::printPreview);
    preview.resize(800, 1000);
    preview.show();
    const QImage shown = preview.grab().toImage();
    if (pauseMilliseconds == 0 && qEnvironmentVariableIsSet("KYVERN_BENCH_PREVIEW_IMAGE")) {
        shown.save(qEnvironmentVariable("KYVERN_BENCH_PREVIEW_IMAGE"));
    }
    times.firstView = timer.elapsed();
    if (pauseMilliseconds > 0 && preview.pageCount() > pausedSheetsAtMost) {
        times.everySheet = -1;
        return times;
    }
    qint64 paused = 0;
    for (int sheet = 2; sheet <= preview.pageCount(); ++sheet) {
        if (pauseMilliseconds > 0) {
            const qint64 before = timer.elapsed();
            settle(pauseMilliseconds);
            paused += timer.elapsed() - before;
        }
        preview.setCurrentPage(sheet);
        preview.grab();
    }
    times.everySheet = timer.elapsed() - paused;
    return times;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir home;
    prepareViewerBenchmark(home);
    const int timeout = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() * 1000 : 600000;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const bool single = argc > 3 && qstrcmp(argv[3], "--single") == 0;
    QTextStream out(stdout);

    struct Case
    {
        QString name;
        std::function<QString()> items;
        // True once the page is drawn.
        QString drawn;
    };
    const QString textsDrawn =
        QStringLiteral("document.querySelectorAll('.dijitInlineEditBoxDisplayMode[widgetid]').length >= %1");
    const QVector<Case> cases = {
        {QStringLiteral("25000 texts"), [] { return textItems(25000); }, textsDrawn.arg(25000)},
        {QStringLiteral("100000 texts"), [] { return textItems(100000); }, textsDrawn.arg(100000)},
        {QStringLiteral("table 100000 rows x 5"), [] { return table(100000, 5); },
         QStringLiteral("document.querySelectorAll('.dojoxGridRow').length >= 30")},
        {QStringLiteral("2000 tables of 50 rows"),
         [] {
             QString items;
             const QString one = table(50, 5);
             for (int i = 0; i < 2000; ++i) items += one;
             return items;
         },
         QStringLiteral("document.querySelectorAll('.dojoxGrid[widgetid]').length >= 40")},
        {QStringLiteral("network layer of 2000"), [] { return tallNetwork(2000); },
         QStringLiteral("document.querySelectorAll('svg circle').length >= 2000")},
        {QStringLiteral("9 tasks and 9 items of long titles"), [] { return longTitles(9, 99999); },
         QStringLiteral("document.querySelectorAll('h3').length >= 10")},
        {QStringLiteral("18 long texts"), [] { return longTexts(18, 99999); }, textsDrawn.arg(18)},
        {QStringLiteral("20 sheets of texts"), [] { return textsOfSheets(20); }, textsDrawn.arg(20)},
        {QStringLiteral("300 sheets of texts"), [] { return textsOfSheets(300); }, textsDrawn.arg(300)},
    };

    if (!single) {
        QStringList names;
        for (const Case& c : cases) {
            if (c.name.contains(filter)) names << c.name;
        }
        runCasesInChildren(out,
                           QStringLiteral("case; drawn ms; pdf export ms; export/draw; MB before export;"
                                          " peak MB in export; MB after export; pages; blank pages; preview first view ms;"
                                          " preview every sheet ms; peak MB in preview; first view/export ms;"
                                          " every sheet/export ms; preview/export peak MB;"
                                          " every sheet with a user's pause ms (pauses left out);"
                                          " every sheet with a pause/export ms"),
                           names, timeout / 1000);
        return 0;
    }

    const QDir folder(home.path());
    for (const Case& c : cases) {
        if (c.name != filter) continue;
        const QString path = writeBenchDocument(folder, QStringLiteral("bench"), c.items());
        MainWindow window;
        window.resize(1200, 900);
        window.show();
        settle(500);
        bool loaded = false;
        QObject::connect(window.getWebView(), &QWebView::loadFinished, [&loaded]() { loaded = true; });
        QElapsedTimer timer;
        timer.start();
        window.setExistingOutput(path);
        QWebFrame* frame = window.getWebView()->page()->mainFrame();
        qint64 drawn = -1;
        while (timer.elapsed() < timeout) {
            if (loaded && frame->evaluateJavaScript(c.drawn).toBool()) {
                drawn = timer.elapsed();
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        if (drawn < 0) {
            out << c.name << "; not drawn within " << timeout / 1000 << " s\n";
            return 1;
        }
        settle(1000);
        const long before = statusMegabytes("VmRSS:");
        resetPeak();
        const QString pdf = folder.filePath(QStringLiteral("bench.pdf"));
        timer.restart();
        window.exportPdf(pdf);
        const bool exported = QFileInfo::exists(pdf);
        const qint64 exportTime = timer.elapsed();
        const long peak = statusMegabytes("VmHWM:");
        settle(2000);
        const long after = statusMegabytes("VmRSS:");

        resetPeak();
        const PreviewTimes strict = pageThroughPreview(window, 0);
        const long previewPeak = statusMegabytes("VmHWM:");
        // The same as a user pages: a look at each sheet before the next.
        const PreviewTimes paused = pageThroughPreview(window, userPauseMilliseconds);
        out << c.name << "; " << drawn << "; " << (exported ? QString::number(exportTime) : QStringLiteral("failed"))
            << "; " << QString::number(double(exportTime) / double(std::max<qint64>(drawn, 1)), 'f', 2) << "; "
            << before << "; " << peak << "; " << after << "; " << pageCounts(pdf) << "; " << strict.firstView << "; " << strict.everySheet
            << "; " << previewPeak << "; " << ratio(strict.firstView, exportTime) << "; "
            << ratio(strict.everySheet, exportTime) << "; "
            << QString::number(double(previewPeak) / double(std::max<long>(peak, 1)), 'f', 2) << "; "
            << (paused.everySheet < 0 ? QStringLiteral("-; -")
                                      : QString::number(paused.everySheet) + QStringLiteral("; ")
                                          + ratio(paused.everySheet, exportTime))
            << "\n";
        out.flush();
    }
    return 0;
}
