/*
 * Tests how the data set page loads numeric data files, and how the reader underneath it behaves.
 * Most tests build a DataSetFixture, write or copy files into its folder and load them with
 * fixture.load, which returns the error text or an empty string. They then check the page's
 * getters, its named table and line edit controls, the output lines and the project's saved flag.
 * Some tests call DataFileReader::read on a QBuffer or on the counting RepeatedValues device, to
 * reach block boundaries and limits without the page. The LoadProgress show delay is global, so
 * the tests that zero it restore it with a scope guard.
 */
#include "test_dataset_support.h"
#include "ProgressShown.h"

#include "DataFileReader.h"
#include "LoadProgress.h"
#include "LoadProgressDialog.h"
#include "NeuralNetworkWidget.h"
#include "TerminationSignals.h"

#include <QBuffer>
#include <QFileDialog>
#include <QHeaderView>
#include <QProgressBar>
#include <QScopeGuard>
#include <QWheelEvent>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>

using Matrix = QVector< QVector<double> >;

namespace {

// A file of "1 " repeated for the given size, that counts what is read of it.
class RepeatedValues : public QIODevice
{
public:
    // Opens itself read-only at construction, so a reader can take it straight away without
    // calling open.
    explicit RepeatedValues(qint64 size) : size(size) { open(QIODevice::ReadOnly); }
    // Reports the device as sequential, a stream with no random access, so a reader cannot seek
    // through it and must take it piece by piece.
    bool isSequential() const override { return true; }
    // Running total of the bytes handed out so far. A test reads it after a read to see how far
    // the reader went before stopping.
    qint64 served = 0;

protected:
    // The byte at absolute position p is '1' for even p and a blank for odd p, so the stream is
    // one unbroken line "1 1 1 ..." with no line end. Example: with served at 3 and maximum 4, it
    // writes positions 3 to 6 as " 1 1".
    qint64 readData(char* data, qint64 maximum) override
    {
        // Takes no more than the bytes still left. served never passes size, so count is never
        // negative and falls to 0 once all size bytes are out.
        const qint64 count = qMin(maximum, size - served);
        for (qint64 i = 0; i < count; ++i) data[i] = (served + i) % 2 == 0 ? '1' : ' ';
        served += count;
        return count;
    }
    // Refuses every write with -1, the QIODevice failure value, since the device is read-only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Total length of the stream in bytes, fixed at construction.
    const qint64 size;
};

}

// Each private slot is one Qt test, and a slot paired with a _data slot runs once per row, taking
// its columns through QFETCH. Each test builds its own DataSetFixture, so pages and files do not
// carry over from one test to the next.
class TestDataSetLoading : public QObject
{
    Q_OBJECT

private slots:
    // A fresh page holds no file: no name and all counts zero. Its tables, line edits and button
    // already have their fixed shape.
    void newPage()
    {
        DataSetFixture fixture;
        DataSetWidget* page = fixture.page;
        QCOMPARE(page->getDataFileName(), QString());
        // The nine counts are unsigned and small, so a sum of zero shows that each one is zero.
        QCOMPARE(page->getVariablesNumber() + page->getInstancesNumber() + page->getInputVariablesNumber()
                     + page->getTargetVariablesNumber() + page->getUnusedVariablesNumber()
                     + page->getTrainingInstancesNumber() + page->getGeneralizationInstancesNumber()
                     + page->getTestingInstancesNumber() + page->getUnusedInstancesNumber(),
                 0u);
        QCOMPARE(fixture.control<QTableWidget>("instancesTableWidget")->columnCount(), 10);
        QCOMPARE(fixture.control<QTableWidget>("variablesTableWidget")->columnCount(), 4);
        // With no rows the preview is only its header height. This matches the formula rows * 20 +
        // 24 that the preview test checks.
        QCOMPARE(fixture.control<QTableWidget>("filePreviewTableWidget")->maximumHeight(), 24);
        QVERIFY(fixture.control<QLineEdit>("dataFileNameLineEdit")->isReadOnly());
        QVERIFY(fixture.control<QLineEdit>("trainingInstancesLineEdit")->isReadOnly());
        QCOMPARE(fixture.control<QPushButton>("browsePushButton")->text(), QString("Browse data file"));
    }

    // The checks run in the order file name, inputs, targets.
    void taskChecks()
    {
        DataSetFixture fixture;
        DataSetWidget* page = fixture.page;
        // checkDataFileName throws std::logic_error, prefixing the task name to the message, and
        // writes the same line to the output, as the next two checks show.
        try {
            page->checkDataFileName("Perform training");
            QFAIL("no error");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString(error.what()), QString("Perform training error: Data file has not been selected."));
        }
        QCOMPARE(fixture.outputLines().last(), QString("Perform training error: Data file has not been selected."));

        // After a 4 x 3 file loads, all three checks pass. So the uses given by default leave at
        // least one input variable and one target variable.
        fixture.writeMatrix("data.dat", 4, 3);
        fixture.page->setDataFile("data.dat");
        page->checkDataFileName("T");
        page->checkInputVariablesNumber("T");
        page->checkTargetVariablesNumber("T");

