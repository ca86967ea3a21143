// Reads documents in every kind of encoding a file can declare: what the
// input guard costs beside the stream reader on its own, and how long the
// bounded reader and the editor's open take on floods of 100 MB (attributes
// hidden from a guard that reads bytes, blank texts, siblings, one long
// text), each with its peak memory. A case may be named on the command line
// (e.g. "cost", "open UTF-16BE") to run it alone.

#include "BoundedXml.h"
#include "EditorBenchmark.h"
#include "XmlInputGuard.h"

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <cstdio>

namespace {

struct Encoding
{
    // As the declaration names it.
    const char* declared;
    // The codec that writes the bytes, with no mark of its own.
    const char* codec;
    // The mark written first, if any.
    QByteArray mark;
    QString label() const
    {
        return QString::fromLatin1(codec) + (mark.isEmpty() ? QString() : QStringLiteral("+mark"));
    }
};

QByteArray encoded(const Encoding& encoding, const QString& text)
{
    QTextEncoder* encoder = QTextCodec::codecForName(encoding.codec)->makeEncoder(QTextCodec::IgnoreHeader);
    QByteArray bytes = encoder->fromUnicode(text);
    delete encoder;
    // The form of '<' that no byte of shows it.
    if (qstrcmp(encoding.codec, "UTF-7") == 0) bytes.replace('<', "+ADw-");
    return bytes;
}

// The declaration as its encoding's first bytes: in 8 bits, unless the
// document is in units of 16 or 32.
QByteArray declaration(const Encoding& encoding)
{
    const QString text = QStringLiteral("<?xml version='1.0' encoding='%1'?>").arg(encoding.declared);
    const QByteArray codec(encoding.codec);
    return codec.startsWith("UTF-16") || codec.startsWith("UTF-32") ? encoded(encoding, text) : text.toLatin1();
}

// The declaration, a repeated unit up to the size, and the end, in the encoding.
QByteArray document(const Encoding& encoding, const QString& start, const QString& unit, const QString& end,
                    qint64 size, const QString& prologue = QString())
{
    const QByteArray head = encoding.mark + declaration(encoding)
                            + encoded(encoding, prologue
                                                    + QStringLiteral("\n<KyvernDesignerProject Version=\"1\" "
                                                                     "LearningTask=\"FunctionRegression\">\n")
                                                    + start);
    const QByteArray tail = encoded(encoding, end + QStringLiteral("</KyvernDesignerProject>\n"));
    if (unit.isEmpty()) return head + tail;
    const QByteArray repeated = encoded(encoding, unit);
    const qint64 count = qMax<qint64>(1, (size - head.size() - tail.size()) / repeated.size());
    return head + repeated.repeated(int(count)) + tail;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

template <typename Step>
void measure(const char* label, qint64 bytes, Step step)
{
    PeakMemory peak;
    QElapsedTimer timer;
    timer.start();
    const QString outcome = step();
    std::printf("%s; %.1f MB; %.2f s; %.0f MB peak; %s\n", label, bytes / 1e6, timer.nsecsElapsed() / 1e9,
                peak.megabytes(), qPrintable(outcome.left(150)));
    std::fflush(stdout);
}

// The best of three runs: the others wait on the disc or the cache.
double seconds(const std::function<void()>& step)
{
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        step();
        const double taken = timer.nsecsElapsed() / 1e9;
        if (run == 0 || taken < best) best = taken;
    }
    return best;
}

// The stream reader alone, the guard alone, and the reader behind the guard,
// on one file: the guard's cost is the third less the first.
void guardCost(const QString& path, const char* label)
{
    auto readAll = [](QIODevice& device) {
        QXmlStreamReader reader(&device);
        while (!reader.atEnd()) reader.readNext();
        if (reader.hasError()) std::printf("  reader: %s\n", qPrintable(reader.errorString()));
    };
    const double reader = seconds([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        readAll(file);
    });
    const double guard = seconds([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        XmlInputGuard guarded(&file, BoundedXml::maximumAttributes);
        guarded.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        char block[16384];
        while (guarded.read(block, sizeof block) > 0) {
        }
    });
    const double both = seconds([&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        XmlInputGuard guarded(&file, BoundedXml::maximumAttributes);
        guarded.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        readAll(guarded);
    });
    std::printf("cost %s; %.1f MB; reader %.2f s; guard alone %.2f s (%.2f x reader); reader behind guard %.2f s "
                "(guard adds %.2f x reader)\n",
                label, QFileInfo(path).size() / 1e6, reader, guard, guard / reader, both, (both - reader) / reader);
    std::fflush(stdout);
}

// A letter whose bytes in the encoding hold a '[', or none: in a document
// type's name it takes a guard that reads bytes into an internal subset,
// where it counts no attribute until the end of the file.
QString hidingLetter(const Encoding& encoding)
{
    for (ushort code = 0x4E00; code < 0xA000; ++code) {
        if (encoded(encoding, QString(QChar(code))).contains('[')) return QString(QChar(code));
    }
    return QString();
}

} // namespace

