#include "SingleByteEncoding.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace {

const iconv_t noConverter = iconv_t(-1);

// The converter reads everything into code points: four bytes each, little-endian.
const char* const codePoints = "UTF-32LE";

// What the converter makes of the bytes alone, from its first state: 0, or
// why it does not read them whole (EILSEQ for bytes it refuses).
int convert(iconv_t converter, const char* bytes, size_t size, std::vector<uint>& characters)
{
    characters.clear();
    char output[64];
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size;
    char* out = output;
    size_t outLeft = sizeof output;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &inLeft, &out, &outLeft) == size_t(-1)) return errno;
    if (inLeft != 0) return EINVAL;
    // A letter kept back for a mark that might follow comes out now.
    if (iconv(converter, nullptr, nullptr, &out, &outLeft) == size_t(-1)) return errno;
    for (const char* at = output; at + 4 <= out; at += 4) {
        const uchar* unit = reinterpret_cast<const uchar*>(at);
        characters.push_back(uint(unit[0]) | uint(unit[1]) << 8 | uint(unit[2]) << 16 | uint(unit[3]) << 24);
    }
    return 0;
}

// What the guard takes for ASCII text and markup.
bool isPlainAscii(uint character)
{
    return (character >= 0x20 && character < 0x7F) || character == '\t' || character == '\n' || character == '\r';
}

}

bool SingleByteEncoding::isAllowedInXml(uint character)
{
    if (character < 0x20) return character == '\t' || character == '\n' || character == '\r';
    return character != 0xFFFE && character != 0xFFFF && (character < 0xD800 || character > 0xDFFF);
}

SingleByteEncoding::SingleByteEncoding(const QString& name) : declaredName(name), table(tableOf(name)) {}

bool SingleByteEncoding::converterKnows(const QString& name)
{
    static const QRegularExpression encodingName(QStringLiteral("^[A-Za-z][A-Za-z0-9._-]{0,63}$"));
    if (!encodingName.match(name).hasMatch()) return false;
    const iconv_t converter = iconv_open(codePoints, name.toUpper().toLatin1().constData());
    if (converter == noConverter) return false;
    iconv_close(converter);
    return true;
}

SingleByteEncoding::~SingleByteEncoding()
{
    if (converter) iconv_close(iconv_t(converter));
}

std::shared_ptr<const SingleByteEncoding::Table> SingleByteEncoding::tableOf(const QString& name)
{
    // A name as XML spells one: no option of the converter's ("//IGNORE")
    // and no list of names gets through.
    static const QRegularExpression encodingName(QStringLiteral("^[A-Za-z][A-Za-z0-9._-]{0,63}$"));
    if (!encodingName.match(name).hasMatch()) return nullptr;

    static QMutex lock;
    static QHash<QString, std::shared_ptr<const Table>> tables;
    const QString key = name.toUpper();
    QMutexLocker locker(&lock);
    const auto found = tables.constFind(key);
    if (found != tables.constEnd()) return found.value();
    // Names come from documents: the memory they take stays small.
    if (tables.size() >= 256) tables.clear();
    const std::shared_ptr<const Table> made = makeTable(key.toLatin1());
    tables.insert(key, made);
    return made;
}

std::shared_ptr<const SingleByteEncoding::Table> SingleByteEncoding::makeTable(const QByteArray& name)
{
    const iconv_t converter = iconv_open(codePoints, name.constData());
    if (converter == noConverter) return nullptr;
    auto table = std::make_shared<Table>();
    std::vector<uint> characters;
    bool valid = true;
    for (int byte = 0; byte < 256 && valid; ++byte) {
        const char single = char(byte);
        const int fault = convert(converter, &single, 1, characters);
        if (fault != 0) {
            // Refused alone is undefined; a byte that begins a longer sequence is no single-byte encoding.
            valid = byte >= 0x80 && fault == EILSEQ;
            table->character[byte] = undefined;
            continue;
        }
        const uint character = characters.size() == 1 ? characters.front() : undefined;
        // The text and markup of ASCII as they are, and no other byte read
        // as any of them: the guard reads the markup in bytes. A control may
        // stand for another one.
        valid = isPlainAscii(uint(byte)) ? character == uint(byte)
                                          : !isPlainAscii(character) && character <= 0x10FFFF
                                                && (character < 0xD800 || character > 0xDFFF);
        table->character[byte] = character;
    }
    // A mark may join the letter before it; it must never join markup.
    const char markup[] = "<>\"'=-?[]!/&;# \t\n\r";
    for (const char* mark = markup; *mark && valid; ++mark) {
        for (int byte = 0x80; byte < 0x100 && valid; ++byte) {
            if (table->character[byte] == undefined) continue;
            const char before[] = {*mark, char(byte)};
            const char after[] = {char(byte), *mark};
            valid = convert(converter, before, 2, characters) == 0 && characters.size() == 2
                    && characters[0] == uint(uchar(*mark)) && characters[1] == table->character[byte]
                    && convert(converter, after, 2, characters) == 0 && characters.size() == 2
                    && characters[0] == table->character[byte] && characters[1] == uint(uchar(*mark));
        }
    }
    iconv_close(converter);
    if (!valid) return nullptr;
    return table;
}

QByteArray SingleByteEncoding::decode(const char* bytes, qint64 size, bool last)
{
    if (!table) return QByteArray();
    if (!converter) {
        const iconv_t opened = iconv_open("UTF-8", declaredName.toUpper().toLatin1().constData());
        if (opened == noConverter) return QByteArray();
        converter = opened;
    }
    const iconv_t state = iconv_t(converter);
    QByteArray output;
    output.resize(int(qMin<qint64>(size * 4 + 16, 1 << 20)));
    qint64 written = 0;
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size_t(size);
    bool flushed = !last;
    while (inLeft > 0 || !flushed) {
        char* out = output.data() + written;
        size_t outLeft = size_t(output.size() - written);
        size_t result;
        if (inLeft > 0) {
            result = iconv(state, &in, &inLeft, &out, &outLeft);
        } else {
            result = iconv(state, nullptr, nullptr, &out, &outLeft);
            if (result != size_t(-1)) flushed = true;
        }
        written = out - output.data();
        if (result != size_t(-1)) continue;
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
        } else if (inLeft > 0) {
            // Every byte is defined alone; one the converter refuses after
            // another is read as it is alone.
            const QByteArray alone = QString::fromUcs4(&table->character[uchar(*in)], 1).toUtf8();
            output.resize(int(qMax<qint64>(output.size(), written + alone.size() + qint64(inLeft) * 4 + 16)));
            std::copy(alone.constBegin(), alone.constEnd(), output.data() + written);
            written += alone.size();
            ++in;
            --inLeft;
            iconv(state, nullptr, nullptr, nullptr, nullptr);
        } else {
            flushed = true;
        }
    }
    output.truncate(int(written));
    return output;
}
