/*
 * Qt Test cases for the editor's helper functions: table height, text arrangement, the documents
 * path, random draws, held parameter text, six-figure real spelling and list shuffling. Most
 * random cases share the one global RandomGenerator state, so each reseeds it first and compares
 * state() or next() values to show how many numbers a call used. initTestCase runs before any
 * slot, so it alone sees the generator unseeded. The spelling cases take QString::number(value,
 * 'g', 6) as the reference text that RealSpelling must match byte for byte.
 */
#include "HeldParameters.h"
#include "Helpers.h"
#include "RandomGenerator.h"
#include "RealSpelling.h"

#include <QtTest>

#include <QBuffer>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

class TestHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Nothing seeds the generator: every run starts from the same state.
    void initTestCase()
    {
        // Runs before any slot seeds the generator, and expects the same first number that
        // sameSequenceEveryRun gets after seed().
        QCOMPARE(RandomGenerator::next(), 41u);
    }

    void tableHeight_data()
    {
        QTest::addColumn<unsigned>("rows");
        QTest::addColumn<double>("height");
        // The three rows fit 24 plus 20 per row: 0 rows give 24, 1 gives 44, 10 give 224.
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
        // Backslashes become forward slashes and apostrophes become spaces, while angle brackets
        // and double quotes pass through unchanged.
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
        // Depends on the running user's home directory, so the expected path is built from
        // QDir::homePath() and not written out.
        QCOMPARE(getDocumentsPath(), QDir::homePath() + "/Documents");
    }

    void uniformDrawsStayInRange()
    {
        // Reseeding makes all 100000 draws repeat on every run; the checks need the lower bound
        // reachable and the upper one not.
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
            // A fixed bound on magnitude over a seeded, repeatable run.
            QVERIFY(std::fabs(value) <= 4.5602);
        }
        // A spread of zero must give back the mean exactly.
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
        // Reseeding with no argument must restart the identical sequence.
        QCOMPARE(first, second);
        // The classic sequence from seed 1.
        QCOMPARE(first, (QVector<unsigned>{41, 18467, 6334, 26500, 19169}));
    }

    // Values held undrawn read as the draws made at that moment would, and
    // again the same; the generator moves on past them, so the next network's
    // values differ, and reading them moves it nowhere. From seed 8 one of
    // the draws meets a first number of 0 and takes a third.
    void heldDrawReadsAsDrawsMadeThen_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("two numbers a value") << 77u;
        QTest::newRow("a first number of 0") << 8u;
    }
    void heldDrawReadsAsDrawsMadeThen()
    {
        QFETCH(unsigned, seed);
        RandomGenerator::seed(seed);
        QStringList drawnNow;
        for (int p = 0; p < 1500; ++p) drawnNow << QString::number(calculateRandomNormal(0.0, 1.0), 'g', 6);
        // State after 1500 direct draws, which HeldParameters::draw must match.
        const unsigned afterDrawingNow = RandomGenerator::state();

        RandomGenerator::seed(seed);
        const HeldParameters held = HeldParameters::draw(1500);
        const unsigned after = RandomGenerator::state();
        QCOMPARE(after, afterDrawingNow);
        const HeldParameters next = HeldParameters::draw(1500);
        RandomGenerator::seed(after);
        QCOMPARE(held.text(), drawnNow.join(' '));
        // Read a second time to show the text does not change between reads.
        QCOMPARE(held.text(), drawnNow.join(' '));
        QCOMPARE(RandomGenerator::state(), after);
        QVERIFY(next.text() != held.text());
        // The second draw started where the first ended, so its values must differ.
        QVERIFY(next != held);
        QVERIFY(!held.isEmpty());
    }

    void heldTextIsKeptAsStored()
    {
        // A default-constructed value is empty and its text is an empty QString.
        QVERIFY(HeldParameters().isEmpty());
        QCOMPARE(HeldParameters().text(), QString());
        const HeldParameters stored = HeldParameters::stored("0.5  -1");
        QCOMPARE(stored.text(), QString("0.5  -1"));
        // Equality compares the stored text exactly, so the double space separates the two values.
        QVERIFY(stored == HeldParameters::stored("0.5  -1"));
        QVERIFY(stored != HeldParameters::stored("0.5 -1"));
    }

    // Written a block at a time, a draw gives the bytes of its text; a stop
    // asked between blocks ends it after the first, and the generator stays
    // where it stood either way.
    void heldWriteGivesTheTextAndHearsAStop()
    {
        RandomGenerator::seed(5);
        const HeldParameters held = HeldParameters::draw(300000);
        const unsigned after = RandomGenerator::state();
        const QByteArray whole = held.text().toLatin1();
        // 300000 values must exceed 2 << 20 bytes (2097152), enough for several blocks.
        QVERIFY(whole.size() > 2 << 20);

        QByteArray written;
        QBuffer device(&written);
        QVERIFY(device.open(QIODevice::WriteOnly));
        QVERIFY(held.write(device));
        QCOMPARE(written, whole);
        QCOMPARE(RandomGenerator::state(), after);

        QByteArray stopped;
        QBuffer stoppedDevice(&stopped);
        QVERIFY(stoppedDevice.open(QIODevice::WriteOnly));
        int asks = 0;
        // The stop callback says yes on its first ask, so write returns false after one block.
        QVERIFY(!held.write(stoppedDevice, [&asks] { return ++asks > 0; }));
        QCOMPARE(asks, 1);
        // At least 1 << 20 bytes were written before the stop, so the first block is that large.
        QVERIFY(stopped.size() >= 1 << 20);
        QVERIFY(stopped.size() < whole.size());
        QVERIFY(whole.startsWith(stopped));
        QCOMPARE(RandomGenerator::state(), after);

        // A text read from a file goes the same way, in blocks, as its document writes it.
        const QString storedText = QString::fromLatin1(whole) + " 2.5e-07";
        const HeldParameters stored = HeldParameters::stored(storedText);
        QByteArray storedWritten;
        QBuffer storedDevice(&storedWritten);
        QVERIFY(storedDevice.open(QIODevice::WriteOnly));
        QVERIFY(stored.write(storedDevice));
        QCOMPARE(storedWritten, storedText.toLatin1());
        QByteArray storedStopped;
        QBuffer storedStoppedDevice(&storedStopped);
        QVERIFY(storedStoppedDevice.open(QIODevice::WriteOnly));
        asks = 0;
        QVERIFY(!stored.write(storedStoppedDevice, [&asks] { return ++asks > 0; }));
        QCOMPARE(asks, 1);
        QVERIFY(storedStopped.size() >= 1 << 20);
        QVERIFY(storedStopped.size() < storedWritten.size());
    }

    // The project file's spelling of a real, character for character.
    void sixDigitsSpeltAsQString_data()
    {
        QTest::addColumn<double>("value");
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative zero") << -0.0;
        QTest::newRow("one") << 1.0;
        QTest::newRow("negative") << -1.69103;
        QTest::newRow("six digits whole") << 123456.0;
        QTest::newRow("a million") << 1e6;
        // Six figures of 999999.5 round up past 999999, so the spelling must carry to 1e+06.
        QTest::newRow("carry to a million") << 999999.5;
        // Stays just under the half, so it must spell 999999 with no carry.
        QTest::newRow("just below the carry") << 999999.49999;
        QTest::newRow("carry to ten") << 9.9999951;
        QTest::newRow("carry to 1e-05") << 9.9999951e-6;
        QTest::newRow("carry to 1e+100") << -9.9999951e99;
        // The smallest power of ten still spelt without an exponent; the next row rounds to
        // 9.99999e-05, the exponent form.
        QTest::newRow("smallest fixed") << 0.0001;
        QTest::newRow("largest exponent form below") << 0.000099999949;
        QTest::newRow("sine of pi") << 1.2246467991473532e-16;
        QTest::newRow("half after an even figure") << 0.1015625;
        // Both values are exact binary fractions with a half after the sixth figure, so an even
        // and an odd sixth figure show which way ties round.
        QTest::newRow("half after an odd figure") << 0.1171875;
        QTest::newRow("large") << 1.7976931348623157e308;
        QTest::newRow("smallest normal") << 2.2250738585072014e-308;
        QTest::newRow("subnormal") << 4.9406564584124654e-324;
        QTest::newRow("infinity") << -infinity;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }
    void sixDigitsSpeltAsQString()
    {
        QFETCH(double, value);
        QByteArray spelt;
        RealSpelling::appendSixDigits(spelt, value);
        // The reference is QString::number in 'g' form with six figures, converted to Latin-1
        // bytes.
        QCOMPARE(spelt, QString::number(value, 'g', 6).toLatin1());
    }

    // Millions of the generator's values, values at every scale and any bit
    // pattern, and around each half the rounding could go either way.
    void sixDigitsSpeltAsQStringEverywhere()
    {
        long differences = 0;
        QByteArray first;
        const auto check = [&](double value) {
            QByteArray spelt;
            RealSpelling::appendSixDigits(spelt, value);
            const QByteArray expected = QString::number(value, 'g', 6).toLatin1();
            if (spelt == expected) return;
            // Records only the first mismatch, with 17 digits so the exact double can be
            // reproduced.
            if (differences++ == 0) first = QByteArray::number(value, 'g', 17) + ": " + spelt + " against " + expected;
        };
        RandomGenerator::seed(1);
        for (int i = 0; i < 3000000; ++i) check(calculateRandomNormal(0.0, 1.0));
        std::mt19937_64 bits(7);
        for (int i = 0; i < 1000000; ++i) {
            const quint64 pattern = bits();
            double value;
            // Reinterprets 64 random bits as a double, so NaNs, infinities and subnormals come up
            // as well as ordinary values.
            std::memcpy(&value, &pattern, sizeof value);
            check(value);
        }
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        // bits() % 60 - 30 gives exponents from -30 to 29, so values in (-1, 1) are spread over 60
        // decades.
        for (int i = 0; i < 1000000; ++i) check(unit(bits) * std::pow(10.0, int(bits() % 60) - 30));
        for (int exponent = -30; exponent <= 30; ++exponent) {
            for (const double figures : {1.0, 1.000005, 1.234565, 9.999995, 2.5}) {
                const double value = figures * std::pow(10.0, exponent);
                // Each value is also checked one step toward zero and one step away from it, on
                // both sides of a rounding boundary.
                for (const double near : {value, std::nextafter(value, 0.0), std::nextafter(value, 1e308)}) {
                    check(near);
                    check(-near);
                }
            }
        }
        // Binary fractions with seven figures ending in 5: exact halves.
        for (int whole = 1; whole < 1000000; whole += 3)
            for (int shift = 0; shift < 24; shift += 3) check(std::ldexp(double(whole), -shift));
        // All cases run before the one verdict, so the message gives the count and the first
        // difference.
        QVERIFY2(differences == 0, qPrintable(QString::number(differences) + " differ, first " + first));
    }

    void reversedRangeStaysBetween()
    {
        RandomGenerator::seed();
        for (int i = 0; i < 10000; ++i) {
            // Bounds passed high first: the first argument may be returned and the second never,
            // matching the forward case.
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
        // Skips size - 1 numbers; for sizes 0 and 1 it skips none, so the shuffle must draw
        // nothing then.
        for (int i = 1; i < size; ++i) RandomGenerator::next();
        QCOMPARE(next, RandomGenerator::next());
        QStringList sorted = shuffled;
        // Sorting both lists shows the shuffle is a permutation, with nothing lost or added.
        sorted.sort();
        QStringList expected = list;
        expected.sort();
        QCOMPARE(sorted, expected);
    }

    void shuffleKeepsTheStrings()
    {
        QCOMPARE(shuffleStringList({}), QStringList());
        QCOMPARE(shuffleStringList({"a"}), QStringList({"a"}));
        // Duplicate strings must both survive the shuffle.
        const QStringList list{"Training", "Training", "Testing"};
        QStringList shuffled = shuffleStringList(list);
        QCOMPARE(shuffled.size(), 3);
        shuffled.sort();
        QCOMPARE(shuffled, QStringList({"Testing", "Training", "Training"}));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestHelpers)
#include "test_helpers.moc"
