#ifndef BINSNUMBERDIALOG_H
#define BINSNUMBERDIALOG_H

#include <QDialog>

namespace Ui {
class BinsNumberDialog;
}

// Asks for the number of bins of a histogram task. The count is typed into a
// box that reads digits only: "2,5" is refused rather than taken as 25, and
// a number outside the range is refused for its range.
class BinsNumberDialog : public QDialog
{
    Q_OBJECT

public:
    BinsNumberDialog(const QString& title, const QString& label, QWidget* parent = nullptr);
    ~BinsNumberDialog() override;

    int getBinsNumber() const;

    // OK with a count that would be refused keeps the dialog open with what
    // was typed, and says why.
    void accept() override;

signals:
    void refused(const QString& line);

private:
    Ui::BinsNumberDialog* ui;
};

#endif
