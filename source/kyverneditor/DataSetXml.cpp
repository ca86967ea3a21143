/*
 * Writes and reads the DataSet part of a project document: the data file name, a Variables section
 * with a count and one item per variable (name, units, description, use), and an Instances section
 * with a count and one item per instance (use). The writers build small DOM documents that toXML
 * joins. For many instances, the Instances section is first written with its count alone, and
 * writeWithInstanceItems then splices the items in as text after that count. The readers find each
 * count with storedNumberElement, refuse any count that is not a whole number, and pass it to the
 * caller's check. They then take the items in order, throwing std::logic_error with the reader's
 * prefix at the first missing tag. Instance uses can instead come from streamInstanceUses, which
 * gathers them while a bounded reader parses, or from shownInstanceUses, which hands over the
 * page's own list.
 */
#include "DataSetXml.h"

#include "BoundedXml.h"
#include "Helpers.h"
#include "LoadProgress.h"
#include "PointDecimalValidator.h"

#include <QHash>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

namespace Tag = DataSetTag;

// Prefixes of the errors the variables and instances readers throw, so that each message names the
// reader that refused the document.
const QString variablesReader = QStringLiteral("Error: void DataSetWidget::variablesFromXML(const QDomDocument&)\n");
const QString instancesReader = QStringLiteral("Error: void DataSetWidget::instancesFromXML(const QDomDocument&))\n");
// Given by both readers of the instance items.
const QString missingInstanceItem = QStringLiteral(
    "Error: void DataSetWidget::instancesFromXML(const QDomDocument& document)\nMissing tag 'Item' with index ");
// Thrown by both instance readers when an item has no Use child, whether the item came from the
// tree or from streamed uses.
const QString missingInstanceUse = QStringLiteral("Error: void DataSetWidget::instancesFromXML(const QDomDocument&)\nMissing tag 'Use' ");

void appendTextElement(QDomDocument& document, QDomElement& parent, const QString& name, const QString& text)
{
    // An empty value stays as an empty element, never left out.
    QDomElement element = document.createElement(name);
    // Without a text node the element has no content, and text() on it reads back as an empty
    // string.
    if (!text.isEmpty()) {
        element.appendChild(document.createTextNode(text));
    }
    parent.appendChild(element);
}

// A variables or instances element that opens with its count.
QDomElement appendCountedSection(QDomDocument& document, const QString& sectionTag, const QString& numberTag,
                                 unsigned number)
{
    // The section becomes the document's root element. Its count element is its first child, and
    // the items follow as siblings, which is the layout both readers expect.
    QDomElement section = document.createElement(sectionTag);
    document.appendChild(section);
    appendTextElement(document, section, numberTag, QString::number(number));
    return section;
}

// Items are numbered from 1 in their index attribute, but the readers go by document order and
// never read it.
QDomElement createIndexedItem(QDomDocument& document, unsigned index)
{
    QDomElement item = document.createElement(Tag::item);
    item.setAttribute(Tag::index, QString::number(index));
    return item;
}

// The spelling the tree writer gives a Use element holding this text.
QString speltUse(const QString& use)
{
    // The Use element is saved alone with indent -1, so it comes out on one line with the same
    // escaping the tree writer gives that text.
    QDomDocument document;
    QDomElement holder = document.createElement(Tag::item);
    document.appendChild(holder);
    appendTextElement(document, holder, Tag::use, use);
    QString text;
    QTextStream stream(&text);
    holder.firstChild().save(stream, -1);
    stream.flush();
    return text;
}

// A count that is no whole number would read as 0 and drop every stored item.
unsigned storedCount(const QDomElement& numberElement, const QString& reader)
{
    // Only whole numbers from 0 up to the largest unsigned pass. An empty reason means the text
    // passed and value holds it.
    qint64 value = 0;
    const QString reason = PointDecimalValidator::storedWholeRefusal(
        numberElement.text(), numberElement.tagName(), 0, std::numeric_limits<unsigned>::max(), &value);
    if (!reason.isEmpty()) {
        // The refusal is thrown with the reader's prefix, so the message tells which section held
        // the bad count.
        throw std::logic_error((reader + reason).toStdString());
    }
    return static_cast<unsigned>(value);
}

} // namespace

// The four uses an instance can take. The streamed reader makes equal texts share these strings.
const QStringList DataSetXml::instanceUses{QStringLiteral("Training"), QStringLiteral("Generalization"),
                                           QStringLiteral("Testing"), QStringLiteral("Unused")};

