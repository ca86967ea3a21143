/*
 * Puts into words why a chart will not draw a text as a value, and builds the refusal that names
 * one entry. whyNoFiniteReal and whyNoWholeNumber go by readRealText and readUnsigned, then read
 * the text again with the C locale to tell nan from an infinity. readScriptEntries converts a
 * whole list at once and, when that fails, names the first entry that whyNoFiniteReal refuses.
 */
#include "ChartValueText.h"

#include "ScriptText.h"
#include "ViewerLog.h"

#include <QLocale>

#include <cmath>

namespace {

// The C locale reads nan, as it reads inf, as a number.
bool readsAsNan(const QString& text)
{
    bool parsed = false;
    // Both tests must hold: a text the locale refuses reads as 0, so only a text read whole as nan
    // counts.
    return std::isnan(QLocale::c().toDouble(text.trimmed(), &parsed)) && parsed;
}

} // namespace

QString whyNoFiniteReal(const QString& text)
{
    double value = 0.0;
    switch (readRealText(text, &value)) {
    case RealText::Finite: return QString();
    case RealText::NotFinite:
        // A text that is not finite is either nan or an infinity, including a number too large for
        // a double, such as 1e999.
        return readsAsNan(text) ? QStringLiteral("is not a number") : QStringLiteral("is not a finite number");
    case RealText::NoNumber: break;
    }
    return QStringLiteral("is not a finite real written with a point");
}

QString whyNoWholeNumber(const QString& text)
{
    bool ok = true;
    readUnsigned(text, &ok);
    // readUnsigned clears ok for any text it does not draw; every text it accepts needs no words.
    if (ok) return QString();
    if (readsAsNan(text)) return QStringLiteral("is not a number");
    bool parsed = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &parsed);
    // Refused by the locale, a number beyond the reals reads as an infinity of its sign.
    if (std::isinf(value) && value < 0) return QStringLiteral("is not a finite number");
    // Every other refusal lands here: 4294967296, inf and 1e999 alike.
    return QStringLiteral("is past 4294967295, the largest whole number that it draws");
}

QString entryRefusal(const QString& what, int index, const QString& text, const QString& why)
{
    // The place is counted from 1: slice index 2 with text x gives slice 3, "x", followed by why.
    return what + QLatin1Char(' ') + QString::number(index + 1) + QStringLiteral(", \"") + quotedInLine(text)
        + QStringLiteral("\", ") + why;
}

bool readScriptEntries(const QStringList& texts, const QString& what, QStringList* numbers, QString* refusal)
{
    if (toScriptNumbers(texts, numbers)) return true;
    for (int k = 0; k < texts.size(); ++k) {
        const QString why = whyNoFiniteReal(texts.at(k));
        // An entry that whyNoFiniteReal accepts is passed over, so the refusal names the first
        // entry that is really refused.
        if (why.isEmpty()) continue;
        *refusal = entryRefusal(what, k, texts.at(k), why);
        break;
    }
    return false;
}
