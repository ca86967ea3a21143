#ifndef REGRESSIONCHARTITEM_H
#define REGRESSIONCHARTITEM_H

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DojoInterface;
class ReportPage;

// A linear regression chart: its script, and its place and cost on the report page.
class RegressionChartItem
{
public:
    // Without a page it writes scripts only.
    explicit RegressionChartItem(const DojoInterface& dojo, ReportPage* page = nullptr)
        : dojo(dojo)
        , page(page)
    {
    }

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    QString writeLinearRegressionChart(const QString& labels, const QString& identity,
                                       const QString& data, const QString& regression,
                                       const QString& xAxisOptions, const QString& yAxisOptions,
                                       const QString& id, const QString& note = QString()) const;

private:
    const DojoInterface& dojo;
    ReportPage* const page;
};

#endif
