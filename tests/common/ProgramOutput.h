#ifndef PROGRAMOUTPUT_H
#define PROGRAMOUTPUT_H

#include "Waits.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

// What a child program has printed by the time its output holds the expected
// text and the rest of that line, or it has ended. The bound is only against
// a hang: a caller checks that the text came.
inline QString readOutputUntil(QProcess& process, const QString& expected, int hangBound = Waits::hangBound)
{
    QString output;
    const auto lineComplete = [&output, &expected] {
        const int at = output.indexOf(expected);
        return at >= 0 && output.indexOf(QLatin1Char('\n'), at + qMax(0, expected.size() - 1)) >= 0;
    };
    QDeadlineTimer deadline(hangBound);
    if (process.state() == QProcess::Starting) process.waitForStarted(hangBound);
    while (!lineComplete() && process.state() == QProcess::Running && !deadline.hasExpired()) {
        process.waitForReadyRead(200);
        output += QString::fromUtf8(process.readAllStandardOutput());
    }
    return output + QString::fromUtf8(process.readAllStandardOutput());
}

#endif