// The DataSet element holds the data file name, then deep copies of the two sections' root
// elements, so the given documents are left unchanged.
QDomDocument DataSetXml::toXML(const QString& dataFileName, const QDomDocument& variables, const QDomDocument& instances)
{
    QDomDocument document;
    QDomElement dataSet = document.createElement(Tag::dataSet);
    document.appendChild(dataSet);

    appendTextElement(document, dataSet, Tag::dataFileName, dataFileName);
    dataSet.appendChild(document.importNode(variables.documentElement(), true));
    dataSet.appendChild(document.importNode(instances.documentElement(), true));
    return document;
}

// Each item takes columns 0, 1 and 2 of the variableText callback as name, units and description,
// and the variableUse callback as its use.
QDomDocument DataSetXml::variablesToXML(unsigned variables, const std::function<QString(int, int)>& variableText,
                                        const std::function<QString(int)>& variableUse)
{
    QDomDocument document;
    QDomElement variablesElement = appendCountedSection(document, Tag::variables, Tag::variablesNumber, variables);

    for (unsigned i = 0; i < variables; ++i) {
        // Progress is reported every 256 variables: at 0, 256, 512 and so on.
        if (i % 256 == 0) LoadProgress::advance(i, variables);
        const int variable = static_cast<int>(i);
        QDomElement item = createIndexedItem(document, i + 1);
        appendTextElement(document, item, Tag::name, arrangeText(variableText(variable, 0)));
        appendTextElement(document, item, Tag::units, arrangeText(variableText(variable, 1)));
        appendTextElement(document, item, Tag::description, arrangeText(variableText(variable, 2)));
        appendTextElement(document, item, Tag::use, variableUse(variable));
        variablesElement.appendChild(item);
    }
    return document;
}

// Written as text, a block of items at a time: a tree of a million items
// costs gigabytes and seconds, and the whole file as one text a second copy of
// it. Each distinct use is spelt once by the tree writer, so the bytes are the
// ones the tree would give.
bool DataSetXml::writeWithInstanceItems(QIODevice& device, const QString& documentText, const QStringList& uses,
                                        const std::function<bool()>& stopRequested)
{
    // The closing tag of the count marks where the items go. documentText is expected to have been
    // written without them, as instancesToXML gives with withItems false.
    const QString numberEnd = "</" + Tag::instancesNumber + ">\n";
    const int at = documentText.indexOf(numberEnd);
    // With no count in the text, the document is written as it stands.
    if (at < 0) return writeUtf8(device, QStringRef(&documentText));
    // Start of the count's line. With no newline before it, lastIndexOf gives -1 and the line
    // starts at 0.
    const int lineStart = documentText.lastIndexOf(QLatin1Char('\n'), at) + 1;
    // Items are siblings of the count, so they take its leading spaces, and each Use takes one
    // more. With the count indented by 2, an item starts at 2 and its Use at 3.
    int depth = 0;
    while (documentText.at(lineStart + depth) == QLatin1Char(' ')) ++depth;
    const QString itemIndent(depth, QLatin1Char(' '));
    const QString useIndent(depth + 1, QLatin1Char(' '));
    const QString itemStart = itemIndent + "<" + Tag::item + " " + Tag::index + "=\"";
    const QString itemEnd = itemIndent + "</" + Tag::item + ">\n";
    const int insertion = at + numberEnd.size();
    if (!writeUtf8(device, documentText.leftRef(insertion))) return false;

    // Each distinct use is spelt once and kept here, so a million items drawn from four uses call
    // speltUse only four times.
    QHash<QString, QString> spelt;
    // Blocks are flushed at 1,048,576 characters. The extra reserve holds the item that pushes a
    // block past that size.
    const int blockSize = 1 << 20;
    QString block;
    block.reserve(blockSize + 4096);
    for (int l = 0; l < uses.size(); ++l) {
        const QString& use = uses.at(l);
        auto known = spelt.constFind(use);
        if (known == spelt.constEnd()) known = spelt.insert(use, speltUse(use));
        block += itemStart;
        block += QString::number(l + 1);
        block += QLatin1String("\">\n");
        block += useIndent;
        block += known.value();
        block += QLatin1Char('\n');
        block += itemEnd;
        // A block goes out when full and after the last item. With no uses the loop never runs,
        // and only the two halves of the document are written.
        if (block.size() >= blockSize || l + 1 == uses.size()) {
            if (!writeUtf8(device, QStringRef(&block))) return false;
            // A stop returns false and leaves the device holding only the part written so far.
            if (stopRequested && stopRequested()) return false;
            block.truncate(0);
            LoadProgress::advance(l + 1, uses.size());
        }
    }
    // The rest of the document, from the line after the count to the end, follows the items.
    return writeUtf8(device, documentText.midRef(insertion));
}

