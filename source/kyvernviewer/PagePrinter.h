#ifndef PAGEPRINTER_H
#define PAGEPRINTER_H

#include <QImage>
#include <QSize>
#include <QPrinter>
#include <QVector>

#include <memory>

class QPaintEngine;
class QPrintEngine;

// A printer whose sheets become images, or are only counted. The web view
// prints on it as on paper whose printable part is the given size in CSS
// pixels, the same at every scale (a whole number of pixels for each CSS
// pixel), so that the sheets break where they do on that paper; a page range
// (QPrinter::setFromTo) limits what it draws. Counting draws nothing, so it
// costs the page's layout and little more.
class PagePrinter : public QPrinter
{
public:
    enum Mode { Count, Draw };

    PagePrinter(const QSize& cssPage, int scale, Mode mode);

    // The printable part of the printer's sheet in CSS pixels, as the web
    // view lays the page out on it.
    static QSize cssPage(QPrinter* printer);
    ~PagePrinter() override;

    // Sheets printed so far.
    int pageCount() const;

    // The sheets drawn, in order (Draw only); the last once printing ended.
    QVector<QImage> images() const;

private:
    friend class PagePrintEngine;
    void startPage();

    Mode mode;
    int pages = 0;
    QImage page;
    QVector<QImage> drawn;
    std::unique_ptr<QPrintEngine> printEngine;
    std::unique_ptr<QPaintEngine> countingEngine;
};

#endif
