#ifndef DATAFILEREADER_H
#define DATAFILEREADER_H

#include <QString>
#include <QVector>

#include <cstddef>

class QIODevice;

// Reads plain-text data files in one pass over blocks of a fixed size: one
// line per instance, fields separated by white space. A line is never held
// whole, so its length is bounded by nothing but its fields. Two rule sets
// share the scan: the data set page's, which reads every field as a real
// number, and the input data file check's, which the engine's own reading
// leaves to counting letters and columns.
class DataFileReader
{
public:
    enum Failure {
        NoFailure,
        NonNumericData,
        CommaCharacter,
        SingleQuotesCharacter,
        DoubleQuotesCharacter,
        ColumnsNumber,
        EmptyFile,
        ReadError,
        VariablesLimit,
        InstancesLimit,
        NumberTooLarge,
        Stopped
    };

    // The most values of a line, and lines of a file, that the page's vectors hold.
    static constexpr size_t maximumVariablesNumber = 200000000;
    static constexpr size_t maximumInstancesNumber = 200000000;

    // The data set page's rules. Fills matrix only when the whole file passes;
    // a line of more than maximumValues values is refused as soon as it shows them.
    static Failure read(QIODevice& device, QVector< QVector<double> >& matrix,
                        size_t maximumValues = maximumVariablesNumber);
    // The line that reports a failure of read for the file called name.
    static QString failureText(Failure failure, const QString& name);

    // The input data file check's rules: no line holds an ASCII letter, every
    // non-blank line has as many fields as the first, and one line is not blank.
    static Failure checkInputData(QIODevice& device);
    // The line that reports a failure of checkInputData for the file called name.
    static QString inputDataFailureText(Failure failure, const QString& name);

    // One whole token as QLocale::c().toDouble accepts it, exponents excluded;
    // a number too small for a real gives the nearest one, zero. False for no
    // number and for one beyond the largest real, which tooLarge tells apart.
    static bool parseValue(const char* begin, const char* end, double& value, bool* tooLarge = nullptr);
};

#endif
