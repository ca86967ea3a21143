#include "ViewerLog.h"
#include "ScriptText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>

QString getLogFileName()
{
    return QDir::homePath() + QStringLiteral("/kyvernviewer.log");
}

void createLogFile()
{
    QFile file(getLogFileName());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.close();
}

void writeLogMessage(const QString& message)
{
    QFile file(getLogFileName());
    if (!file.open(QIODevice::Append)) return;
    const QDateTime now = QDateTime::currentDateTime();
    const QString entry = now.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('-')
        + now.toString(QStringLiteral("HHmmss")) + QLatin1Char(' ') + message + QLatin1Char('\n');
    file.write(entry.toUtf8());
    file.close();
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
