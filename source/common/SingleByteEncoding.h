#ifndef SINGLEBYTEENCODING_H
#define SINGLEBYTEENCODING_H

#include <QByteArray>
#include <QString>

#include <memory>

// An encoding a document declares, read as the system's converter (iconv)
// reads that very name: its table is what the converter makes of each byte,
// and a byte it refuses is undefined. Only a name the converter reads one
// byte a character, printable ASCII as it is, no other byte as any of it and
// never markup joined with another byte, has a table; any other is none
// (isValid() false).
class SingleByteEncoding
{
public:
    explicit SingleByteEncoding(const QString& name);
    ~SingleByteEncoding();
    SingleByteEncoding(const SingleByteEncoding&) = delete;
    SingleByteEncoding& operator=(const SingleByteEncoding&) = delete;

    bool isValid() const { return table != nullptr; }
    QString name() const { return declaredName; }
    bool defines(uchar byte) const { return table->character[byte] != undefined; }
    // The character of the byte alone; undefined for a byte the converter refuses.
    uint character(uchar byte) const { return table->character[byte]; }

    // The bytes, all defined, as UTF-8 as the converter reads them. A letter
    // may wait for a mark after it to be joined with it, so the state goes on
    // from one call to the next, until the last.
    QByteArray decode(const char* bytes, qint64 size, bool last);

    // True when the converter knows the name at all, whatever it reads by it.
    static bool converterKnows(const QString& name);

    static constexpr uint undefined = 0xFFFFFFFF;
    // XML 1.0 holds tab, line feed, carriage return and from U+0020 on, less
    // surrogates, U+FFFE and U+FFFF.
    static bool isAllowedInXml(uint character);

private:
    struct Table
    {
        uint character[256];
    };
    static std::shared_ptr<const Table> tableOf(const QString& name);
    static std::shared_ptr<const Table> makeTable(const QByteArray& name);

    QString declaredName;
    std::shared_ptr<const Table> table;
    // The converter's state while decoding, opened at the first call.
    void* converter = nullptr;
};

#endif
