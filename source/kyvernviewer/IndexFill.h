#ifndef INDEXFILL_H
#define INDEXFILL_H

#include "IndexEntries.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QTimer>

class QTreeWidget;
class QTreeWidgetItem;

// The tree items made, or let go, in one step of the window's thread.
inline constexpr int indexItemsPerStep = 2000;

// Shows a document's index in the tree a batch of items at a time, with the
// window's events between batches: a document of a hundred thousand items
// makes as many tree items, and lets them go when another replaces it. The
// first batch goes in at once, so a small index is whole when show returns.
// A new show drops what the one before had left to do.
class IndexFill : public QObject
{
    Q_OBJECT

public:
    explicit IndexFill(QTreeWidget* tree);
    ~IndexFill() override;

    void show(const QVector<IndexEntry>& entries);
    // The process ends: the tree's items, and those still to let go, are
    // left for its end to free.
    void leaveToProcessEnd();
    // Every entry is in the tree.
    bool isFilled() const { return task >= shown.size(); }

signals:
    void filled();

private:
    // Adds up to indexItemsPerStep items, then lets go of as many of the
    // items replaced; true while work is left.
    bool step();
    QTreeWidgetItem* makeItem(const IndexEntry& entry);

    QTreeWidget* const tree;
    QVector<IndexEntry> shown;
    // The next entry to add: a task, and the next of its items.
    int task = 0;
    int child = 0;
    QTreeWidgetItem* taskItem = nullptr;
    // Items the tree no longer holds, let go a batch at a time.
    QList<QTreeWidgetItem*> replaced;
    // Loading an SVG icon parses the file: each is loaded once and shared
    // by its entries.
    QHash<QString, QIcon> icons;
    QTimer next;
};

#endif
