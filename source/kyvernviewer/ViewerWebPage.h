#ifndef VIEWERWEBPAGE_H
#define VIEWERWEBPAGE_H

#include <QWebPage>

class LocalNetworkAccessManager;
class PageDrawing;

// The report page's edge to the web engine: local files only, what the
// page's scripts say goes to signals instead of dialogs, and the page tells
// how far it is drawn.
class ViewerWebPage : public QWebPage
{
    Q_OBJECT

public:
    explicit ViewerWebPage(QObject* parent = nullptr);

    LocalNetworkAccessManager* localNetworkAccessManager() const { return networkManager; }
    // How far the page in the main frame is drawn.
    PageDrawing* pageDrawing() const { return drawing; }

signals:
    void consoleMessageReceived(const QString& message, int lineNumber, const QString& sourceId);
    void alertReceived(const QString& message);

protected:
    void javaScriptConsoleMessage(const QString& message, int lineNumber, const QString& sourceId) override;
    void javaScriptAlert(QWebFrame* frame, const QString& message) override;
    bool javaScriptConfirm(QWebFrame* frame, const QString& message) override;
    bool javaScriptPrompt(QWebFrame* frame, const QString& message, const QString& defaultValue,
                          QString* result) override;

private:
    LocalNetworkAccessManager* networkManager;
    PageDrawing* drawing;
};

#endif
