/*
 * Fills a QTreeWidget from index entries in batches, with the window's events running between
 * them, and frees replaced tree items in batches too. show takes the tree's current items into
 * replaced, resets the cursor (task, child, taskItem) and runs the first step at once. While step
 * reports work left, a zero-interval single-shot timer runs it again. filled is emitted on the
 * step that adds the last entry.
 */
#include "IndexFill.h"

#include <QTreeWidget>

// The tree is the QObject parent, so the filler is deleted along with the tree.
IndexFill::IndexFill(QTreeWidget* indexTree) : QObject(indexTree), tree(indexTree)
{
    next.setSingleShot(true);
    next.setInterval(0);
    connect(&next, &QTimer::timeout, this, [this]() {
        if (step()) next.start();
    });
}

IndexFill::~IndexFill()
{
    // Only the items still waiting to be freed are deleted here; the items in the tree belong to
    // the tree.
    qDeleteAll(replaced);
}

void IndexFill::show(const QVector<IndexEntry>& entries)
{
    // What the tree holds leaves it at once and is let go in steps.
    replaced += tree->invisibleRootItem()->takeChildren();
    shown = entries;
    task = 0;
    child = 0;
    taskItem = nullptr;
    if (step()) {
        next.start();
    } else {
        next.stop();
    }
}

void IndexFill::leaveToProcessEnd()
{
    next.stop();
    // The items are taken out of the tree without being deleted, and the lists are cleared, so
    // nothing here frees them.
    tree->invisibleRootItem()->takeChildren();
    replaced.clear();
    shown.clear();
}

QTreeWidgetItem* IndexFill::makeItem(const IndexEntry& entry)
{
    auto* item = new QTreeWidgetItem(QStringList(entry.text));
    if (!entry.icon.isEmpty()) {
        auto found = icons.find(entry.icon);
        // An icon is loaded the first time its path is seen and reused after that.
        if (found == icons.end()) found = icons.insert(entry.icon, QIcon(entry.icon));
        item->setIcon(0, *found);
    }
    return item;
}

bool IndexFill::step()
{
    // Checked before adding items, so filled is emitted only on the step where isFilled turns
    // true.
    const bool wasFilled = isFilled();
    int work = 0;
    while (task < shown.size() && work < indexItemsPerStep) {
        const IndexEntry& entry = shown.at(task);
        if (!taskItem) {
            taskItem = makeItem(entry);
            tree->addTopLevelItem(taskItem);
            ++work;
        }
        // A budget of 2000 with one item spent on the task leaves room for 1999 children. A task
        // with 5000 children therefore gets children 0 to 1998 now, and the next step continues
        // from child 1999.
        const int count = std::min(int(entry.children.size()) - child, indexItemsPerStep - work);
        QList<QTreeWidgetItem*> items;
        items.reserve(count);
        for (int k = 0; k < count; ++k) items.append(makeItem(entry.children.at(child + k)));
        if (!items.isEmpty()) taskItem->addChildren(items);
        child += count;
        work += count;
        // taskItem stays set, so the next step adds to the same task item.
        if (child < entry.children.size()) break;
        ++task;
        child = 0;
        taskItem = nullptr;
    }
    if (!wasFilled && isFilled()) {
        // The entries are in the tree; the texts it copied are let go.
        shown.clear();
        emit filled();
    }
    // An item of many children lets them go a batch at a time.
    while (!replaced.isEmpty() && work < indexItemsPerStep) {
        QTreeWidgetItem* item = replaced.takeLast();
        // A large item's children are moved into replaced, costing one unit of work, so its
        // subtree is freed over later steps. A small item is deleted together with its children,
        // which are counted as work.
        if (item->childCount() > indexItemsPerStep) {
            replaced += item->takeChildren();
            ++work;
        } else {
            work += item->childCount();
        }
        delete item;
        ++work;
    }
    return !isFilled() || !replaced.isEmpty();
}
