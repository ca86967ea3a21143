#include "RealField.h"

#include "PointDecimalValidator.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

namespace RealField {

namespace {

bool refused(const QLineEdit* field, QString text)
{
    int position = 0;
    return field->validator() && field->validator()->validate(text, position) == QValidator::Invalid;
}

// The text the field is to show for the number it is saved as; empty when the
// field shows that number already ("1.0e-3" is saved as 0.001) or no number.
// Where the field's validator would not let the written form be edited
// (1.23457e+06 in a field of two decimals), the same number in plain digits.
QString savedForm(const QLineEdit* field)
{
    double value = 0.0;
    if (PointDecimalValidator::read(field->text(), &value) != PointDecimalValidator::Number) return QString();
    const QString written = writtenText(value);
    const double saved = written.toDouble();
    if (saved == value) return QString();
    if (!refused(field, written)) return written;
    for (int decimals = 0; decimals <= 17; ++decimals) {
        const QString plain = QString::number(saved, 'f', decimals);
        if (plain.toDouble() == saved && !refused(field, plain)) return plain;
    }
    return written;
}

}

QString writtenText(double value)
{
    return QString::number(value, 'g', 6);
}

void showSavedOnEdit(QLineEdit* field)
{
    QObject::connect(field, &QLineEdit::editingFinished, field, [field] {
        // Passing through a field changes nothing of it.
        if (!field->isModified()) return;
        const QString saved = savedForm(field);
        if (!saved.isEmpty()) field->setText(saved);
    });
}

void showSaved(QLineEdit* field)
{
    const QString saved = savedForm(field);
    if (saved.isEmpty()) return;
    const QSignalBlocker blocker(field);
    field->setText(saved);
}

}
