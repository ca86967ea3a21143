/*
 * Builds and reads the sections of a project file's NeuralNetwork element. The writers turn the
 * page's tables and texts into small standalone QDomDocuments, one section each. The readers walk
 * a section, check it whole against the data set's row count, and return plain rows for the page
 * to apply. Item and statistics sections share one shape: a count element followed by one element
 * per row. So rowsToXML, readItems and readStatistics are each driven by a per-section table of
 * tag names and error texts. Every reader failure goes through throwReaderError, which throws
 * std::logic_error, so a caller gets either a fully checked section or an exception.
 */
#include "NeuralNetworkXml.h"

#include "HeldParameters.h"
#include "Helpers.h"
#include "LoadProgress.h"
#include "NeuralNetworkCells.h"
#include "PointDecimalValidator.h"

#include <QTableWidget>

#include <functional>
#include <limits>
#include <stdexcept>

namespace Tag = NeuralNetworkTag;

namespace {

using Xml = NeuralNetworkXml;
using Cells = NeuralNetworkCells;

// What the inputs and outputs readers say when a tag is missing; the texts
// differ between the two only in their trailing blanks.
struct ItemsReader
{
    // Reader name placed in the error's signature line, for example inputsFromXML.
    QString method;
    QString sectionTag;
    QString numberTag;
    QString missingSection;
    QString missingNumber;
    QString missingName;
    QString missingUnits;
    QString missingDescription;
    // Plural used in the count-mismatch message, as in "Number of inputs (3) is less than that of
    // the data set (4)."
    QString countName;
};

// Tag table for the inputs section, used by readInputs through readItems.
const ItemsReader inputsReader{"inputsFromXML", Tag::inputs, Tag::inputsNumber,
                               "Missing tag 'Inputs'", "Missing tag 'InputsNumber' ",
                               "Missing tag 'Name'", "Missing tag 'Units' ", "Missing tag 'Description' ",
                               "inputs"};
// Tag table for the outputs section, used by readOutputs through readItems.
const ItemsReader outputsReader{"outputsFromXML", Tag::outputs, Tag::outputsNumber,
                                "Missing tag 'Outputs' ", "Missing tag 'OutputsNumber' ",
                                "Missing tag 'Name' ", "Missing tag 'Units' ", "Missing tag 'Description' ",
                                "outputs"};

// Tag names and error texts that let one readStatistics serve both the scaling and the unscaling
// layer.
struct StatisticsReader
{
    QString method;
    QString sectionTag;
    QString numberTag;
    QString methodTag;
    QString missingSection;
    QString missingNumber;
    QString missingMethod;
    // When true, the missing Mean and StandardDeviation messages end with " with index k."; the
    // scaling table sets it and the unscaling table does not.
    bool indexedMeanAndDeviation;
    QString countName;
    // Passed to Cells::statisticsCellName so a refused cell is named in the message.
    QString tableName;
};

const StatisticsReader scalingReader{"scalingFromXML", Tag::scalingLayer, Tag::scalingNeuronsNumber, Tag::scalingMethod,
                                     "Missing tag 'ScalingLayer'", "Missing tag 'ScalingNeuronsNumber'",
                                     "Missing tag 'ScalingMethod' ", true, "scaling neurons",
                                     "scaling table"};
const StatisticsReader unscalingReader{"unscalingFromXML", Tag::unscalingLayer, Tag::unscalingNeuronsNumber,
                                       Tag::unscalingMethod,
                                       "Missing tag 'UnscalingLayer'", "Missing tag 'UnscalingNeuronsNumber'",
                                       "Missing tag 'UnscalingMethod' ", false, "unscaling neurons",
                                       "unscaling table"};

// Creates <tag>text</tag> under parent and returns it; the callers here ignore the returned
// element.
QDomElement appendTextElement(QDomDocument& document, QDomElement& parent, const QString& tag, const QString& text)
{
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
    return element;
}

// Reads an element's text as a count from 0 to maximumStoredCount, naming the element's own tag in
// any refusal.
unsigned storedCount(const QDomElement& element, const QString& reader)
{
    return Xml::storedWhole(element.text(), element.tagName(), reader, 0, Xml::maximumStoredCount);
}

// Entries beyond the stated count would be dropped by the next save.
void checkNoSurplus(const QString& reader, QDomElement next, const QString& tag, const QString& numberTag,
                    const unsigned& number)
{
    // No element after the last counted one means there is nothing to report.
    if (next.isNull()) return;
    // Starts from the stated number and adds each trailing element, so the message gives the
    // file's real total. For example, stated 2 with 3 Item elements reports 3. A quint64 keeps the
    // sum from wrapping.
    quint64 entries = number;
    for (; !next.isNull(); next = next.nextSiblingElement(tag)) ++entries;
    Xml::throwReaderError(reader, "Number of tags '" + tag + "' (" + QString::number(entries) + ") is greater than value '"
                                      + QString::number(number) + "' of tag '" + numberTag + "'.");
}

// Needs the section element and its count element, a count equal to the table's rows, and exactly
// that many Item elements. Each Item must have Name, Units and Description.
Xml::StoredItems readItems(const QDomNode& document, const ItemsReader& reader, const int& rowsNumber)
{
    const QDomElement section = Xml::requiredChild(document, reader.sectionTag, reader.method, reader.missingSection);
    const QDomElement numberElement = Xml::requiredChild(section, reader.numberTag, reader.method, reader.missingNumber);

    Xml::StoredItems stored;
    stored.number = storedCount(numberElement, reader.method);
    Xml::checkStoredCount(reader.method, reader.countName, stored.number, rowsNumber);

    // Items are found only as siblings after the count element, in document order. The Index
    // attribute the writer sets is not read.
    QDomElement item = numberElement.nextSiblingElement(Tag::item);
    for (unsigned k = 0; k < stored.number; ++k) {
        if (item.isNull()) {
            // The index is 1-based in the message, matching the Index attribute the writer puts on
            // each item.
            Xml::throwReaderError(reader.method, "Missing tag 'Item' with index " + QString::number(k + 1) + ".");
        }
        const QString name = Xml::requiredChild(item, Tag::name, reader.method, reader.missingName).text();
        const QString units = Xml::requiredChild(item, Tag::units, reader.method, reader.missingUnits).text();
        const QString description = Xml::requiredChild(item, Tag::description, reader.method, reader.missingDescription).text();
        // Row columns are name, units and description, the same order in which the writer reads
        // table columns 0, 1 and 2.
        stored.rows.append({name, units, description});
        item = item.nextSiblingElement(Tag::item);
    }
    // Any Item past the counted ones is refused rather than dropped at the next save.
    checkNoSurplus(reader.method, item, Tag::item, reader.numberTag, stored.number);
    return stored;
}

// A cell goes to the file and the engine as it stands: empty, as the task
// checks name it, or a finite number written with a point.
void checkStoredCell(const QString& reader, const QString& text, const QString& cellName)
{
    // An empty cell passes. Any other text must satisfy Cells::isWholeNumber, and the refusal text
    // comes from Cells, so it matches the editor's own cell check.
    if (!text.isEmpty() && !Cells::isWholeNumber(text)) {
        Xml::throwReaderError(reader, Cells::refusedNumberText(text, cellName));
    }
}

// Works like readItems, but each Statistics element yields four cells (minimum, maximum, mean,
// standard deviation), each checked as a cell. The method text is read only after all rows pass.
Xml::StoredStatistics readStatistics(const QDomNode& document, const StatisticsReader& reader, const int& rowsNumber)
{
    const QDomElement section = Xml::requiredChild(document, reader.sectionTag, reader.method, reader.missingSection);
    const QDomElement numberElement = Xml::requiredChild(section, reader.numberTag, reader.method, reader.missingNumber);

    const unsigned number = storedCount(numberElement, reader.method);
    Xml::checkStoredCount(reader.method, reader.countName, number, rowsNumber);

    Xml::StoredStatistics stored;
    QDomElement statistics = numberElement.nextSiblingElement(Tag::statistics);
    for (unsigned k = 0; k < number; ++k) {
        const QString index = QString::number(k + 1);
        if (statistics.isNull()) {
            Xml::throwReaderError(reader.method, "Missing tag 'Statistics' with index " + index + ".");
        }
        // Only the scaling reader adds the index, and only to the Mean and StandardDeviation
        // messages; Minimum and Maximum never carry it.
        const QString withIndex = reader.indexedMeanAndDeviation ? " with index " + index + "." : QString();
        const QString minimum = Xml::requiredChild(statistics, Tag::minimum, reader.method, "Missing tag 'Minimum' ").text();
        const QString maximum = Xml::requiredChild(statistics, Tag::maximum, reader.method, "Missing tag 'Maximum' ").text();
        const QString mean = Xml::requiredChild(statistics, Tag::mean, reader.method, "Missing tag 'Mean'" + withIndex).text();
        const QString deviation = Xml::requiredChild(statistics, Tag::standardDeviation, reader.method,
                                                     "Missing tag 'StandardDeviation'" + withIndex).text();
        const QStringList row{minimum, maximum, mean, deviation};
        for (int column = 0; column < row.size(); ++column) {
            // k is passed 0-based along with the column; statisticsCellName decides how the cell
            // is named.
            checkStoredCell(reader.method, row.at(column),
                            Cells::statisticsCellName(reader.tableName, static_cast<int>(k), column));
        }
        stored.rows.append(row);
        statistics = statistics.nextSiblingElement(Tag::statistics);
    }
    checkNoSurplus(reader.method, statistics, Tag::statistics, reader.numberTag, number);

    // The method element is required, but its text is returned without being checked against any
    // list, unlike the probabilistic method.
    stored.method = Xml::requiredChild(section, reader.methodTag, reader.method, reader.missingMethod).text();
    return stored;
}

// A section holding its number and one element for each row, numbered from 1.
QDomDocument rowsToXML(const QString& sectionTag, const QString& numberTag, const QString& rowTag,
                       const unsigned& number, const std::function<void(QDomDocument&, QDomElement&, int)>& fillRow)
{
    QDomDocument document;
    QDomElement section = document.createElement(sectionTag);
    document.appendChild(section);
    // The count element goes first, and the readers look for rows only among its following
    // siblings.
    appendTextElement(document, section, numberTag, QString::number(number));

    for (unsigned i = 0; i < number; ++i) {
        // Progress is reported at rows 0, 256, 512 and so on, so large tables update the bar
        // without a call per row.
        if (i % 256 == 0) LoadProgress::advance(i, number);
        QDomElement element = document.createElement(rowTag);
        // The Index attribute is 1-based; the readers rely on document order, not on this
        // attribute.
        element.setAttribute(Tag::index, QString::number(i + 1));
        fillRow(document, element, static_cast<int>(i));
        section.appendChild(element);
    }
    return document;
}

// Table columns 0, 1 and 2 become Name, Units and Description, each passed through arrangeText.
// The readers return the stored text as it is.
QDomDocument itemsToXML(const QString& sectionTag, const QString& numberTag, const QTableWidget* table,
                        const unsigned& number)
{
    return rowsToXML(sectionTag, numberTag, Tag::item, number,
                     [table](QDomDocument& document, QDomElement& item, int row) {
                         appendTextElement(document, item, Tag::name, arrangeText(Cells::itemText(table, row, 0)));
                         appendTextElement(document, item, Tag::units, arrangeText(Cells::itemText(table, row, 1)));
                         appendTextElement(document, item, Tag::description,
                                           arrangeText(Cells::itemText(table, row, 2)));
                     });
}

// Cells are written through cellText without arrangeText, unlike item texts.
QDomDocument statisticsToXML(const QString& sectionTag, const QString& numberTag, const QString& methodTag,
                             const QTableWidget* table, const unsigned& number, const QString& method)
{
    QDomDocument document =
        rowsToXML(sectionTag, numberTag, Tag::statistics, number,
                  [table](QDomDocument& document, QDomElement& statistics, int row) {
                      appendTextElement(document, statistics, Tag::minimum, Cells::cellText(table, row, 0));
                      appendTextElement(document, statistics, Tag::maximum, Cells::cellText(table, row, 1));
                      appendTextElement(document, statistics, Tag::mean, Cells::cellText(table, row, 2));
                      appendTextElement(document, statistics, Tag::standardDeviation, Cells::cellText(table, row, 3));
                  });
    // This is the section element rowsToXML created. The method is appended after all Statistics
    // elements, and readStatistics finds it by tag.
    QDomElement section = document.documentElement();
    appendTextElement(document, section, methodTag, method);
    return document;
}

} // namespace

