#include "TaskDialogCells.h"

#include "Helpers.h"

#include "PointDecimalValidator.h"
#include "RealField.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

QLineEdit* createNameCell(const QString& name)
{
    auto* cell = new QLineEdit(name);
    cell->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cell->setFrame(false);
    cell->setReadOnly(true);
    return cell;
}

QLineEdit* createValueCell()
{
    auto* cell = new QLineEdit();
    cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->setFrame(false);
    // Values are read with a point whatever the user's locale; a comma or an
    // overflow stays visible so the dialog's caller can refuse it.
    cell->setValidator(new PointDecimalValidator(-1e99, 1e99, 10, cell));
    // The task document holds what the cell shows.
    RealField::showSavedOnEdit(cell);
    return cell;
}

void arrangeValuesTable(QTableWidget* table, const QStringList& names)
{
    const int rows = names.size();
    table->setRowCount(rows);
    table->setFixedHeight(static_cast<int>(calculateTableHeight(static_cast<unsigned>(rows))));
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Once for every row: set row by row, each lays out all the rows again.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < rows; ++row) {
        table->setCellWidget(row, 0, createNameCell(names.at(row)));
        table->setCellWidget(row, 1, createValueCell());
    }
}

QLineEdit* getValueCell(const QTableWidget* table, int row)
{
    return qobject_cast<QLineEdit*>(table->cellWidget(row, 1));
}

double readValueCell(const QTableWidget* table, int row)
{
    const QLineEdit* cell = getValueCell(table, row);
    return cell ? cell->text().toDouble() : 0.0;
}

QString valueCellRefusal(const QTableWidget* table, int row, const QString& dialogName)
{
    const QLineEdit* cell = getValueCell(table, row);
    if (!cell) return QString();
    const auto* nameCell = qobject_cast<const QLineEdit*>(table->cellWidget(row, 0));
    const QString name = nameCell && !nameCell->text().isEmpty() ? nameCell->text()
                                                                 : "Input " + QString::number(row + 1);
    if (cell->text().isEmpty())
        return dialogName + " error: Empty cell of " + name + ". Please, revise table values.";
    return PointDecimalValidator::refusal(dialogName, name, cell->text());
}
