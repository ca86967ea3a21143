#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTemporaryDir>
#include <QtGlobal>

// What a viewer benchmark sets once its QApplication exists: the page's
// resources, and a home folder of its own for the log file. Kept at global
// scope: resource initialisation cannot live inside a namespace.
inline void prepareViewerBenchmark(const QTemporaryDir& home)
{
    Q_INIT_RESOURCE(viewer);
    qputenv("HOME", home.path().toLocal8Bit());
}

// An output document of one task holding the given items; returns its path.
inline QString writeBenchDocument(const QDir& folder, const QString& name, const QString& items)
{
    const QString path = folder.filePath(name + QStringLiteral(".kvo"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KyvernDesignerOutput>"
                               "<Task Component=\"Testing analysis\" Title=\"Bench\">")
                + items + QStringLiteral("</Task></KyvernDesignerOutput>\n"))
                   .toUtf8());
    return path;
}

// Runs each named case in a child process of its own (this program again,
// with --single), so that one case's memory never weighs on the next, and
// passes on the child's figure lines.
inline void runCasesInChildren(QTextStream& out, const QString& header, const QStringList& names, int timeoutSeconds)
{
    out << header << "\n";
    out.flush();
    for (const QString& name : names) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::number(timeoutSeconds), name, QStringLiteral("--single")});
        child.waitForFinished(-1);
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith(name.toUtf8() + ';')) out << line << "\n";
        }
        out.flush();
    }
}
