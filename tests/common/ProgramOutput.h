#ifndef PROGRAMOUTPUT_H
#define PROGRAMOUTPUT_H

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

// What a child program has printed by the time its output holds the expected
// text, it has ended, or the time is over.
inline QString readOutputUntil(QProcess& process, const QString& expected, int milliseconds = 30000)
{
    QString output;
    QElapsedTimer timer;
    timer.start();
    // A program just started is still Starting: it has not ended either.
    while (timer.elapsed() < milliseconds && !output.contains(expected) && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        output += QString::fromUtf8(process.readAllStandardOutput());
    }
    return output + QString::fromUtf8(process.readAllStandardOutput());
}

// The temporary file of the write a program preloaded with the hold library
// is held at, once its line has come; empty if it ended or the time is over.
inline QString heldWriteOf(QProcess& process, int milliseconds = 60000)
{
    static const QRegularExpression held(QStringLiteral("Holding (.*)\n"));
    QString output;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds && process.state() == QProcess::Running) {
        const QRegularExpressionMatch match = held.match(output);
        if (match.hasMatch()) return match.captured(1);
        process.waitForReadyRead(200);
        output += QString::fromUtf8(process.readAllStandardOutput());
    }
    return QString();
}

#endif
