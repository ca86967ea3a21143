#ifndef LINECHARTITEM_H
#define LINECHARTITEM_H

#include "PageItem.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

// A line chart, and the scatter chart that shares its script: its script, and its place and cost on the report page.
class LineChartItem : public PageItem
{
public:
    using PageItem::PageItem;

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    // A note, when given, is shown below the chart.
    QString writeLineChart(const QString& series, const QString& xAxisOptions,
                           const QString& yAxisOptions, const QString& id, const QString& note = QString()) const;
    QString writeScatterChart(const QString& first, const QString& second, const QString& xAxisOptions,
                              const QString& yAxisOptions, const QString& id) const;
};

#endif
