#ifndef FILENAMECODEC_H
#define FILENAMECODEC_H

#include <QTextCodec>

// UTF-8 as the system's file names are written in it, but for the bytes that
// are not UTF-8: each is kept as the lone surrogate U+DC80 to U+DCFF of its
// value and written back as that byte. A name the system gives (a command-line
// argument, a folder's entry) comes back as the same bytes, so a folder whose
// name holds such a byte is found, read and written like any other, where
// plain UTF-8 would turn the byte into U+FFFD and name no file at all.
class FileNameCodec : public QTextCodec
{
public:
    // Makes it the codec for the locale, through which Qt decodes and encodes
    // file names, arguments and the environment. Called first in main.
    static void install();

    QByteArray name() const override;
    int mibEnum() const override;

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override;
    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState* state) const override;
};

#endif
