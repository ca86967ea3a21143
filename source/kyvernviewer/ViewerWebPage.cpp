#include "ViewerWebPage.h"

#include "DojoInterface.h"
#include "LocalNetworkAccessManager.h"
#include "PageDrawing.h"

#include <QWebFrame>
#include <QWebSettings>

ViewerWebPage::ViewerWebPage(PageDrawing* pageDrawing, QObject* parent)
    : QWebPage(parent)
    , networkManager(new LocalNetworkAccessManager(this))
    , drawing(pageDrawing)
{
    // The page's text finds the object before any of its scripts runs; the
    // empty document a new page starts with, and a page given way, do not.
    connect(mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, [this]() {
        if (heard) mainFrame()->addToJavaScriptWindowObject(PageDrawing::scriptName(), drawing);
    });
    connect(drawing, &PageDrawing::stepsReleased, this, [this]() {
        if (heard) mainFrame()->evaluateJavaScript(DojoInterface::writeDrawingResume());
    });
    connect(drawing, &PageDrawing::piecesReleased, this, [this]() {
        if (heard) mainFrame()->evaluateJavaScript(DojoInterface::writeDrawingResume());
    });
    setNetworkAccessManager(networkManager);
    // Nothing else may reach the network behind the manager's back.
    settings()->setAttribute(QWebSettings::DnsPrefetchEnabled, false);
    settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    settings()->setAttribute(QWebSettings::JavaEnabled, false);
    settings()->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
}

void ViewerWebPage::showPage(const QByteArray& page, const QUrl& baseUrl)
{
    shown = true;
    heard = true;
    // The view holds this page from now on: the page before it is heard no more.
    drawing->attach();
    // Without a charset the web view reads the bytes as Latin-1.
    mainFrame()->setContent(page, QStringLiteral("text/html; charset=utf-8"), baseUrl);
}

void ViewerWebPage::giveWayTo(ViewerWebPage* next)
{
    heard = false;
    // A page still loading would go on with its scripts.
    triggerAction(QWebPage::Stop);
    // Its drawing takes no more steps and lets go of the data they hold.
    mainFrame()->evaluateJavaScript(DojoInterface::writeDrawingHalt());
    emit replaced(next);
}

bool ViewerWebPage::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type)
{
    if (type == NavigationTypeReload || type == NavigationTypeBackOrForward) return false;
    return QWebPage::acceptNavigationRequest(frame, request, type);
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
