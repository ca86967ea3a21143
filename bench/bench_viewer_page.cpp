// Prints how long the viewer takes to draw large tables, regression charts and
// network graphs: from opening the output document until the page shows every
// row, point or line.
#include "MainWindow.h"
#include "ViewerBenchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWebFrame>
#include <QWebView>

#include <array>
#include <cstdio>

namespace {

QString tableDocument(int rows)
{
    QString data;
    QString names;
    for (int i = 0; i < rows; ++i) {
        if (i > 0) {
            data += QLatin1Char('\n');
            names += QLatin1Char('\\');
        }
        names += QString::number(i + 1);
        for (int j = 0; j < 6; ++j) {
            if (j > 0) data += QLatin1Char('\\');
            data += QString::number((i * 7 + j * 13) % 1000 / 10.0, 'g', 6);
        }
    }
    return QStringLiteral("<Table Title=\"Outputs\"><Caption>Output table</Caption><Data>") + data
        + QStringLiteral("</Data><RowsName>") + names
        + QStringLiteral("</RowsName><ColumnsName>a\\b\\c\\d\\e\\f</ColumnsName>"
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

// Milliseconds until the condition holds, or -1 after the timeout.
qint64 timeUntilDrawn(MainWindow& window, const QString& path, const QString& condition, qint64* buildTime,
                      int timeout)
{
    bool loaded = false;
    QObject::connect(window.getWebView(), &QWebView::loadFinished, [&loaded]() { loaded = true; });
    QElapsedTimer timer;
    timer.start();
    window.setExistingOutput(path);
    *buildTime = timer.elapsed();
    QWebFrame* frame = window.getWebView()->page()->mainFrame();
    while (timer.elapsed() < timeout) {
        if (loaded && frame->evaluateJavaScript(condition).toBool()) return timer.elapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir home;
    prepareViewerBenchmark(home);
    // Arguments: the timeout in seconds, and a text that the case names must hold.
    const int timeout = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() * 1000 : 120000;
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTextStream out(stdout);

    struct Case
    {
        QString name;
        QString item;
        int count;
        QString condition;
    };
    QVector<Case> cases;
    for (int rows : {1000, 10000, 100000}) {
        cases.append({QStringLiteral("table %1 rows").arg(rows), tableDocument(rows), rows,
                      QStringLiteral("document.querySelectorAll('.dojoxGridRow').length >= %1").arg(rows)});
    }
    for (int points : {1000, 10000}) {
        cases.append({QStringLiteral("regression %1 points").arg(points), regressionDocument(points), points,
                      QStringLiteral("document.querySelectorAll('svg path').length >= %1").arg(points)});
    }

    for (const auto& layers : {std::array<int, 3>{784, 30, 10}, std::array<int, 3>{2000, 50, 10}}) {
        // Inputs to scaling, all to all, the probabilistic layer all to all, the outputs.
        const int lines = layers[0] + layers[0] * layers[1] + layers[1] * layers[2] + layers[2] * layers[2] + layers[2];
        cases.append({QStringLiteral("network %1-%2-%3").arg(layers[0]).arg(layers[1]).arg(layers[2]),
                      networkDocument(layers[0], layers[1], layers[2]), lines,
                      QStringLiteral("document.querySelectorAll('svg line').length >= %1").arg(lines)});
    }

    const QDir folder(home.path());
    out << "case; page build ms; drawn ms; pdf export ms\n";
    out.flush();
    for (const Case& c : cases) {
        if (!c.name.contains(filter)) continue;
        const QString path = writeBenchDocument(folder, QStringLiteral("bench"), c.item);
        MainWindow window;
        window.resize(1200, 900);
        window.show();
        qint64 buildTime = 0;
        std::fflush(stdout);
        const qint64 drawn = timeUntilDrawn(window, path, c.condition, &buildTime, timeout);
        qint64 exported = -1;
        if (drawn >= 0 && c.count <= 10000) {
            QElapsedTimer pdfTimer;
            pdfTimer.start();
            window.exportPdf(folder.filePath(QStringLiteral("bench.pdf")));
            exported = pdfTimer.elapsed();
        }
        out << c.name << "; " << buildTime << "; "
            << (drawn < 0 ? QStringLiteral("not drawn within %1 s").arg(timeout / 1000) : QString::number(drawn))
            << "; " << (exported < 0 ? QStringLiteral("-") : QString::number(exported)) << "\n";
        out.flush();
    }
    return 0;
}