// The only ProbabilisticMethod texts readProbabilisticMethod accepts, matched exactly and
// case-sensitively.
const QStringList NeuralNetworkXml::probabilisticMethodNames{"Competitive", "Softmax", "NoProbabilistic"};
// Upper bound for stored counts, so storedWhole's cast to unsigned keeps the value.
const qint64 NeuralNetworkXml::maximumStoredCount = std::numeric_limits<unsigned>::max();

// ---------------------------------------------------------------- writing

QDomDocument NeuralNetworkXml::inputsToXML(const QTableWidget* table, const unsigned& number)
{
    // Inputs and outputs share the item writer and differ only in their section and count tags.
    return itemsToXML(Tag::inputs, Tag::inputsNumber, table, number);
}

QDomDocument NeuralNetworkXml::outputsToXML(const QTableWidget* table, const unsigned& number)
{
    return itemsToXML(Tag::outputs, Tag::outputsNumber, table, number);
}

QDomDocument NeuralNetworkXml::scalingToXML(const QTableWidget* table, const unsigned& number, const QString& method)
{
    // Scaling and unscaling share the statistics writer and differ only in their tags.
    return statisticsToXML(Tag::scalingLayer, Tag::scalingNeuronsNumber, Tag::scalingMethod, table, number, method);
}

