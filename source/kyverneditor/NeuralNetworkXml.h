/*
 * Declares NeuralNetworkXml, a class of static members only, which writes and reads the sections
 * of the project's NeuralNetwork element. NeuralNetworkTag holds the element names, so each writer
 * and its reader use the same spelling. Writers take the page's tables and return one small
 * document per section. Readers take a node holding the section, check counts and cells against
 * the rows the data set gave, and either return the rows or throw.
 */
#ifndef NEURALNETWORKXML_H
#define NEURALNETWORKXML_H

#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Only used by reference here, so a forward declaration is enough.
class HeldParameters;
class QTableWidget;

// Element names shared by the writers and the readers.
namespace NeuralNetworkTag {
inline const QString neuralNetwork = "NeuralNetwork";
inline const QString inputs = "Inputs";
inline const QString inputsNumber = "InputsNumber";
inline const QString outputs = "Outputs";
inline const QString outputsNumber = "OutputsNumber";
inline const QString item = "Item";
// An attribute name, not an element: the writer sets it on each Item and Statistics element.
inline const QString index = "Index";
inline const QString name = "Name";
inline const QString units = "Units";
inline const QString description = "Description";
inline const QString scalingLayer = "ScalingLayer";
inline const QString scalingNeuronsNumber = "ScalingNeuronsNumber";
inline const QString scalingMethod = "ScalingMethod";
inline const QString unscalingLayer = "UnscalingLayer";
inline const QString unscalingNeuronsNumber = "UnscalingNeuronsNumber";
inline const QString unscalingMethod = "UnscalingMethod";
inline const QString statistics = "Statistics";
inline const QString minimum = "Minimum";
inline const QString maximum = "Maximum";
inline const QString mean = "Mean";
inline const QString standardDeviation = "StandardDeviation";
inline const QString probabilisticLayer = "ProbabilisticLayer";
inline const QString probabilisticNeuronsNumber = "ProbabilisticNeuronsNumber";
inline const QString probabilisticMethod = "ProbabilisticMethod";
inline const QString multilayerPerceptron = "MultilayerPerceptron";
inline const QString architecture = "Architecture";
inline const QString layersActivationFunction = "LayersActivationFunction";
// Its text is the parameter values separated by single blanks, as storedValuesNumber and
// checkStoredParameters read it.
inline const QString parameters = "Parameters";
}

// The sections of the project file's NeuralNetwork element: written from the
// page's tables, and read and checked whole before the page applies them.
class NeuralNetworkXml
{
public:
    // Accepted probabilistic method texts, in the order they are defined.
    static const QStringList probabilisticMethodNames;
    // Largest unsigned value, used as the top bound for stored counts.
    static const qint64 maximumStoredCount;

    // What readInputs and readOutputs return once the whole section has passed.
    struct StoredItems
    {
        // The count stored in the file, already equal to the table's rows.
        unsigned number = 0;
        // One list per item: name, units, description.
        QVector<QStringList> rows;
    };

    // What readScaling and readUnscaling return.
    struct StoredStatistics
    {
        // One list per neuron: minimum, maximum, mean, standard deviation, each empty or a checked
        // number.
        QVector<QStringList> rows;
        // The section's method text, returned unchecked.
        QString method;
    };

    // Writing.
    static QDomDocument inputsToXML(const QTableWidget* table, const unsigned& number);
    static QDomDocument outputsToXML(const QTableWidget* table, const unsigned& number);
    static QDomDocument scalingToXML(const QTableWidget* table, const unsigned& number, const QString& method);
    static QDomDocument unscalingToXML(const QTableWidget* table, const unsigned& number, const QString& method);
    static QDomDocument probabilisticToXML(const unsigned& outputsNumber, const QString& method);
    static QDomDocument multilayerToXML(const QString& architecture, const QString& activationFunctions,
                                        const QString& parameters);
    // Replaces the text of the project's Parameters element with the held text, if that element
    // exists.
    static void putHeldParameters(QDomDocument& project, const HeldParameters& held);
    // Offset in serialized text just past an empty Parameters tag, or -1.
    static int heldParametersPlace(const QString& documentText);

    // Reading: each checks a section whole against the rows the data set gave.
    static StoredItems readInputs(const QDomNode& document, const int& rowsNumber);
    static StoredItems readOutputs(const QDomNode& document, const int& rowsNumber);
    static StoredStatistics readScaling(const QDomNode& document, const int& rowsNumber);
    static StoredStatistics readUnscaling(const QDomNode& document, const int& rowsNumber);
    static QString readProbabilisticMethod(const QDomNode& document, const int& outputsRowsNumber);

    // The reader's failures: signature line, then the reason.
    [[noreturn]] static void throwReaderError(const QString& reader, const QString& reason);
    // Refuses text that is not a whole number within bottom to top, instead of clamping it.
    static unsigned storedWhole(const QString& text, const QString& tag, const QString& reader, const qint64& bottom,
                                const qint64& top);
    // The first element of the tag under parent (an element or a document).
    static QDomElement requiredChild(const QDomNode& parent, const QString& tag, const QString& reader,
                                     const QString& reason);
    // Throws unless number equals rowsNumber.
    static void checkStoredCount(const QString& reader, const QString& countName, const unsigned& number,
                                 const int& rowsNumber);
    // Counts blank-separated values a piece at a time, for texts too long to split.
    static quint64 storedValuesNumber(const QString& text, const quint64& architectureNumber);
    // Throws at the first value that is not a valid number, counting values from 1.
    static void checkStoredParameters(const QString& parameters, const bool& emptyAllowed);
};

#endif
