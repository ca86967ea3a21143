#ifndef REGRESSIONCHARTITEM_H
#define REGRESSIONCHARTITEM_H

#include "PageItem.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

// A linear regression chart: its script, and its place and cost on the report page.
class RegressionChartItem : public PageItem
{
public:
    using PageItem::PageItem;

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    QString writeLinearRegressionChart(const QString& labels, const QString& identity,
                                       const QString& data, const QString& regression,
                                       const QString& xAxisOptions, const QString& yAxisOptions,
                                       const QString& id, const QString& note = QString()) const;
};

#endif
