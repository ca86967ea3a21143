#ifndef POINTDECIMALSPINBOX_H
#define POINTDECIMALSPINBOX_H

#include <QDoubleSpinBox>

// A real-number spin box that reads a point in every locale and keeps a typed
// comma in view: the comma is neither dropped nor read as a group separator
// ("0,5" would give 5), and leaving the box or pressing Enter does not put the
// previous value back over it. The text is then never acceptable, so whoever
// reads the box can refuse it.
class PointDecimalSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit PointDecimalSpinBox(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& position) const override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    template <class Handler>
    void keepTypedComma(Handler handler);
};

#endif
