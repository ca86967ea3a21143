#include "ViewerTestSupport.h"

#include <QtTest>

class TestPageRender : public QObject
{
    Q_OBJECT

private slots:
    void explore_data();
    void explore();
};

void TestPageRender::explore_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("numbered") << "/tmp/inj-numbered.kvo";
    QTest::newRow("injection") << "injection.kvo";
    QTest::newRow("bad") << "bad.kvo";
}

void TestPageRender::explore()
{
    QFETCH(QString, file);
    TemporaryHome home;
    MainWindow window;
    PageRecorder recorder(window.getWebPage());
    window.resize(1200, 900);
    window.show();
    const bool ok = openAndWait(window, (file.startsWith("/") ? file : testDataPath(file)));
    QTest::qWait(500);
    qDebug() << ok << recorder.consoleMessages << recorder.alerts;
    qDebug() << evaluate(window, "document.querySelectorAll('svg').length")
             << evaluate(window, "document.querySelectorAll('.dojoxGridRow').length")
             << evaluate(window, "window.kyvernInjected");
    QFile out("/tmp/viewer-" + QFileInfo(file).fileName() + ".html");
    out.open(QIODevice::WriteOnly);
    out.write(evaluate(window, "document.documentElement.outerHTML").toString().toUtf8());
    window.exportPdf("/tmp/viewer-" + QFileInfo(file).fileName() + ".pdf");
}

QTEST_MAIN(TestPageRender)
#include "test_pagerender.moc"
