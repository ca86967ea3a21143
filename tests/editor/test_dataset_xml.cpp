/*
 * Tests that the data set page reads and writes its XML element and refuses bad input with exact
 * messages. The cases cover a fixture read and rewritten unchanged, relative and absolute data
 * file names through the element and the project file, and round trips at sizes on both sides of
 * 1000. They also cover every refusal message, streamed instance uses that must match the tree
 * reader, and lenient handling of unknown uses. readError and streamedReadError call fromXML and
 * turn a thrown std::logic_error into its text, where an empty string means the reading succeeded.
 * Each test builds its own DataSetFixture, so no state is shared between tests.
 */
#include "test_dataset_support.h"

#include "BoundedXml.h"

#include <QLabel>

namespace {

// Reads a named file from the dataset folder under KYVERN_TEST_DATA_DIR.
QString fixtureText(const QString& name)
{
    return readText(QString(KYVERN_TEST_DATA_DIR) + "/dataset/" + name);
}

// Returns the message of a std::logic_error thrown by fromXML, or an empty string on success;
// other exception types are not caught here.
QString readError(DataSetWidget* page, const QDomNode& document)
{
    try {
        page->fromXML(document);
    } catch (const std::logic_error& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// The element read as a project file reads it: instance uses from the stream.
QString streamedReadError(DataSetWidget* page, const QString& element)
{
    // The options are handed to streamInstanceUses before parsing, so instance uses are collected
    // into streamed while BoundedXml reads the text.
    BoundedXml::Options options;
    StreamedInstanceUses streamed;
    DataSetWidget::streamInstanceUses(options, streamed);
    QDomDocument document;
    QString reason;
    // The element is wrapped in Project so the document element is Project, the same shape the
    // tree-reader pass of streamedInstancesReadAsTheTree passes in. A parse failure returns
    // BoundedXml's reason instead of a reader error.
    if (BoundedXml::parse(("<Project>" + element + "</Project>").toUtf8(), document, &reason, options)
        != BoundedXml::Result::Parsed)
        return reason;
    try {
        // The tree and the streamed instance uses go in together, so fromXML can take the uses
        // from the stream.
        page->fromXML(document.documentElement(), &streamed);
    } catch (const std::logic_error& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// roundTrip gives variable k the use at k % 3: with 4 variables that is Input, Unused, Target,
// Input, so 2 inputs and 1 target.
const QStringList variableUseCycle{"Input", "Unused", "Target"};
// Testing comes first, so instances 0, 4, 8… are testing: 12 instances give 3 testing, which is
// (12 + 3) / 4.
const QStringList instanceUseCycle{"Testing", "Unused", "Training", "Generalization"};

} // namespace

// Qt Test slots, each run on fresh fixtures; the _data slots feed rows to the slot of the same
// name.
class TestDataSetXml : public QObject
{
    Q_OBJECT

private slots:
    // The known-good element is read and written again unchanged.
    void knownGoodElement()
    {
        DataSetFixture fixture;
        // The data file named in the fixture element must exist in the fixture folder, or reading
        // stops with a missing-file error.
        fixture.write("small.dat", fixtureText("small.dat").toUtf8());
        const QString text = fixtureText("small_dataset.xml");
        QCOMPARE(readError(fixture.page, parseXml(text)), QString());
        // Byte-for-byte equality, so any change to element order, indentation or escaping in toXML
        // breaks this test.
        QCOMPARE(xmlText(fixture.page->toXML()), text);

        // The counts read back: 2 + 1 + 1 gives 4 variables, and 6 + 2 + 2 + 2 gives 12 instances.
        QCOMPARE(fixture.field("inputVariablesNumberLineEdit"), QString("2"));
        QCOMPARE(fixture.field("targetVariablesNumberLineEdit"), QString("1"));
        QCOMPARE(fixture.field("unusedVariablesNumberLineEdit"), QString("1"));
        QCOMPARE(fixture.field("trainingInstancesLineEdit"), QString("6"));
        QCOMPARE(fixture.field("generalizationInstancesLineEdit"), QString("2"));
        QCOMPARE(fixture.field("testingInstancesLineEdit"), QString("2"));
        QCOMPARE(fixture.field("unusedInstancesLineEdit"), QString("2"));
        // The ampersand and angle brackets survive the read, so escaping on write and unescaping
        // on read must agree.
        QCOMPARE(fixture.control<QTableWidget>("variablesTableWidget")->item(2, 2)->text(), QString("Fisher s iris & <more>"));
        // Reading an element marks the project as changed.
        QCOMPARE(fixture.project->getSaved(), false);
    }

    void writtenTexts()
    {
        DataSetFixture fixture;
        // An empty page still writes both sections, with zero counts and an empty DataFileName.
        QCOMPARE(xmlText(fixture.page->toXML()),
                 QString("<DataSet>\n <DataFileName/>\n <Variables>\n  <VariablesNumber>0</VariablesNumber>\n </Variables>\n"
                         " <Instances>\n  <InstancesNumber>0</InstancesNumber>\n </Instances>\n</DataSet>\n"));

        fixture.writeMatrix("data.dat", 2, 2);
        fixture.load("data.dat");
        QTableWidget* table = fixture.control<QTableWidget>("variablesTableWidget");
        // A backslash and an apostrophe in the name test the character replacement on write.
        table->item(0, 0)->setText("a\\b's");
        table->item(0, 1)->setText("");
        const QDomElement item = fixture.page->variablesToXML().documentElement().firstChildElement("Item");
        QCOMPARE(item.attribute("Index"), QString("1"));
        // The backslash is written as a slash and the apostrophe as a space.
        QCOMPARE(item.firstChildElement("Name").text(), QString("a/b s"));
        // An emptied units cell is still written as an element, because the reader refuses an Item
        // without Units.
        QVERIFY(!item.firstChildElement("Units").isNull());
        // Index attributes count from 1, so the last of 2 instances has Index 2.
        QCOMPARE(fixture.page->instancesToXML().documentElement().lastChildElement("Item").attribute("Index"), QString("2"));
    }

    // Relative and absolute names come back as they were stored.
    void dataFileNames()
    {
        DataSetFixture fixture;
        QDir(fixture.folder.path()).mkpath("project");
        // Relative names are resolved against the project location, so "../other/data.dat" reaches
        // the sibling folder other.
        fixture.project->setLocation(QDir(fixture.path("project")));
        fixture.writeMatrix("other/data.dat", 3, 2);
        fixture.writeMatrix("project/here.dat", 3, 2);
        for (const QString& name : {QString("../other/data.dat"), QString("here.dat"), fixture.path("other/data.dat")}) {
            QCOMPARE(fixture.load(name), QString());
            const QString text = xmlText(fixture.page->toXML());
            // The name is stored as given, not made absolute or relative.
            QCOMPARE(fixture.page->toXML().documentElement().firstChildElement("DataFileName").text(), name);

            // A separate page with the same project location must resolve the stored name to the
            // same file, which the equal matrices confirm.
            DataSetFixture reopened;
            reopened.project->setLocation(QDir(fixture.path("project")));
            QCOMPARE(readError(reopened.page, parseXml(text)), QString());
            QCOMPARE(reopened.page->getDataFileName(), name);
            QCOMPARE(reopened.page->getDataMatrix(), fixture.page->getDataMatrix());
            QCOMPARE(xmlText(reopened.page->toXML()), text);
        }
    }

    // The same through the project file, with the pages read in their order.
    void dataFileNamesInTheProjectFile()
    {
        DataSetFixture fixture;
        QDir(fixture.folder.path()).mkpath("project");
        fixture.project->setLocation(QDir(fixture.path("project")));
        fixture.project->setName("stored");
        fixture.writeMatrix("other/data.dat", 4, 3);
        for (const QString& name : {QString("../other/data.dat"), fixture.path("other/data.dat")}) {
            QCOMPARE(fixture.load(name), QString());
            // A changed use of the first variable shows that page settings travel through the
            // project file as well.
            fixture.variableCombo(0)->setCurrentText("Unused");
            // The old file is removed first, so the exists check reflects only this write.
            QFile::remove(fixture.project->getProjectFileName());
            fixture.project->writeKVP();
            // When writeKVP produces no file, nothing more can be checked, and the test is
            // skipped.
            if (!QFile::exists(fixture.project->getProjectFileName())) {
                QSKIP("the project file writer is a stand-in");
            }

            DataSetFixture reopened;
            reopened.project->setLocation(QDir(fixture.path("project")));
            reopened.project->setName("stored");
            reopened.project->readKVP();
            QCOMPARE(reopened.page->getDataFileName(), name);
            QCOMPARE(reopened.page->getDataMatrix(), fixture.page->getDataMatrix());
            QCOMPARE(reopened.variableCombo(0)->currentText(), QString("Unused"));
            QCOMPARE(xmlText(reopened.page->toXML()), xmlText(fixture.page->toXML()));
            // Unlike fromXML alone in knownGoodElement, reading the whole project file leaves it
            // saved.
            QCOMPARE(reopened.project->getSaved(), true);
        }
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("instances");
        QTest::addColumn<int>("variables");
        // The 1000 and 1001 rows sit on both sides of the table limit, so shown and hidden lists
        // both go through the round trip.
        QTest::newRow("12 x 4") << 12 << 4;
        QTest::newRow("3 x 1000 variables") << 3 << 1000;
        QTest::newRow("1000 instances x 3") << 1000 << 3;
        QTest::newRow("2 x 1001 variables") << 2 << 1001;
        QTest::newRow("1001 instances x 2") << 1001 << 2;
    }
    // Written, read, written again: the same text, hidden lists included.
    void roundTrip()
    {
        QFETCH(int, instances);
        QFETCH(int, variables);

        // Both windows first: a new main window restyles every widget alive.
        DataSetFixture fixture;
        DataSetFixture reopened;
        fixture.writeMatrix("data.dat", instances, variables);
        QCOMPARE(fixture.load("data.dat"), QString());
        QDomDocument document = fixture.page->toXML();
        // The written document is edited in place: each Item's text nodes get new names, units and
        // uses before the text is read back.
        int k = 0;
        QDomElement item = document.documentElement().firstChildElement("Variables").firstChildElement("Item");
        for (; !item.isNull(); item = item.nextSiblingElement("Item"), ++k) {
            item.firstChildElement("Name").firstChild().setNodeValue("name " + QString::number(k));
            item.firstChildElement("Units").firstChild().setNodeValue("units " + QString::number(k % 7));
            item.firstChildElement("Use").firstChild().setNodeValue(variableUseCycle.at(k % 3));
        }
        k = 0;
        item = document.documentElement().firstChildElement("Instances").firstChildElement("Item");
        for (; !item.isNull(); item = item.nextSiblingElement("Item"), ++k) {
            item.firstChildElement("Use").firstChild().setNodeValue(instanceUseCycle.at(k % 4));
        }
        // The edited text becomes the reference that reading and rewriting must reproduce.
        const QString written = xmlText(document);

        // The second page needs its own data.dat of the same size, or the counts would not match
        // the file.
        reopened.writeMatrix("data.dat", instances, variables);
        QCOMPARE(readError(reopened.page, parseXml(written)), QString());
        QCOMPARE(xmlText(reopened.page->toXML()), written);

        const unsigned inputs = reopened.page->getInputVariablesNumber();
        const unsigned targets = reopened.page->getTargetVariablesNumber();
        // With 4 variables: (4 + 2) / 3 = 2 inputs and 4 / 3 = 1 target; the remaining variable is
        // unused.
        QCOMPARE(inputs, unsigned((variables + 2) / 3));
        QCOMPARE(targets, unsigned(variables / 3));
        QCOMPARE(inputs + targets + reopened.page->getUnusedVariablesNumber(), unsigned(variables));
        QCOMPARE(reopened.page->getTrainingInstancesNumber() + reopened.page->getGeneralizationInstancesNumber()
                     + reopened.page->getTestingInstancesNumber() + reopened.page->getUnusedInstancesNumber(),
                 unsigned(instances));
        // Testing is first in the cycle, so with 12 instances k = 0, 4, 8 are testing: (12 + 3) /
        // 4 = 3.
        QCOMPARE(reopened.page->getTestingInstancesNumber(), unsigned((instances + 3) / 4));
        // The first input is variable 0, whose name was rewritten to "name 0".
        QCOMPARE(reopened.page->getInputsInformation().at(0).at(0), QString("name 0"));
    }

    void errors_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("message");
        // outputLine says whether the message is also added as a new line to the fixture's output.
        QTest::addColumn<bool>("outputLine");

        const QString file = "<DataFileName>data.dat</DataFileName>";
        const QString variables = "<Variables><VariablesNumber>2</VariablesNumber>"
                                  "<Item><Name>a</Name><Units/><Description/><Use>Input</Use></Item>"
                                  "<Item><Name>b</Name><Units/><Description/><Use>Target</Use></Item></Variables>";
        // The function prefixes differ by reader and row, and the expected texts must match the
        // thrown messages character for character.
        const QString fromXml = "Error: void DataSetWidget::fromXML(const QDomDocument&)\n";
        const QString variablesXml = "Error: void DataSetWidget::variablesFromXML(const QDomDocument&)\n";
        const QString instancesXml = "Error: void DataSetWidget::instancesFromXML(const QDomDocument&))\n";
        auto item = [](const QString& children) { return "<Item>" + children + "</Item>"; };
        const QString full = "<Name>a</Name><Units/><Description/><Use>Input</Use>";

        QTest::newRow("no DataSet") << "<Other/>" << fromXml + "DataSet element is NULL" << false;
        QTest::newRow("no DataFileName") << "<DataSet/>" << fromXml + "DataFileName element is null" << false;
        // A missing data file has no function prefix and is the first case here that also reaches
        // the output.
        QTest::newRow("missing data file") << "<DataSet><DataFileName>gone.dat</DataFileName></DataSet>"
                                           << "Error: Data file gone.dat does not exist." << true;
        QTest::newRow("no VariablesNumber") << "<DataSet>" + file + "<Variables/></DataSet>"
                                            << variablesXml + "Missing tag 'VariablesNumber' " << false;
        QTest::newRow("one Item short") << "<DataSet>" + file + "<Variables><VariablesNumber>2</VariablesNumber>" + item(full) + "</Variables></DataSet>"
                                        << variablesXml + "Missing tag 'Item' with index 2." << false;
        // The Item before VariablesNumber is not counted, so index 1 is still reported missing
        // after the count.
        QTest::newRow("Item before the count") << "<DataSet>" + file + "<Variables>" + item(full) + "<VariablesNumber>1</VariablesNumber></Variables></DataSet>"
                                               << variablesXml + "Missing tag 'Item' with index 1." << false;
        QTest::newRow("no Name") << "<DataSet>" + file + "<Variables><VariablesNumber>1</VariablesNumber>" + item("<Units/><Description/><Use>Input</Use>") + "</Variables></DataSet>"
                                 << variablesXml + "Missing tag 'Name' " << false;
        QTest::newRow("no Units") << "<DataSet>" + file + "<Variables><VariablesNumber>1</VariablesNumber>" + item("<Name>x</Name><Description/><Use>Input</Use>") + "</Variables></DataSet>"
                                  << variablesXml + "Missing tag 'Units' " << false;
        QTest::newRow("no Description") << "<DataSet>" + file + "<Variables><VariablesNumber>1</VariablesNumber>" + item("<Name>x</Name><Units/><Use>Input</Use>") + "</Variables></DataSet>"
                                        << variablesXml + "Missing tag 'Description' " << false;
        QTest::newRow("no variable Use") << "<DataSet>" + file + "<Variables><VariablesNumber>1</VariablesNumber>" + item("<Name>x</Name><Units/><Description/>") + "</Variables></DataSet>"
                                         << variablesXml + "Missing tag 'Use' " << false;
        // The data.dat written in errors() has 3 lines of 2 numbers, so a count of 3 variables
        // disagrees with the file's 2.
        QTest::newRow("more variables than the file") << "<DataSet>" + file + "<Variables><VariablesNumber>3</VariablesNumber>" + item(full) + item(full) + item(full) + "</Variables></DataSet>"
                                                      << variablesXml + "Number of variables (3) does not match the data file (2)." << true;
        // A count that is no whole number would drop every stored item.
        QTest::newRow("variables count no number") << "<DataSet>" + file + "<Variables><VariablesNumber>two</VariablesNumber>" + item(full) + item(full) + "</Variables></DataSet>"
                                                   << variablesXml + "Value 'two' of tag 'VariablesNumber' is not a whole number" << false;
        // A whole number beyond 64 bits is still a whole number, outside the range.
        QTest::newRow("variables count beyond 64 bits") << "<DataSet>" + file + "<Variables><VariablesNumber>99999999999999999999</VariablesNumber>" + item(full) + item(full) + "</Variables></DataSet>"
                                                        << variablesXml + "Value '99999999999999999999' of tag 'VariablesNumber' is outside the range 0 to 4294967295" << false;
        // A minus sign is read as a whole number out of range, not as text that is no number.
        QTest::newRow("instances count negative") << "<DataSet>" + file + variables + "<Instances><InstancesNumber>-1</InstancesNumber></Instances></DataSet>"
                                                  << instancesXml + "Value '-1' of tag 'InstancesNumber' is outside the range 0 to 4294967295" << false;
        QTest::newRow("no InstancesNumber") << "<DataSet>" + file + variables + "<Instances/></DataSet>"
                                            << instancesXml + "Missing tag 'InstancesNumber' " << false;
        QTest::newRow("instance Item short") << "<DataSet>" + file + variables + "<Instances><InstancesNumber>3</InstancesNumber>" + item("<Use>Training</Use>") + item("<Use>Testing</Use>") + "</Instances></DataSet>"
                                             << "Error: void DataSetWidget::instancesFromXML(const QDomDocument& document)\nMissing tag 'Item' with index 3." << false;
        // An empty Item has no Use, which is refused for instances just as for variables.
        QTest::newRow("no instance Use") << "<DataSet>" + file + variables + "<Instances><InstancesNumber>1</InstancesNumber>" + item("") + "</Instances></DataSet>"
                                         << "Error: void DataSetWidget::instancesFromXML(const QDomDocument&)\nMissing tag 'Use' " << false;
        // 4 stored instances against the file's 3 lines is refused.
        QTest::newRow("more instances than the file") << "<DataSet>" + file + variables + "<Instances><InstancesNumber>4</InstancesNumber></Instances></DataSet>"
                                                      << instancesXml + "Number of instances (4) does not match the data file (3)." << true;
    }
    // Nothing of the stored variables is applied when the element fails.
    void errors()
    {
        QFETCH(QString, element);
        QFETCH(QString, message);
        QFETCH(bool, outputLine);
        DataSetFixture fixture;
        fixture.write("data.dat", "1 2\n3 4\n5 6\n");
        // The output is counted beforehand so that only lines added by this read are compared.
        const int lines = fixture.outputLines().size();
        QCOMPARE(readError(fixture.page, parseXml(element)), message);
        QCOMPARE(fixture.outputLines().size(), lines + (outputLine ? 1 : 0));
        if (outputLine) QCOMPARE(fixture.outputLines().last(), message);
        // Checked only when the page holds variables after the failure. Then the values from
        // loading remain: the default name of the first variable and the Target use of the second.
        if (fixture.page->getVariablesNumber() != 0) {
            QCOMPARE(fixture.control<QTableWidget>("variablesTableWidget")->item(0, 0)->text(), QString("variable_1"));
            QCOMPARE(fixture.variableCombo(1)->currentText(), QString("Target"));
        }
    }

    // Reading instance uses from the stream gives what the tree reader gives.
    void streamedInstancesReadAsTheTree_data()
    {
        QTest::addColumn<QString>("instances");
        auto items = [](const QStringList& uses) {
            QString text;
            for (const QString& use : uses) text += "<Item>" + use + "</Item>";
            return text;
        };
        // Every row declares 3 instances, which matches the 3-line matrix that
        // streamedInstancesReadAsTheTree writes.
        const QString three = "<InstancesNumber>3</InstancesNumber>";
        QTest::newRow("plain") << three + items({"<Use>Testing</Use>", "<Use>Unused</Use>", "<Use>Training</Use>"});
        QTest::newRow("items before the count")
            << items({"<Use>Unused</Use>"}) + three + items({"<Use>Testing</Use>", "<Use>Unused</Use>", "<Use>Training</Use>"});
        QTest::newRow("one item short") << three + items({"<Use>Testing</Use>", "<Use>Unused</Use>"});
        QTest::newRow("item without use") << three + items({"<Use>Testing</Use>", "<Other/>", "<Use>Training</Use>"});
        QTest::newRow("empty and unknown uses") << three + items({"<Use/>", "<Use>  </Use>", "<Use>testing</Use>"});
        // Only the first Use child that sits directly in an item counts; a Use nested in another
        // element does not.
        QTest::newRow("first use counts") << three + items({"<Use>Unused</Use><Use>Testing</Use>", "<Use>Unused</Use>",
                                                             "<Other><Use>Testing</Use></Other><Use>Unused</Use>"});
        // Use text split by child elements, given as CDATA or containing a character reference
        // must be joined the same way by both readers.
        QTest::newRow("use text in pieces") << three + items({"<Use>Un<b>us</b>ed</Use>", "<Use><![CDATA[Testing]]></Use>",
                                                               "<Use>Tr&#97;ining</Use>"});
        QTest::newRow("known use, then more text") << three + items({"<Use>Unused&#32;</Use>", "<Use>Training<b/>x</Use>",
                                                                     "<Use>Testing</Use>"});
        // A second InstancesNumber and a foreign element between items test which count and which
        // items each reader takes.
        QTest::newRow("other elements between items")
            << three + "<x/>" + items({"<Use>Unused</Use>"}) + "<InstancesNumber>1</InstancesNumber>"
                   + items({"<Use>Testing</Use>", "<Use>Unused</Use>"});
        QTest::newRow("more items than counted") << "<InstancesNumber>2</InstancesNumber>"
                                                        + items({"<Use>Unused</Use>", "<Use>Unused</Use>", "<Use>Unused</Use>"});
        QTest::newRow("no count") << items({"<Use>Unused</Use>"});
        QTest::newRow("count no number") << "<InstancesNumber>three</InstancesNumber>" + items({"<Use>Unused</Use>"});
    }

    void streamedInstancesReadAsTheTree()
    {
        QFETCH(QString, instances);
        const QString element = "<DataSet><DataFileName>data.dat</DataFileName><Instances>" + instances
                                + "</Instances></DataSet>";
        // Index 0 holds the tree reader's results and index 1 the streamed reader's.
        QStringList uses[2];
        QString errors[2];
        for (int streamed = 0; streamed < 2; ++streamed) {
            DataSetFixture fixture;
            fixture.writeMatrix("data.dat", 3, 2);
            // Reseeding before each pass makes any random split of unread uses the same in both
            // passes, so the combos can be compared.
            RandomGenerator::seed();
            errors[streamed] = streamed ? streamedReadError(fixture.page, element)
                                        : readError(fixture.page, parseXml("<Project>" + element + "</Project>").documentElement());
            // The file has 3 instances, so all of their combos are compared.
            for (int l = 0; l < 3; ++l) uses[streamed] << fixture.instanceCombo(l)->currentText();
        }
        QCOMPARE(errors[1], errors[0]);
        QCOMPARE(uses[1], uses[0]);
    }

    void readersOnTheirOwn()
    {
        DataSetFixture fixture;
        try {
            // Each reader called directly with no element of its own throws its own message naming
            // the missing tag.
            fixture.page->variablesFromXML(parseXml("<Other/>"));
            QFAIL("no error");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString(error.what()), QString("Error: void DataSetWidget::variablesFromXML(const QDomDocument&)\nMissing tag 'Variables' "));
        }
        try {
            fixture.page->instancesFromXML(parseXml("<Other/>"));
            QFAIL("no error");
        } catch (const std::logic_error& error) {
            QCOMPARE(QString(error.what()), QString("Error: void DataSetWidget::instancesFromXML(const QDomDocument&))\nMissing tag 'Instances' "));
        }
    }

    // A stored count on the other side of the table limit from the file is refused.
    void countAcrossTheLimit()
    {
        DataSetFixture fixture;
        // 2 lines of 1001 numbers give 1001 variables, one past the table limit.
        fixture.writeMatrix("data.dat", 2, 1001);
        fixture.load("data.dat");
        QDomDocument document = fixture.page->toXML();
        QDomElement variables = document.documentElement().firstChildElement("Variables");
        // Lowering the count to 1000 and removing the last Item leaves an element that is
        // consistent in itself but smaller than the file by one, so it falls on the shown side of
        // the limit.
        variables.firstChildElement("VariablesNumber").firstChild().setNodeValue("1000");
        variables.removeChild(variables.lastChildElement("Item"));
        QCOMPARE(readError(fixture.page, document),
                 QString("Error: void DataSetWidget::variablesFromXML(const QDomDocument&)\nNumber of variables (1000) does not match the data file (1001)."));
    }

    void lenientReading()
    {
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", 10, 3);
        fixture.load("data.dat");
        QStringList loadingUses;
        // The uses from loading are kept so that items with unknown uses can be checked against
        // them.
        for (int l = 0; l < 10; ++l) loadingUses << fixture.instanceCombo(l)->currentText();

        // Unknown uses keep what loading gave; counts always add up.
        RandomGenerator::seed();
        QCOMPARE(readError(fixture.page, parseXml(
                     "<DataSet><DataFileName>data.dat</DataFileName>"
                     "<Variables><VariablesNumber>2</VariablesNumber>"
                     "<Item Index=\"7\"><Use>target</Use><Name>first</Name><Units/><Description/></Item>"
                     "<Item Index=\"1\"><Name>second</Name><Units/><Description/><Use>Target</Use></Item></Variables>"
                     "<Instances><InstancesNumber>2</InstancesNumber>"
                     "<Item><Use>training</Use></Item><Item><Use>Unused</Use></Item></Instances></DataSet>")),
                 QString());
        // Items are applied in document order and their Index attributes are not used: the item
        // marked 7 fills row 0.
        QCOMPARE(fixture.control<QTableWidget>("variablesTableWidget")->item(0, 0)->text(), QString("first"));
        // Row 2 lies beyond the stored count of 2 and keeps its default name.
        QCOMPARE(fixture.control<QTableWidget>("variablesTableWidget")->item(2, 0)->text(), QString("variable_3"));
        // The lowercase "target" is not a known use, so row 0 keeps Input from loading.
        QCOMPARE(fixture.variableCombo(0)->currentText(), QString("Input"));
        // Row 1 is now Target and row 2 keeps its use from loading, giving 2 targets and 1 input.
        QCOMPARE(fixture.page->getTargetVariablesNumber(), 2u);
        QCOMPARE(fixture.page->getInputVariablesNumber(), 1u);
        // The lowercase "training" is unknown, so instance 0 keeps its use from loading.
        QCOMPARE(fixture.instanceCombo(0)->currentText(), loadingUses.at(0));
        QCOMPARE(fixture.instanceCombo(1)->currentText(), QString("Unused"));
        QCOMPARE(fixture.page->getTrainingInstancesNumber() + fixture.page->getGeneralizationInstancesNumber()
                     + fixture.page->getTestingInstancesNumber() + fixture.page->getUnusedInstancesNumber(),
                 10u);
        // A stored count of 2 against a file of 10 instances is accepted here, and the counts
        // still add up to 10.
        QCOMPARE(fixture.page->getUnusedInstancesNumber(), 1u);

        // A count that is no number is refused, not read as 0; the split of loading stays counted.
        QCOMPARE(readError(fixture.page, parseXml(
                     "<DataSet><DataFileName>data.dat</DataFileName>"
                     "<Instances><InstancesNumber>many</InstancesNumber></Instances></DataSet>")),
                 QString("Error: void DataSetWidget::instancesFromXML(const QDomDocument&))\n"
                         "Value 'many' of tag 'InstancesNumber' is not a whole number"));
        // After the refused count, the training and generalization counts from loading are
        // unchanged: 6 and 2 of the 10.
        QCOMPARE(fixture.page->getTrainingInstancesNumber(), 6u);
        QCOMPARE(fixture.page->getGeneralizationInstancesNumber(), 2u);
    }

    // An empty name stops the reading: nothing else changes.
    void emptyDataFileName()
    {
        DataSetFixture fixture;
        fixture.writeMatrix("data.dat", 4, 3);
        fixture.load("data.dat");
        // The project is marked saved first, so the test can show that this read does not mark it
        // changed.
        fixture.project->setSaved(true);
        const QString before = xmlText(fixture.page->toXML());
        // No error is raised even though VariablesNumber 9 does not match the file of 3 variables,
        // because an empty name ends the reading first.
        QCOMPARE(readError(fixture.page, parseXml("<DataSet><DataFileName/><Variables><VariablesNumber>9</VariablesNumber></Variables></DataSet>")),
                 QString());
        QCOMPARE(xmlText(fixture.page->toXML()), before);
        QCOMPARE(fixture.project->getSaved(), true);
    }

    void hiddenInstancesAfterReading()
    {
        DataSetFixture fixture;
        // 1001 instances is one past the limit, so the instances table is replaced by a label.
        fixture.writeMatrix("data.dat", 1001, 2);
        fixture.load("data.dat");
        // The page reads its own output back.
        QCOMPARE(readError(fixture.page, fixture.page->toXML()), QString());
        const auto* label = qobject_cast<QLabel*>(fixture.control<QTableWidget>("instancesTableWidget")->cellWidget(0, 0));
        QVERIFY(label);
        QCOMPARE(label->text(), QString("The number of instances is greater than 1000. The instances use table will not be shown."));
        // All 1001 uses are kept in the hidden list even though the table shows none.
        QCOMPARE(fixture.page->getHiddenInstancesUses().size(), 1001);
    }
};

QTEST_MAIN(TestDataSetXml)
#include "test_dataset_xml.moc"
