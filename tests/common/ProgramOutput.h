#ifndef PROGRAMOUTPUT_H
#define PROGRAMOUTPUT_H

#include "Waits.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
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

// The temporary file of the write a program preloaded with the hold library
// is held at, once its line has come; empty if it ended first, or hung.
inline QString heldWriteOf(QProcess& process)
{
    static const QRegularExpression held(QStringLiteral("Holding (.*)\n"));
    QString output;
    QDeadlineTimer deadline(Waits::hangBound);
    if (process.state() == QProcess::Starting) process.waitForStarted(Waits::hangBound);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        const QRegularExpressionMatch match = held.match(output);
        if (match.hasMatch()) return match.captured(1);
        process.waitForReadyRead(200);
        output += QString::fromUtf8(process.readAllStandardOutput());
    }
    return QString();
}

#endif
