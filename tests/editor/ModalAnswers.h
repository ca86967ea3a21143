#ifndef MODALANSWERS_H
#define MODALANSWERS_H

// Answers the modal dialogs that a test provokes, one handler per dialog in
// the order they open, and records what each message box said.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QQueue>
#include <QTest>
#include <QTimer>

#include <functional>

#include "../common/Waits.h"

class ModalAnswers : public QObject
{
public:
    using Handler = std::function<void(QWidget*)>;

    ModalAnswers()
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, &ModalAnswers::poll);
        timer.start();
    }

    // Clicks the given button of the next message box.
    void button(QMessageBox::StandardButton answer)
    {
        handlers.enqueue([this, answer](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box) {
                unexpected << widget->metaObject()->className();
                if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
                return;
            }
            titles << box->windowTitle();
            texts << box->text();
            box->button(answer)->click();
        });
    }

    // Picks the given file in the next file dialog, after an optional look at it.
    void chooseFile(const QString& file, const std::function<void(QFileDialog*)>& inspect = {})
    {
        handlers.enqueue([file, inspect](QWidget* widget) {
            auto* chooser = qobject_cast<QFileDialog*>(widget);
            QVERIFY(chooser);
            if (inspect) inspect(chooser);
            chooser->selectFile(file);
            // Accepted once this handler has returned: a question the dialog asks
            // about an existing file is then answered by the next handler.
            QTimer::singleShot(0, chooser, [chooser] { static_cast<QDialog*>(chooser)->accept(); });
        });
    }

    void handle(const Handler& handler) { handlers.enqueue(handler); }

    int pending() const { return handlers.size(); }

    QStringList titles;
    QStringList texts;
    QStringList unexpected;

private:
    void poll()
    {
        QWidget* widget = QApplication::activeModalWidget();
        if (!widget || widget == last || !widget->isVisible()) return;
        // A long load's progress is shown, never answered: what follows it is.
        if (widget->objectName() == QLatin1String("loadProgressDialog")) return;
        last = widget;
        if (handlers.isEmpty()) {
            unexpected << widget->metaObject()->className();
            if (auto* dialog = qobject_cast<QDialog*>(widget)) dialog->reject();
            return;
        }
        handlers.dequeue()(widget);
    }

    QTimer timer;
    QQueue<Handler> handlers;
    QPointer<QWidget> last;
};

#endif
