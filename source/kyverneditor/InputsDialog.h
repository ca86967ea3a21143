#ifndef INPUTSDIALOG_H
#define INPUTSDIALOG_H

#include <QDialog>
#include <QStringList>
#include <QVector>

class QTableWidget;

namespace Ui {
class InputsDialog;
}

// Asks one value for each input of the neural network; the values live in
// the table only, and each opening starts empty.
class InputsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InputsDialog(QWidget* parent = nullptr);
    ~InputsDialog() override;

    void setInputsNames(const QStringList& names);

    bool checkInputsValues() const;
    // The refusal of the first value that is no finite number written with a
    // point, or an empty text.
    QString getInputsRefusal(const QString& dialogName) const;
    QVector<double> getInputsValues() const;

    QTableWidget* getInputsTableWidget() const;

    // The name the dialog's refusals begin with.
    void setDialogName(const QString& name);
    QString getDialogName() const;

    // OK with a value that would be refused keeps the dialog open with what
    // was typed, and says why.
    void accept() override;

signals:
    void refused(const QString& line);

private:
    Ui::InputsDialog* ui;
    QString dialogName = "Inputs dialog";
};

#endif
