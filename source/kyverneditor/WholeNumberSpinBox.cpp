#include "WholeNumberSpinBox.h"

#include "PointDecimalValidator.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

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
    : TypedTextSpinBox<QSpinBox>(parent)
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

bool WholeNumberSpinBox::acceptsTypedText() const
{
    return !holdsSeparator(lineEdit()->text()) && !holdsNumberOutOfRange(lineEdit()->text());
}
