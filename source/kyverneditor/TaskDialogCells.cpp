#include "TaskDialogCells.h"

#include "Helpers.h"

#include <QDoubleValidator>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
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
    auto* validator = new QDoubleValidator(-1e99, 1e99, 10, cell);
    // Values are read with a point whatever the user's locale; a group
    // separator would make the value read as 0.
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    validator->setLocale(locale);
    cell->setValidator(validator);
    return cell;
}

void arrangeValuesTable(QTableWidget* table, const QStringList& names)
{
    const int rows = names.size();
    table->setRowCount(rows);
    table->setFixedHeight(static_cast<int>(calculateTableHeight(static_cast<unsigned>(rows))));
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int row = 0; row < rows; ++row) {
        table->verticalHeader()->setSectionResizeMode(row, QHeaderView::Stretch);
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
