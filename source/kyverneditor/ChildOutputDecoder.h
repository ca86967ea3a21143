#ifndef CHILDOUTPUTDECODER_H
#define CHILDOUTPUTDECODER_H

#include <QByteArray>
#include <QString>

#include <memory>

class QTextDecoder;

// Turns a child's output, chunk by chunk as the pipe delivers it, into text.
// A UTF-8 character split between two chunks is kept until it is whole.
class ChildOutputDecoder
{
public:
    ChildOutputDecoder();
    ~ChildOutputDecoder();

    ChildOutputDecoder(const ChildOutputDecoder&) = delete;
    ChildOutputDecoder& operator=(const ChildOutputDecoder&) = delete;

    // The chunk's text up to its first zero byte; the rest of the chunk is dropped.
    QString decode(const QByteArray& chunk);
    // A new process: nothing of the previous one is carried over.
    void reset();

private:
    std::unique_ptr<QTextDecoder> decoder;
};

#endif
