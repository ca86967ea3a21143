/*
 * Free helpers the pages share: random draws from the editor's one generator, table layout and
 * message text, texts rewritten the way they are saved, and UTF-8 writing a block at a time. Each
 * draw moves RandomGenerator on, so the order in which callers draw decides every value that
 * follows. The table helpers work on a QTableWidget the caller owns, and the items and widgets
 * they place pass to that table.
 */
#include "Helpers.h"

#include "RandomGenerator.h"

#include <QDir>
#include <QHeaderView>
#include <QIODevice>
#include <QLabel>
#include <QVector>

#include <cmath>

QString getDocumentsPath()
{
    // Joined to the home path without checking that the folder exists.
    return QDir::homePath() + "/Documents";
}

double calculateRandomUniform(const double& minimum, const double& maximum)
{
    // The generator gives 15-bit numbers, so dividing by 32768 puts r in [0, 1) and maximum itself
    // is never returned.
    const double r = RandomGenerator::next() / 32768.0;
    return minimum + (maximum - minimum) * r;
}

double calculateRandomNormal(const double& mean, const double& standardDeviation)
{
    const double pi2 = 6.283185307179586;

    double u1 = RandomGenerator::next() / 32768.0;
    // u1 must not be zero, since log(0) is infinite: each zero drawn costs one more draw, so a
    // value takes two draws plus one per zero.
    while (u1 == 0.0) {
        u1 = RandomGenerator::next() / 32768.0;
    }
    const double u2 = RandomGenerator::next() / 32768.0;

    // A uniform angle 2*pi*u2 and a radius sqrt(-2 ln u1) give one standard normal value, which is
    // then scaled by the deviation and shifted by the mean.
    return mean + std::sin(pi2 * u2) * std::sqrt(-2.0 * std::log(u1)) * standardDeviation;
}

double calculateTableHeight(const unsigned& rowsNumber)
{
    // 20 pixels per row plus 24: 3 rows give 84.
    const unsigned height = rowsNumber * 20u + 24u;
    return static_cast<double>(height);
}

QString arrangeText(const QString& text)
{
    QString arranged(text);
    // Example: C:\dir\it's becomes C:/dir/it s.
    arranged.replace('\\', '/');
    arranged.replace('\'', ' ');
    return arranged;
}

bool showArrangedTexts(QTableWidget* table, int rows, int columns)
{
    bool changed = false;
    // Only cells inside both the asked bounds and the table's real size are visited, and empty
    // cells are skipped.
    for (int row = 0; row < qMin(rows, table->rowCount()); ++row) {
        for (int column = 0; column < qMin(columns, table->columnCount()); ++column) {
            QTableWidgetItem* item = table->item(row, column);
            if (!item) continue;
            const QString arranged = arrangeText(item->text());
            if (arranged == item->text()) continue;
            item->setText(arranged);
            changed = true;
        }
    }
    return changed;
}

QString arrangedTextsWarning()
{
    return "Warning: Names, units and descriptions are saved with a blank for each apostrophe and a slash for each "
           "backslash; the pages show them as saved.";
}

QStringList shuffleStringList(const QStringList& list)
{
    QVector<QString> array = list.toVector();
    // Each position i from 1 on swaps with a drawn position from 0 to i, so any element can end
    // anywhere; one draw is made per element after the first.
    for (int i = 1; i < array.size(); ++i) {
        const int j = static_cast<int>(RandomGenerator::next() % static_cast<unsigned>(i + 1));
        std::swap(array[i], array[j]);
    }
    return QStringList(array.toList());
}

bool writeUtf8(QIODevice& device, const QStringRef& text)
{
    const int blockSize = 1 << 20;
    // Blocks hold up to 2^20 UTF-16 units; at the first block the device takes short it returns
    // false, leaving earlier blocks written.
    for (int start = 0; start < text.size();) {
        int size = qMin(blockSize, text.size() - start);
        // A pair of surrogates is one character: it is never cut in two.
        if (start + size < text.size() && text.at(start + size - 1).isHighSurrogate()) ++size;
        const QByteArray block = text.mid(start, size).toUtf8();
        if (device.write(block) != block.size()) return false;
        start += size;
    }
    return true;
}

QString writeFailureLine(const QString& documentKind, const QString& fileName, const QString& reason)
{
    QString line = "Error: Cannot write " + documentKind + " " + fileName + " to disc.";
    // The reason's first letter is raised and a period added: a reason of "disk full" gives " Disk
    // full.".
    if (!reason.isEmpty()) line += " " + reason.left(1).toUpper() + reason.mid(1) + ".";
    return line;
}

QTableWidgetItem* createTextItem(const QString& text, Qt::Alignment alignment)
{
    // The item is returned without an owner until the caller puts it in a table.
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(static_cast<int>(alignment));
    return item;
}

void removeCellWidgets(QTableWidget* table)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QWidget* widget = table->cellWidget(row, column)) {
                table->removeCellWidget(row, column);
                delete widget;
            }
        }
    }
}

void showTableInformation(QTableWidget* table, const QString& text, bool asLabel)
{
    // One stretched cell fixed at 50 pixels high; the label form shows the text as a widget, the
    // other as a plain item.
    table->setColumnCount(1);
    table->setRowCount(1);
    table->setMinimumHeight(50);
    table->setMaximumHeight(50);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    table->setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
    if (asLabel) {
        table->setCellWidget(0, 0, new QLabel(text, table));
    } else {
        table->setItem(0, 0, new QTableWidgetItem(text));
    }
}
