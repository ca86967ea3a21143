#ifndef CHARTSCRIPT_H
#define CHARTSCRIPT_H

#include <QString>

// The script pieces that every chart of the page shares.
namespace ChartScript {

// What writeLabels writes when an axis shows numbers instead of names.
extern const QString noLabels;

// The start of a chart's require call, up to its theme's module.
QString writeChartOpening(const QString& theme);
// A note shown with the chart, when given.
QString writeChartNote(const QString& note);
// The axes' labels measured together, in one layout.
QString writeLabelMeasurement();
// Each shape filled with one colour of its theme's gradient.
QString writePlainFills();
// The page's one script that fits each chart's drawing to its plot's pixels.
QString writeChartFitting();

} // namespace ChartScript

#endif
