#ifndef BARSCHARTITEM_H
#define BARSCHARTITEM_H

#include "PageItem.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

// A bars chart: its script, and its place and cost on the report page.
class BarsChartItem : public PageItem
{
public:
    using PageItem::PageItem;

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    // The bars are numbered from firstNumber: a part of a long chart shows
    // the numbers its bars have in the whole.
    QString writeBarsChartData(const QVector<unsigned>& values, int firstNumber = 1) const;
    // A note, when given, is shown beside the chart, each of its lines a note of its own.
    QString writeBarsChart(const QString& data, const QString& labels, const QString& id,
                           const unsigned& maximum, const QString& note = QString()) const;
};

#endif
