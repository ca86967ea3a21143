#ifndef INDEXENTRIES_H
#define INDEXENTRIES_H

#include <QString>
#include <QVector>

#include <functional>

class QDomDocument;

// One entry of the index: a task or an item, numbered as the page numbers
// its heading, with the resource path of its icon (empty for none).
struct IndexEntry
{
    QString text;
    QString icon;
    QVector<IndexEntry> children;
};

// The index of an output document, made where the document is read (on any
// thread); a task component or item kind it does not know is named on
// standard output.
// A stop, asked for each item, ends it early with the entries so far.
QVector<IndexEntry> indexEntries(const QDomDocument& document, const std::function<bool()>& stopRequested = {});

#endif
