#ifndef PAGEPRINTER_H
#define PAGEPRINTER_H

#include <QImage>
#include <QSize>
#include <QPrinter>
#include <QVector>

#include <memory>

class QPrintEngine;

// A printer whose first sheets become images, and whose other sheets are only
// counted. The web view prints on it as on paper whose printable part is the
// given size in CSS pixels, the same at every scale (a whole number of pixels
// for each CSS pixel), so that the sheets break where they do on that paper;
// a page range (QPrinter::setFromTo) limits what it prints. A sheet past the
// ones kept is clipped whole: it costs little more than the page's layout.
class PagePrinter : public QPrinter
{
public:
    PagePrinter(const QSize& cssPage, int scale, int keptSheets);

    // The printable part of the printer's sheet in CSS pixels, as the web
    // view lays the page out on it.
    static QSize cssPage(QPrinter* printer);
    ~PagePrinter() override;

    // Sheets printed so far.
    int pageCount() const;

    // The sheets kept, in order, once printing ended.
    QVector<QImage> images() const;

private:
    friend class PagePrintEngine;
    void startPage();

    int keptSheets;
    int pages = 1;
    QImage page;
    QVector<QImage> drawn;
    std::unique_ptr<QPrintEngine> printEngine;
};

#endif
