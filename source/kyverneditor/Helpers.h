#ifndef HELPERS_H
#define HELPERS_H

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVector>

class QIODevice;
class QStringRef;

// Free helpers shared by the pages.

QString getDocumentsPath();

// Draws come from one 15-bit generator with a fixed seed (see RandomGenerator),
// so every run of the editor draws the same sequence.
double calculateRandomUniform(const double& minimum, const double& maximum);
double calculateRandomNormal(const double& mean, const double& standardDeviation);

double calculateTableHeight(const unsigned& rowsNumber);

QString arrangeText(const QString& text);

// Gives the first rows of the table's first columns their text as arrangeText
// writes it; true when a text shown changed.
bool showArrangedTexts(QTableWidget* table, int rows, int columns);

// What a save says when it wrote a name, unit or description otherwise than shown.
QString arrangedTextsWarning();

QStringList shuffleStringList(const QStringList& list);

// Writes the text as UTF-8 a block at a time, so that no copy of a long text
// is made whole. False when the device refuses a block.
bool writeUtf8(QIODevice& device, const QStringRef& text);

// "Error: Cannot write project file F to disc.", with the reason a write gave
// after the file was opened.
QString writeFailureLine(const QString& documentKind, const QString& fileName, const QString& reason = QString());

QTableWidgetItem* createTextItem(const QString& text, Qt::Alignment alignment);

// Old use boxes go at once, while few events wait: left to deleteLater they
// would each search the queue that building the new boxes fills.
void removeCellWidgets(QTableWidget* table);

// A table of one cell that says why the table is not shown.
void showTableInformation(QTableWidget* table, const QString& text, bool asLabel);

// The cell widgets a table holds already, when it has the shape a rebuild
// for count of them would give: rows by columns, a T at cell(0) to
// cell(count - 1), read as (column, row), and no widget at cell(count). A
// rebuild of the same shape reuses them: the application's style sheet keeps
// some memory for every combo or spin box deleted, which each reload of a
// project would add to.
template <typename T, typename Cell>
QVector<T*> reusableCellWidgets(const QTableWidget* table, int count, int rows, int columns, Cell cell)
{
    QVector<T*> widgets;
    if (count == 0 || table->rowCount() != rows || table->columnCount() != columns) return widgets;
    for (int i = 0; i < count; ++i) {
        auto* widget = qobject_cast<T*>(table->cellWidget(cell(i).y(), cell(i).x()));
        if (!widget) return {};
        widgets << widget;
    }
    if (cell(count).y() < rows && table->cellWidget(cell(count).y(), cell(count).x())) return {};
    return widgets;
}

#endif
