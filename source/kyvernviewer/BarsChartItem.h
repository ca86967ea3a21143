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

    QString writeBarsChartData(const QVector<unsigned>& values) const;
    // A note, when given, is shown beside the chart.
    QString writeBarsChart(const QString& data, const QString& labels, const QString& id,
                           const unsigned& maximum, const QString& note = QString()) const;
};

#endif
