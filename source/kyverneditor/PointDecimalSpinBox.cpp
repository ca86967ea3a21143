#include "PointDecimalSpinBox.h"

#include "PointDecimalValidator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

PointDecimalSpinBox::PointDecimalSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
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

// The spin box puts its last value back over text that is not acceptable.
template <class Handler>
void PointDecimalSpinBox::keepTypedText(Handler handler)
{
    const QString typed = lineEdit()->text();
    if (PointDecimalValidator::read(typed) == PointDecimalValidator::Number) {
        handler();
        return;
    }
    {
        // Nothing was entered: no value or editing finished from before.
        const QSignalBlocker blocker(this);
        handler();
    }
    if (lineEdit()->text() != typed) {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(typed);
    }
}

void PointDecimalSpinBox::focusOutEvent(QFocusEvent* event)
{
    keepTypedText([this, event] { QDoubleSpinBox::focusOutEvent(event); });
}

void PointDecimalSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        keepTypedText([this, event] { QDoubleSpinBox::keyPressEvent(event); });
    } else {
        QDoubleSpinBox::keyPressEvent(event);
    }
}

void PointDecimalSpinBox::hideEvent(QHideEvent* event)
{
    keepTypedText([this, event] { QDoubleSpinBox::hideEvent(event); });
}