        // Setting the third variable to Input leaves no target. This shows the default target is
        // the last variable, as clearVariablesInformation also finds.
        fixture.variableCombo(2)->setCurrentText("Input");
        QVERIFY_EXCEPTION_THROWN(page->checkTargetVariablesNumber("T"), std::logic_error);
        QCOMPARE(fixture.outputLines().last(), QString("T error: The number of target variables in the data set is zero."));
        // With every variable a Target, the input check is the one that fails.
        for (int row = 0; row < 3; ++row) fixture.variableCombo(row)->setCurrentText("Target");
        QVERIFY_EXCEPTION_THROWN(page->checkInputVariablesNumber("T"), std::logic_error);
        QCOMPARE(fixture.outputLines().last(), QString("T error: The number of input variables in the data set is zero."));
    }

    // Each row names a file in the test data folder. An empty message means the load must pass and
    // give exactly values. Otherwise the message, with %1 filled in by the file name, is the error
    // that must come back.
    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Matrix>("values");

        // Failing rows never compare a matrix, so they carry an empty one.
        const Matrix none;
        QTest::newRow("blank and white-space lines") << QString("blank_lines.dat") << QString() << Matrix{{1, 2}, {3, 4}};
        QTest::newRow("tabs and runs of blanks") << QString("tabs.dat") << QString() << Matrix{{1, 2, 3}, {4, 5, 6}};
        QTest::newRow("signs and points") << QString("signs.dat") << QString() << Matrix{{1, -2, 0.5}, {5, -0.25, 0}};
        QTest::newRow("windows line ends") << QString("crlf.dat") << QString() << Matrix{{1, 2}, {3, 4}};
        QTest::newRow("no last line end") << QString("no_last_line_end.dat") << QString() << Matrix{{1, 2}, {3, 4}};
        QTest::newRow("byte order mark") << QString("bom.dat") << QString() << Matrix{{1, 2}, {3, 4}};
        QTest::newRow("no-break space separates") << QString("no_break_space.dat") << QString() << Matrix{{1, 2}, {3, 4}};
        // Letters, a header line, exponent notation, a second point, a lone or doubled sign and
        // percent all give the same non-numeric error. Only plain signed decimals pass.
        QTest::newRow("letter") << QString("letter.dat") << "Error: File %1 contains non numeric data." << none;
        QTest::newRow("header line") << QString("header.dat") << "Error: File %1 contains non numeric data." << none;
        QTest::newRow("exponent") << QString("exponent.dat") << "Error: File %1 contains non numeric data." << none;
        QTest::newRow("non-ASCII letter") << QString("non_ascii_letter.dat") << "Error: File %1 contains non numeric data." << none;
        QTest::newRow("two points") << QString("two_points.dat") << "Error: File %1 contains non numeric data." << none;
        QTest::newRow("lone minus") << QString("lone_minus.dat") << "Error: File %1 contains non numeric data." << none;
        QTest::newRow("signs in a row") << QString("signs_in_a_row.dat") << "Error: File %1 contains non numeric data." << none;
        QTest::newRow("percent") << QString("percent.dat") << "Error: File %1 contains non numeric data." << none;
        // A number too small for a double loads as zero, keeping its minus sign as -0.0, instead
        // of failing.
        QTest::newRow("written in full, rounds to zero") << QString("rounds_to_zero.dat") << QString()
                                                         << Matrix{{1, 0}, {-0.0, 2}};
        QTest::newRow("beyond the largest real") << QString("beyond_largest.dat")
                                                 << "Error: File %1 contains a number beyond the largest real number."
                                                 << none;
        // A comma, an apostrophe and a double quote each have their own message.
        QTest::newRow("comma") << QString("comma.dat") << "Error: File %1 contains the comma character which is not allowed." << none;
        // When a file holds both a letter and a comma, the letter's error is the one reported.
        QTest::newRow("letter beats comma") << QString("letter_and_comma.dat") << "Error: File %1 contains non numeric data." << none;
        QTest::newRow("apostrophe") << QString("apostrophe.dat") << "Error: File %1 contains the single quotes character which is not allowed." << none;
        QTest::newRow("double quote") << QString("double_quote.dat") << "Error: File %1 contains the double quotes character which is not allowed." << none;
        QTest::newRow("rows of different lengths") << QString("columns.dat") << "Error: Data file %1 has not the same number of columns" << none;
        // A file of nothing but white space counts as empty, the same as a file of zero bytes.
        QTest::newRow("empty file") << QString("empty.dat") << "Error: File %1 is empty." << none;
        QTest::newRow("only white space") << QString("white_space.dat") << "Error: File %1 is empty." << none;
        // At least two instances and two variables are needed. One of either is refused with its
        // own message.
        QTest::newRow("one instance") << QString("one_instance.dat") << "Error: Only one instance found in data file, more than one needed." << none;
        QTest::newRow("one variable") << QString("one_variable.dat") << "Error: Only one variable found in data file, more than one needed." << none;
    }

    // A file that fails changes nothing on the page: name, data, tables, counts, saved flag.
    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(Matrix, values);

        DataSetFixture fixture;
        // A good 5 x 3 file is loaded first and the project is marked saved. A failing load then
        // has a state to leave alone, and any change would show as a false saved flag.
        fixture.writeMatrix("previous.dat", 5, 3);
        QCOMPARE(fixture.load("previous.dat"), QString());
        fixture.project->setSaved(true);
        const Matrix previous = fixture.page->getDataMatrix();
        const QVector<double> previousMeans = fixture.page->getMeans();
        // The output line count is taken now, so a failure can be shown to add exactly one line.
        const int lines = fixture.outputLines().size();

        // The file is copied from the test data folder into the fixture's folder, so it loads
        // under its bare name.
        QVERIFY(QFile::copy(QString(KYVERN_TEST_DATA_DIR) + "/dataset/loading/" + file, fixture.path(file)));
        const QString error = fixture.load(file);
        // A passing load replaces the page's data, name and counts, and marks the project unsaved.
        if (message.isEmpty()) {
            QCOMPARE(error, QString());
            QCOMPARE(fixture.page->getDataMatrix(), values);
            QCOMPARE(fixture.page->getDataFileName(), file);
            QCOMPARE(fixture.page->getVariablesNumber(), static_cast<unsigned>(values.first().size()));
            QCOMPARE(fixture.page->getInstancesNumber(), static_cast<unsigned>(values.size()));
            QCOMPARE(fixture.project->getSaved(), false);
            return;
        }
        // The file name goes into %1, so each failure names the file that was refused.
        const QString expected = message.arg(file);
        QCOMPARE(error, expected);
        QCOMPARE(fixture.outputLines().size(), lines + 1);
        QCOMPARE(fixture.outputLines().last(), expected);
        QCOMPARE(fixture.page->getDataFileName(), QString("previous.dat"));
        QCOMPARE(fixture.page->getDataMatrix(), previous);
        QCOMPARE(fixture.page->getMeans(), previousMeans);
        QCOMPARE(fixture.page->getVariablesNumber(), 3u);
        QCOMPARE(fixture.page->getInstancesNumber(), 5u);
        QCOMPARE(fixture.control<QTableWidget>("variablesTableWidget")->rowCount(), 3);
        // Four preview rows for five instances means the first two rows, a "..." row and the last
        // row. The preview test checks this same shape.
        QCOMPARE(fixture.control<QTableWidget>("filePreviewTableWidget")->rowCount(), 4);
        QCOMPARE(fixture.project->getSaved(), true);
    }

    // Only a missing file reads as "does not exist"; anything else that
    // stands at the name is named, and never waited on.
    void notARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Only "missing" leaves the name empty on disk. Every other kind makes something there,
        // and its message says what it is, naming a link's target as it was written.
        QTest::newRow("missing") << "missing" << "Error: Data file %1 does not exist.";
        QTest::newRow("device") << "device" << "Error: Data file %1 is a character device, not a regular file.";
        QTest::newRow("link to a device")
            << "device link" << "Error: Data file %1 is a link to /dev/zero, a character device, not a regular file.";
        QTest::newRow("pipe") << "pipe" << "Error: Data file %1 is a FIFO (named pipe), not a regular file.";
        QTest::newRow("folder") << "folder" << "Error: Data file %1 is a folder, not a regular file.";
        QTest::newRow("link to a folder with a slash")
            << "folder link" << "Error: Data file %1 is a link to sub/, a folder, not a regular file.";
        QTest::newRow("dangling link") << "dangling link" << "Error: Data file %1 is a link to nowhere, where nothing stands.";
    }
    // kind picks what to put at the name before loading it. For "missing" nothing is made and
    // missing.dat stays absent.
    void notARegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        DataSetFixture fixture;
        QString name = "missing.dat";
        if (kind == "device") {
            // An absolute device path that the fixture does not create. Read as a stream,
            // /dev/zero would never end.
            name = "/dev/zero";
        } else if (kind == "pipe") {
            // Makes a named pipe with mode 0600. Opening a FIFO to read would block until a writer
            // came, so the expected message shows the page refuses it without opening it.
            QCOMPARE(::mkfifo(QFile::encodeName(fixture.path("pipe.dat")).constData(), 0600), 0);
            name = "pipe.dat";
        } else if (kind == "folder") {
            QDir(fixture.folder.path()).mkdir("folder.dat");
            name = "folder.dat";
        } else if (kind.endsWith("link")) {
            // sub is made for every link kind, so "sub/" resolves to a folder. The dangling link
            // points at "nowhere", which is never made.
            QDir(fixture.folder.path()).mkdir("sub");
            // Picks the link target: /dev/zero for a device link, sub/ with its slash for a folder
            // link, and nowhere for a dangling link.
            const QByteArray target = kind == "device link" ? "/dev/zero" : kind == "folder link" ? "sub/" : "nowhere";
            QCOMPARE(::symlink(target.constData(), QFile::encodeName(fixture.path("link.dat")).constData()), 0);
            name = "link.dat";
        }
        const QString expected = message.arg(name);
        QCOMPARE(fixture.load(name), expected);
        QCOMPARE(fixture.outputLines().last(), expected);
        // The fixture is fresh, so a refused name leaves the page with no file name and an empty
        // matrix.
        QCOMPARE(fixture.page->getDataFileName(), QString());
        QVERIFY(fixture.page->getDataMatrix().isEmpty());
    }

    // What the page holds after a file that a small one came before: the new
    // file whole, or the small one whole with the line that refused the new.
    void pageAfterLoad_data()
    {
        // A name gets a file with content, or a folder when content is null. The statistics are
        // minimum, maximum, mean and deviation of the first variable. The architecture and
        // parameter count are what the network page must show after a load that passes.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");       // null: a folder of that name
        QTest::addColumn<QString>("message");          // empty: the load passes
        QTest::addColumn<QVector<double>>("statistics"); // minimum, maximum, mean, deviation of variable 1
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<unsigned>("parameters");

        // Makes 5 lines in which column j of line i holds (i + j) % 10. Column 0 is then 0, 1, 2,
        // 3, 4: minimum 0, maximum 4, mean 2. The squared deviations sum to 10, and 10 / (5 - 1) =
        // 2.5, so the expected sqrt(2.5) is the sample deviation.
        auto wide = [](int variables) {
            QByteArray content;
            for (int i = 0; i < 5; ++i) {
                for (int j = 0; j < variables; ++j) content += QByteArray::number((i + j) % 10) + ' ';
                content += '\n';
            }
            return content;
        };
        // A 1 followed by 120 zeros is written out in full as 1e120, since exponent notation is
        // refused.
        const QByteArray e120(120, '0');
        const QByteArray e307(307, '0');
        const QVector<double> none;
        // Wider files, up to the limit, are the wide file benchmark's.
        QTest::newRow("40 columns") << "wide.dat" << wide(40) << QString()
                                    << QVector<double>{0, 4, 2, std::sqrt(2.5)} << "39 39 1" << 1600u;
        // 5001 variables goes past the reader's limit of 5000, so the load is refused with a
        // message naming both that limit and the parameter limit.
        QTest::newRow("5001 columns") << "wider.dat" << wide(5001)
            << "Error: Data file wider.dat has more than 5000 variables: their default network is above the limit "
               "of 25000000 parameters." << none << QString() << 0u;
        // The column is 1e120, 2e120, 3e120, so the mean is 2e120. The deviations are plus and
        // minus 1e120, and their squares sum to 2e240; divided by 2 and rooted, that gives 1e120.
        // The network row "1 2 1" has 1*2 + 2 + 2*1 + 1 = 7 parameters.
        QTest::newRow("1e120 to 3e120") << "huge.dat" << QByteArray("1" + e120 + " 1\n2" + e120 + " 2\n3" + e120 + " 3\n")
                                        << QString() << QVector<double>{1e120, 3e120, 2e120, 1e120} << "1 2 1" << 7u;
        // The column is 1.7e308, -1.7e308, 0. Squaring 1.7e308 directly would overflow to
        // infinity, so the finite deviation expected here requires statistics that avoid that
        // overflow.
        QTest::newRow("1.7e308, -1.7e308 and 0") << "extreme.dat"
                                                  << QByteArray("17" + e307 + " 1\n-17" + e307 + " 2\n0 3\n") << QString()
                                                  << QVector<double>{-1.7e308, 1.7e308, 0, 1.7e308} << "1 2 1" << 7u;
        // A null content makes a folder of this name, which must be refused without touching the
        // page loaded before it.
        QTest::newRow("a folder") << "folder.dat" << QByteArray() << "Error: Data file folder.dat is a folder, not a regular file."
                                  << none << QString() << 0u;
    }
    void pageAfterLoad()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFETCH(QVector<double>, statistics);
        QFETCH(QString, architecture);
        QFETCH(unsigned, parameters);

        DataSetFixture fixture;
        NeuralNetworkWidget* network = fixture.project->getNeuralNetworkWidget();
        fixture.writeMatrix("previous.dat", 5, 3);
        QCOMPARE(fixture.load("previous.dat"), QString());
        fixture.project->setSaved(true);
        const Matrix previous = fixture.page->getDataMatrix();
        // The network is captured as XML, so a refused load can be shown to leave the network
        // exactly as it was.
        const QString previousNetwork = network->toXML().toString();
        const int lines = fixture.outputLines().size();

        if (content.isNull()) {
            QVERIFY(QDir(fixture.folder.path()).mkdir(name));
        } else {
            fixture.write(name, content);
        }
        const QString error = fixture.load(name);
        QCOMPARE(error, message);
        if (!message.isEmpty()) {
            // Exactly one new output line, the error, and nothing else.
            QCOMPARE(fixture.outputLines().mid(lines), QStringList{message});
            QCOMPARE(fixture.page->getDataFileName(), QString("previous.dat"));
            QCOMPARE(fixture.page->getDataMatrix(), previous);
            QCOMPARE(fixture.page->getVariablesNumber(), 3u);
            QCOMPARE(fixture.control<QTableWidget>("variablesTableWidget")->rowCount(), 3);
            QCOMPARE(network->toXML().toString(), previousNetwork);
            QCOMPARE(fixture.project->getSaved(), true);
            return;
        }
        // A load that passes writes no output line at all.
        QCOMPARE(fixture.outputLines().size(), lines);
        QCOMPARE(fixture.page->getDataFileName(), name);
        const QVector<double> found{fixture.page->getMinimums().at(0), fixture.page->getMaximums().at(0),
                                    fixture.page->getMeans().at(0), fixture.page->getStandardDeviations().at(0)};
        for (int k = 0; k < 4; ++k) {
            // The tolerance is 1e-12 relative to the expected value, with a floor of 1 so values
            // near zero get an absolute bound. On failure the found value is printed to 17 digits.
            QVERIFY2(std::fabs(found[k] - statistics[k]) <= 1e-12 * qMax(1.0, std::fabs(statistics[k])),
                     qPrintable(QString::number(found[k], 'g', 17)));
        }
        QCOMPARE(network->findChild<QLineEdit*>("architectureLineEdit")->text(), architecture);
        QCOMPARE(network->getParametersNumber(), parameters);
        // The scaling table has one row per input, and the inputs are the first number of the
        // architecture. For "39 39 1" that is 39 rows, and 39*39 + 39 + 39*1 + 1 = 1600
        // parameters.
        QCOMPARE(network->getScalingTableWidget()->rowCount(), architecture.section(' ', 0, 0).toInt());
        QCOMPARE(fixture.project->getSaved(), false);
    }

    // Lines that cross the reader's blocks, and one line longer than a block.
    void largeFiles()
    {
        DataSetFixture fixture;
        QByteArray content;
        // 150000 lines of "i i.25" come to well over a megabyte, so many lines straddle the
        // reader's block ends.
        const int instances = 150000;
        for (int i = 0; i < instances; ++i) {
            content += QByteArray::number(i) + " " + QByteArray::number(i + 0.25, 'f', 2) + "\n";
        }
        fixture.write("long.dat", content);
        QCOMPARE(fixture.load("long.dat"), QString());
        const Matrix& matrix = fixture.page->getDataMatrix();
        QCOMPARE(matrix.size(), instances);
        for (int i = 0; i < instances; ++i) {
            // i + 0.25 is exact in binary, so each row is compared exactly. The loop names the
            // first wrong row instead of dumping the whole matrix.
            if (matrix.at(i) != QVector<double>{double(i), i + 0.25}) {
                QFAIL(qPrintable(QString("row %1 misread").arg(i)));
            }
        }
        // The second column runs from 0.25 to 149999.25, so its mean is 149999 / 2 + 0.25 =
        // 74999.75, which is exact in a double.
        QCOMPARE(fixture.page->getMeans().at(1), (instances - 1) / 2.0 + 0.25);

        // One line longer than a block, read straight from the reader.
        QByteArray wide;
        // Two lines of 300000 numbers each. The first line alone is well over a megabyte, so no
        // single block holds it whole.
        for (int line = 0; line < 2; ++line) {
            for (int j = 0; j < 300000; ++j) wide += QByteArray::number(j + line) + ' ';
            wide += '\n';
        }
        QBuffer buffer(&wide);
        buffer.open(QIODevice::ReadOnly);
        Matrix wideMatrix;
        QCOMPARE(DataFileReader::read(buffer, wideMatrix), DataFileReader::NoFailure);
        QCOMPARE(wideMatrix.size(), 2);
        QCOMPARE(wideMatrix.at(0).size(), 300000);
        QCOMPARE(wideMatrix.at(1).last(), 300000.0);
    }

    // What lies across the reader's block ends reads as if the line were whole.
    void acrossBlocks_data()
    {
        QTest::addColumn<QByteArray>("tail");     // starts two bytes before the first block ends
        QTest::addColumn<int>("failure");
        QTest::addColumn<QVector<double>>("lastRow");
        // Rows that must read give NoFailure and the exact last row. Rows that fail give only the
        // failure code.
        const int none = DataFileReader::NoFailure;
        QTest::newRow("number") << QByteArray("1 2345.5\n") << none << QVector<double>{1, 2345.5};
        // The tail starts two bytes before the block end, so "1" and the first byte of the
        // two-byte no-break space fall in the first block and its second byte falls in the next.
        // The separator must still be recognised.
        QTest::newRow("no-break space") << QByteArray("1\xC2\xA0" "2\n") << none << QVector<double>{1, 2};
        // Same as above for a three-byte space: its first byte ends the first block and its other
        // two start the next.
        QTest::newRow("ideographic space") << QByteArray("7\xE3\x80\x80" "8\n") << none << QVector<double>{7, 8};
        // A letter 3 MiB past the line start, beyond a field of fives. It is still reported as
        // non-numeric, ahead of any size failure the long field could give.
        QTest::newRow("letter three blocks on") << QByteArray("1 " + QByteArray(3 << 20, '5') + " x\n")
                                                << int(DataFileReader::NonNumericData) << QVector<double>();
        // The comma comes early, but a letter three blocks later in the same line still makes the
        // line non-numeric. This matches the fixture row where the letter beats the comma.
        QTest::newRow("comma before a far letter") << QByteArray("1,2" + QByteArray(3 << 20, ' ') + "y\n")
                                                   << int(DataFileReader::NonNumericData) << QVector<double>();
        // A field of any length is read for what it is.
        const QByteArray longRun(2 << 20, '0');
        QTest::newRow("long run of zeros") << QByteArray("1 " + longRun + "\n") << none << QVector<double>{1, 0};
        QTest::newRow("long zeros before a digit") << QByteArray("1 -" + longRun + "5\n") << none
                                                   << QVector<double>{1, -5};
        // A 1 after two million zeros past the point is far below the smallest double, so the
        // field reads as 0.
        QTest::newRow("long zeros after the point") << QByteArray("1 0." + longRun + "1\n") << none
                                                    << QVector<double>{1, 0};
        // Two million threes after the point read as the double nearest one third, compared
        // exactly.
        QTest::newRow("long fraction") << QByteArray("1 ." + QByteArray(2 << 20, '3') + "\n") << none
                                       << QVector<double>{1, 1.0 / 3};
        QTest::newRow("long digits, then a point") << QByteArray("1 " + longRun + "2.5" + longRun + "\n") << none
                                                   << QVector<double>{1, 2.5};
        // Two million nines go past the largest double and give NumberTooLarge.
        QTest::newRow("long run of nines") << QByteArray("1 " + QByteArray(2 << 20, '9') + "\n")
                                           << int(DataFileReader::NumberTooLarge) << QVector<double>();
        // A second point, even megabytes away from the first, makes the field non-numeric.
        QTest::newRow("long number with a second point") << QByteArray("1 " + longRun + "." + longRun + ".\n")
                                                         << int(DataFileReader::NonNumericData) << QVector<double>();
        // \xC3 opens a two-byte UTF-8 character, but a newline follows it. The read fails as
        // non-numeric instead of taking the newline as part of the character.
        QTest::newRow("broken character ends no line") << QByteArray("1 2\xC3\n3 4\n")
                                                       << int(DataFileReader::NonNumericData) << QVector<double>();
    }
    void acrossBlocks()
    {
        QFETCH(QByteArray, tail);
        QFETCH(int, failure);
        QFETCH(QVector<double>, lastRow);
        QByteArray content;
        while (content.size() < (1 << 20) - 64) content += "3 4\n";
        // Pads with blanks and one newline so the total is exactly (1 << 20) - 2. Example: if the
        // loop stops at size s, the padding is (1 << 20) - 3 - s blanks, and s + that + 1 gives (1
        // << 20) - 2. The first two bytes of the tail then close the first block.
        content += QByteArray((1 << 20) - 2 - content.size() - 1, ' ') + '\n';
        QCOMPARE(content.size(), (1 << 20) - 2);
        content += tail;

        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        Matrix matrix;
        QCOMPARE(int(DataFileReader::read(buffer, matrix)), failure);
        // Only rows that read are expected to carry a last row. A failing read's matrix is not
        // compared.
        if (failure == DataFileReader::NoFailure) QCOMPARE(matrix.last(), lastRow);
    }

    // A first line beyond the caller's limit is refused once it shows it,
    // whatever the size of the file.
    void firstLineBeyondTheLimit()
    {
        // A single 100 MiB line of "1 1 1 ...", read with a limit of 5000 variables.
        RepeatedValues file(qint64(100) << 20);
        Matrix matrix;
        QCOMPARE(DataFileReader::read(file, matrix, 5000), DataFileReader::VariablesLimit);
        // The reader must stop within 2 MiB of the start of that line, so the cost of refusing it
        // does not grow with the file.
        QVERIFY2(file.served <= (2 << 20), QByteArray::number(file.served));
        QVERIFY(matrix.isEmpty());

        // With a limit of 2, the third number goes past the limit before the x is reached, so the
        // limit is reported instead of non-numeric data.
        QByteArray marked = "1 2 3 x\n";
        QBuffer buffer(&marked);
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(DataFileReader::read(buffer, matrix, 2), DataFileReader::VariablesLimit);
        // Here the comma after the first field comes before the third number, and it is reported
        // ahead of the limit.
        QByteArray comma = "1, 2 3\n";
        QBuffer commaBuffer(&comma);
        commaBuffer.open(QIODevice::ReadOnly);
        QCOMPARE(DataFileReader::read(commaBuffer, matrix, 2), DataFileReader::CommaCharacter);
        // Exactly two variables is within a limit of 2, so the limit is inclusive and the file
        // reads whole.
        QByteArray atLimit = "1 2\n3 4\n";
        QBuffer atLimitBuffer(&atLimit);
        atLimitBuffer.open(QIODevice::ReadOnly);
        QCOMPARE(DataFileReader::read(atLimitBuffer, matrix, 2), DataFileReader::NoFailure);
        QCOMPARE(matrix, (Matrix{{1, 2}, {3, 4}}));
    }

    // Each token is given to parseValue whole. accepted says whether it must parse, and value is
    // what it must give when it does.
    void wholeTokens_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << QByteArray("42") << true << 42.0;
        QTest::newRow("plus") << QByteArray("+0.5") << true << 0.5;
        QTest::newRow("minus point") << QByteArray("-.5") << true << -0.5;
        QTest::newRow("trailing point") << QByteArray("7.") << true << 7.0;
        QTest::newRow("empty") << QByteArray("") << false << 0.0;
        QTest::newRow("point") << QByteArray(".") << false << 0.0;
        QTest::newRow("plus alone") << QByteArray("+") << false << 0.0;
        QTest::newRow("minus minus") << QByteArray("--1") << false << 0.0;
        // inf, nan and hexadecimal are refused, though strtod would take them.
        QTest::newRow("inf") << QByteArray("inf") << false << 0.0;
        QTest::newRow("minus nan") << QByteArray("-nan") << false << 0.0;
        QTest::newRow("hex") << QByteArray("0x1") << false << 0.0;
        // A 1 followed by 400 zeros, and its negative form with a fraction below, must fail and
        // raise the tooLarge flag.
        QTest::newRow("too large") << QByteArray("1" + QByteArray(400, '0')) << false << 0.0;
        QTest::newRow("too large, negative") << QByteArray("-1" + QByteArray(310, '0') + ".0") << false << 0.0;
        // Too small for a real: the nearest one, where the locale refuses it.
        QTest::newRow("rounds to zero") << QByteArray("0." + QByteArray(400, '0') + "1") << true << 0.0;
        // The minus sign of a value that rounds to zero must survive as -0.0.
        QTest::newRow("rounds to zero, negative") << QByteArray("-." + QByteArray(400, '0') + "9") << true << -0.0;
        // The longest full decimal accepted here reads as exactly 5e-324, the smallest positive
        // double.
        QTest::newRow("smallest written in full") << QByteArray("0." + QByteArray(323, '0') + "5") << true << 5e-324;
    }
    // The reader takes a token as the C locale reads a whole real.
    void wholeTokens()
    {
        QFETCH(QByteArray, token);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        double parsed = 0.0;
        bool tooLarge = false;
        // parseValue takes the token as a begin and end pointer pair and writes the value and the
        // too-large flag through its out arguments.
        QCOMPARE(DataFileReader::parseValue(token.constData(), token.constData() + token.size(), parsed, &tooLarge),
                 accepted);
        // The flag must be set exactly for the rows whose tag starts with "too large", so the row
        // names are part of the expectations.
        QCOMPARE(tooLarge, QByteArray(QTest::currentDataTag()).startsWith("too large"));
        // Letters never reach the parse: the line is refused before.
        const bool roundsToZero = QByteArray(QTest::currentDataTag()).startsWith("rounds to zero");
        if (!QString::fromLatin1(token).contains(QRegularExpression("[a-zA-Z]")) && !roundsToZero) {
            bool ok = false;
            QLocale::c().toDouble(QString::fromLatin1(token), &ok);
            QCOMPARE(ok, accepted);
        }
        if (accepted) {
            QCOMPARE(parsed, value);
            // QCOMPARE treats 0.0 and -0.0 as equal, so the sign bit is checked on its own.
            QCOMPARE(std::signbit(parsed), std::signbit(value));
        }
    }

    // getRelativeFilePath gives a path relative to the project location.
    // getApplicationRelativeFilePath turns a project-relative path into one relative to the
    // application folder that still points at the same file.
    void paths()
    {
        DataSetFixture fixture;
        const QDir location(fixture.folder.path());
        QDir(fixture.folder.path()).mkpath("project");
        QDir(fixture.folder.path()).mkpath("other");
        fixture.project->setLocation(QDir(fixture.path("project")));

        QCOMPARE(fixture.page->getRelativeFilePath(fixture.path("project/data.dat")), QString("data.dat"));
        // A file outside the project folder is reached by climbing out with "..".
        QCOMPARE(fixture.page->getRelativeFilePath(fixture.path("other/data.dat")), QString("../other/data.dat"));

        const QString applicationRelative = fixture.page->getApplicationRelativeFilePath("../other/data.dat");
        QVERIFY(QDir::isRelativePath(applicationRelative));
        QCOMPARE(QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(applicationRelative)),
                 fixture.path("other/data.dat"));
        // An absolute path for the same file gives the same application-relative path as its
        // project-relative form.
        QCOMPARE(fixture.page->getApplicationRelativeFilePath(fixture.path("other/data.dat")), applicationRelative);
    }

    // The chosen file is stored relative to the project folder; cancelling changes nothing.
    void browse()
    {
        DataSetFixture fixture;
        QDir(fixture.folder.path()).mkpath("project");
        fixture.project->setLocation(QDir(fixture.path("project")));
        fixture.writeMatrix("other/data.dat", 3, 2);
        fixture.project->setSaved(true);

        // The click blocks in the file dialog's own loop, so a zero-delay timer is what lets the
        // test act on the dialog while it is open.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("Open data file"));
            // Cancelling leaves the page without a file and the project still saved.
            dialog->reject();
        });
        QTest::mouseClick(fixture.control<QPushButton>("browsePushButton"), Qt::LeftButton);
        QCOMPARE(fixture.page->getDataFileName(), QString());
        QCOMPARE(fixture.project->getSaved(), true);

        const QString chosen = fixture.path("other/data.dat");
        QTimer::singleShot(0, [chosen] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(chosen);
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(fixture.control<QPushButton>("browsePushButton"), Qt::LeftButton);
        // The file is stored relative to the project folder, not as the absolute path that was
        // chosen.
        QCOMPARE(fixture.page->getDataFileName(), QString("../other/data.dat"));
        QCOMPARE(fixture.page->getInstancesNumber(), 3u);
        QCOMPARE(fixture.project->getSaved(), false);
    }

    // A long load shows what it does in a modal window with no Cancel, hears
    // the window's events between its steps and ends with the pages filled;
    // meanwhile another object's timer waits and a call held for the load's
    // end runs after it. A load that fails takes its window away and leaves
    // the page as it was.
    void longLoadShowsProgress()
    {
        DataSetFixture fixture;
        fixture.mainWindow->show();
        fixture.writeMatrix("wide.dat", 3, 300);
        fixture.write("bad.dat", "1 2\n3 x\n");
        // The show delay is global. It is restored when the test ends and set to zero so the
        // progress window appears at once.
        const int delay = LoadProgress::showDelay();
        const auto restore = qScopeGuard([delay] { LoadProgress::setShowDelay(delay); });
        LoadProgress::setShowDelay(0);

        QStringList texts;
        QSet<int> values;
        int shows = 0;
        int moves = 0;
        bool modal = true;
        int firedDuringLoad = 0;
        int firedAfter = 0;
        bool heldCallRan = false;
        bool heldCallRanDuringLoad = false;
        // ProgressShown calls back with each progress window that opens. Each move of its bar then
        // records the text and value, checks modality, and tries to end the window with Escape and
        // close.
        ProgressShown shown([&](LoadProgressDialog* dialog) {
            ++shows;
            auto* bar = dialog->findChild<QProgressBar*>("loadProgressBar");
            QVERIFY(bar);
            connect(bar, &QProgressBar::valueChanged, dialog, [&, dialog] {
                if (moves++ == 0) {
                    // On the first move only, a call is queued to run once the load is idle. It
                    // records whether a load was still in progress when it ran.
                    LoadProgress::runWhenIdle(fixture.mainWindow.get(), [&] {
                        heldCallRan = true;
                        heldCallRanDuringLoad = LoadProgress::inProgress();
                    });
                }
                // modal stays true only if, at every step, the window is the active
                // application-modal widget and has no buttons, so it offers no Cancel.
                modal = modal && QApplication::activeModalWidget() == dialog
                        && dialog->windowModality() == Qt::ApplicationModal
                        && dialog->findChildren<QAbstractButton*>().isEmpty();
                if (!texts.contains(dialog->text())) texts << dialog->text();
                values << dialog->value();
                // Neither Escape nor a close ends the window before the load does.
                QTest::keyClick(dialog, Qt::Key_Escape);
                dialog->close();
            });
        });
        // A zero-interval timer on another object. It counts how often it fires during the load
        // and after it, so the test can show it never fires during the load.
        QTimer other;
        other.setInterval(0);
        connect(&other, &QTimer::timeout, [&] { ++(LoadProgress::inProgress() ? firedDuringLoad : firedAfter); });

        // Queues the file dialog to pick name and accept, starts the other timer, then clicks
        // Browse, which returns once the whole load is done.
        const auto browse = [&](const QString& name) {
            const QString chosen = fixture.path(name);
            QTimer::singleShot(0, [chosen] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->selectFile(chosen);
                static_cast<QDialog*>(dialog)->accept();
            });
            other.start();
            QTest::mouseClick(fixture.control<QPushButton>("browsePushButton"), Qt::LeftButton);
        };

        browse("wide.dat");
        QCOMPARE(shows, 1);
        QVERIFY(moves > 0);
        QVERIFY(modal);
        // The four steps appear in this order, each once: reading, then laying out the variables,
        // the instances and the network.
        QCOMPARE(texts, QStringList({"Reading wide.dat...", "Laying out the variables of wide.dat...",
                                     "Laying out the instances of wide.dat...", "Laying out the network of wide.dat..."}));
        QVERIFY(values.size() > 2);
        QVERIFY(!fixture.mainWindow->findChild<LoadProgressDialog*>());
        QCOMPARE(fixture.field("variablesNumberLineEdit"), QString("300"));
        QCOMPARE(fixture.control<QTableWidget>("variablesTableWidget")->rowCount(), 300);
        // The scaling table has 299 rows for 300 variables, one for each input, with the last
        // variable as target.
        QCOMPARE(fixture.project->getNeuralNetworkWidget()->findChild<QTableWidget*>("scalingTableWidget")->rowCount(), 299);
        QCOMPARE(firedDuringLoad, 0);
        QCOMPARE(heldCallRan, false);
        // Resets the after-load count so the wait below needs a fire that comes after the load
        // ended.
        firedAfter = 0;
        // Polls for up to 60 seconds until both the held call and the other timer have run.
        QTRY_VERIFY_WITH_TIMEOUT(heldCallRan && firedAfter > 0, 60000);
        QCOMPARE(heldCallRanDuringLoad, false);

        shows = 0;
        // A failing load still opens its window once. Afterwards no window or modal widget is
        // left, and the page keeps wide.dat.
        browse("bad.dat");
        QCOMPARE(shows, 1);
        QCOMPARE(firedDuringLoad, 0);
        QVERIFY(!fixture.mainWindow->findChild<LoadProgressDialog*>());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(fixture.page->getDataFileName(), QString("wide.dat"));
        QCOMPARE(fixture.field("variablesNumberLineEdit"), QString("300"));
        QCOMPARE(fixture.outputLines().last(), QString("Error: File bad.dat contains non numeric data."));
    }

    void browseFailureIsLogged()
    {
        DataSetFixture fixture;
        fixture.write("bad.dat", "1 2\n3 x\n");
        // DebugLog gathers debug output lines, so the test can check the line that browseDataFile
        // writes when it catches the error.
        DebugLog log;
        const QString chosen = fixture.path("bad.dat");
        QTimer::singleShot(0, [chosen] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            dialog->selectFile(chosen);
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(fixture.control<QPushButton>("browsePushButton"), Qt::LeftButton);
        // The logged line is the function signature, " exception: ", a line break and then the
        // error message.
        QVERIFY(DebugLog::lines().contains("void DataSetWidget::browseDataFile() exception: \nError: File bad.dat contains non numeric data."));
        QCOMPARE(fixture.outputLines().last(), QString("Error: File bad.dat contains non numeric data."));
    }

    void statistics_data()
    {
        // column lists the values of the second variable. Each one becomes its own line, after a
        // constant 7.
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("deviation");
        QTest::newRow("1 and 3") << QByteArray("1 3") << 1.0 << 3.0 << 2.0 << std::sqrt(2.0);
        // The values sum to 40, giving a mean of 5. The squared deviations sum to 32, so the
        // sample deviation is sqrt(32 / 7).
        QTest::newRow("textbook") << QByteArray("2 4 4 4 5 5 7 9") << 2.0 << 9.0 << 5.0 << std::sqrt(32.0 / 7.0);
        QTest::newRow("negative") << QByteArray("-1.5 -0.5 -2.5") << -2.5 << -0.5 << -1.5 << 1.0;
        // Constant columns must give the exact mean and a deviation of 0, whatever rounding their
        // sums pick up.
        QTest::newRow("constant 0.1") << QByteArray("0.1 0.1 0.1") << 0.1 << 0.1 << 0.1 << 0.0;
        QTest::newRow("constant large") << QByteArray("100000000.1 100000000.1 100000000.1 100000000.1 100000000.1")
                                        << 100000000.1 << 100000000.1 << 100000000.1 << 0.0;
        // Values near 1e9 differ by 1 each. The deviation must come out as exactly 1 in spite of
        // the large offset.
        QTest::newRow("large offset") << QByteArray("1000000001 1000000002 1000000003") << 1000000001.0 << 1000000003.0
                                      << 1000000002.0 << 1.0;
        const QByteArray huge = "2" + QByteArray(100, '0');
        QTest::newRow("above 1e99") << QByteArray(huge + " " + huge) << 2e100 << 2e100 << 2e100 << 0.0;
        QTest::newRow("below -1e99") << QByteArray("-" + huge + " -" + huge) << -2e100 << -2e100 << -2e100 << 0.0;
        const QByteArray e200 = QByteArray(200, '0');
        // The squares of 1e200 go past the largest double. The expected finite deviation of 1e200
        // requires that no raw square is formed.
        QTest::newRow("near 1e200") << QByteArray("1" + e200 + " 2" + e200 + " 3" + e200) << 1e200 << 3e200 << 2e200
                                    << 1e200;
        const QByteArray e307 = QByteArray(307, '0');
        QTest::newRow("both signs near the largest") << QByteArray("17" + e307 + " -17" + e307 + " 0")
                                                     << -1.7e308 << 1.7e308 << 0.0 << 1.7e308;
    }
    // Every instance counts, whatever its use.
    void statistics()
    {
        QFETCH(QByteArray, column);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, mean);
        QFETCH(double, deviation);

        DataSetFixture fixture;
        QByteArray content;
        // Each value becomes one line "7 value", so column 0 is constant and its deviation must be
        // 0.
        for (const QByteArray& value : column.split(' ')) content += "7 " + value + "\n";
        fixture.write("column.dat", content);
        QCOMPARE(fixture.load("column.dat"), QString());
        // Minimum, maximum and mean are compared exactly. Only the deviation gets a 1e-12
        // tolerance.
        QCOMPARE(fixture.page->getMinimums().at(1), minimum);
        QCOMPARE(fixture.page->getMaximums().at(1), maximum);
        QCOMPARE(fixture.page->getMeans().at(1), mean);
        QVERIFY2(std::fabs(fixture.page->getStandardDeviations().at(1) - deviation) <= 1e-12 * qMax(1.0, deviation),
                 qPrintable(QString::number(fixture.page->getStandardDeviations().at(1), 'g', 17)));
        QCOMPARE(fixture.page->getStandardDeviations().at(0), 0.0);
    }

    // After a 5-variable file, a 2-variable file must leave every statistics vector with 2
    // entries, not 5.
    void statisticsFollowTheFile()
    {
        DataSetFixture fixture;
        fixture.writeMatrix("wide.dat", 3, 5);
        fixture.writeMatrix("narrow.dat", 3, 2);
        fixture.load("wide.dat");
        QCOMPARE(fixture.page->getMeans().size(), 5);
        fixture.load("narrow.dat");
        QCOMPARE(fixture.page->getMinimums().size(), 2);
        QCOMPARE(fixture.page->getMaximums().size(), 2);
        // The file's entry at row i, column j is i / 2 + j, as the preview rows also show. So
        // column 0 is 0, 0.5, 1 with mean 0.5, and column 1 is 1, 1.5, 2 with mean 1.5.
        QCOMPARE(fixture.page->getMeans(), (QVector<double>{0.5, 1.5}));
        QCOMPARE(fixture.page->getStandardDeviations().size(), 2);
    }

    void preview_data()
    {
        // Up to 3 instances are all shown. More than 3 show rows 1, 2, "..." and the last. Up to
        // 10 variables are all shown. More than 10 show columns 1 to 8, "..." and the last.
        QTest::addColumn<int>("instances");
        QTest::addColumn<int>("variables");
        QTest::addColumn<QStringList>("rowHeaders");
        QTest::addColumn<QStringList>("columnHeaders");
        QTest::addColumn<QStringList>("lastRow");
        const QStringList one{"1", "2"};
        QTest::newRow("2 x 2") << 2 << 2 << QStringList{"1", "2"} << one << QStringList{"0.5", "1.5"};
        QTest::newRow("3 x 2") << 3 << 2 << QStringList{"1", "2", "3"} << one << QStringList{"1", "2"};
        QTest::newRow("4 x 2") << 4 << 2 << QStringList{"1", "2", "...", "4"} << one << QStringList{"1.5", "2.5"};
        QTest::newRow("many x 10") << 250 << 10 << QStringList{"1", "2", "...", "250"}
                                  << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}
                                  << QStringList{"124.5", "125.5", "126.5", "127.5", "128.5", "129.5", "130.5", "131.5", "132.5", "133.5"};
        QTest::newRow("4 x 11") << 4 << 11 << QStringList{"1", "2", "...", "4"}
                                << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "...", "11"}
                                << QStringList{"1.5", "2.5", "3.5", "4.5", "5.5", "6.5", "7.5", "8.5", "...", "11.5"};
        // The last row is row 999, so its entries are 499.5 + j. Column 12 is j = 11, giving
        // 510.5.
        QTest::newRow("1000 x 12") << 1000 << 12 << QStringList{"1", "2", "...", "1000"}
                                   << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "...", "12"}
                                   << QStringList{"499.5", "500.5", "501.5", "502.5", "503.5", "504.5", "505.5", "506.5", "...", "510.5"};
    }
    void preview()
    {
        QFETCH(int, instances);
        QFETCH(int, variables);
        QFETCH(QStringList, rowHeaders);
        QFETCH(QStringList, columnHeaders);
        QFETCH(QStringList, lastRow);

        DataSetFixture fixture;
        // A 5 x 12 file is loaded first, so the test also checks that the preview shrinks to the
        // new file instead of keeping old rows or columns.
        fixture.writeMatrix("many.dat", 5, 12);
        fixture.load("many.dat");
        fixture.writeMatrix("data.dat", instances, variables);
        QCOMPARE(fixture.load("data.dat"), QString());

        const QTableWidget* table = fixture.control<QTableWidget>("filePreviewTableWidget");
        QCOMPARE(table->rowCount(), rowHeaders.size());
        QCOMPARE(table->columnCount(), columnHeaders.size());
        // The height is fixed at 20 per row plus 24, with the minimum and maximum the same.
        QCOMPARE(table->maximumHeight(), rowHeaders.size() * 20 + 24);
        QCOMPARE(table->minimumHeight(), rowHeaders.size() * 20 + 24);
        for (int row = 0; row < table->rowCount(); ++row) {
            QCOMPARE(table->model()->headerData(row, Qt::Vertical).toString(), rowHeaders.at(row));
        }
        QStringList shownLast, shownFirst;
        for (int column = 0; column < table->columnCount(); ++column) {
            QCOMPARE(table->model()->headerData(column, Qt::Horizontal).toString(), columnHeaders.at(column));
            shownLast << table->item(table->rowCount() - 1, column)->text();
            shownFirst << table->item(0, column)->text();
            // The first row's items have no flags, so they cannot be selected or edited.
            QCOMPARE(table->item(0, column)->flags(), Qt::NoItemFlags);
        }
        QCOMPARE(shownLast, lastRow);
        QCOMPARE(shownFirst.first(), QString("0"));
        if (instances > 3) {
            QCOMPARE(table->item(2, 0)->text(), QString("..."));
            QCOMPARE(table->item(2, 0)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        }
        if (variables > 10) {
            // When a column is skipped, the "..." fills the whole ninth column, including the
            // "..." row.
            QCOMPARE(table->item(0, 8)->text(), QString("..."));
            QCOMPARE(table->item(2, 8)->text(), QString("..."));
        }
        QCOMPARE(table->item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    }

    void previewNumberFormat()
    {
        DataSetFixture fixture;
        // Values are shown as C's %g shows them, with six significant digits.
        fixture.write("format.dat", "1000000 0.00001 0.5 3.14159265\n-2500000 0.0001 12345678 0\n");
        QCOMPARE(fixture.load("format.dat"), QString());
        const QTableWidget* table = fixture.control<QTableWidget>("filePreviewTableWidget");
        QStringList first, second;
        for (int column = 0; column < 4; ++column) {
            first << table->item(0, column)->text();
            second << table->item(1, column)->text();
        }
        QCOMPARE(first, (QStringList{"1e+06", "1e-05", "0.5", "3.14159"}));
        // 12345678 becomes 1.23457e+07 and 0.00001 becomes 1e-05, while 0.0001 stays as written.
        QCOMPARE(second, (QStringList{"-2.5e+06", "0.0001", "1.23457e+07", "0"}));
    }

    // The mouse wheel never changes a use; other controls are not filtered.
    void wheelIsSwallowed()
    {
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", 12, 3);
        fixture.load("data.dat");
        QComboBox* variable = fixture.variableCombo(0);
        QComboBox* instance = fixture.instanceCombo(11);
        const int variableIndex = variable->currentIndex();
        const int instanceIndex = instance->currentIndex();
        for (QComboBox* comboBox : {variable, instance}) {
            // One wheel notch down, a delta of -120, sent to the variable and instance use combos.
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(comboBox, &wheel);
        }
        QCOMPARE(variable->currentIndex(), variableIndex);
        QCOMPARE(instance->currentIndex(), instanceIndex);

        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // eventFilter returns true for a wheel on a use combo, so the wheel is swallowed. It
        // returns false for another control and for a key press, which pass through.
        QVERIFY(fixture.page->eventFilter(variable, &wheel));
        QVERIFY(!fixture.page->eventFilter(fixture.control<QLineEdit>("dataFileNameLineEdit"), &wheel));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QVERIFY(!fixture.page->eventFilter(variable, &key));
    }

    // Clear empties names, units and descriptions, keeps uses, marks unsaved.
    void clearVariablesInformation()
    {
        DataSetFixture fixture;
        fixture.project->setSaved(true);
        // Clearing marks the project unsaved even when no file is loaded.
        fixture.page->clearVariablesInformation();
        QCOMPARE(fixture.project->getSaved(), false);

        fixture.writeMatrix("data.dat", 3, 3);
        fixture.load("data.dat");
        fixture.variableCombo(0)->setCurrentText("Unused");
        fixture.project->setSaved(true);
        fixture.page->clearVariablesInformation();
        const QTableWidget* table = fixture.control<QTableWidget>("variablesTableWidget");
        for (int row = 0; row < 3; ++row) {
            // The first three columns, names, units and descriptions, are emptied on every row.
            for (int column = 0; column < 3; ++column) QCOMPARE(table->item(row, column)->text(), QString());
        }
        QCOMPARE(fixture.variableCombo(0)->currentText(), QString("Unused"));
        // Uses are kept: the one set by hand and the default Target on the last variable.
        QCOMPARE(fixture.variableCombo(2)->currentText(), QString("Target"));
        QCOMPARE(fixture.project->getSaved(), false);
    }

    // Last: once raised, the signal stays pending for the rest of the program.
    // A logout or kill while a long load lays out its pages ends it at its next
    // step with its line, not once the whole layout is done.
    void endingSignalStopsALongLoad()
    {
        DataSetFixture fixture;
        fixture.mainWindow->show();
        fixture.writeMatrix("wide.dat", 3, 300);
        const int delay = LoadProgress::showDelay();
        const auto restore = qScopeGuard([delay] { LoadProgress::setShowDelay(delay); });
        LoadProgress::setShowDelay(0);

        // Held for the whole test, so TerminationSignals::pending() can report the signal raised
        // below.
        const TerminationSignals ending;
        QStringList texts;
        ProgressShown shown([&](LoadProgressDialog* dialog) {
            connect(dialog->findChild<QProgressBar*>("loadProgressBar"), &QProgressBar::valueChanged, dialog, [&, dialog] {
                if (!texts.contains(dialog->text())) texts << dialog->text();
                // Raises SIGTERM once, at the first move of the variables step. pending() then
                // stays true, so the signal is not raised again.
                if (dialog->text().startsWith("Laying out the variables") && !TerminationSignals::pending())
                    std::raise(SIGTERM);
            });
        });
        // The load ends by throwing std::logic_error instead of finishing its layout.
        QVERIFY_EXCEPTION_THROWN(fixture.page->setDataFile("wide.dat"), std::logic_error);
        // No step after the variables step appears, so the load stopped at its next step.
        QCOMPARE(texts, QStringList({"Reading wide.dat...", "Laying out the variables of wide.dat..."}));
        QCOMPARE(fixture.outputLines().last(), QString("Error: Data file wide.dat was not read: the editor is ending."));
        QVERIFY(!fixture.mainWindow->findChild<LoadProgressDialog*>());
    }
};

// QTEST_MAIN creates the application and runs the private slots in the order they are declared, so
// endingSignalStopsALongLoad runs last.
QTEST_MAIN(TestDataSetLoading)
#include "test_dataset_loading.moc"
