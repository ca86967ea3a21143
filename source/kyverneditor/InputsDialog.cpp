/*
 * A dialog that asks one number for each network input, in a table that the shared cell helpers
 * lay out, check and read. The checks run in accept, so OK with a refused value emits refused and
 * leaves the dialog open. getInputsValues then reads the rows in order once the dialog has been
 * accepted.
 */
#include "InputsDialog.h"
#include "ui_InputsDialog.h"

#include "OpenEdits.h"
#include "TaskDialogCells.h"

#include <QLineEdit>

InputsDialog::InputsDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::InputsDialog)
{
    ui->setupUi(this);
    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

InputsDialog::~InputsDialog()
{
    OpenEdits::drop(this);
    delete ui;
}

void InputsDialog::setInputsNames(const QStringList& names)
{
    arrangeValuesTable(ui->inputsTableWidget, names);
}

bool InputsDialog::checkInputsValues() const
{
    // A table with no rows passes, and a row without its value cell fails just like an empty one.
    for (int row = 0; row < ui->inputsTableWidget->rowCount(); ++row) {
        const QLineEdit* cell = getValueCell(ui->inputsTableWidget, row);
        if (!cell || cell->text().isEmpty()) return false;
    }
    return true;
}

QString InputsDialog::getInputsRefusal(const QString& dialogName) const
{
    for (int row = 0; row < ui->inputsTableWidget->rowCount(); ++row) {
        // Rows are checked from the top, and only the first refusal is returned.
        const QString refusal = valueCellRefusal(ui->inputsTableWidget, row, dialogName);
        if (!refusal.isEmpty()) return refusal;
    }
    return QString();
}

QVector<double> InputsDialog::getInputsValues() const
{
    QVector<double> values;
    // One value per row, in row order, as readValueCell reads it.
    for (int row = 0; row < ui->inputsTableWidget->rowCount(); ++row)
        values.append(readValueCell(ui->inputsTableWidget, row));
    return values;
}

void InputsDialog::setDialogName(const QString& name)
{
    dialogName = name;
}

QString InputsDialog::getDialogName() const
{
    return dialogName;
}

void InputsDialog::accept()
{
    // The refusal starts with the name set by setDialogName, which is "Inputs dialog" unless it
    // was changed.
    const QString refusal = getInputsRefusal(dialogName);
    if (!refusal.isEmpty()) {
        emit refused(refusal);
        return;
    }
    QDialog::accept();
}

QTableWidget* InputsDialog::getInputsTableWidget() const
{
    return ui->inputsTableWidget;
}
