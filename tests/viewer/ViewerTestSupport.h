#ifndef VIEWERTESTSUPPORT_H
#define VIEWERTESTSUPPORT_H

// Shared by the viewer tests: a private home folder, loading a document into
// a window and waiting for the page's scripts with a bounded wait.

#include "MainWindow.h"
#include "ViewerWebPage.h"

#include "../common/Waits.h"
#include "../common/WidgetAnswers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWebFrame>
#include <QWebView>

#include <cstdio>
#include <unistd.h>

// An output document of one task with the given component and title,
// holding the items.
inline QByteArray taskDocument(const QString& component, const QString& title, const QString& items)
{
    const QString componentAttribute =
        component.isEmpty() ? QString() : QStringLiteral(" Component=\"%1\"").arg(component);
    return (QStringLiteral("<KyvernDesignerOutput><Task") + componentAttribute + QStringLiteral(" Title=\"") + title
            + QStringLiteral("\">") + items + QStringLiteral("</Task></KyvernDesignerOutput>"))
        .toUtf8();
}

// Writes the task document at path; false when the file cannot be written.
inline bool writeTaskDocument(const QString& path, const QString& component, const QString& title,
                              const QString& items)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = taskDocument(component, title, items);
    return file.write(bytes) == bytes.size();
}

// The icons live in the static library's resources.
inline void initViewerResources()
{
    Q_INIT_RESOURCE(viewer);
}

inline QString testDataPath(const QString& name)
{
    return QStringLiteral(KYVERN_TEST_DATA_DIR) + QLatin1Char('/') + name;
}

// Every test runs with HOME in a temporary folder, so the log file and the
// documents folder are its own.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        previous = qgetenv("HOME");
        qputenv("HOME", directory.path().toLocal8Bit());
    }
    ~TemporaryHome() { qputenv("HOME", previous); }
    QString path() const { return directory.path(); }

private:
    QTemporaryDir directory;
    QByteArray previous;
};

// Catches what the viewer writes to standard output while it lives. The
// test's own results go there too: a check that fails while the capture is on
// has its line, and what the viewer wrote, shown once the capture ends.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        file.open();
        std::fflush(stdout);
        savedDescriptor = dup(fileno(stdout));
        dup2(file.handle(), fileno(stdout));
    }
    ~StdoutCapture() { stop(); }
    QString stop()
    {
        if (savedDescriptor >= 0) {
            std::fflush(stdout);
            dup2(savedDescriptor, fileno(stdout));
            close(savedDescriptor);
            savedDescriptor = -1;
            QFile reader(file.fileName());
            reader.open(QIODevice::ReadOnly);
            captured = QString::fromUtf8(reader.readAll());
            if (QTest::currentTestFailed()) {
                std::fputs(captured.toLocal8Bit().constData(), stdout);
                std::fflush(stdout);
            }
        }
        return captured;
    }

private:
    QTemporaryFile file;
    int savedDescriptor = -1;
    QString captured;
};

// Answers the next modal message box with the given button.
inline void answerMessageBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    answerWhenShown([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                    [button, text](QWidget* widget) {
                        auto* box = static_cast<QMessageBox*>(widget);
                        if (text) *text = box->windowTitle() + QLatin1Char('|') + box->text();
                        box->button(button)->click();
                    });
}

// Answers the next file dialog with the given path.
inline void answerFileDialog(const QString& path)
{
    answerWhenShown([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); },
                    [path](QWidget* widget) {
                        auto* dialog = static_cast<QFileDialog*>(widget);
                        const QFileInfo info(path);
                        dialog->setDirectory(info.absolutePath());
                        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                        if (nameEdit) nameEdit->setText(info.fileName());
                        else dialog->selectFile(info.fileName());
                        static_cast<QDialog*>(dialog)->accept();
                    });
}

// Console messages and dialogs asked for by the page the view shows, and by
// each page that takes its place.
class PageRecorder
{
public:
    explicit PageRecorder(ViewerWebPage* page) { follow(page); }
    void follow(ViewerWebPage* page)
    {
        QObject::connect(page, &ViewerWebPage::consoleMessageReceived, page,
                         [this](const QString& message, int line, const QString& source) {
                             consoleMessages.append(message + QStringLiteral(" (") + source + QLatin1Char(':')
                                                    + QString::number(line) + QLatin1Char(')'));
                         });
        QObject::connect(page, &ViewerWebPage::alertReceived, page,
                         [this](const QString& message) { alerts.append(message); });
        QObject::connect(page, &ViewerWebPage::replaced, page, [this, page](ViewerWebPage* next) {
            QObject::disconnect(page, &ViewerWebPage::consoleMessageReceived, nullptr, nullptr);
            QObject::disconnect(page, &ViewerWebPage::alertReceived, nullptr, nullptr);
            follow(next);
        });
    }
    QStringList consoleMessages;
    QStringList alerts;
};

inline QVariant evaluate(MainWindow& window, const QString& script)
{
    return window.getWebView()->page()->mainFrame()->evaluateJavaScript(script);
}

// Polls a script until it returns true; the bound is only against a hang,
// and a wait that runs out says which condition never came.
inline bool waitForScript(MainWindow& window, const QString& condition)
{
    const QDeadlineTimer deadline(Waits::hangBound);
    while (!evaluate(window, condition).toBool()) {
        if (deadline.hasExpired()) {
            qWarning("%s", Waits::neverCame(QStringLiteral("the page's ") + condition).constData());
            return false;
        }
        // Events run meanwhile: the page goes on drawing.
        QTest::qWait(25);
    }
    return true;
}

// The page's timers set so far have run, and those they set in turn, for the
// given rounds: whatever a click or a script set going has been done.
inline bool waitForPageTimers(MainWindow& window, int rounds = 3)
{
    evaluate(window, QStringLiteral("window.kyvernTimersPassed = false;"
                                    " (function next(left){ setTimeout(function(){"
                                    " if (left > 1) next(left - 1); else window.kyvernTimersPassed = true; }, 0); })(%1);")
                         .arg(rounds));
    return waitForScript(window, QStringLiteral("window.kyvernTimersPassed === true"));
}

// Every image of the page has loaded or failed, and its handlers have run.
inline bool waitForImages(MainWindow& window)
{
    return waitForScript(window, QStringLiteral("Array.prototype.every.call(document.images,"
                                                " function(image){ return image.complete; })"))
        && waitForPageTimers(window);
}

// Number of inline edit boxes that the page asks for.
inline int inlineEditBoxCount(const MainWindow& window)
{
    return window.getInlineEditBoxIds().size();
}

// Opens a document and waits until the page has loaded and every caption box
// has become an inline edit box.
inline bool openAndWait(MainWindow& window, const QString& path)
{
    QSignalSpy loaded(window.getWebView(), &QWebView::loadFinished);
    window.setExistingOutput(path);
    if (loaded.isEmpty() && !loaded.wait(Waits::hangBound)) {
        qWarning("%s", Waits::neverCame(QStringLiteral("the page of ") + path).constData());
        return false;
    }
    return waitForScript(window,
                         QStringLiteral("document.querySelectorAll('.dijitInlineEditBoxDisplayMode[widgetid]')"
                                        ".length >= %1")
                             .arg(inlineEditBoxCount(window)));
}

#endif
