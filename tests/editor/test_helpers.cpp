#include "HeldParameters.h"
#include "Helpers.h"
#include "RandomGenerator.h"

#include <QtTest>

#include <cmath>

class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Nothing seeds the generator: every run starts from the same state.
    void initTestCase()
    {
        QCOMPARE(RandomGenerator::next(), 41u);
    }

    void tableHeight_data()
    {
        QTest::addColumn<unsigned>("rows");
        QTest::addColumn<double>("height");
        QTest::newRow("empty") << 0u << 24.0;
        QTest::newRow("one") << 1u << 44.0;
        QTest::newRow("ten") << 10u << 224.0;
    }
    void tableHeight()
    {
        QFETCH(unsigned, rows);
        QFETCH(double, height);
        QCOMPARE(calculateTableHeight(rows), height);
    }

    void arrangeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("arranged");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("plain") << "sepal length" << "sepal length";
        QTest::newRow("windows path") << "C:\\data\\iris.dat" << "C:/data/iris.dat";
        QTest::newRow("apostrophe") << "Fisher's iris" << "Fisher s iris";
        QTest::newRow("markup stays") << "a<b>\"c\"" << "a<b>\"c\"";
    }
    void arrangeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, arranged);
        QCOMPARE(::arrangeText(text), arranged);
    }

    void documentsPath()
    {
        QCOMPARE(getDocumentsPath(), QDir::homePath() + "/Documents");
    }

    void uniformDrawsStayInRange()
    {
        RandomGenerator::seed();
        for (int i = 0; i < 100000; ++i) {
            const double value = calculateRandomUniform(-1.0, 1.0);
            QVERIFY(value >= -1.0);
            QVERIFY(value < 1.0);
        }
    }

    void normalDrawsAreFiniteAndBounded()
    {
        RandomGenerator::seed();
        for (int i = 0; i < 100000; ++i) {
            const double value = calculateRandomNormal(0.0, 1.0);
            QVERIFY(std::isfinite(value));
            QVERIFY(std::fabs(value) <= 4.5602);
        }
        QCOMPARE(calculateRandomNormal(3.5, 0.0), 3.5);
    }

    void sameSequenceEveryRun()
    {
        RandomGenerator::seed();
        QVector<unsigned> first;
        for (int i = 0; i < 5; ++i) first << RandomGenerator::next();
        RandomGenerator::seed();
        QVector<unsigned> second;
        for (int i = 0; i < 5; ++i) second << RandomGenerator::next();
        QCOMPARE(first, second);
        // The classic sequence from seed 1.
        QCOMPARE(first, (QVector<unsigned>{41, 18467, 6334, 26500, 19169}));
    }

    // Skipping lands where as many draws would, across the carries of every bit.
    void skipMovesAsDrawsWould_data()
    {
        QTest::addColumn<unsigned>("start");
        QTest::addColumn<quint64>("count");
        QTest::newRow("none") << 1u << quint64(0);
        QTest::newRow("one") << 1u << quint64(1);
        QTest::newRow("three") << 12345u << quint64(3);
        QTest::newRow("a power of two") << 7u << quint64(1024);
        QTest::newRow("odd, many bits") << 0xFFFFFFFFu << quint64(100001);
        QTest::newRow("beyond 2^32 draws") << 99u << (quint64(1) << 32) + 5;
    }
    void skipMovesAsDrawsWould()
    {
        QFETCH(unsigned, start);
        QFETCH(quint64, count);
        // The state repeats every 2^32 draws.
        const quint64 steps = count % (quint64(1) << 32);
        RandomGenerator::seed(start);
        for (quint64 i = 0; i < steps; ++i) RandomGenerator::next();
        const unsigned drawn = RandomGenerator::state();
        RandomGenerator::seed(start);
        RandomGenerator::skip(count);
        QCOMPARE(RandomGenerator::state(), drawn);
    }

    // Values held undrawn read as the draws made at that moment would, and
    // again the same; the generator moves on past them, so the next network's
    // values differ, and reading them moves it nowhere.
    void heldDrawReadsAsDrawsMadeThen()
    {
        RandomGenerator::seed(77);
        QStringList drawnNow;
        for (int p = 0; p < 1500; ++p) drawnNow << QString::number(calculateRandomNormal(0.0, 1.0), 'g', 6);

        RandomGenerator::seed(77);
        const HeldParameters held = HeldParameters::draw(1500);
        const unsigned after = RandomGenerator::state();
        QVERIFY(after != 77u);
        const HeldParameters next = HeldParameters::draw(1500);
        RandomGenerator::seed(after);
        QCOMPARE(held.text(), drawnNow.join(' '));
        QCOMPARE(held.text(), drawnNow.join(' '));
        QCOMPARE(RandomGenerator::state(), after);
        QVERIFY(next.text() != held.text());
        QVERIFY(next != held);
        QVERIFY(!held.isEmpty());
    }

    void heldTextIsKeptAsStored()
    {
        QVERIFY(HeldParameters().isEmpty());
        QCOMPARE(HeldParameters().text(), QString());
        const HeldParameters stored = HeldParameters::stored("0.5  -1");
        QCOMPARE(stored.text(), QString("0.5  -1"));
        QVERIFY(stored == HeldParameters::stored("0.5  -1"));
        QVERIFY(stored != HeldParameters::stored("0.5 -1"));
    }

    void reversedRangeStaysBetween()
    {
        RandomGenerator::seed();
        for (int i = 0; i < 10000; ++i) {
            const double value = calculateRandomUniform(1.0, -1.0);
            QVERIFY(value <= 1.0);
            QVERIFY(value > -1.0);
        }
    }

    void shuffleDrawsOneNumberPerSwap_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("five") << 5;
    }

    void shuffleDrawsOneNumberPerSwap()
    {
        QFETCH(int, size);
        QStringList list;
        for (int i = 0; i < size; ++i) list << QString::number(i);
        RandomGenerator::seed();
        const QStringList shuffled = shuffleStringList(list);
        const unsigned next = RandomGenerator::next();
        RandomGenerator::seed();
        for (int i = 1; i < size; ++i) RandomGenerator::next();
        QCOMPARE(next, RandomGenerator::next());
        QStringList sorted = shuffled;
        sorted.sort();
        QStringList expected = list;
        expected.sort();
        QCOMPARE(sorted, expected);
    }

    void shuffleKeepsTheStrings()
    {
        QCOMPARE(shuffleStringList({}), QStringList());
        QCOMPARE(shuffleStringList({"a"}), QStringList({"a"}));
        const QStringList list{"Training", "Training", "Testing"};
        QStringList shuffled = shuffleStringList(list);
        QCOMPARE(shuffled.size(), 3);
        shuffled.sort();
        QCOMPARE(shuffled, QStringList({"Testing", "Training", "Training"}));
    }
};

QTEST_MAIN(TestHelpers)
#include "test_helpers.moc"
