/*
 * Reads and judges the numbers a user types or a file stores, always with a point as decimal
 * separator and the same in every locale. The validator keeps a comma in the text but never lets
 * it become acceptable. read sorts any text into a Reading, and the refusal functions turn that
 * reading into one line for a page, a count box or a stored tag. readWhole and storedWholeRefusal
 * do the same for whole numbers within a range.
 */
#include "PointDecimalValidator.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// The C locale rejecting group separators, shared by the validator and read so that typing and
// reading agree: "1,000" is never taken as 1000.
QLocale pointLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    return locale;
}

} // namespace

PointDecimalValidator::PointDecimalValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    setLocale(pointLocale());
}

QValidator::State PointDecimalValidator::validate(QString& input, int& position) const
{
    // Text with a comma is at most Intermediate, never Acceptable: "0,5" checks as "0.5" and stays
    // Intermediate, while "a,5" stays Invalid.
    if (holdsComma(input)) {
        // Judge the rest as if the comma were a point, so that letters and
        // signs are still kept out.
        QString asPoint = input;
        asPoint.replace(',', '.');
        return QDoubleValidator::validate(asPoint, position) == Invalid ? Invalid : Intermediate;
    }
    return QDoubleValidator::validate(input, position);
}

bool PointDecimalValidator::holdsComma(const QString& text)
{
    return text.contains(',');
}

PointDecimalValidator::Reading PointDecimalValidator::read(const QString& text, double* value)
{
    if (holdsComma(text)) return Comma;
    bool ok = false;
    const double number = pointLocale().toDouble(text, &ok);
    if (ok) {
        // The locale read "inf" or "nan" as a number, which the rule refuses.
        if (!std::isfinite(number)) return NotFinite;
        if (value) *value = number;
        return Number;
    }
    // A failed read that still yields infinity is an overflow such as "1e400".
    if (std::isinf(number)) return NotFinite;
    // The locale refuses a number that rounds to zero: kept as 0, it would
    // not be the number written.
    static const QRegularExpression wholeReal(
        QStringLiteral("^\\s*([+-]?)(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    const QRegularExpressionMatch match = wholeReal.match(text);
    if (!match.hasMatch()) return NotANumber;
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    // Capture 2 is the mantissa: with a nonzero digit ("1e-400") the number was rounded to zero
    // and is refused. With zeros only ("0.00e-400") it is 0, and a leading minus gives -0.0.
    if (match.captured(2).contains(nonZeroDigit)) return OutOfRange;
    if (value) *value = match.captured(1) == QLatin1String("-") ? -0.0 : 0.0;
    return Number;
}

QString PointDecimalValidator::outOfRangeReason()
{
    return QStringLiteral("out of range: too close to 0 for a real number");
}

QString PointDecimalValidator::refusal(const QString& page, const QString& fieldName, const QString& text)
{
    const QString reason = typedRefusal(fieldName, text);
    // An empty reason means the text read as a Number, so there is nothing to prefix with the
    // page.
    return reason.isEmpty() ? reason : page + " error: " + reason;
}

QString PointDecimalValidator::typedRefusal(const QString& fieldName, const QString& text)
{
    const QString holds = fieldName + " holds \"" + text + "\"";
    // Empty or blank text falls to NotANumber, so an emptied field is refused too.
    switch (read(text)) {
    case Comma:
        return holds + ". Please, use a point as decimal separator.";
    case NotFinite:
        return holds + ". Please, type a finite number.";
    case NotANumber:
        return holds + ". Please, type a number.";
    case OutOfRange:
        return holds + ", which is " + outOfRangeReason() + ". Please, type 0 or a number further from 0.";
    case Number:
        break;
    }
    return QString();
}

QString PointDecimalValidator::wholeRefusal(const QString& page, const QString& fieldName, const QString& text)
{
    return page + " error: " + fieldName + " holds \"" + text + "\". Please, type a whole number.";
}

QString PointDecimalValidator::rangeRefusal(const QString& page, const QString& fieldName, const QString& text,
                                            qint64 bottom, qint64 top)
{
    return page + " error: " + fieldName + " holds \"" + text + "\", which is outside the range "
           + QString::number(bottom) + " to " + QString::number(top) + ".";
}

QString PointDecimalValidator::storedRefusal(const QString& text, const QString& tag, double* value)
{
    // Blanks around a stored value are allowed, and the line quotes the trimmed text. A comma and
    // plain words both end up as "not a finite number" here.
    const QString trimmed = text.trimmed();
    const Reading reading = read(trimmed, value);
    if (reading == Number) return QString();
    return "Value '" + trimmed + "' of tag '" + tag + "' is "
           + (reading == OutOfRange ? outOfRangeReason() : QStringLiteral("not a finite number"));
}

PointDecimalValidator::WholeReading PointDecimalValidator::readWhole(const QString& text, qint64 bottom, qint64 top,
                                                                     qint64* value)
{
    const QString trimmed = text.trimmed();
    // After this match the text holds only a sign and digits, so toLongLong fails only on
    // overflow: "99999999999999999999" gives OutsideRange, not NotWhole.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    if (!whole.match(trimmed).hasMatch()) return NotWhole;
    // Digits beyond what 64 bits hold are still a whole number, only a far one.
    bool fits = false;
    const qint64 number = trimmed.toLongLong(&fits, 10);
    if (!fits || number < bottom || number > top) return OutsideRange;
    if (value) *value = number;
    return WithinRange;
}

QString PointDecimalValidator::storedWholeRefusal(const QString& text, const QString& tag, qint64 bottom, qint64 top,
                                                  qint64* value)
{
    // The text is trimmed as readWhole trims it, so the quoted value is the one judged.
    const QString head = "Value '" + text.trimmed() + "' of tag '" + tag + "' ";
    switch (readWhole(text, bottom, top, value)) {
    case NotWhole:
        return head + "is not a whole number";
    case OutsideRange:
        return head + "is outside the range " + QString::number(bottom) + " to " + QString::number(top);
    case WithinRange:
        break;
    }
    return QString();
}