QDomDocument NeuralNetworkXml::unscalingToXML(const QTableWidget* table, const unsigned& number, const QString& method)
{
    return statisticsToXML(Tag::unscalingLayer, Tag::unscalingNeuronsNumber, Tag::unscalingMethod, table, number, method);
}

// Holds no rows, only the neuron count (the outputs number) and the method text.
QDomDocument NeuralNetworkXml::probabilisticToXML(const unsigned& outputsNumber, const QString& method)
{
    QDomDocument document;
    QDomElement section = document.createElement(Tag::probabilisticLayer);
    document.appendChild(section);
    appendTextElement(document, section, Tag::probabilisticNeuronsNumber, QString::number(outputsNumber));
    appendTextElement(document, section, Tag::probabilisticMethod, method);
    return document;
}

// Writes the three texts as given. The Parameters text can later be replaced by putHeldParameters
// or located by heldParametersPlace.
QDomDocument NeuralNetworkXml::multilayerToXML(const QString& architecture, const QString& activationFunctions,
                                               const QString& parameters)
{
    QDomDocument document;
    QDomElement section = document.createElement(Tag::multilayerPerceptron);
    document.appendChild(section);

    appendTextElement(document, section, Tag::architecture, architecture);
    appendTextElement(document, section, Tag::layersActivationFunction, activationFunctions);
    appendTextElement(document, section, Tag::parameters, parameters);
    return document;
}

