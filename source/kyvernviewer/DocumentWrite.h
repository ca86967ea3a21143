#ifndef DOCUMENTWRITE_H
#define DOCUMENTWRITE_H

#include "CheckedWrite.h"
#include "FileIdentity.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <functional>

// Turns a document into UTF-8 text and writes it through the checked write,
// both off the window's thread (see OffThreadWork), and keeps the digest of
// the bytes written. The program's end stops it before the file is replaced.
class DocumentWrite
{
public:
    // What a write hands the file at a time: some milliseconds' work.
    static constexpr int charactersPerWrite = 1 << 20;

    DocumentWrite(const QString& fileName, const QDomDocument& document, CheckedWrite::Links links);

    // Only this file is replaced (see ReadyFile::replaceOnly).
    void replaceOnly(const FileIdentity& file, const QString& refusal);
    // Called on the write's thread with its stop check once the file is
    // open, before its first byte: a seam for tests.
    void setGate(const std::function<void(const std::function<bool()>&)>& gate) { held = gate; }

    // Writes, with the window's events going on meanwhile; true when written.
    bool run();

    QString failure() const { return why; }
    // See ReadyFile::notice.
    QString notice() const { return keptNotice; }
    // The file was opened for writing.
    bool opened() const { return open; }
    // The program's end stopped the write.
    bool stopped() const { return stop; }
    // The file written, from its own handle.
    FileIdentity file() const { return written; }
    // Of every byte written.
    QByteArray digest() const { return bytesDigest; }

private:
    const QString fileName;
    const QDomDocument& document;
    const CheckedWrite::Links links;
    FileIdentity onlyReplaced;
    QString onlyReplacedRefusal;
    std::function<void(const std::function<bool()>&)> held;

    QString why;
    QString keptNotice;
    bool open = false;
    bool stop = false;
    FileIdentity written;
    QByteArray bytesDigest;
};

#endif
