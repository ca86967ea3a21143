#ifndef CHARTVALUETEXT_H
#define CHARTVALUETEXT_H

#include <QString>
#include <QStringList>

// Why a chart does not draw a text of its document as a value, in the words
// its refusals and notes use: each names what the text really is.

// Empty for a finite real written with a point; otherwise "is not a number"
// (nan), "is not a finite number" (inf, 1e999) or "is not a finite real
// written with a point" (a word, "0,5").
QString whyNoFiniteReal(const QString& text);

// Empty for a text that reads as a whole number a bars chart or histogram
// draws, or as 0 (a word, -3, 2.5); otherwise "is not a number" (nan), "is
// not a finite number" (-inf) or "is past 4294967295, the largest whole
// number that it draws" (4294967296, inf, 1e999).
QString whyNoWholeNumber(const QString& text);

// The entry, as a refusal names it: what ("slice", "the frequency of
// bin"), its place counted from 1, its text and why.
QString entryRefusal(const QString& what, int index, const QString& text, const QString& why);

// Every text as a script number; false at the first that is none, with the
// refusal naming it (see entryRefusal).
bool readScriptEntries(const QStringList& texts, const QString& what, QStringList* numbers, QString* refusal);

#endif