void NeuralNetworkXml::putHeldParameters(QDomDocument& project, const HeldParameters& held)
{
    // Follows root, NeuralNetwork, MultilayerPerceptron, Parameters, taking the first element of
    // each. A missing step yields a null element, and the project is left unchanged.
    QDomElement element = project.documentElement()
                              .firstChildElement(Tag::neuralNetwork)
                              .firstChildElement(Tag::multilayerPerceptron)
                              .firstChildElement(Tag::parameters);
    if (element.isNull()) return;
    while (element.hasChildNodes()) element.removeChild(element.firstChild());
    // Every child is removed first, so the element ends with a single text node holding
    // held.text().
    element.appendChild(project.createTextNode(held.text()));
}

// The element's text is written empty, as an opening and a closing tag; the
// document's other texts have their '<' escaped, so only markup matches.
int NeuralNetworkXml::heldParametersPlace(const QString& documentText)
{
    // Only an exact "<MultilayerPerceptron>" without attributes is matched, and only the first
    // one.
    const int section = documentText.indexOf("<" + Tag::multilayerPerceptron + ">");
    if (section < 0) return -1;
    const QString opening = "<" + Tag::parameters + ">";
    const int element = documentText.indexOf(opening + "</" + Tag::parameters + ">", section);
    // Returns the offset just after the opening tag. For
    // "<MultilayerPerceptron><Parameters></Parameters>", the element is at 22, so the result is 22
    // + 12 = 34.
    return element < 0 ? -1 : element + opening.size();
}

