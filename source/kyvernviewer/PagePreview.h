#ifndef PAGEPREVIEW_H
#define PAGEPREVIEW_H

#include <QImage>
#include <QObject>
#include <QPageLayout>

#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;
class SheetImages;

// The print preview of the page: the very PDF the print makes, each sheet
// drawn from it once. Qt's preview records every sheet in advance and keeps
// text as outlines: a page of long texts costs tens of times what its PDF
// does. Here the preview widget gets blank sheets, as many as the PDF has,
// and each sheet in sight is drawn over its blank one; while one is looked
// at, the sheets that follow are drawn on threads of their own (SheetImages).
class PagePreview : public QObject
{
    Q_OBJECT

public:
    using Print = std::function<void(QPrinter*)>;

    // The print function prints the page on any printer.
    PagePreview(QPrintPreviewWidget* widget, Print print);
    ~PagePreview() override;

    // True for the printer that the preview widget asks to paint its sheets,
    // false for one it prints on.
    static bool isPreviewPrinter(QPrinter* printer);

    // Prints the page as a PDF with the printer's paper and resolution, and
    // paints as many blank sheets on the printer. False, with the reason,
    // when there is no PDF to show; no sheet is painted then.
    bool paintSheets(QPrinter* printer, QString* reason);

    // Sheets are drawn at the size shown, up to this resolution; past it the
    // image is scaled up.
    static constexpr int largestDpi = 300;

    // The sheet (counted from 1) as an image of the resolution given (up to
    // largestDpi); a null image past the last sheet.
    QImage sheet(int number, double dpi);

    int sheetCount() const { return sheets; }
    // How many sheets' images have been drawn for this preview.
    int drawings() const;
    // Returns once the sheets drawn ahead of the one in sight are drawn.
    void waitForSheetsAhead();

private:
    void coverSheets();

    QPrintPreviewWidget* widget;
    Print print;
    QPageLayout layout;
    // Of the preview's printer: the blank sheets are in its pixels.
    int resolution = 0;
    int sheets = 0;
    std::unique_ptr<SheetImages> images;
};

#endif
