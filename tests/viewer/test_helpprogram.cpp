/*
 * Checks the viewer's help action against a help program placed beside the test binary. A raiser
 * hook set in initTestCase records each process id the window would bring to the front instead of
 * raising a window. The link is removed before and after the cases, so the first case runs with no
 * program there and the second links one in itself.
 */
#include "ProcessWindow.h"
#include "ViewerTestSupport.h"

#include <QAction>
#include <QtTest>

// The help action starts the help program found beside the running program.
class TestHelpProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void missingProgramIsNotStarted();
    void startedOnceAndRaised();

private:
    // The path the action looks at: the running test binary's own folder.
    QString programLink() const
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/kyvernassistant");
    }
    // Process ids passed to the raiser, in call order; the missing-program case expects none.
    QList<qint64> raised;
};

void TestHelpProgram::initTestCase()
{
    initViewerResources();
    setProcessWindowRaiser([this](qint64 pid) { raised.append(pid); });
    QFile::remove(programLink());
}

void TestHelpProgram::cleanupTestCase()
{
    resetProcessWindowRaiser();
    QFile::remove(programLink());
}

void TestHelpProgram::missingProgramIsNotStarted()
{
    TemporaryHome home;
    MainWindow window;
    window.findChild<QAction*>(QStringLiteral("actionKyvernAssistant"))->trigger();
    QVERIFY(raised.isEmpty());
}

void TestHelpProgram::startedOnceAndRaised()
{
    // QFile::link fails if something already stands at the name, so this relies on initTestCase
    // having removed any earlier link.
    QVERIFY(QFile::link(QStringLiteral(KYVERN_BIN_DIR "/kyvernassistant"), programLink()));
    raised.clear();
    TemporaryHome home;
    {
        MainWindow window;
        auto* action = window.findChild<QAction*>(QStringLiteral("actionKyvernAssistant"));
        action->trigger();
        action->trigger();
        // The raiser runs once per trigger, the second time for the process already running.
        QCOMPARE(raised.size(), 2);
        QVERIFY(raised.at(0) > 0);
        QCOMPARE(raised.at(1), raised.at(0)); // the running program is not started again
    }
    // Closing the window ends the help program.
    WAIT_UNTIL(Waits::processEnded(raised.first()), "the end of the help program");
}

QTEST_MAIN(TestHelpProgram)
#include "test_helpprogram.moc"
