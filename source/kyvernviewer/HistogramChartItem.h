#ifndef HISTOGRAMCHARTITEM_H
#define HISTOGRAMCHARTITEM_H

#include "PageItem.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

// A histogram chart: its script, and its place and cost on the report page.
class HistogramChartItem : public PageItem
{
public:
    using PageItem::PageItem;

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    QString writeHistogramData(const QStringList& frequencies) const;
    // Bins merged binsPerEntry to an entry (the last holding those left of
    // bins), each entry the highest frequency of its bins.
    QString writeMergedHistogramData(const QStringList& highest, int binsPerEntry, int bins) const;
    QString writeHistogramChart(const double& maximum, const QString& data, const QString& labels,
                                const QString& id, const QString& note = QString()) const;
};

#endif
