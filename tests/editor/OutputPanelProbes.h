#ifndef OUTPUTPANELPROBES_H
#define OUTPUTPANELPROBES_H

// What a run test reads of the editor's output panel, and of the files a run
// leaves.

#include "MainWindow.h"
#include "OutputWidget.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

// The panel's message lines, in order.
inline QStringList lineTexts(MainWindow& window)
{
    QStringList texts;
    for (QPushButton* button : window.getOutputWidget()->findChildren<QPushButton*>())
        if (!button->text().isEmpty()) texts << button->text();
    return texts;
}

inline QString engineText(MainWindow& window)
{
    return window.getOutputWidget()->findChild<QPlainTextEdit*>("enginePlainTextEdit")->toPlainText();
}

inline QPushButton* stopButton(MainWindow& window)
{
    return window.getOutputWidget()->findChild<QPushButton*>("stopPushButton");
}

// What a file holds, or nothing where it cannot be read.
inline QByteArray readAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#endif
