#ifndef TABLEITEM_H
#define TABLEITEM_H

#include "PageItem.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// A table, shown as grids on screen: its data and grid scripts, and its place and cost on the report page.
class TableItem : public PageItem
{
public:
    using PageItem::PageItem;

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    // Table. A long table's rows take seconds: stop, asked for each row,
    // ends the work early with nothing made.
    QVector<QStringList> readTableData(const QString& text, const std::function<bool()>& stop = {}) const;
    // Rows past one step's worth (tableRowsPerStep, tableCharactersPerStep)
    // wait in data.rest as JSON texts, read a step at a time; so do all the
    // rows when allLater is set.
    QString writeTableData(const QVector<QStringList>& rows, const QStringList& rowsName, bool allLater = false,
                           const std::function<bool()>& stop = {}) const;
    // Moves the pieces that the data of the table of the id holds in
    // data.rest into scripts of their own, returned one a piece, from which
    // the data takes them as the page loads: the web engine takes in the
    // page's scripts one after another, and the tens of megabytes of a long
    // table's rows in its one script would be taken in one step.
    QStringList takeTableRowPieces(QString* data, const QString& id) const;
    QString writeTableStructure(const QStringList& columnsName, const QString& alignment,
                                const unsigned& rowHeadingsWidth, const unsigned& columnHeadingsWidth) const;
    QString writeTable(const QString& data, const QString& structure, const QString& id) const;
    // One table of the page as a script expression: its grid id, data and
    // structure. writeTables makes every grid of the page from them: its
    // scripts, the program that makes the grids last.
    // A grid that shows a part of a wide table's columns names the grid of
    // its first part as itemId.
    QString writeTableEntry(const QString& data, const QString& structure, const QString& id,
                            const QString& itemId = QString()) const;
    QStringList writeTables(const QStringList& entries) const;
};

#endif