// The first instance use XML cannot hold, named as the tree's check names it.
XmlText::Fault DataSetXml::instanceUsesFault(const QStringList& uses)
{
    // A fault left default-constructed means every use can be held.
    XmlText::Fault fault;
    QHash<QString, int> checked;
    for (int l = 0; l < uses.size(); ++l) {
        if (l % 65536 == 0) LoadProgress::advance(l, uses.size());
        const QString& use = uses.at(l);
        auto known = checked.constFind(use);
        // Each distinct use is checked once. A negative position means the use has no forbidden
        // character.
        if (known == checked.constEnd()) known = checked.insert(use, XmlText::firstForbiddenCharacter(use));
        if (known.value() < 0) continue;
        // The field names the item by its 1-based number, so a fault in the third use names item
        // 3. The search stops at the first fault.
        fault.field = Tag::dataSet + "/" + Tag::instances + "/" + Tag::item + " " + QString::number(l + 1) + "/" + Tag::use;
        fault.character = XmlText::characterCode(use, known.value());
        break;
    }
    return fault;
}

QDomDocument DataSetXml::instancesToXML(unsigned instances, const QStringList& uses, bool withItems)
{
    QDomDocument document;
    QDomElement instancesElement = appendCountedSection(document, Tag::instances, Tag::instancesNumber, instances);
    // Without items only the count is written, which is the form writeWithInstanceItems later
    // fills. The count comes from instances, not from the size of uses.
    if (!withItems) return document;

    for (int l = 0; l < uses.size(); ++l) {
        QDomElement item = createIndexedItem(document, static_cast<unsigned>(l + 1));
        appendTextElement(document, item, Tag::use, uses.at(l));
        instancesElement.appendChild(item);
    }
    return document;
}

QString DataSetXml::storedDataFileName(const QDomNode& document)
{
    // A missing DataSet or file name element gives a null element, whose text is empty.
    return document.firstChildElement(Tag::dataSet).firstChildElement(Tag::dataFileName).text();
}

// Finds a section's count element, throwing with the reader's prefix and the name of the first
// missing tag.
QDomElement DataSetXml::storedNumberElement(const QDomNode& document, const QString& sectionTag,
                                            const QString& numberTag, const QString& reader)
{
    const QDomElement section = document.firstChildElement(sectionTag);
    if (section.isNull()) {
        throw std::logic_error((reader + "Missing tag '" + sectionTag + "' ").toStdString());
    }
    const QDomElement numberElement = section.firstChildElement(numberTag);
    if (numberElement.isNull()) {
        throw std::logic_error((reader + "Missing tag '" + numberTag + "' ").toStdString());
    }
    return numberElement;
}

DataSetXml::StoredVariables DataSetXml::readVariables(const QDomNode& document, const NumberCheck& checkNumber)
{
    const QDomElement numberElement = storedNumberElement(document, Tag::variables, Tag::variablesNumber,
                                                          variablesReader);

    StoredVariables stored;
    stored.number = storedCount(numberElement, variablesReader);

    // The count is checked before any item is read, so a refused count costs no loop over items.
    checkNumber(stored.number, variablesReader);

    // Only items that follow the count are read, in document order. Items beyond the count are
    // ignored.
    QDomElement item = numberElement.nextSiblingElement(Tag::item);
    for (unsigned i = 0; i < stored.number; ++i) {
        if (item.isNull()) {
            throw std::logic_error((variablesReader + "Missing tag 'Item' with index " + QString::number(i + 1) + ".").toStdString());
        }
        // Every item must hold all four children, even when one is empty, or the read stops with
        // the missing tag's name.
        for (const QString& tag : {Tag::name, Tag::units, Tag::description, Tag::use}) {
            if (item.firstChildElement(tag).isNull()) {
                throw std::logic_error((variablesReader + "Missing tag '" + tag + "' ").toStdString());
            }
        }
        stored.names << item.firstChildElement(Tag::name).text();
        stored.units << item.firstChildElement(Tag::units).text();
        stored.descriptions << item.firstChildElement(Tag::description).text();
        stored.uses << item.firstChildElement(Tag::use).text();
        item = item.nextSiblingElement(Tag::item);
    }
    return stored;
}

