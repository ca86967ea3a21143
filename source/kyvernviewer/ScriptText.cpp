#include "ScriptText.h"

#include <QLocale>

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

double readReal(const QString& text, bool* ok)
{
    bool parsed = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &parsed);
    if (!parsed) {
        if (ok) *ok = true;
        return 0.0;
    }
    if (!std::isfinite(value)) {
        if (ok) *ok = false;
        return 0.0;
    }
    if (ok) *ok = true;
    return value;
}

unsigned readUnsigned(const QString& text)
{
    bool ok = false;
    const unsigned value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

QString formatReal(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool toScriptNumber(const QString& text, QString* number)
{
    bool parsed = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &parsed);
    if (!parsed || !std::isfinite(value)) {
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
