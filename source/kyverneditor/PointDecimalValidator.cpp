#include "PointDecimalValidator.h"

#include <QLocale>

PointDecimalValidator::PointDecimalValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    setLocale(locale);
}

QValidator::State PointDecimalValidator::validate(QString& input, int& position) const
{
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

QString PointDecimalValidator::commaRefusal(const QString& page, const QString& fieldName, const QString& text)
{
    return page + " error: " + fieldName + " holds \"" + text + "\". Please, use a point as decimal separator.";
}
