#ifndef POINTDECIMALVALIDATOR_H
#define POINTDECIMALVALIDATOR_H

#include <QDoubleValidator>

// The rule for every number a user types: a finite real written with a point,
// read the same in every locale. As a validator it keeps a comma in the text
// instead of dropping it or taking it as a group separator: the text is then
// never acceptable, and whoever writes the field refuses it with one line
// rather than turning "0,5" into 0 or 5.
class PointDecimalValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    enum Reading { Number, Comma, NotFinite, NotANumber, OutOfRange };
    enum WholeReading { WithinRange, OutsideRange, NotWhole };

    PointDecimalValidator(double bottom, double top, int decimals, QObject* parent);

    State validate(QString& input, int& position) const override;

    static bool holdsComma(const QString& text);

    // What the text is as a number. One beyond the largest real, "inf" or
    // "nan" is no finite number; one other than 0 but too close to 0 for a
    // real (1e-400) is out of range, as it would be kept as 0.
    static Reading read(const QString& text, double* value = nullptr);

    // Why a number out of range is refused: "out of range: too close to 0 for a real number".
    static QString outOfRangeReason();

    // The line that refuses a field unless it holds a finite number with a
    // point, e.g. "Training strategy error: Mutation rate holds "0,5". Please, ...";
    // empty when the field may be written or sent. An empty field is refused too.
    static QString refusal(const QString& page, const QString& fieldName, const QString& text);

    // The same without the page: why a field or table cell that takes a real
    // refuses the text typed, e.g. "Mutation rate holds "0,5". Please, use a
    // point as decimal separator."; empty when it is a finite number with a point.
    static QString typedRefusal(const QString& fieldName, const QString& text);

    // The line that refuses a count box whose text is not the whole number it
    // holds (empty, "2,5"): "Training strategy error: Elitism size holds "2,5". Please, type a whole number."
    static QString wholeRefusal(const QString& page, const QString& fieldName, const QString& text);

    // The same for a whole number outside the box's range: "Training strategy error:
    // Maximum iterations number holds "0", which is outside the range 1 to 999999999."
    static QString rangeRefusal(const QString& page, const QString& fieldName, const QString& text, qint64 bottom,
                                qint64 top);

    // Why a real stored in a file is refused, for the line after the reader's
    // first one: "Value 'nan' of tag 'PerformanceGoal' is not a finite number",
    // "Value '1e-400' of tag 'PerformanceGoal' is out of range: too close to 0 for a real number";
    // empty, and the value set, when the text is a finite number with a point.
    static QString storedRefusal(const QString& text, const QString& tag, double* value = nullptr);

    // What the text is as a whole number between bottom and top (signs and
    // blanks around allowed, no separators); the value is set when within.
    static WholeReading readWhole(const QString& text, qint64 bottom, qint64 top, qint64* value = nullptr);

    // The same for a whole number, which must also lie between bottom and top:
    // "Value 'ten' of tag 'MaximumTime' is not a whole number" or
    // "Value '150' of tag 'ElitismSize' is outside the range 0 to 99".
    static QString storedWholeRefusal(const QString& text, const QString& tag, qint64 bottom, qint64 top,
                                      qint64* value = nullptr);
};

#endif
