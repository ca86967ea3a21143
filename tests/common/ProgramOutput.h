#ifndef PROGRAMOUTPUT_H
#define PROGRAMOUTPUT_H

#include <QElapsedTimer>
#include <QProcess>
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

#endif
