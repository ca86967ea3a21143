#include "ViewerWebPage.h"

#include "LocalNetworkAccessManager.h"

ViewerWebPage::ViewerWebPage(QObject* parent)
    : QWebPage(parent)
    , networkManager(new LocalNetworkAccessManager(this))
{
    setNetworkAccessManager(networkManager);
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
