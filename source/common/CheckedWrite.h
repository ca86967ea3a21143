#ifndef CHECKEDWRITE_H
#define CHECKEDWRITE_H

#include <QString>

#include <functional>

class QIODevice;

// Every file the programs write goes through here. The new bytes go to a
// temporary file beside the old one; the old file is replaced only when every
// byte, the last buffered ones included, has reached the disk. QSaveFile's
// commit alone replaces the old file even when the final flush failed (a full
// disk, a file-size limit), so the flush is made and checked first.
namespace CheckedWrite {

// The writer fills the device and returns false to give up (its own reason
// then goes to the caller as it sees fit). On any failure the old file is left
// exactly as it was and reason, when given, says what happened.
bool writeFile(const QString& fileName, const std::function<bool(QIODevice& device)>& writer,
               QString* reason = nullptr);

bool writeFile(const QString& fileName, const QByteArray& bytes, QString* reason = nullptr);

// Called first thing by every program: a write past a file-size limit then
// fails with its reason instead of ending the program with SIGXFSZ.
void ignoreFileSizeSignal();

// The reason given when the memory ran out on the way to a file.
QString outOfMemoryReason();

// Replaces fileName with the file at readyFileName (written beside it, e.g. by
// a printer, and checked by the caller), keeping the old file when that fails.
// The ready file is removed in every case.
bool replaceWith(const QString& fileName, const QString& readyFileName, QString* reason = nullptr);

}

#endif
