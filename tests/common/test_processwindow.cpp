/*
 * Checks that raiseProcessWindow hands the pid to a raiser that was installed, and that it returns
 * on a platform without X11.
 */
#include "ProcessWindow.h"

#include <QGuiApplication>
#include <QtTest>

class TestProcessWindow : public QObject
{
    Q_OBJECT

private slots:
    void fakeReceivesPid()
    {
        QList<qint64> raised;
        setProcessWindowRaiser([&raised](qint64 pid) { raised << pid; });
        raiseProcessWindow(4242);
        // The fake is removed before the comparison, so a failed comparison cannot leave it
        // installed for the next test.
        resetProcessWindowRaiser();
        QCOMPARE(raised, QList<qint64>{4242});
    }

    void offscreenDoesNothing()
    {
        raiseProcessWindow(1); // must neither crash nor block without X11
    }
};

QTEST_MAIN(TestProcessWindow)
#include "test_processwindow.moc"
