/*
 * Builds an identity from a stat of the name or an fstat of an open descriptor, holding device,
 * node number, size and change time split into seconds and nanoseconds; equality compares all six.
 * A nonzero test tick rounds each change time read down to its multiple, and changeTimeTick()
 * works back from the digits a time keeps to how coarse the file system's clock may be.
 */
#include "FileIdentity.h"

#include <QFile>

#include <atomic>

#include <sys/stat.h>

namespace {

std::atomic<qint64> testTick {0};

const qint64 nanosecondsPerSecond = 1000000000;

}

template <typename Status>
FileIdentity FileIdentity::from(const Status& status)
{
    FileIdentity identity;
    identity.stands = true;
    identity.device = quint64(status.st_dev);
    identity.node = quint64(status.st_ino);
    identity.size = qint64(status.st_size);
    qint64 changed = qint64(status.st_ctim.tv_sec) * nanosecondsPerSecond + qint64(status.st_ctim.tv_nsec);
    // Rounds down to a multiple of tick even before 1970: changed -3 with tick 2 gives (-1 + 2) %
    // 2 = 1, so -4; 1.5 s with tick 1 s gives 1 s.
    if (const qint64 tick = testTick.load()) changed -= ((changed % tick) + tick) % tick;
    identity.changedSeconds = changed / nanosecondsPerSecond;
    identity.changedNanoseconds = changed % nanosecondsPerSecond;
    return identity;
}

FileIdentity FileIdentity::of(const QString& fileName)
{
    struct stat status;
    // A link is followed, as the writer and reader follow it.
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0) return FileIdentity();
    return from(status);
}

FileIdentity FileIdentity::ofOpen(int handle)
{
    struct stat status;
    if (handle < 0 || ::fstat(handle, &status) != 0) return FileIdentity();
    return from(status);
}

bool FileIdentity::operator==(const FileIdentity& other) const
{
    return stands == other.stands && device == other.device && node == other.node && size == other.size
        && changedSeconds == other.changedSeconds && changedNanoseconds == other.changedNanoseconds;
}

qint64 FileIdentity::changeTimeTick() const
{
    if (changedNanoseconds != 0) {
        qint64 tick = 1;
        while (changedNanoseconds % (tick * 10) == 0) tick *= 10;
        return tick;
    }
    // An odd second is kept by no file system of two-second times.
    return changedSeconds % 2 != 0 ? nanosecondsPerSecond : 2 * nanosecondsPerSecond;
}

void FileIdentity::setChangeTimeTickForTesting(qint64 nanoseconds)
{
    // An atomic store, read by from() without a lock.
    testTick = nanoseconds;
}
