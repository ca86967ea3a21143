#ifndef DATASETXML_H
#define DATASETXML_H

#include "XmlText.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <functional>

namespace BoundedXml {
struct Options;
}

class QIODevice;

// Element names of the DataSet element, shared by its writer and its reader.
namespace DataSetTag {
inline const QString dataSet = QStringLiteral("DataSet");
inline const QString dataFileName = QStringLiteral("DataFileName");
inline const QString variables = QStringLiteral("Variables");
inline const QString variablesNumber = QStringLiteral("VariablesNumber");
inline const QString instances = QStringLiteral("Instances");
inline const QString instancesNumber = QStringLiteral("InstancesNumber");
inline const QString item = QStringLiteral("Item");
inline const QString index = QStringLiteral("Index");
inline const QString name = QStringLiteral("Name");
inline const QString units = QStringLiteral("Units");
inline const QString description = QStringLiteral("Description");
inline const QString use = QStringLiteral("Use");
}

// The uses of the stored instances, taken from the stream while the project
// file is parsed: a tree of a million items would cost gigabytes. A null text
// stands for an item without a Use.
struct StreamedInstanceUses
{
    QDomElement element;
    QDomElement number;
    QString numberText;
    QStringList uses;
    bool inNumber = false;
    bool inItem = false;
    bool inUse = false;
    bool useRead = false;
};

// The project file's DataSet element: written from what the data set page
// holds, and read whole before the page applies it.
class DataSetXml
{
public:
    static const QStringList instanceUses;

    struct StoredVariables
    {
        unsigned number = 0;
        QStringList names, units, descriptions, uses;
    };
    struct StoredInstances
    {
        unsigned number = 0;
        QStringList uses;
    };

    // Called with a stored count and the reader's error head before the
    // items are read: the page refuses a count its data file does not have.
    using NumberCheck = std::function<void(unsigned stored, const QString& reader)>;

    static QDomDocument toXML(const QString& dataFileName, const QDomDocument& variables,
                              const QDomDocument& instances);
    static QDomDocument variablesToXML(unsigned variables, const std::function<QString(int, int)>& variableText,
                                       const std::function<QString(int)>& variableUse);
    static QDomDocument instancesToXML(unsigned instances, const QStringList& uses, bool withItems);
    static bool writeWithInstanceItems(QIODevice& device, const QString& documentText, const QStringList& uses,
                                       const std::function<bool()>& stopRequested);
    static XmlText::Fault instanceUsesFault(const QStringList& uses);

    static QString storedDataFileName(const QDomNode& document);
    static StoredVariables readVariables(const QDomNode& document, const NumberCheck& checkNumber);
    static StoredInstances readInstances(const QDomNode& document, const StreamedInstanceUses* streamed,
                                         const NumberCheck& checkNumber);
    static void streamInstanceUses(BoundedXml::Options& options, StreamedInstanceUses& target);
    static StreamedInstanceUses shownInstanceUses(const QDomDocument& projectDocument, const QStringList& uses);

private:
    static QDomElement storedNumberElement(const QDomNode& document, const QString& sectionTag,
                                           const QString& numberTag, const QString& reader);
};

#endif