int main(int argc, char** argv)
{
    prepareEditorBenchmark();
    QApplication application(argc, argv);
    QTemporaryDir temporary;
    const QDir folder(temporary.path());
    const QString only = argc > 1 ? QString(argv[1]) : QString();
    auto runs = [&only](const QString& name) { return only.isEmpty() || name.startsWith(only); };

    const QVector<Encoding> encodings = {
        {"UTF-8", "UTF-8", QByteArray()},
        {"UTF-16", "UTF-16LE", QByteArray("\xff\xfe")},
        // No mark: read as the first bytes and the declaration say.
        {"UTF-16", "UTF-16BE", QByteArray()},
        {"UTF-32", "UTF-32LE", QByteArray("\xff\xfe\0\0", 4)},
        {"ISO-8859-1", "ISO-8859-1", QByteArray()},
        {"windows-1251", "windows-1251", QByteArray()},
        {"Shift_JIS", "Shift_JIS", QByteArray()},
        {"Big5", "Big5", QByteArray()},
        {"GB18030", "GB18030", QByteArray()},
        {"ISO-2022-JP", "ISO-2022-JP", QByteArray()},
        {"UTF-7", "UTF-7", QByteArray()},
        {"IBM037", "IBM037", QByteArray()},
    };

    const qint64 size = 100 * 1000 * 1000;
    const QString item = QStringLiteral("   <Item Index=\"12\">\n    <Use>Training</Use>\n   </Item>\n");
    // Forms the reader reads without the guard's help.
    const QVector<Encoding> forms = {encodings.at(0), encodings.at(1), {"UTF-16", "UTF-16BE", QByteArray("\xfe\xff")},
                                     encodings.at(3)};
    for (const Encoding& encoding : forms) {
        const QString label = QStringLiteral("cost ") + encoding.label();
        if (!runs(label)) continue;
        const QString path = folder.filePath(QStringLiteral("cost.kvp"));
        writeBytes(path, document(encoding, QStringLiteral("<Other>\n"), item, QStringLiteral("</Other>\n"), size / 2));
        guardCost(path, qPrintable(encoding.label()));
        QFile::remove(path);
    }

    struct Flood
    {
        const char* name;
        QString start;
        QString unit;
        QString end;
        qint64 size;
    };
    const QVector<Flood> floods = {
        // 100000 attributes in 1.1 MB of bytes, with a start tag no byte of which is '<'.
        {"attributes", QStringLiteral("<Description"), QString(), QStringLiteral("/>"), 0},
        {"blanks", QStringLiteral("<DataSet>"), QStringLiteral("<e> </e>"), QStringLiteral("</DataSet>"), size},
        {"siblings", QStringLiteral("<DataSet>"), QStringLiteral("<x/>"), QStringLiteral("</DataSet>"), size},
        {"text", QStringLiteral("<Description>"), QStringLiteral("abcdefghij"), QStringLiteral("</Description>"), size},
    };
    for (const Encoding& encoding : encodings) {
        for (const Flood& flood : floods) {
            const QString label = QStringLiteral("open %1 %2").arg(encoding.label(), QString::fromLatin1(flood.name));
            if (!runs(label)) continue;
            // UTF-7 and EBCDIC write a start tag with no byte '<'; the multi-byte sets hide it behind a letter.
            const QString letter = hidingLetter(encoding);
            const QString prologue =
                letter.isEmpty() ? QString() : QStringLiteral("<!DOCTYPE KyvernDesignerProject%1>").arg(letter);
            const QString tag = flood.start + QString::fromLatin1(attributeList(100000));
            const QByteArray bytes = flood.unit.isEmpty()
                                         ? document(encoding, tag, QString(), flood.end, 0, prologue)
                                         : document(encoding, flood.start, flood.unit, flood.end, flood.size);
            const QString path = folder.filePath(QStringLiteral("flood.kvp"));
            writeBytes(path, bytes);
            measure(qPrintable(label + QStringLiteral(" reader")), bytes.size(), [&] {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                QDomDocument document;
                QString reason;
                const bool read = BoundedXml::parse(file, document, &reason) == BoundedXml::Result::Parsed;
                return read ? QStringLiteral("read") : QStringLiteral("refused: ") + reason;
            });
            measure(qPrintable(label + QStringLiteral(" editor")), bytes.size(), [&] {
                MainWindow window;
                window.setExistingProject(path);
                return window.getProject() ? QStringLiteral("opened") : QStringLiteral("refused");
            });
            QFile::remove(path);
        }
    }
    return 0;
}
