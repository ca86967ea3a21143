/*
 * Fills a read-only preview table from a matrix of instances by variables, showing at most four
 * rows and ten columns. Long dimensions are cut to their first entries, an ellipsis, and the last
 * entry, and the header of that last entry shows its 1-based number.
 */
#include "DataPreviewTable.h"

#include "Helpers.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

const QString ellipsis = QStringLiteral("...");

} // namespace

// Preview: the first two instances, an ellipsis row and the last; the first
// eight variables, an ellipsis column and the last.
void DataPreviewTable::show(QTableWidget* table, const QVector< QVector<double> >& matrix)
{
    // matrix.first() requires at least one instance; the data set page calls checkData before
    // this, so no empty matrix reaches it.
    const int instances = matrix.size();
    const int variables = matrix.first().size();
    // With 5 instances there are 4 rows: rows 0 and 1 show instances 0 and 1, row 2 is the
    // ellipsis, and row 3 shows instance 4 under header "5".
    const int rows = instances <= 3 ? instances : 4;
    // With 12 variables there are 10 columns: columns 0 to 7 show variables 0 to 7, column 8 is
    // the ellipsis, and column 9 shows variable 11 under header "12".
    const int columns = variables <= 10 ? variables : 10;
    const bool ellipsisRow = instances > 3;
    const bool ellipsisColumn = variables > 10;

    table->clear();
    table->setColumnCount(columns);
    table->setRowCount(rows);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    const int height = static_cast<int>(calculateTableHeight(static_cast<unsigned>(rows)));
    table->setMinimumHeight(height);
    table->setMaximumHeight(height);

    if (ellipsisRow) {
        table->setVerticalHeaderItem(2, new QTableWidgetItem(ellipsis));
        table->setVerticalHeaderItem(3, new QTableWidgetItem(QString::number(instances)));
    }
    if (ellipsisColumn) {
        table->setHorizontalHeaderItem(8, new QTableWidgetItem(ellipsis));
        table->setHorizontalHeaderItem(9, new QTableWidgetItem(QString::number(variables)));
    }

    const Qt::Alignment valueAlignment = Qt::AlignRight | Qt::AlignVCenter;
    for (int row = 0; row < rows; ++row) {
        const bool rowIsEllipsis = ellipsisRow && row == 2;
        const int instance = (ellipsisRow && row == 3) ? instances - 1 : row;
        for (int column = 0; column < columns; ++column) {
            const bool columnIsEllipsis = ellipsisColumn && column == 8;
            const int variable = (ellipsisColumn && column == 9) ? variables - 1 : column;
            QTableWidgetItem* item = nullptr;
            // The column test comes first, so the cell where the ellipsis row and column cross
            // gets a plain ellipsis item without the right alignment.
            if (columnIsEllipsis) {
                item = new QTableWidgetItem(ellipsis);
            } else if (rowIsEllipsis) {
                item = createTextItem(ellipsis, valueAlignment);
            } else {
                item = createTextItem(QString::number(matrix.at(instance).at(variable), 'g', 6), valueAlignment);
            }
            // With no flags the cells can be neither selected nor edited.
            item->setFlags(Qt::NoItemFlags);
            table->setItem(row, column, item);
        }
    }
}
