#ifndef TASKDIALOGCELLS_H
#define TASKDIALOGCELLS_H

#include <QStringList>
#include <QVector>

class QLineEdit;
class QTableWidget;

// Cell editors shared by the task dialogs' value tables.

// A frameless, read-only, left-aligned editor showing a name.
QLineEdit* createNameCell(const QString& name);

// A frameless, right-aligned, empty editor that takes one real number written
// with a decimal point.
QLineEdit* createValueCell();

// Gives the table one row per name, a name cell and a value cell in each,
// and the fixed height of that many rows.
void arrangeValuesTable(QTableWidget* table, const QStringList& names);

QLineEdit* getValueCell(const QTableWidget* table, int row);

// Empty text and text that does not read as a number both give 0; callers
// refuse such a value first, through valueCellRefusal.
double readValueCell(const QTableWidget* table, int row);

// The line that refuses the row's value when it is empty or no finite number
// written with a point ("-", "1e", "0,5", "1e999"), naming the row's input;
// empty when the value may be sent.
QString valueCellRefusal(const QTableWidget* table, int row, const QString& dialogName);

#endif
