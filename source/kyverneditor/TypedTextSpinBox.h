#ifndef TYPEDTEXTSPINBOX_H
#define TYPEDTEXTSPINBOX_H

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

// A spin box puts its last value back over text it cannot accept when it is
// left, hidden or Enter is pressed. This one keeps such text in view instead,
// with no value or finished editing sent from before, so that whoever reads
// the box refuses what the user typed rather than a value the user did not.
template <class SpinBox>
class TypedTextSpinBox : public SpinBox
{
public:
    using SpinBox::SpinBox;

protected:
    // Whether the text shown may give way to the box's value.
    virtual bool acceptsTypedText() const = 0;

    void focusOutEvent(QFocusEvent* event) override
    {
        keepTypedText([this, event] { SpinBox::focusOutEvent(event); });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
            keepTypedText([this, event] { SpinBox::keyPressEvent(event); });
        } else {
            SpinBox::keyPressEvent(event);
        }
    }

    void hideEvent(QHideEvent* event) override
    {
        keepTypedText([this, event] { SpinBox::hideEvent(event); });
    }

private:
    template <class Handler>
    void keepTypedText(Handler handler)
    {
        QLineEdit* edit = this->lineEdit();
        const QString typed = edit->text();
        if (acceptsTypedText()) {
            handler();
            return;
        }
        {
            const QSignalBlocker blocker(this);
            handler();
        }
        if (edit->text() != typed) {
            const QSignalBlocker blocker(edit);
            edit->setText(typed);
        }
    }
};

#endif
