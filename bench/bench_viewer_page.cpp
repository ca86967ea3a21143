// Prints how long the viewer takes to draw large tables, many items,
// regression charts and network graphs: from opening the output document until
// the page is drawn, and the peak memory of the process. Each case runs in a
// process of its own, so its peak is its own.
#include "MainWindow.h"
#include "ViewerBenchmark.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWebFrame>
#include <QWebView>

#include <array>
#include <functional>
#include <cstdio>

namespace {

QString tableDocument(int rows, int columns)
{
    QString data;
    QString names;
    for (int i = 0; i < rows; ++i) {
        if (i > 0) {
            data += QLatin1Char('\n');
            names += QLatin1Char('\\');
        }
        names += QString::number(i + 1);
        for (int j = 0; j < columns; ++j) {
            if (j > 0) data += QLatin1Char('\\');
            data += QString::number((i * 7 + j * 13) % 1000 / 10.0, 'g', 6);
        }
    }
    return QStringLiteral("<Table Title=\"Outputs\"><Caption>Output table</Caption><Data>") + data
        + QStringLiteral("</Data><RowsName>") + names
        + QStringLiteral("</RowsName><ColumnsName>")
        + QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                       QStringLiteral("e"), QStringLiteral("f")})
              .mid(0, columns)
              .join(QLatin1Char('\\'))
        + QStringLiteral("</ColumnsName>"
                         "<RowHeadingsWidth>6</RowHeadingsWidth><ColumnHeadingsWidth>6</ColumnHeadingsWidth>"
                         "<Alignment>right</Alignment></Table>");
}

QString regressionDocument(int points)
{
    QString x;
    QString y;
    for (int i = 0; i < points; ++i) {
        if (i > 0) {
            x += QLatin1Char('\\');
            y += QLatin1Char('\\');
        }
        const double target = double(i) / points;
        x += QString::number(target, 'g', 6);
        y += QString::number(target + ((i * 37) % 100 - 50) / 1000.0, 'g', 6);
    }
    return QStringLiteral("<LinearRegressionChart Title=\"Regression\"><Caption>Outputs against targets</Caption>"
                          "<XLabel>Target</XLabel><YLabel>Output</YLabel><XData>")
        + x + QStringLiteral("</XData><YData>") + y
        + QStringLiteral("</YData><XMinimum>0</XMinimum><XMaximum>1</XMaximum><YMinimum>-0.1</YMinimum>"
                         "<YMaximum>1.1</YMaximum><Intercept>0</Intercept><Slope>1</Slope></LinearRegressionChart>");
}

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

// Input, scaling, hidden and output layers, as the engine writes them.
QString networkDocument(int inputs, int hidden, int outputs)
{
    QStringList inputNames;
    for (int i = 1; i <= inputs; ++i) inputNames << QStringLiteral("x%1").arg(i);
    QStringList outputNames;
    for (int i = 1; i <= outputs; ++i) outputNames << QStringLiteral("y%1").arg(i);
    return QStringLiteral("<NeuralNetworkGraph Title=\"Network\"><Caption>Network</Caption>"
                          "<LearningTask>PatternRecognition</LearningTask><InputsName>")
        + inputNames.join(QLatin1Char('\\')) + QStringLiteral("</InputsName><Architecture>%1\\%1\\%2\\%3\\%3")
                                                  .arg(inputs)
                                                  .arg(hidden)
                                                  .arg(outputs)
        + QStringLiteral("</Architecture><OutputsName>") + outputNames.join(QLatin1Char('\\'))
        + QStringLiteral("</OutputsName></NeuralNetworkGraph>");
}

// A text of the given length that is no word of the page's own.
QString longText(int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) text += QLatin1Char(char('a' + (i * 7) % 26));
    return text;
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

