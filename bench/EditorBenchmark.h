#pragma once

#include <QByteArray>
#include <QtGlobal>

// What an editor benchmark sets before its QApplication exists. Kept at global
// scope: resource initialisation cannot live inside a namespace.
inline void prepareEditorBenchmark()
{
    // The style sheet comes with the resources, as in the editor.
    Q_INIT_RESOURCE(editor);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_LOGGING_RULES", "qt.svg=false");
}
