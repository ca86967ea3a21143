/*
 * Decodes bytes as UTF-8, and each byte that starts no complete, shortest-form sequence becomes
 * the lone surrogate 0xDC00 plus that byte; encoding writes those surrogates back as their byte
 * and everything else as UTF-8. A sequence cut off at the end of one piece is carried to the next
 * in the converter state: up to three leading bytes on decoding, one high surrogate on encoding.
 * install() puts the codec in place as the locale's.
 */
#include "FileNameCodec.h"

namespace {

// Lone surrogates of this block stand for the bytes 0x80 to 0xFF that are not UTF-8.
constexpr ushort escapeBase = 0xDC00;

// Code points from 0x10000 up take a surrogate pair, others one unit.
void appendCodePoint(QString& out, uint code)
{
    if (code >= 0x10000) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(ushort(code));
    }
}

// UTF-8 by code point range: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(QByteArray& out, uint code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | code >> 6);
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | code >> 12);
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | code >> 18);
        out += char(0x80 | (code >> 12 & 0x3F));
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}

void FileNameCodec::install()
{
    // Qt keeps every codec made and deletes it at the end.
    QTextCodec::setCodecForLocale(new FileNameCodec);
}

QByteArray FileNameCodec::name() const
{
    return QByteArrayLiteral("x-kyvern-file-names");
}

int FileNameCodec::mibEnum() const
{
    // No registered encoding: a document declaring it is refused.
    return -3000;
}

QString FileNameCodec::convertToUnicode(const char* in, int length, ConverterState* state) const
{
    // The start of a sequence that the last piece ended in.
    QByteArray bytes;
    // Bytes held back by the last call go first, so the sequence they began decodes whole.
    if (state && state->remainingChars > 0) {
        for (int k = 0; k < state->remainingChars; ++k) bytes += char(state->state_data[k]);
        state->remainingChars = 0;
    }
    bytes.append(in, length);

    QString out;
    out.reserve(bytes.size());
    const int size = bytes.size();
    int i = 0;
    while (i < size) {
        const uchar lead = uchar(bytes.at(i));
        if (lead < 0x80) {
            out += QChar(lead);
            ++i;
            continue;
        }
        int following = 0;
        uchar lowest = 0x80;
        uchar highest = 0xBF;
        uint code = 0;
        // Lead bytes 0x80 to 0xC1 and 0xF5 up leave following at 0 and are escaped: they start no
        // shortest-form sequence.
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            code = lead & 0x0F;
            // 0xE0 and 0xF0 need a higher second byte, or the code would fit a shorter form; 0xF4
            // a lower one, keeping the code at most 0x10FFFF.
            if (lead == 0xE0) lowest = 0xA0;
            // Surrogates written in UTF-8 are not UTF-8: escapes stay unambiguous.
            if (lead == 0xED) highest = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            code = lead & 0x07;
            if (lead == 0xF0) lowest = 0x90;
            if (lead == 0xF4) highest = 0x8F;
        }
        bool valid = following > 0;
        int k = 1;
        for (; valid && k <= following && i + k < size; ++k) {
            const uchar next = uchar(bytes.at(i + k));
            // Only the first continuation byte has the narrowed bounds.
            if (next < (k == 1 ? lowest : 0x80) || next > (k == 1 ? highest : 0xBF)) {
                valid = false;
                break;
            }
            code = code << 6 | (next & 0x3F);
        }
        // Still valid with k not past following: the bytes ran out mid-sequence.
        if (valid && k <= following) {
            // Cut off by the end of the piece: the next piece may complete it.
            if (state && size - i <= 3) {
                for (int m = i; m < size; ++m) state->state_data[m - i] = uchar(bytes.at(m));
                state->remainingChars = size - i;
                break;
            }
            valid = false;
        }
        // Only the lead byte is escaped and decoding resumes after it: 0xC3 0x28 gives U+DCC3 then
        // '('.
        if (!valid) {
            out += QChar(ushort(escapeBase + lead));
            ++i;
            continue;
        }
        appendCodePoint(out, code);
        i += following + 1;
    }
    return out;
}

QByteArray FileNameCodec::convertFromUnicode(const QChar* in, int length, ConverterState* state) const
{
    QByteArray out;
    out.reserve(length);
    // A high surrogate that the last piece ended in.
    int pendingHigh = -1;
    if (state && state->remainingChars > 0) {
        pendingHigh = int(state->state_data[0]);
        state->remainingChars = 0;
    }
    // The ConvertInvalidToNull flag chooses '\0' as replacement; each replacement is counted in
    // invalidChars.
    const char replacement = state && (state->flags & QTextCodec::ConvertInvalidToNull) ? '\0' : '?';
    auto invalid = [&]() {
        out += replacement;
        if (state) ++state->invalidChars;
    };
    for (int i = 0; i < length; ++i) {
        const ushort unit = in[i].unicode();
        // A high surrogate not followed by a low one is replaced, and the current unit is then
        // handled on its own.
        if (pendingHigh >= 0) {
            if (QChar::isLowSurrogate(unit)) {
                appendUtf8(out, QChar::surrogateToUcs4(ushort(pendingHigh), unit));
                pendingHigh = -1;
                continue;
            }
            invalid();
            pendingHigh = -1;
        }
        if (QChar::isHighSurrogate(unit)) {
            pendingHigh = unit;
        } else if (unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF) {
            out += char(unit - escapeBase);
        } else if (QChar::isLowSurrogate(unit)) {
            invalid();
        } else {
            appendUtf8(out, unit);
        }
    }
    // A trailing high surrogate waits in the state for the next piece; without a state it is
    // replaced.
    if (pendingHigh >= 0) {
        if (state) {
            state->state_data[0] = uint(pendingHigh);
            state->remainingChars = 1;
        } else {
            invalid();
        }
    }
    return out;
}
