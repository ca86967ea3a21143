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
