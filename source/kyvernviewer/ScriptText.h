#ifndef SCRIPTTEXT_H
#define SCRIPTTEXT_H

#include <QString>
#include <QStringList>

// Document texts reach the page's scripts only through these functions: the
// output document comes from outside, and the page runs script.

// The body of a JavaScript string literal (quotes not included). Besides the
// literal's own escapes, '<', '>' and '&' become \u003C, \u003E and \u0026, so
// the script element's text can neither end the element nor be read as markup.
QString escapeScriptString(const QString& text);

// Text that a script hands to innerHTML.
QString escapeHtml(const QString& text);

// How a text reads as a real in the C locale: a finite real (one too small
// to hold reads as 0), a number beyond the reals (inf, nan, and 1e999, which
// overflows), or no number at all.
enum class RealText { Finite, NotFinite, NoNumber };
RealText readRealText(const QString& text, double* value);

// A real read in the C locale. Empty text or text that is no number reads as
// 0 (ok stays true); a number that is not finite, overflow included, sets ok
// to false.
double readReal(const QString& text, bool* ok = nullptr);

// The script form of a number text: read in the C locale, finite, written back
// with full precision. Returns false (and leaves number empty) otherwise.
bool toScriptNumber(const QString& text, QString* number);

// Every entry through toScriptNumber; false at the first that is no number.
bool toScriptNumbers(const QStringList& texts, QStringList* numbers);

// An unsigned decimal integer as QString::toUInt reads it; 0 when it is none.
// A whole number beyond 32 bits, or a number beyond the reals, also reads as
// 0 but sets ok to false.
unsigned readUnsigned(const QString& text, bool* ok = nullptr);

// A document text drawn as SVG (axis labels and titles, bar names, network
// names): the page lays such a text out at a cost that grows with the square
// of its length, and a long label takes the plot's width. A longer text is
// cut to the given length, its last character an ellipsis.
inline constexpr int drawnLabelLength = 32;
inline constexpr int drawnTitleLength = 64;
QString drawnText(const QString& text, int length);

// A document text shown as HTML (texts, captions, table cells and names): the
// page lays a very long one out at a cost that outgrows its length, on screen
// and most of all on paper. A longer text is shown cut as drawnText cuts it;
// the document keeps it whole.
inline constexpr int shownTextLength = 100000;

// The shortest text that reads back as the same real (1000001, 0.1234567,
// 1e+06), so no digit of a value is lost on its way into a script.
QString formatReal(double value);

// A document text as a quoted script string literal.
QString quoted(const QString& text);

// A number that a writer puts into a script without quotes: 0 for a text
// that is no finite number.
QString scriptNumber(const QString& text);

// A script array of objects of script numbers ({"x":1,"y":4}), read by the
// page as JSON.
QString jsonArray(const QString& name, const QStringList& objects);

// A script array of objects, one to a line; each entry is what goes between
// its braces.
QString scriptArray(const QString& name, const QStringList& entries);

#endif
