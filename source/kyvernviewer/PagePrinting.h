#ifndef PAGEPRINTING_H
#define PAGEPRINTING_H

#include "FileIdentity.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class DojoInterface;
class PageDrawing;
class PagePreview;
class QAction;
class QPrintPreviewWidget;
class QPrinter;
class QWebView;
class QWidget;

// Prints the page the window's view shows, once it is drawn: on a printer,
// to a file or a PDF (put in place by the checked write), or as the sheets
// of a print preview. The window's print actions wait while one print waits
// for the page.
class PagePrinting : public QObject
{
    Q_OBJECT

public:
    // documentName names the PDF and the print job; the window, the parent,
    // is the parent of the dialogs too.
    PagePrinting(QWebView* view, PageDrawing* pageDrawing, DojoInterface* dojoInterface,
                 const QList<QAction*>& printActions, const std::function<QString()>& documentName,
                 QWidget* window);

    // Once the page is drawn; false after a failure or when the page was not
    // drawn (see waitForDrawnPage), which is reported; an old file stays as
    // it was. Only what stood at the name when asked is replaced.
    bool exportPdf(const QString& fileName);
    // Prints the page, as drawn now, with every row and column of its tables.
    void printPage(QPrinter* printer);
    // Prints on a printer a print dialog has set up, to a file or a device.
    void printDocument(QPrinter* printer, const QString& title);
    // Lets the preview widget, whose paintRequested goes to printPreview,
    // show the page's sheets as they come in sight.
    void preparePreview(QPrintPreviewWidget* widget);
    void printPreview(QPrinter* printer);
    // A print is of the finished page: until the page is drawn this shows how
    // far it is, and the window goes on. False, with a line, when the print
    // is cancelled, the page is replaced or the window closes first.
    bool waitForDrawnPage(const QString& title);
    // The window closes: a print waiting for the page is not printed.
    void stopWaiting();

private:
    // Replaces only what stood at the name as asked (nothing, when nothing
    // stood). On failure, found says whether something stood at the name
    // when the write looked: it is left as it was.
    bool printToFile(QPrinter* printer, const QString& fileName, const FileIdentity& asked, QString* reason,
                     bool* found);
    void reportPrintFailure(const QString& title, const QString& fileName, const QString& reason, bool found);

    QWebView* view;
    PageDrawing* pageDrawing;
    DojoInterface* dojoInterface;
    const QList<QAction*> printActions;
    const std::function<QString()> documentName;
    QWidget* window;
    QPointer<PagePreview> pagePreview;
    // While a print waits for the page: closing the window ends the wait.
    std::function<void()> stopDrawingWait;
};

#endif
