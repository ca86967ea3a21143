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
    enum Reading { Number, Comma, NotFinite, NotANumber };

    PointDecimalValidator(double bottom, double top, int decimals, QObject* parent);

    State validate(QString& input, int& position) const override;

    static bool holdsComma(const QString& text);

    // What the text is as a number. A number too small for a real reads as the
    // nearest one, zero; one beyond the largest real, "inf" or "nan" is no finite number.
    static Reading read(const QString& text, double* value = nullptr);

    // The line that refuses a field holding a comma or a number that is not
    // finite, e.g. "Training strategy error: Mutation rate holds "0,5". Please, ...";
    // empty otherwise. Text that is no number at all is left to the field's
    // reader, which takes it as 0.
    static QString refusal(const QString& page, const QString& fieldName, const QString& text);
    static QString commaRefusal(const QString& page, const QString& fieldName, const QString& text);
};

#endif
