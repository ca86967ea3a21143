#ifndef BARSCHARTITEM_H
#define BARSCHARTITEM_H

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DojoInterface;
class ReportPage;

// A bars chart: its script, and its place and cost on the report page.
class BarsChartItem
{
public:
    // Without a page it writes scripts only.
    explicit BarsChartItem(const DojoInterface& dojo, ReportPage* page = nullptr)
        : dojo(dojo)
        , page(page)
    {
    }

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    QString writeBarsChartData(const QVector<unsigned>& values) const;
    // A note, when given, is shown beside the chart.
    QString writeBarsChart(const QString& data, const QString& labels, const QString& id,
                           const unsigned& maximum, const QString& note = QString()) const;

private:
    const DojoInterface& dojo;
    ReportPage* const page;
};

#endif
