#ifndef LOADPROGRESSDIALOG_H
#define LOADPROGRESSDIALOG_H

#include <QDialog>

class QLabel;
class QProgressBar;

// The window a long load or save shows, titled by what it does: a line saying what is done and a bar. It has
// no Cancel and does not close before the load ends, so that nothing else
// can be acted on while the pages are half filled.
class LoadProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoadProgressDialog(QWidget* parent = nullptr, const QString& title = "Loading");

    void setText(const QString& text);
    void setValue(int value);
    QString text() const;
    int value() const;

    static constexpr int maximum = 1000;

public slots:
    void reject() override;

    // As the application's filter while a load hears events: holds the
    // timers of every object but this window and its children.
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* label = nullptr;
    QProgressBar* bar = nullptr;
};

#endif
