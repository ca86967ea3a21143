#ifndef PAGEPREVIEW_H
#define PAGEPREVIEW_H

#include "PagePrinter.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QSize>
#include <QVector>

#include <functional>

class QPrinter;
class QPrintPreviewWidget;

// The print preview of the page, drawn sheet by sheet as it comes in sight.
// Qt's preview records every sheet in advance, and keeps text as outlines: a
// page of long texts costs tens of times what its PDF does. Here the preview
// widget gets blank sheets, as many as the page prints, and each sheet in
// sight is printed as an image on top of its blank one, with the sheets near
// it; the images of the sheets used last are kept, up to a size.
class PagePreview : public QObject
{
    Q_OBJECT

public:
    using Print = std::function<void(QPrinter*)>;

    // The print function prints the page on any printer.
    PagePreview(QPrintPreviewWidget* widget, Print print);

    // True for the printer that the preview widget asks to paint its sheets,
    // false for one it prints on.
    static bool isPreviewPrinter(QPrinter* printer);

    // Counts the page's sheets and paints as many blank ones on the printer.
    void paintSheets(QPrinter* printer);

    // The sheet (counted from 1) as an image of about the resolution given
    // (up to a limit).
    QImage sheet(int number, int dpi);

private:
    void coverSheets();
    int sheetsPerPrinting(int scale) const;
    // The sheet's image if it is kept, made the most recent; else none.
    QImage recent(int number, int scale);
    // Keeps the images of the sheets from the number on, as the most recent.
    void keep(int number, int scale, const QVector<QImage>& images);

    QPrintPreviewWidget* widget;
    Print print;
    QPageLayout layout;
    // Of the preview's printer: the blank sheets are in its pixels.
    int resolution = 0;
    // The printer's, as the web view lays the page out on it.
    PagePrinter::Paper paper;
    int sheets = 0;

    struct Drawn
    {
        int number;
        int scale;
        QImage image;
    };
    // The most recently used first.
    QList<Drawn> drawn;
};

#endif
