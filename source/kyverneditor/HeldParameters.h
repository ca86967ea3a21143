#ifndef HELDPARAMETERS_H
#define HELDPARAMETERS_H

#include <QString>
#include <QtGlobal>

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
    QString text() const;

    bool operator==(const HeldParameters& other) const;
    bool operator!=(const HeldParameters& other) const { return !(*this == other); }

private:
    QString storedText;
    // A draw of drawnCount values from the generator's drawnState.
    quint64 drawnCount = 0;
    unsigned drawnState = 0;
};

#endif
