#ifndef WHOLENUMBERSPINBOX_H
#define WHOLENUMBERSPINBOX_H

#include "TypedTextSpinBox.h"

#include <QSpinBox>

// A count the user types: digits only, read the same in every locale. A typed
// comma or point stays in view instead of being taken as a group separator
// ("2,5" would give 25) or put back to the previous value, so the text is never
// acceptable and whoever writes the box refuses it with one line. A whole
// number outside the range stays in view the same way, refused for its range.
class WholeNumberSpinBox : public TypedTextSpinBox<QSpinBox>
{
    Q_OBJECT

public:
    explicit WholeNumberSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& input) const override;

    // Whether the text shown is the value the box holds: not so while it is
    // empty or holds a separator.
    bool showsValue() const;

    // The line that refuses the box unless it shows its value, naming the range
    // for a whole number outside it; empty when the value may be written.
    QString refusal(const QString& page, const QString& fieldName) const;

protected:
    bool acceptsTypedText() const override;

private:
    bool holdsNumberOutOfRange(const QString& text) const;
};

#endif
