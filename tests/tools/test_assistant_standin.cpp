#include "../common/Waits.h"

#include <QProcess>
#include <QtTest>

// The help stand-in opens when the user asks for help, over the editor's
// maximized window: its whole text must show, away from the editor's menus.
class TestAssistantStandIn : public QObject
{
    Q_OBJECT

private slots:
    void windowShowsItsWholeText_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("start page") << QByteArray("./index.html");
        QTest::newRow("longest page name") << QByteArray("./performancefunctional.html");
    }

    void windowShowsItsWholeText()
    {
        QFETCH(QByteArray, page);
        QProcess assistant;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KYVERNASSISTANT_STANDIN_GEOMETRY", "1");
        assistant.setProcessEnvironment(environment);
        assistant.start(QString(KYVERN_BIN_DIR) + "/kyvernassistant",
                        {"-collectionFile", "kyvernassistant.qhc", "-enableRemoteControl"});
        QVERIFY(assistant.waitForStarted(Waits::hangBound));
        assistant.write("setSource " + page + "\n");

        QByteArray output;
        WAIT_UNTIL((output += assistant.readAllStandardOutput()).count('\n') >= 4, "the help program's four lines");
        assistant.kill();
        WAIT_FOR_FINISHED(assistant);

        const QList<QByteArray> lines = output.split('\n');
        QCOMPARE(lines.value(0), "setSource " + page);
        auto numbers = [&lines](int index, const QByteArray& label) {
            QList<int> values;
            const QList<QByteArray> fields = lines.value(index).split(' ');
            if (fields.value(0) != label) return values;
            for (int i = 1; i < fields.size(); ++i) values << fields.at(i).toInt();
            return values;
        };
        const QList<int> window = numbers(1, "geometry");
        const QList<int> text = numbers(2, "text");
        const QList<int> screen = numbers(3, "screen");
        QCOMPARE(window.size(), 4);
        QCOMPARE(text.size(), 2);
        QCOMPARE(screen.size(), 4);

        // Room for the text as it wraps at the window's width.
        QVERIFY2(text.at(1) <= window.at(3), lines.value(2).constData());
        QVERIFY(window.at(2) >= 360);
        // On the screen, and clear of the menus and tool bars at its top.
        const QRect windowRect(window.at(0), window.at(1), window.at(2), window.at(3));
        const QRect screenRect(screen.at(0), screen.at(1), screen.at(2), screen.at(3));
        QVERIFY(screenRect.contains(windowRect));
        QVERIFY(windowRect.top() - screenRect.top() >= 100);
    }
};

QTEST_MAIN(TestAssistantStandIn)
#include "test_assistant_standin.moc"