void DataSetXml::streamInstanceUses(BoundedXml::Options& options, StreamedInstanceUses& target)
{
    // target is captured by reference in the callback below, so it must outlive the read.
    options.streamedPath = QStringList{Tag::dataSet, Tag::instances};
    // What the tree reader would take: the first InstancesNumber, the Items
    // after it, the whole text of each Item's first Use.
    options.streamedToken = [&target](const QXmlStreamReader& reader, int depth, QDomElement& element) {
        // The first element handed over is kept and tokens for any other element are ignored, as
        // the tree reader takes only the first Instances element.
        if (target.element.isNull()) target.element = element;
        if (element != target.element) return;
        switch (reader.tokenType()) {
        case QXmlStreamReader::StartElement:
            // Only the first count among the direct children is taken. It is added to the tree
            // element so that storedNumberElement finds it there.
            if (depth == 1 && target.number.isNull() && reader.name() == Tag::instancesNumber) {
                target.number = element.ownerDocument().createElement(Tag::instancesNumber);
                element.appendChild(target.number);
                target.inNumber = true;
            } else if (depth == 1 && !target.number.isNull() && reader.name() == Tag::item) {
                target.uses.append(QString());
                target.inItem = true;
                target.useRead = false;
            } else if (depth == 2 && target.inItem && !target.useRead && reader.name() == Tag::use) {
                target.uses.last() = QStringLiteral("");
                target.inUse = true;
            }
            break;
        case QXmlStreamReader::Characters:
            if (target.inNumber) {
                target.numberText += reader.text();
            } else if (target.inUse) {
                QString& use = target.uses.last();
                // Shared texts: a million copies of "Training" cost more than the file.
                const QStringRef text = reader.text();
                // Only a first piece is looked up: one equal to a shared use takes that shared
                // string, and any other piece is appended.
                const auto known = use.isEmpty() ? std::find(instanceUses.cbegin(), instanceUses.cend(), text)
                                                 : instanceUses.cend();
                if (known != instanceUses.cend()) {
                    use = *known;
                } else {
                    use += text;
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            // The count's text node is made only when the count had text, as a tree read of an
            // empty element would give.
            if (depth == 1 && target.inNumber) {
                if (!target.numberText.isEmpty())
                    target.number.appendChild(element.ownerDocument().createTextNode(target.numberText));
                target.inNumber = false;
            } else if (depth == 1) {
                target.inItem = false;
            } else if (depth == 2 && target.inUse) {
                target.inUse = false;
                target.useRead = true;
                // A text the reader handed over in pieces.
                const int known = instanceUses.indexOf(target.uses.last());
                if (known >= 0) target.uses.last() = instanceUses.at(known);
            }
            break;
        default:
            break;
        }
    };
}

StreamedInstanceUses DataSetXml::shownInstanceUses(const QDomDocument& projectDocument, const QStringList& uses)
{
    // The Instances element of the project document and its count stand in for what a streamed
    // read would give, so readInstances takes these uses in place of the items the document was
    // written without.
    StreamedInstanceUses shown;
    shown.element = projectDocument.documentElement().firstChildElement(Tag::dataSet).firstChildElement(Tag::instances);
    shown.number = shown.element.firstChildElement(Tag::instancesNumber);
    shown.uses = uses;
    return shown;
}

DataSetXml::StoredInstances DataSetXml::readInstances(const QDomNode& document, const StreamedInstanceUses* streamed,
                                                     const NumberCheck& checkNumber)
{
    const QDomElement numberElement = storedNumberElement(document, Tag::instances, Tag::instancesNumber,
                                                          instancesReader);

    StoredInstances stored;
    stored.number = storedCount(numberElement, instancesReader);

    checkNumber(stored.number, instancesReader);

    // Streamed uses serve only when the count sits in the very element they were read for.
    // Otherwise the tree's items are read.
    if (streamed && numberElement.parentNode() == streamed->element) {
        for (unsigned i = 0; i < stored.number; ++i) {
            // Fewer streamed uses than the count, or a use with no Use element, throws the same
            // errors as the tree reading below.
            if (i >= static_cast<unsigned>(streamed->uses.size()))
                throw std::logic_error((missingInstanceItem + QString::number(i + 1) + ".").toStdString());
            if (streamed->uses.at(static_cast<int>(i)).isNull()) throw std::logic_error(missingInstanceUse.toStdString());
        }
        // Streamed uses beyond the count are dropped.
        stored.uses = streamed->uses.mid(0, static_cast<int>(stored.number));
        return stored;
    }

    // Items are taken in document order after the count, each by its first Use child.
    QDomElement item = numberElement.nextSiblingElement(Tag::item);
    for (unsigned i = 0; i < stored.number; ++i) {
        if (item.isNull()) {
            throw std::logic_error((missingInstanceItem + QString::number(i + 1) + ".").toStdString());
        }
        const QDomElement use = item.firstChildElement(Tag::use);
        if (use.isNull()) {
            throw std::logic_error(missingInstanceUse.toStdString());
        }
        stored.uses << use.text();
        item = item.nextSiblingElement(Tag::item);
    }
    return stored;
}
