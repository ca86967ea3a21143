#ifndef PAGEITEMS_H
#define PAGEITEMS_H

#include "ChartAxis.h"
#include "ChartReduction.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

// What the report page's item writers share: the texts they read from an
// item, cut and logged on their way to the page, and the value axis of the
// bars and histogram charts.
namespace PageItems {

// The division a chart is drawn in.
QString chartStyle(int height = chartHeight);
QString childText(const QDomElement& item, const QString& tag);

// True when every text reads as an unsigned whole number or as none (which
// draws as 0); false at one beyond 32 bits or beyond the reals.
bool wholeNumbersFinite(const QStringList& texts);
// Why wholeNumbersFinite fails.
extern const QString pastWholeNumbers;

// Cuts each text longer than the length as drawnText does; returns how many were.
int cutTexts(QStringList* texts, int length);
// The one log line for texts cut on their way to the page ("drawn" in SVG,
// "shown" as HTML).
void reportCutTexts(int cut, int count, int length, const QString& how, const QString& what, const QString& itemName);
// Texts drawn as SVG, cut as drawnText cuts them; the log says how many were.
QStringList drawnTexts(const QStringList& texts, int length, const QString& what, const QString& itemName);
// Texts shown as HTML, cut to shownTextLength; the log says how many were.
QStringList shownTexts(const QStringList& texts, const QString& what, const QString& itemName);
QString shownText(const QString& text, const QString& what, const QString& itemName);
// Names that an axis shows as its labels, cut as drawnTexts cuts them.
QStringList drawnLabels(const QStringList& names, const QString& what, const QString& itemName);

// Memory a page keeps free as it is built: its page text and the web
// engine's copy of it are yet to come.
inline constexpr double buildMemoryMargin = 100.0;
// What one page may take, as the log and the page name it: "36.0 s of work and 950 MB".
QString pageBudgetText();

// An item as the log names it: its tag and its title.
QString itemLabel(const QDomElement& item);
// A title as its heading shows it: cut as indexTitle cuts it, the cut logged.
QString shownTitle(const QDomElement& element);

// The end of a bars or histogram chart's value axis, and the note on it.
double valueAxisEnd(const QString& maximumText, const QVector<double>& values, const QString& axisName,
                    const QString& what, const QString& unit, const QString& itemName, QString* note);
// A chart of no points or bins has an empty list.
QStringList pointEntries(QStringList entries);

} // namespace PageItems

#endif