// ---------------------------------------------------------------- reading

NeuralNetworkXml::StoredItems NeuralNetworkXml::readInputs(const QDomNode& document, const int& rowsNumber)
{
    // Binds the shared item reader to the inputs tag table.
    return readItems(document, inputsReader, rowsNumber);
}

NeuralNetworkXml::StoredItems NeuralNetworkXml::readOutputs(const QDomNode& document, const int& rowsNumber)
{
    return readItems(document, outputsReader, rowsNumber);
}

NeuralNetworkXml::StoredStatistics NeuralNetworkXml::readScaling(const QDomNode& document, const int& rowsNumber)
{
    // Binds the shared statistics reader to the scaling tag table.
    return readStatistics(document, scalingReader, rowsNumber);
}

NeuralNetworkXml::StoredStatistics NeuralNetworkXml::readUnscaling(const QDomNode& document, const int& rowsNumber)
{
    return readStatistics(document, unscalingReader, rowsNumber);
}

QString NeuralNetworkXml::readProbabilisticMethod(const QDomNode& document, const int& outputsRowsNumber)
{
    const QString reader = "probabilisticFromXML";
    const QDomElement section = requiredChild(document, Tag::probabilisticLayer, reader, "Missing tag 'ProbabilisticLayer' ");
    const QDomElement number = requiredChild(section, Tag::probabilisticNeuronsNumber, reader,
                                             "Missing tag 'ProbabilisticNeuronsNumber' ");
    // The probabilistic neuron count must equal the outputs table's rows, the same rule as the
    // other sections.
    checkStoredCount(reader, "probabilistic neurons", storedCount(number, reader), outputsRowsNumber);
    const QString method = requiredChild(section, Tag::probabilisticMethod, reader, "Missing tag 'ProbabilisticMethod' ").text();
    // Anything outside probabilisticMethodNames is refused, including a different letter case.
    if (!probabilisticMethodNames.contains(method)) {
        throwReaderError(reader, "Error: the probabilistic method does not exist.");
    }
    return method;
}

// The reader's failures: signature line, then the reason.
void NeuralNetworkXml::throwReaderError(const QString& reader, const QString& reason)
{
    // For reader inputsFromXML, the first line reads "Error: void
    // NeuralNetworkWidget::inputsFromXML(const QDomDocument&)" and the reason follows on the next
    // line.
    const QString message = "Error: void NeuralNetworkWidget::" + reader + "(const QDomDocument&)\n" + reason;
    throw std::logic_error(message.toStdString());
}

