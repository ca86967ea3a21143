#ifndef HELDPARAMETERS_H
#define HELDPARAMETERS_H

#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;

// The values of a network too large for the parameters table, one blank
// between them: either the text a project file held, or a draw that is
// spelt out only when the values are written. A default network has about
// as many parameters as the square of the variables: drawing them as text
// when a data file loads would cost far more than the file.
class HeldParameters
{
public:
    HeldParameters() = default;
    static HeldParameters stored(const QString& text);
    // The editor's generator moves on past the draws, as if they were made now.
    static HeldParameters draw(quint64 count);

    bool isEmpty() const;
    // A draw, which text() spells out, rather than a stored text.
    bool isDrawn() const { return drawnCount > 0; }
    quint64 drawnValues() const { return drawnCount; }
    QString text() const;
    // About the bytes write() gives: a drawn value takes about ten.
    qint64 writtenBytes() const;
    // Writes text() as the document's writer would write it as an element's
    // text, a block at a time, never whole; asked between blocks,
    // stopRequested ends it early. False when stopped or when the device
    // takes less than a block.
    bool write(QIODevice& device, const std::function<bool()>& stopRequested = {}) const;

    bool operator==(const HeldParameters& other) const;
    bool operator!=(const HeldParameters& other) const { return !(*this == other); }

private:
    bool spell(const std::function<bool(const QByteArray&)>& consume) const;

    QString storedText;
    // A draw of drawnCount values from the generator's drawnState.
    quint64 drawnCount = 0;
    unsigned drawnState = 0;
};

#endif
