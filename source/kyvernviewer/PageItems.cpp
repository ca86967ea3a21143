#include "PageItems.h"

#include "ChartReduction.h"
#include "DojoInterface.h"
#include "OutputTags.h"
#include "PageBudget.h"
#include "ScriptText.h"
#include "ViewerLog.h"

#include <algorithm>

namespace PageItems {

// The division a chart is drawn in.
QString chartStyle(int height)
{
    return QStringLiteral("width:%1px; height:%2px;").arg(chartWidth).arg(height);
}

QString childText(const QDomElement& item, const QString& tag)
{
    return item.firstChildElement(tag).text();
}

// True when every text reads as an unsigned whole number or as none (which
// draws as 0); false at one beyond 32 bits or beyond the reals.
bool wholeNumbersFinite(const QStringList& texts)
{
    bool ok = true;
    for (const QString& text : texts) {
        readUnsigned(text, &ok);
        if (!ok) return false;
    }
    return true;
}

// Why wholeNumbersFinite fails.
const QString pastWholeNumbers = QStringLiteral("a value is past 4294967295, the largest whole number that it draws");

// Cuts each text longer than the length as drawnText does; returns how many were.
int cutTexts(QStringList* texts, int length)
{
    int cut = 0;
    for (QString& text : *texts) {
        if (text.size() <= length) continue;
        text = drawnText(text, length);
        ++cut;
    }
    return cut;
}

// The one log line for texts cut on their way to the page ("drawn" in SVG,
// "shown" as HTML).
void reportCutTexts(int cut, int count, int length, const QString& how, const QString& what, const QString& itemName)
{
    if (cut == 0) return;
    writeLogMessage(QStringLiteral("Warning: ") + what + QStringLiteral(" of the ") + itemName
                    + QStringLiteral(" longer than ") + QString::number(length) + QStringLiteral(" characters are ")
                    + how + QStringLiteral(" cut to that length: ") + QString::number(cut) + QStringLiteral(" of ")
                    + QString::number(count) + QLatin1Char('.'));
}

// Texts drawn as SVG, cut as drawnText cuts them; the log says how many were.
QStringList drawnTexts(const QStringList& texts, int length, const QString& what, const QString& itemName)
{
    QStringList drawn = texts;
    reportCutTexts(cutTexts(&drawn, length), texts.size(), length, QStringLiteral("drawn"), what, itemName);
    return drawn;
}

// Texts shown as HTML, cut to shownTextLength; the log says how many were.
QStringList shownTexts(const QStringList& texts, const QString& what, const QString& itemName)
{
    QStringList shown = texts;
    reportCutTexts(cutTexts(&shown, shownTextLength), texts.size(), shownTextLength, QStringLiteral("shown"), what,
                   itemName);
    return shown;
}

QString shownText(const QString& text, const QString& what, const QString& itemName)
{
    return shownTexts(QStringList(text), what, itemName).constFirst();
}

// Memory a page keeps free as it is built: its page text and the web
// engine's copy of it are yet to come.

// What one page may take, as the log and the page name it: "36.0 s of work and 950 MB".
QString pageBudgetText()
{
    return PageBudget::describe(PageBudget::pageLimits()).mid(6);
}

// An item as the log names it: its tag and its title.
QString itemLabel(const QDomElement& item)
{
    return item.tagName() + QStringLiteral(" \"") + drawnText(item.attribute(OutputTags::title), drawnTitleLength)
        + QLatin1Char('"');
}

// A title as its heading shows it: cut as indexTitle cuts it, the cut logged.
QString shownTitle(const QDomElement& element)
{
    return shownText(element.attribute(OutputTags::title), QStringLiteral("titles"), itemLabel(element));
}

// Names that an axis shows as its labels, cut as drawnTexts cuts them.
QStringList drawnLabels(const QStringList& names, const QString& what, const QString& itemName)
{
    return names.size() > maximumAxisLabels ? names : drawnTexts(names, drawnLabelLength, what, itemName);
}

// A value axis runs from zero to the document's Maximum, or to the highest
// value where that lies above it, so that no bar or column is cut; with
// neither above zero it runs to 1. Returns the axis's end; note is what the
// page shows beside the chart (empty when the axis ends at the Maximum), and
// the log gets it too. Only values beyond any axis's reach are cut, and the
// note names them. A Maximum that is no whole number reads as 0: the note
// names its text.
double valueAxisEnd(const QString& maximumText, const QVector<double>& values, const QString& axisName,
                    const QString& what, const QString& unit, const QString& itemName, QString* note)
{
    note->clear();
    const double documentMaximum = readUnsigned(maximumText);
    const QString maximumShown = maximumText.trimmed() == formatReal(documentMaximum)
        ? formatReal(documentMaximum)
        : QLatin1Char('"') + quotedInLine(maximumText) + QStringLiteral("\" (read as ") + formatReal(documentMaximum)
            + QLatin1Char(')');
    const double highest = values.isEmpty() ? 0.0 : *std::max_element(values.cbegin(), values.cend());
    const double wanted = std::max(documentMaximum, highest);
    const double end = wanted > 0.0 ? std::min(wanted, largestAxisEnd()) : 1.0;
    if (end == documentMaximum) return end;
    QString reason = QStringLiteral(" runs to ") + formatReal(end);
    if (wanted <= 0.0) {
        reason += QStringLiteral(": neither the Maximum that the document gives nor any ") + what
            + QStringLiteral(" is above 0.");
    } else {
        reason += (end == highest ? QStringLiteral(", the highest ") + what
                                  : QStringLiteral(", as far as a chart's axis reaches"))
            + QStringLiteral(", above the Maximum of ") + maximumShown
            + QStringLiteral(" that the document gives");
        QStringList cut;
        for (int k = 0; k < values.size(); ++k) {
            if (values.at(k) > end) cut << QString::number(k + 1);
        }
        if (cut.size() == 1) {
            reason += QStringLiteral("; ") + unit + QLatin1Char(' ') + cut.first()
                + QStringLiteral(" goes beyond it and is drawn cut at its end");
        } else if (!cut.isEmpty()) {
            reason += QStringLiteral("; ") + QString::number(cut.size()) + QLatin1Char(' ') + unit
                + QStringLiteral("s go beyond it and are drawn cut at its end, the first ") + unit + QLatin1Char(' ')
                + cut.first();
        }
        reason += QLatin1Char('.');
    }
    *note = QStringLiteral("The ") + axisName + QStringLiteral(" axis") + reason;
    writeLogMessage(QStringLiteral("Warning: the ") + axisName + QStringLiteral(" axis of the ") + itemName + reason);
    return end;
}

// A chart of no points or bins has an empty list: no entry, rather than one empty one
// that reads as a value that is no number.
QStringList pointEntries(QStringList entries)
{
    if (entries.size() == 1 && entries.first().trimmed().isEmpty()) entries.clear();
    return entries;
}

} // namespace PageItems
