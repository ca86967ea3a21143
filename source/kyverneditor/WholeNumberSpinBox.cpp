#include "WholeNumberSpinBox.h"

#include "PointDecimalValidator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

// Digits with a comma, a point, an apostrophe or a blank among them: what some
// locale writes as a decimal or group separator.
bool holdsSeparator(const QString& text)
{
    static const QRegularExpression separated(
        QStringLiteral("^[+-]?[\\d.,' \\x{00A0}\\x{202F}]*[.,' \\x{00A0}\\x{202F}][\\d.,' \\x{00A0}\\x{202F}]*$"));
    return separated.match(text.trimmed()).hasMatch();
}

} // namespace

WholeNumberSpinBox::WholeNumberSpinBox(QWidget* parent)
    : QSpinBox(parent)
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    setLocale(locale);
}

QValidator::State WholeNumberSpinBox::validate(QString& text, int& position) const
{
    // QSpinBox drops group separators before reading; a separated text is kept
    // in view as never acceptable instead.
    if (holdsSeparator(text)) return QValidator::Intermediate;
    return QSpinBox::validate(text, position);
}

void WholeNumberSpinBox::fixup(QString& input) const
{
    // QSpinBox's fixup removes group separators, which is what turns "2,5" into 25.
    Q_UNUSED(input);
}

bool WholeNumberSpinBox::showsValue() const
{
    QString text = lineEdit()->text();
    int position = 0;
    return validate(text, position) == QValidator::Acceptable && valueFromText(text) == value();
}

QString WholeNumberSpinBox::refusal(const QString& page, const QString& fieldName) const
{
    if (showsValue()) return QString();
    const QString typed = lineEdit()->text();
    if (holdsNumberOutOfRange(typed)) {
        return PointDecimalValidator::rangeRefusal(page, fieldName, typed, minimum(), maximum());
    }
    return PointDecimalValidator::wholeRefusal(page, fieldName, typed);
}

bool WholeNumberSpinBox::holdsNumberOutOfRange(const QString& text) const
{
    return PointDecimalValidator::readWhole(text, minimum(), maximum()) == PointDecimalValidator::OutsideRange;
}

// The spin box puts its last value back over text that is not acceptable.
template <class Handler>
void WholeNumberSpinBox::keepTypedText(Handler handler)
{
    const QString typed = lineEdit()->text();
    if (!holdsSeparator(typed) && !holdsNumberOutOfRange(typed)) {
        handler();
        return;
    }
    {
        // Nothing was entered: no editing finished with the value from before.
        const QSignalBlocker blocker(this);
        handler();
    }
    if (lineEdit()->text() != typed) {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(typed);
    }
}

void WholeNumberSpinBox::focusOutEvent(QFocusEvent* event)
{
    keepTypedText([this, event] { QSpinBox::focusOutEvent(event); });
}

void WholeNumberSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        keepTypedText([this, event] { QSpinBox::keyPressEvent(event); });
    } else {
        QSpinBox::keyPressEvent(event);
    }
}

void WholeNumberSpinBox::hideEvent(QHideEvent* event)
{
    keepTypedText([this, event] { QSpinBox::hideEvent(event); });
}
