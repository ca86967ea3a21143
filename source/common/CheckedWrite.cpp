#include "CheckedWrite.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <new>

namespace CheckedWrite {

namespace {

bool fail(QString* reason, const QString& text)
{
    if (reason) *reason = text;
    return false;
}

// A write the system cuts short (a full disc, a file-size limit) first writes
// part of a block, so Qt keeps no reason for the failure: the system's own is
// still in errno.
QString writeFailure(const QString& qtReason)
{
    const int code = errno;
    if (code == EFBIG || code == ENOSPC || code == EDQUOT || code == EIO) return qt_error_string(code);
    return qtReason;
}

}

bool writeFile(const QString& fileName, const std::function<bool(QIODevice& device)>& writer, QString* reason)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return fail(reason, file.errorString());

    bool written = false;
    errno = 0;
    try {
        written = writer(file);
    } catch (const std::bad_alloc&) {
        file.cancelWriting();
        return fail(reason, outOfMemoryReason());
    }
    if (!written) {
        // Taken first: canceling sets a reason of its own.
        const QString text = writeFailure(file.error() != QFileDevice::NoError ? file.errorString()
                                                                                : QStringLiteral("the writer gave up"));
        file.cancelWriting();
        return fail(reason, text);
    }
    // The last buffered bytes are written here; a failure now must keep the old file.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString text = writeFailure(file.errorString());
        file.cancelWriting();
        return fail(reason, text);
    }
    if (!file.commit()) return fail(reason, file.errorString());
    return true;
}

QString outOfMemoryReason()
{
    return QStringLiteral("not enough memory to write it");
}

bool writeFile(const QString& fileName, const QByteArray& bytes, QString* reason)
{
    return writeFile(
        fileName, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, reason);
}

bool replaceWith(const QString& fileName, const QString& readyFileName, QString* reason)
{
    QFile ready(readyFileName);
    bool replaced = false;
    if (!ready.open(QIODevice::ReadOnly)) {
        fail(reason, ready.errorString());
    } else {
        replaced = writeFile(
            fileName,
            [&ready](QIODevice& device) {
                while (!ready.atEnd()) {
                    const QByteArray block = ready.read(1 << 20);
                    if (block.isEmpty() || device.write(block) != block.size()) return false;
                }
                return ready.error() == QFileDevice::NoError;
            },
            reason);
        ready.close();
    }
    QFile::remove(readyFileName);
    return replaced;
}

}
