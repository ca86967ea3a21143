#ifndef DATAFILEREADER_H
#define DATAFILEREADER_H

#include <QString>
#include <QVector>

#include <cstddef>

class QIODevice;

// Checks and reads a plain-text data file in one pass over blocks of a fixed
// size: one instance per non-blank line, values separated by white space,
// each value a whole real number in the C locale. A line is never held whole,
// so its length is bounded by nothing but its values.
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
        NumberTooLarge
    };

    // The most values of a line, and lines of a file, that the page's vectors hold.
    static constexpr size_t maximumVariablesNumber = 200000000;
    static constexpr size_t maximumInstancesNumber = 200000000;

    // Fills matrix only when the whole file passes.
    static Failure read(QIODevice& device, QVector< QVector<double> >& matrix);

    // The same rules over a file whose values are not kept: the task dialogs'
    // input data file, which goes to the engine as it stands.
    static Failure check(QIODevice& device);

    // The line that reports a failure of the file called name.
    static QString failureText(Failure failure, const QString& name);

    // One whole token as QLocale::c().toDouble accepts it, exponents excluded;
    // a number too small for a real gives the nearest one, zero. False for no
    // number and for one beyond the largest real, which tooLarge tells apart.
    static bool parseValue(const char* begin, const char* end, double& value, bool* tooLarge = nullptr);

private:
    static Failure scan(QIODevice& device, QVector< QVector<double> >& rows, bool keepValues);
};

#endif
