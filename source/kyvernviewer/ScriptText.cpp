#include "ScriptText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString escapeScriptString(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': result += QLatin1String("\\\\"); break;
        case '\'': result += QLatin1String("\\'"); break;
        case '"': result += QLatin1String("\\\""); break;
        case '\n': result += QLatin1String("\\n"); break;
        case '\r': result += QLatin1String("\\r"); break;
        case '<': result += QLatin1String("\\u003C"); break;
        case '>': result += QLatin1String("\\u003E"); break;
        case '&': result += QLatin1String("\\u0026"); break;
        case 0x2028: result += QLatin1String("\\u2028"); break;
        case 0x2029: result += QLatin1String("\\u2029"); break;
        default:
            if (c.unicode() < 0x20) {
                result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                result += c;
            }
        }
    }
    return result;
}

QString escapeHtml(const QString& text)
{
    return text.toHtmlEscaped();
}

RealText readRealText(const QString& text, double* value)
{
    const QString trimmed = text.trimmed();
    bool parsed = false;
    const double read = QLocale::c().toDouble(trimmed, &parsed);
    *value = 0.0;
    if (parsed) {
        if (!std::isfinite(read)) return RealText::NotFinite;
        *value = read;
        return RealText::Finite;
    }
    // The locale refuses a number beyond the reals (returning an infinity)
    // and one too close to zero to hold, as it refuses any other text.
    if (std::isinf(read)) return RealText::NotFinite;
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$"));
    return decimal.match(trimmed).hasMatch() ? RealText::Finite : RealText::NoNumber;
}

double readReal(const QString& text, bool* ok)
{
    double value = 0.0;
    const bool finite = readRealText(text, &value) != RealText::NotFinite;
    if (ok) *ok = finite;
    return value;
}

unsigned readUnsigned(const QString& text, bool* ok)
{
    bool read = false;
    const unsigned value = text.toUInt(&read, 10);
    if (ok) {
        static const QRegularExpression digits(QStringLiteral("^\\s*[+]?[0-9]+\\s*$"));
        double real = 0.0;
        *ok = read || !(digits.match(text).hasMatch() || readRealText(text, &real) == RealText::NotFinite);
    }
    return read ? value : 0;
}

QString drawnText(const QString& text, int length)
{
    if (text.size() <= length) return text;
    int kept = length - 1;
    // A character outside the basic plane is not split in two.
    if (kept > 0 && text.at(kept - 1).isHighSurrogate()) --kept;
    return text.left(kept) + QChar(0x2026);
}

QString formatReal(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool toScriptNumber(const QString& text, QString* number)
{
    double value = 0.0;
    if (readRealText(text, &value) != RealText::Finite) {
        number->clear();
        return false;
    }
    *number = formatReal(value);
    return true;
}

bool toScriptNumbers(const QStringList& texts, QStringList* numbers)
{
    numbers->clear();
    numbers->reserve(texts.size());
    QString number;
    for (const QString& text : texts) {
        if (!toScriptNumber(text, &number)) return false;
        numbers->append(number);
    }
    return true;
}

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + escapeScriptString(text) + QLatin1Char('\'');
}

// A number that a writer puts into a script without quotes. The parsers have
// already refused items whose numbers do not read; this keeps the writers safe
// on their own.
QString scriptNumber(const QString& text)
{
    QString number;
    return toScriptNumber(text, &number) ? number : QStringLiteral("0");
}

// An array of objects of script numbers ({"x":1,"y":4}), which the page
// reads as JSON: the script engine runs an array of object literals at a
// cost that outgrows its length (0.1-0.2 s for 16,000 points, 1.7 s for
// 50,000, in one step of the page's drawing), and reads the same objects as
// JSON ten to forty times as fast. Script numbers are JSON numbers.
QString jsonArray(const QString& name, const QStringList& objects)
{
    qsizetype length = name.size() + 32;
    for (const QString& object : objects) length += object.size() + 1;
    QString text;
    text.reserve(length);
    text += QStringLiteral("var ") + name + QStringLiteral(" = JSON.parse('[");
    for (int k = 0; k < objects.size(); ++k) {
        if (k > 0) text += QLatin1Char(',');
        text += objects.at(k);
    }
    return text + QStringLiteral("]');\n");
}

// An array of objects, one to a line; each entry is what goes between its braces.
QString scriptArray(const QString& name, const QStringList& entries)
{
    QString text = QStringLiteral("var ") + name + QStringLiteral(" = [\n");
    for (int k = 0; k < entries.size(); ++k) {
        text += QLatin1Char('{') + entries.at(k);
        text += k + 1 < entries.size() ? QStringLiteral("},\n") : QStringLiteral("}\n");
    }
    return text + QStringLiteral("];\n");
}
