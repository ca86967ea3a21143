#include "SheetImages.h"

#include <poppler-qt5.h>

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<Poppler::Document> loadDocument(const QByteArray& bytes)
{
    std::unique_ptr<Poppler::Document> document(Poppler::Document::loadFromData(bytes));
    if (!document || document->isLocked()) return nullptr;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    return document;
}

struct DrawingState
{
    const std::atomic<bool>* stopping;
    const std::atomic<quint64>* generation;
    quint64 drawnFor;
};

bool shouldGiveUp(const QVariant& payload)
{
    const auto* state = reinterpret_cast<const DrawingState*>(payload.value<quintptr>());
    return state->stopping->load() || state->generation->load() != state->drawnFor;
}

} // namespace

SheetImages::SheetImages(const QByteArray& pdf, int drawingThreads, qint64 keptBytes)
    : bytes(pdf), keptBytes(keptBytes), document(loadDocument(bytes))
{
    if (!document) return;
    sheets = document->numPages();
    const std::unique_ptr<Poppler::Page> first(document->page(0));
    if (first) firstSize = first->pageSizeF();
    // Each drawing thread owns a document of its own; the images, the
    // sheets under way and the sheet in sight are shared under the mutex.
    for (int i = 0; i < drawingThreads && sheets > 1; ++i) threads.emplace_back([this]() { drawAhead(); });
}

SheetImages::~SheetImages()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& thread : threads) thread.join();
}

QImage SheetImages::draw(Poppler::Document* from, int number, double resolution, quint64 forGeneration) const
{
    const std::unique_ptr<Poppler::Page> page(from->page(number - 1));
    if (!page) return QImage();
    DrawingState state{&stopping, &generation, forGeneration};
    ++drawn;
    return page->renderToImage(resolution, resolution, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr,
                               shouldGiveUp, QVariant::fromValue(quintptr(&state)));
}

QImage SheetImages::sheet(int number, double resolution)
{
    if (!document || number < 1 || number > sheets || !(resolution > 0.0)) return QImage();
    std::unique_lock<std::mutex> lock(mutex);
    if (resolution != dpi) {
        dpi = resolution;
        ++generation;
        images.clear();
        failed.clear();
        keptNow = 0;
        // The drawing threads start at once: a sheet's image is its paper
        // at the resolution, four bytes a pixel.
        const QSizeF paper = firstSize * (resolution / 72.0);
        imageBytes = qint64(std::ceil(paper.width())) * qint64(std::ceil(paper.height())) * 4;
    }
    current = number;
    changed.notify_all();
    for (;;) {
        const auto found = images.find(number);
        if (found != images.end()) return found->second;
        if (!underWay.count(number)) break;
        // A drawing thread has it: one sheet's drawing, never more.
        changed.wait(lock);
    }
    underWay.insert(number);
    inSight = number;
    const quint64 drawnFor = generation;
    lock.unlock();
    const QImage image = draw(document.get(), number, resolution, drawnFor);
    lock.lock();
    underWay.erase(number);
    inSight = 0;
    if (!image.isNull()) keep(number, image);
    changed.notify_all();
    return image;
}

void SheetImages::waitForSheetsAhead()
{
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this]() { return threads.empty() || stopping.load() || (underWay.empty() && !nextToDraw()); });
}

int SheetImages::nextToDraw() const
{
    // The sheet in sight comes first: no sheet ahead is begun while the
    // asking thread draws it.
    if (dpi <= 0.0 || !imageBytes || inSight) return 0;
    // The sheet in sight and the ones ahead all fit in the kept bytes.
    const int ahead = int(std::min<qint64>(sheetsAhead, std::max<qint64>(0, keptBytes / imageBytes - 2)));
    for (int number = current + 1; number <= sheets && number <= current + ahead; ++number) {
        if (!images.count(number) && !underWay.count(number) && !failed.count(number)) return number;
    }
    return 0;
}

void SheetImages::keep(int number, const QImage& image)
{
    imageBytes = std::max(imageBytes, image.sizeInBytes());
    keptNow += image.sizeInBytes();
    images[number] = image;
    // The images behind the sheet in sight go first, the farthest first,
    // then those farthest ahead of it. The sheets drawn ahead fit beside the
    // one in sight, so none of them goes, to be drawn again.
    const auto distance = [this](int n) { return n < current ? sheets + current - n : n - current; };
    // Sheets far out of sight go first, whatever the bytes.
    for (auto image = images.begin(); image != images.end();) {
        if (image->first != number && std::abs(image->first - current) > sheetsKept) {
            keptNow -= image->second.sizeInBytes();
            image = images.erase(image);
        } else {
            ++image;
        }
    }
    while (keptNow > keptBytes && images.size() > 1) {
        const auto farthest = std::max_element(images.begin(), images.end(), [&distance](const auto& a, const auto& b) {
            return distance(a.first) < distance(b.first);
        });
        keptNow -= farthest->second.sizeInBytes();
        images.erase(farthest);
    }
}

void SheetImages::drawAhead()
{
    const std::unique_ptr<Poppler::Document> own = loadDocument(bytes);
    if (!own) return;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        int number = 0;
        changed.wait(lock, [&]() { return stopping.load() || (number = nextToDraw()) > 0; });
        if (stopping) return;
        const double resolution = dpi;
        const quint64 drawnFor = generation;
        underWay.insert(number);
        lock.unlock();
        const QImage image = draw(own.get(), number, resolution, drawnFor);
        lock.lock();
        underWay.erase(number);
        if (drawnFor == generation) {
            if (image.isNull()) {
                failed.insert(number);
            } else {
                keep(number, image);
            }
        }
        changed.notify_all();
    }
}
