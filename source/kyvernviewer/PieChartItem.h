#ifndef PIECHARTITEM_H
#define PIECHARTITEM_H

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DojoInterface;
class ReportPage;

// A pie chart: its script, and its place and cost on the report page.
class PieChartItem
{
public:
    // Without a page it writes scripts only.
    explicit PieChartItem(const DojoInterface& dojo, ReportPage* page = nullptr)
        : dojo(dojo)
        , page(page)
    {
    }

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    QString writePieChartData(const QStringList& values, const QStringList& legends) const;
    QString writePiePlotOptions() const;
    QString writePieChart(const QString& data, const QString& chartId, const QString& legendId) const;

private:
    const DojoInterface& dojo;
    ReportPage* const page;
};

#endif
