#ifndef WIDGETANSWERS_H
#define WIDGETANSWERS_H

#include "Waits.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs the answer, once, on the widget the finder gives as soon as it shows
// (a modal dialog, a popup menu). Answers set up one after another run in
// that order, on one widget or on the ones that follow. The wait belongs to
// the test function that set it up, so a widget that never shows is never
// answered in the next test; its bound is only against a hang.
inline void answerWhenShown(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& answer)
{
    auto* poll = new QTimer(QCoreApplication::instance());
    const QByteArray function = QTest::currentTestFunction();
    const QByteArray tag = QTest::currentDataTag();
    const QDeadlineTimer deadline(Waits::hangBound);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        const bool sameTest = function == QTest::currentTestFunction() && tag == QTest::currentDataTag();
        QWidget* widget = sameTest ? find() : nullptr;
        const bool shown = widget && widget->isVisible();
        if (!shown && sameTest && !deadline.hasExpired()) return;
        poll->stop();
        poll->deleteLater();
        if (!shown) {
            if (sameTest) qWarning("%s", Waits::neverCame("the widget the test answers").constData());
            return;
        }
        answer(widget);
    });
    poll->start(5);
}

// A long load's progress window is passed over: the answer is for what follows it.
inline QWidget* shownModal()
{
    QWidget* widget = QApplication::activeModalWidget();
    return widget && widget->objectName() == QLatin1String("loadProgressDialog") ? nullptr : widget;
}

inline QWidget* shownPopup()
{
    return QApplication::activePopupWidget();
}

#endif
