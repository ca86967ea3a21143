#include "ViewerLog.h"
#include "ScriptText.h"

#include "CheckedWrite.h"
#include "FileDoor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

QString getLogFileName()
{
    return QDir::homePath() + QStringLiteral("/kyvernviewer.log");
}

// The log is only ever a regular file: a FIFO or a device at its name (or
// where its link leads) is left alone, and the viewer goes on without a log.
void createLogFile()
{
    QString reason;
    if (!CheckedWrite::writeFile(getLogFileName(), QByteArray(), &reason))
        writeOutputLine(QStringLiteral("The log ") + getLogFileName() + QStringLiteral(" is not written: ") + reason
                        + QLatin1Char('.'));
}

void writeLogMessage(const QString& message)
{
    FileDoor door(getLogFileName(), FileDoor::Mode::Append);
    if (!door.isOpen()) return;
    QFile& file = door.device();
    const QDateTime now = QDateTime::currentDateTime();
    const QString entry = now.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('-')
        + now.toString(QStringLiteral("HHmmss")) + QLatin1Char(' ') + message + QLatin1Char('\n');
    file.write(entry.toUtf8());
}

void writeOutputLine(const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

QString quotedInLine(const QString& text)
{
    return drawnText(text, drawnTitleLength);
}
