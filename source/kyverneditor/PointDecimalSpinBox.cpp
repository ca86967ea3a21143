#include "PointDecimalSpinBox.h"

#include "PointDecimalValidator.h"

#include <QLineEdit>
#include <QLocale>

PointDecimalSpinBox::PointDecimalSpinBox(QWidget* parent)
    : TypedTextSpinBox<QDoubleSpinBox>(parent)
{
    setLocale(QLocale::c());
}

QValidator::State PointDecimalSpinBox::validate(QString& text, int& position) const
{
    if (PointDecimalValidator::holdsComma(text)) {
        // Judged as if the comma were a point, so that letters stay out.
        QString asPoint = text;
        asPoint.replace(',', '.');
        return QDoubleSpinBox::validate(asPoint, position) == QValidator::Invalid ? QValidator::Invalid
                                                                                 : QValidator::Intermediate;
    }
    return QDoubleSpinBox::validate(text, position);
}

void PointDecimalSpinBox::fixup(QString& input) const
{
    // QDoubleSpinBox's fixup removes group separators, which is what turns
    // "0,7" into 7 when the box is left.
    Q_UNUSED(input);
}

bool PointDecimalSpinBox::acceptsTypedText() const
{
    return PointDecimalValidator::read(lineEdit()->text()) == PointDecimalValidator::Number;
}
