#ifndef SHEETIMAGES_H
#define SHEETIMAGES_H

#include <QByteArray>
#include <QImage>
#include <QSizeF>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace Poppler {
class Document;
}

// The images of a PDF's sheets, at one resolution at a time. The sheet asked
// for is drawn on the asking thread, unless a drawing thread has it under
// way; once it is drawn the drawing threads draw the sheets next to it
// (sheetsAhead after it), so that paging on finds them drawn. The images
// kept are those of the sheet asked for last and its neighbours (sheetsKept
// each way), up to the kept bytes: a sheet far out of sight is let go, and
// drawn again when it comes back.
// The section "Threads" of README.md says which thread owns what in both
// programs.
class SheetImages
{
public:
    static constexpr int sheetsAhead = 2;
    static constexpr int sheetsKept = 3;

    // The PDF's bytes; isValid() is false when they are no readable PDF.
    SheetImages(const QByteArray& pdf, int drawingThreads, qint64 keptBytes);
    // Stops the drawing threads: a sheet under way is given up at once.
    ~SheetImages();
    SheetImages(const SheetImages&) = delete;
    SheetImages& operator=(const SheetImages&) = delete;

    bool isValid() const { return document != nullptr; }
    int count() const { return sheets; }

    // The sheet (counted from 1) at the resolution (dots per inch, any real
    // above 0): as many pixels as the sheet's paper in inches at it, rounded
    // up. A null image past the last sheet or when it cannot be drawn.
    // Another resolution drops the images kept.
    QImage sheet(int number, double dpi);
    // How many sheets have been drawn so far, on every thread.
    int drawings() const { return drawn.load(); }
    // Returns once the drawing threads have drawn the sheets ahead of the
    // one asked for last and have nothing under way.
    void waitForSheetsAhead();

private:
    void drawAhead();
    // Under the lock: the next sheet a drawing thread should draw, or 0.
    int nextToDraw() const;
    // Under the lock.
    void keep(int number, const QImage& image);
    QImage draw(Poppler::Document* from, int number, double dpi, quint64 forGeneration) const;

    // Threads: the asking thread (the window's) reads `document`; each
    // drawing thread a document of its own, made from the same bytes. What
    // follows the mutex is shared under it.
    const QByteArray bytes;
    const qint64 keptBytes;
    std::unique_ptr<Poppler::Document> document;
    int sheets = 0;
    // In points.
    QSizeF firstSize;
    std::atomic<bool> stopping{false};
    // Counts the changes of resolution: a drawing for an earlier one is given up.
    std::atomic<quint64> generation{0};
    mutable std::atomic<int> drawn{0};

    std::mutex mutex;
    std::condition_variable changed;
    double dpi = 0.0;
    int current = 0;
    // The sheet the asking thread draws itself, or 0.
    int inSight = 0;
    qint64 imageBytes = 0;
    qint64 keptNow = 0;
    std::map<int, QImage> images;
    std::set<int> underWay;
    std::set<int> failed;
    std::vector<std::thread> threads;
};

#endif