// Milliseconds until the condition holds, or -1 after the timeout. The
// condition is asked for once the page is built.
qint64 timeUntilDrawn(MainWindow& window, const QString& path, const std::function<QString()>& condition,
                      qint64* buildTime, int timeout)
{
    bool loaded = false;
    QObject::connect(window.getWebView(), &QWebView::loadFinished, [&loaded]() { loaded = true; });
    QElapsedTimer timer;
    timer.start();
    window.setExistingOutput(path);
    *buildTime = timer.elapsed();
    const QString drawn = condition();
    QWebFrame* frame = window.getWebView()->page()->mainFrame();
    while (timer.elapsed() < timeout) {
        if (loaded && frame->evaluateJavaScript(drawn).toBool()) return timer.elapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return -1;
}

// Peak resident memory of this process in megabytes.
long peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    }
    return -1;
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
    };
    QVector<Case> cases;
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
                      gridDrawn.arg(rows)});
    }
    for (int items : {2000, 16000}) {
        cases.append({QStringLiteral("%1 items").arg(items), itemsDocument(items), items, QStringLiteral("true")});
    }
    for (int points : {1000, 10000}) {
        cases.append({QStringLiteral("regression %1 points").arg(points), regressionDocument(points), points,
                      QStringLiteral("document.querySelectorAll('svg path').length >= %1").arg(points)});
    }

    for (const auto& layers : {std::array<int, 3>{784, 30, 10}, std::array<int, 3>{2000, 50, 10}}) {
        // Inputs to scaling, all to all, the probabilistic layer all to all, the outputs.
        const int lines = layers[0] + layers[0] * layers[1] + layers[1] * layers[2] + layers[2] * layers[2] + layers[2];
        // A network of more shapes than the viewer draws is refused at once.
        cases.append({QStringLiteral("network %1-%2-%3").arg(layers[0]).arg(layers[1]).arg(layers[2]),
                      networkDocument(layers[0], layers[1], layers[2]), lines,
                      QStringLiteral("(document.querySelectorAll('svg line').length >= %1"
                                     " || document.body.textContent.indexOf('not displayed') >= 0)")
                          .arg(lines)});
    }

    addLongTextCases();
    addNetworkSizeCases();

    if (!single) {
        out << "case; page build ms; drawn ms; pdf export ms; peak MB\n";
        out.flush();
        for (const Case& c : cases) {
            if (!c.name.contains(filter)) continue;
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::number(timeout / 1000), c.name, QStringLiteral("--single")});
            child.waitForFinished(-1);
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                if (line.startsWith(c.name.toUtf8() + ';')) out << line << "\n";
            }
            out.flush();
        }
        return 0;
    }

    const QDir folder(home.path());
    for (const Case& c : cases) {
        if (c.name != filter) continue;
        const QString path = writeBenchDocument(folder, QStringLiteral("bench"), c.item);
        MainWindow window;
        window.resize(1200, 900);
        window.show();
        // The window is open with its empty page when a document is opened.
        bool emptyPageLoaded = false;
        QObject::connect(window.getWebView(), &QWebView::loadFinished, [&emptyPageLoaded]() { emptyPageLoaded = true; });
        QElapsedTimer startTimer;
        startTimer.start();
        while (!emptyPageLoaded && startTimer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        qint64 buildTime = 0;
        std::fflush(stdout);
        const qint64 drawn = timeUntilDrawn(
            window, path, [&window, &c]() { return pageDrawn(window, c.condition); }, &buildTime, timeout);
        qint64 exported = -1;
        if (drawn >= 0 && c.count <= 10000) {
            QElapsedTimer pdfTimer;
            pdfTimer.start();
            window.exportPdf(folder.filePath(QStringLiteral("bench.pdf")));
            exported = pdfTimer.elapsed();
        }
        out << c.name << "; " << buildTime << "; "
            << (drawn < 0 ? QStringLiteral("not drawn within %1 s").arg(timeout / 1000) : QString::number(drawn))
            << "; " << (exported < 0 ? QStringLiteral("-") : QString::number(exported)) << "; " << peakMegabytes()
            << "\n";
        out.flush();
    }
    return 0;
}
