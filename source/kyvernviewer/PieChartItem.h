#ifndef PIECHARTITEM_H
#define PIECHARTITEM_H

#include "PageItem.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

// A pie chart: its script, and its place and cost on the report page.
class PieChartItem : public PageItem
{
public:
    using PageItem::PageItem;

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    QString writePieChartData(const QStringList& values, const QStringList& legends) const;
    QString writePiePlotOptions() const;
    QString writePieChart(const QString& data, const QString& chartId, const QString& legendId) const;
};

#endif
