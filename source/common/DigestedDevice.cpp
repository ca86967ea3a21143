/*
 * Wraps another device so that each byte read from it or written through it is added to a running
 * digest as it is handed on. Reads and writes go straight to the wrapped device, which is held by
 * a raw pointer, so it must stay open and alive for as long as this one is used.
 */
#include "DigestedDevice.h"

#include "FileSnapshot.h"

DigestedDevice::DigestedDevice(QIODevice* device)
    : device(device)
    , hash(FileSnapshot::digestAlgorithm)
{
    // Opening in the wrapped device's mode lets the caller read or write as it could on the device
    // itself; being unbuffered, no byte is taken ahead of the caller and left out of the digest.
    open(device->openMode() | QIODevice::Unbuffered);
}

qint64 DigestedDevice::bytesAvailable() const
{
    return QIODevice::bytesAvailable() + device->bytesAvailable();
}

bool DigestedDevice::atEnd() const
{
    return QIODevice::bytesAvailable() == 0 && device->atEnd();
}

bool DigestedDevice::readToEnd(const std::function<bool()>& stop)
{
    QByteArray block(1 << 16, Qt::Uninitialized);
    while (!atEnd()) {
        if (stop && stop()) return false;
        const qint64 read = this->read(block.data(), block.size());
        if (read < 0) return false;
        // A zero-byte read that has not reached the end would loop forever, so it counts as a
        // failure.
        if (read == 0 && !atEnd()) return false;
    }
    return true;
}

void DigestedDevice::add(const char* data, qint64 size)
{
    // The hash takes at most an int's worth at a time.
    for (qint64 at = 0; at < size;) {
        // Chunks of at most 1 GiB: for example, a size of 3 GiB is hashed in three calls.
        const int part = int(qMin<qint64>(size - at, 1 << 30));
        hash.addData(data + at, part);
        at += part;
    }
}

qint64 DigestedDevice::readData(char* data, qint64 maxSize)
{
    const qint64 read = device->read(data, maxSize);
    // Only the bytes the device actually gave or took are hashed, so a short read or write keeps
    // the digest equal to what passed through.
    if (read > 0) add(data, read);
    return read;
}

qint64 DigestedDevice::writeData(const char* data, qint64 size)
{
    const qint64 written = device->write(data, size);
    if (written > 0) add(data, written);
    return written;
}
