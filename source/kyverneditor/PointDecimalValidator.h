#ifndef POINTDECIMALVALIDATOR_H
#define POINTDECIMALVALIDATOR_H

#include <QDoubleValidator>

// A real-number validator that reads a point as the decimal separator in every
// locale. A comma is neither dropped nor taken as a group separator: it stays in
// the text, which is then never acceptable, so the reader of the field can
// refuse it instead of turning "0,5" into 0 or 5.
class PointDecimalValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    PointDecimalValidator(double bottom, double top, int decimals, QObject* parent);

    State validate(QString& input, int& position) const override;

    static bool holdsComma(const QString& text);

    // The line that refuses a field holding a comma, e.g.
    // "Training strategy error: Mutation rate holds "0,5". Please, ..."
    static QString commaRefusal(const QString& page, const QString& fieldName, const QString& text);
};

#endif
