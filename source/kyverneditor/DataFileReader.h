#ifndef DATAFILEREADER_H
#define DATAFILEREADER_H

#include <QVector>

class QIODevice;

// Checks and reads a plain-text data file in one pass over large blocks:
// one instance per non-blank line, values separated by white space, each
// value a whole real number in the C locale. The data set page turns the
// failure into its message.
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
        ReadError
    };

    // Fills matrix only when the whole file passes.
    static Failure read(QIODevice& device, QVector< QVector<double> >& matrix);

    // One whole token as QLocale::c().toDouble accepts it, exponents excluded.
    static bool parseValue(const char* begin, const char* end, double& value);
};

#endif
