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

private:
    Ui::InputsDialog* ui;
};

#endif
