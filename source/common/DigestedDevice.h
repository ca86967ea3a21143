#ifndef DIGESTEDDEVICE_H
#define DIGESTEDDEVICE_H

#include <QCryptographicHash>
#include <QIODevice>

#include <functional>

// Hands the bytes read from a device, or written to it, on unchanged and
// keeps their digest, the kind FileSnapshot takes: a reader or a writer that
// goes through it from a file's first byte to its last learns what the file
// held without reading it again.
class DigestedDevice : public QIODevice
{
public:
    // Opened at once in the device's own mode, unbuffered: every byte goes
    // straight through.
    explicit DigestedDevice(QIODevice* device);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

    // Reads what is left of the device, a block at a time; false when the
    // read fails or stop says so first.
    bool readToEnd(const std::function<bool()>& stop);
    // Of the bytes handed on so far.
    QByteArray digest() const { return hash.result(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void add(const char* data, qint64 size);

    QIODevice* device;
    QCryptographicHash hash;
};

#endif
