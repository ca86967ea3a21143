#include "ChildOutputDecoder.h"

#include <QTextCodec>
#include <QTextDecoder>

ChildOutputDecoder::ChildOutputDecoder()
{
    reset();
}

ChildOutputDecoder::~ChildOutputDecoder() = default;

QString ChildOutputDecoder::decode(const QByteArray& chunk)
{
    const int end = chunk.indexOf('\0');
    if (end < 0) return decoder->toUnicode(chunk);

    const QString text = decoder->toUnicode(chunk.left(end));
    // The stream was cut at the zero byte: a half character before it is dropped.
    reset();
    return text;
}

void ChildOutputDecoder::reset()
{
    decoder.reset(QTextCodec::codecForName("UTF-8")->makeDecoder());
}
