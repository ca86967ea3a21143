#ifndef POINTDECIMALSPINBOX_H
#define POINTDECIMALSPINBOX_H

#include "TypedTextSpinBox.h"

#include <QDoubleSpinBox>

// A real-number spin box that reads a point in every locale and keeps typed
// text that is no number in view: a comma is neither dropped nor read as a
// group separator ("0,5" would give 5), and leaving the box or pressing Enter
// does not put the previous value back over a comma, an emptied box, a lone
// sign or point. Such text is never acceptable, so whoever reads the box can
// refuse it rather than send a value the user did not type.
class PointDecimalSpinBox : public TypedTextSpinBox<QDoubleSpinBox>
{
    Q_OBJECT

public:
    explicit PointDecimalSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& input) const override;

protected:
    bool acceptsTypedText() const override;
};

#endif
