#include "ViewerWebPage.h"

#include "LocalNetworkAccessManager.h"
#include "PageDrawing.h"

#include <QWebFrame>
#include <QWebSettings>

ViewerWebPage::ViewerWebPage(QObject* parent)
    : QWebPage(parent)
    , networkManager(new LocalNetworkAccessManager(this))
    , drawing(new PageDrawing(this))
{
    // Each new page finds the object before any of its scripts runs.
    connect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, [this]() {
        drawing->attach();
        mainFrame()->addToJavaScriptWindowObject(PageDrawing::scriptName(), drawing);
    });
    setNetworkAccessManager(networkManager);
    // Nothing else may reach the network behind the manager's back.
    settings()->setAttribute(QWebSettings::DnsPrefetchEnabled, false);
    settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    settings()->setAttribute(QWebSettings::JavaEnabled, false);
    settings()->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
}

void ViewerWebPage::javaScriptConsoleMessage(const QString& message, int lineNumber, const QString& sourceId)
{
    emit consoleMessageReceived(message, lineNumber, sourceId);
}

// The page's own scripts never ask the user anything; a dialog could only be
// asked for by a document's text, so none is shown.
void ViewerWebPage::javaScriptAlert(QWebFrame*, const QString& message)
{
    emit alertReceived(message);
}

bool ViewerWebPage::javaScriptConfirm(QWebFrame*, const QString& message)
{
    emit alertReceived(message);
    return false;
}

bool ViewerWebPage::javaScriptPrompt(QWebFrame*, const QString& message, const QString&, QString*)
{
    emit alertReceived(message);
    return false;
}
