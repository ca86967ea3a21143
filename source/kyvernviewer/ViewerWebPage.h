#ifndef VIEWERWEBPAGE_H
#define VIEWERWEBPAGE_H

#include <QWebPage>

class LocalNetworkAccessManager;
class PageDrawing;

// The report page's edge to the web engine: local files only, what the
// page's scripts say goes to signals instead of dialogs, and the page tells
// how far it is drawn. Each page's text gets a web page of its own (see
// RetiredPages); the drawing they report to is the window's, one for all.
class ViewerWebPage : public QWebPage
{
    Q_OBJECT

public:
    ViewerWebPage(PageDrawing* drawing, QObject* parent = nullptr);

    LocalNetworkAccessManager* localNetworkAccessManager() const { return networkManager; }
    // How far the page in the main frame is drawn.
    PageDrawing* pageDrawing() const { return drawing; }

    // Loads the page's text, once: its scripts report to the drawing.
    void showPage(const QByteArray& page, const QUrl& baseUrl);
    bool isShown() const { return shown; }
    // Another page takes this one's place in the view: this one is heard no
    // more, its drawing ends, and whoever listens to it may follow the next.
    void giveWayTo(ViewerWebPage* next);

signals:
    void consoleMessageReceived(const QString& message, int lineNumber, const QString& sourceId);
    void alertReceived(const QString& message);
    void replaced(ViewerWebPage* next);

protected:
    void javaScriptConsoleMessage(const QString& message, int lineNumber, const QString& sourceId) override;
    void javaScriptAlert(QWebFrame* frame, const QString& message) override;
    bool javaScriptConfirm(QWebFrame* frame, const QString& message) override;
    bool javaScriptPrompt(QWebFrame* frame, const QString& message, const QString& defaultValue,
                          QString* result) override;
    // The page's text is the document's, given once: a reload, back or
    // forward would put another page in its place (the program's file is its
    // base address) and tear this one down in one step.
    bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override;

private:
    LocalNetworkAccessManager* networkManager;
    PageDrawing* drawing;
    bool shown = false;
    bool heard = false;
};

#endif