// A stored count or size that is no whole number within its bounds would be
// read as 0 or as the nearest bound; the file is refused instead.
unsigned NeuralNetworkXml::storedWhole(const QString& text, const QString& tag, const QString& reader,
                                       const qint64& bottom, const qint64& top)
{
    qint64 value = 0;
    // The value is used only when the returned reason is empty.
    const QString reason = PointDecimalValidator::storedWholeRefusal(text, tag, bottom, top, &value);
    if (!reason.isEmpty()) {
        throwReaderError(reader, reason);
    }
    // The cast keeps the value whenever the bounds lie within 0 to maximumStoredCount, as
    // storedCount's bounds do.
    return static_cast<unsigned>(value);
}

QDomElement NeuralNetworkXml::requiredChild(const QDomNode& parent, const QString& tag, const QString& reader,
                                            const QString& reason)
{
    // Only the first child with this tag counts; later duplicates are ignored.
    const QDomElement child = parent.firstChildElement(tag);
    if (child.isNull()) {
        throwReaderError(reader, reason);
    }
    return child;
}

// A stored count must be the rows that the data set gave the table: fewer
// would drop the others at the next save.
void NeuralNetworkXml::checkStoredCount(const QString& reader, const QString& countName, const unsigned& number,
                                        const int& rowsNumber)
{
    // For example, number 5 against 3 rows throws "Number of inputs (5) is greater than that of
    // the data set (3)."
    if (number != static_cast<unsigned>(rowsNumber)) {
        throwReaderError(reader, "Number of " + countName + " (" + QString::number(number) + ") is "
                                     + (number > static_cast<unsigned>(rowsNumber) ? "greater" : "less")
                                     + " than that of the data set (" + QString::number(rowsNumber) + ").");
    }
}

// The values of a stored Parameters text, one blank between them. An empty
// text is what both a network without parameters and one emptied cell are
// written as: the architecture's count tells which.
// A stored text may be hundreds of megabytes: it is counted a piece at a
// time, and the bar moves between the pieces.
quint64 NeuralNetworkXml::storedValuesNumber(const QString& text, const quint64& architectureNumber)
{
    // "0.5 -1 2" has 2 blanks, so it holds 3 values. An empty text counts as one value only when
    // the architecture count is 1.
    if (text.isEmpty()) return architectureNumber == 1 ? 1 : 0;
    // Pieces of 4,194,304 characters; midRef views each piece without copying the text.
    const int piece = 1 << 22;
    quint64 blanks = 0;
    for (int start = 0; start < text.size(); start += piece) {
        LoadProgress::advance(start, text.size());
        blanks += static_cast<quint64>(text.midRef(start, piece).count(QLatin1Char(' ')));
    }
    return blanks + 1;
}

// Every value goes to the file and the engine as it stands, so each is checked
// here as a cell is checked before saving: a finite number with a point.
void NeuralNetworkXml::checkStoredParameters(const QString& parameters, const bool& emptyAllowed)
{
    // An empty text passes whatever emptyAllowed says.
    if (parameters.isEmpty()) {
        return;
    }
    LoadProgress::stage("Checking the network's parameters...");
    int start = 0;
    // The test start <= size lets the loop visit the value after a trailing blank. For example, "1
    // 2 " yields "1", "2" and "", and the last is refused unless emptyAllowed. Two blanks in a row
    // likewise yield an empty value.
    for (int index = 0; start <= parameters.size(); ++index) {
        // Progress is reported once every 4096 values, measured in characters read.
        if (index % 4096 == 0) LoadProgress::advance(start, parameters.size());
        int end = parameters.indexOf(' ', start);
        if (end < 0) {
            end = parameters.size();
        }
        const QString value = parameters.mid(start, end - start);
        if (!(emptyAllowed && value.isEmpty()) && !Cells::isWholeNumber(value)) {
            // index + 1 makes the message count parameters from 1.
            throwReaderError("parametersFromXML", Cells::refusedNumberText(value, "parameter " + QString::number(index + 1)));
        }
        start = end + 1;
    }
}
