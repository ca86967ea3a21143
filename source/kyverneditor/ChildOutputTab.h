#ifndef CHILDOUTPUTTAB_H
#define CHILDOUTPUTTAB_H

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

// A child's tab of the output panel: what the child writes is gathered and
// shown a little later, in pieces that keep the window answering. What the
// tab will not keep (the most recent lines and characters) is dropped before
// it is laid out, so a flood costs what the tab keeps, not what was written.
class ChildOutputTab : public QObject
{
    Q_OBJECT

public:
    explicit ChildOutputTab(QPlainTextEdit* edit, QObject* parent = nullptr);

    // Appends the text as a new paragraph.
    void append(const QString& text);
    void clear();
    // True while written text waits to be shown.
    bool hasPendingOutput() const;

private:
    enum class Cut { None, Lines, Characters };

    void trimPending(int slackDivisor);
    void compactPending();
    void showPending();
    QString takeSlice(int characters, int lines);
    int dropEarlierOutput(Cut cut);
    int pendingSize() const;

    QPlainTextEdit* edit;
    // What is still to be shown, from pendingStart on: paragraphs each led by a line break.
    QString pending;
    int pendingStart = 0;
    int pendingBreaks = 0;
    // Set when the text waiting is more than the tab keeps: what the tab shows goes whole.
    Cut pendingCut = Cut::None;
    QTimer showTimer;
};

#endif
