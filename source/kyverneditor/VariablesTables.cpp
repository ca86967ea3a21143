/*
 * Fills the neural network page's tables of variables. setInformationSection checks that three
 * lists each hold one entry per variable, turns them into rows, sizes the table and passes the
 * rows to setItemsTable. setStatisticsSection checks four columns, formats each number and passes
 * the rows to applyStatistics, which places each value in a line edit cell and reports load
 * progress. The page is the QObject parent and receives every cell edit.
 */
#include "VariablesTables.h"

#include "LoadProgress.h"
#include "NeuralNetworkCells.h"
#include "NeuralNetworkWidget.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include <stdexcept>

// QObject(page) makes the page the parent, so this object is destroyed with it; the pointer is
// kept so that each new cell's edits can be connected to the page.
VariablesTables::VariablesTables(NeuralNetworkWidget* page)
    : QObject(page), page(page)
{
}

void VariablesTables::setItemsTable(QLineEdit* numberLineEdit, QTableWidget* table, const unsigned& number,
                                    const QVector<QStringList>& rows)
{
    numberLineEdit->setText(QString::number(number, 10));

    // Filling the table is no edit: its current-item signal stays quiet.
    const QSignalBlocker blocker(table);
    const int rowsNumber = rows.size();
    // Here the table only grows: rows beyond rows.size() are left as they are.
    if (table->rowCount() < rowsNumber) {
        table->setRowCount(rowsNumber);
    }
    // Every row stretches. Set row by row, each setting lays out all the rows
    // again: a table of a row per variable would cost the square of them.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < rowsNumber; ++row) {
        // value(column) gives an empty string when a row has fewer than three entries, so a short
        // row ends in empty cells.
        for (int column = 0; column < 3; ++column) {
            table->setItem(row, column, NeuralNetworkCells::createInformationItem(rows[row].value(column)));
        }
    }
}

void VariablesTables::setInformationSection(QLineEdit* numberLineEdit, QTableWidget* table,
                                            const unsigned& variablesNumber,
                                            const QVector<QStringList>& information, const char* sizeError)
{
    // Each of the three lists must hold exactly variablesNumber entries, otherwise sizeError is
    // thrown before the table is touched; with variablesNumber 2, a one-entry information[1]
    // throws.
    if (information.size() != 3 || static_cast<unsigned>(information[0].size()) != variablesNumber
        || static_cast<unsigned>(information[1].size()) != variablesNumber
        || static_cast<unsigned>(information[2].size()) != variablesNumber) {
        throw std::logic_error(sizeError);
    }
    QVector<QStringList> rows;
    for (unsigned i = 0; i < variablesNumber; ++i) {
        // This swaps lists for rows: row i takes entry i from each of the three lists.
        rows.append({information[0][i], information[1][i], information[2][i]});
    }
    {
        // The blocker is in its own scope, so it covers only the resize and ends before
        // fixTableHeight; setItemsTable blocks the table again while it fills.
        const QSignalBlocker blocker(table);
        table->setRowCount(static_cast<int>(variablesNumber));
    }
    NeuralNetworkCells::fixTableHeight(table, static_cast<int>(variablesNumber));
    setItemsTable(numberLineEdit, table, variablesNumber, rows);
}

// The text is laid out once, in the font the cell is shown with.
void VariablesTables::setStatisticsCell(QTableWidget* table, const int& row, const int& column, const QString& text)
{
    // A cell of the same table and column is reused, as the other tables' cells are.
    if (auto* kept = qobject_cast<QLineEdit*>(table->cellWidget(row, column))) {
        const QSignalBlocker blocker(kept);
        kept->setText(text);
        return;
    }
    auto* edit = new QLineEdit(table->viewport());
    edit->setAlignment(Qt::AlignRight);
    edit->setFrame(false);
    // Column 3 gets a lower bound of 0.0, and the other columns get -1e99.
    edit->setValidator(NeuralNetworkCells::createCellValidator(column == 3 ? 0.0 : -1e99, edit));
    table->setCellWidget(row, column, edit);
    // The text is set before the connect below, so this first text sends no change to the page.
    edit->setText(text);
    connect(edit, &QLineEdit::textChanged, page, &NeuralNetworkWidget::setDefaultInteraction);
}

void VariablesTables::setStatisticsSection(QTableWidget* table, const unsigned& variablesNumber,
                                           const QVector< QVector<double> >& statistics, const char* sizeError)
{
    bool sizesMatch = statistics.size() == 4;
    // The loop stops at the first column whose size is wrong, and sizesMatch stays false.
    for (int i = 0; sizesMatch && i < 4; ++i) {
        sizesMatch = static_cast<unsigned>(statistics[i].size()) == variablesNumber;
    }
    if (!sizesMatch) {
        throw std::logic_error(sizeError);
    }
    QVector<QStringList> rows;
    for (unsigned i = 0; i < variablesNumber; ++i) {
        QStringList row;
        for (int column = 0; column < 4; ++column) {
            // This keeps six significant digits, so 1234567.0 shows as 1.23457e+06 and 0.5 stays
            // 0.5.
            row << QString::number(statistics[column][i], 'g', 6);
        }
        rows.append(row);
    }
    // Unlike in setInformationSection, this resize is not blocked.
    table->setRowCount(static_cast<int>(variablesNumber));
    NeuralNetworkCells::fixTableHeight(table, static_cast<int>(variablesNumber));
    applyStatistics(rows, QString(), table, nullptr);
}

void VariablesTables::applyStatistics(const QVector<QStringList>& rows, const QString& method,
                                      QTableWidget* table, QComboBox* methodComboBox)
{
    // Every row stretches, set once for the header as for the items tables.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < rows.size(); ++row) {
        // This reports progress as row out of rows.size() before each row's cells are set.
        LoadProgress::advance(row, rows.size());
        for (int column = 0; column < 4; ++column) {
            setStatisticsCell(table, row, column, rows[row].value(column));
        }
    }
    if (methodComboBox) {
        // The match must be exact and case-sensitive; if nothing matches, the current selection
        // stays, and setStatisticsSection passes nullptr, so this is skipped.
        const int index = methodComboBox->findText(method, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            methodComboBox->setCurrentIndex(index);
        }
    }
}
