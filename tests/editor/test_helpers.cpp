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
