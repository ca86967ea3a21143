#include "ChildOutputTab.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// What a child's tab keeps of its output: the most recent lines, and never
// more characters than that many lines of a wide terminal.
const int keptOutputLines = 100000;
const int keptOutputCharacters = 8000000;
// The tab's first line says which bound dropped output last.
const QString droppedLinesNote =
    "[Earlier output was dropped: this tab keeps the most recent " + QString::number(keptOutputLines) + " lines.]";
const QString droppedCharactersNote = "[Earlier output was dropped: this tab keeps the most recent "
                                      + QString::number(keptOutputCharacters) + " characters.]";

// Laying out one line costs with its length: an output without line breaks
// is shown in lines of this many characters.
const int longestShownLine = 10000;

// Output waits this long to be shown, so that a flood is laid out a few
// times a second instead of once a read; each showing takes about this
// budget at most, in pieces of about a few milliseconds each.
const int showInterval = 50;
const int showBudget = 40;
const int sliceCharacters = 256 * 1024;
const int sliceLines = 2000;

// A character that ends a paragraph where the tab's text is laid out, as a
// line break does: counted as one, so that it bounds what is kept.
bool endsParagraph(QChar character)
{
    const ushort code = character.unicode();
    return code == '\r' || code == QChar::ParagraphSeparator || code == 0xFDD0 || code == 0xFDD1;
}

// Gives the text as it is shown and the number of line breaks in it. Every
// paragraph end is a line break (a carriage return before one goes).
QString withLinesBroken(const QString& text, int* breaks)
{
    QString broken;
    int copied = 0;
    int lineStart = 0;
    *breaks = 0;
    const QChar* characters = text.constData();
    for (int i = 0; i < text.size(); ++i) {
        if (characters[i] == QLatin1Char('\n')) {
            lineStart = i + 1;
            ++*breaks;
        } else if (endsParagraph(characters[i])) {
            broken += text.midRef(copied, i - copied);
            if (characters[i] != QLatin1Char('\r') || i + 1 == text.size() || characters[i + 1] != QLatin1Char('\n')) {
                broken += QLatin1Char('\n');
                ++*breaks;
            }
            copied = i + 1;
            lineStart = i + 1;
        } else if (i - lineStart >= longestShownLine && !characters[i].isLowSurrogate()) {
            broken += text.midRef(copied, i - copied);
            broken += QLatin1Char('\n');
            ++*breaks;
            copied = i;
            lineStart = i;
        }
    }
    if (copied == 0) return text;
    broken += text.midRef(copied);
    return broken;
}

int breaksIn(const QString& text, int from, int to)
{
    return text.midRef(from, to - from).count(QLatin1Char('\n'));
}

// A cut never parts a surrogate pair.
int characterStart(const QString& text, int position)
{
    return position > 0 && position < text.size() && text.at(position).isLowSurrogate() ? position + 1 : position;
}

}

ChildOutputTab::ChildOutputTab(QPlainTextEdit* edit, QObject* parent) : QObject(parent), edit(edit)
{
    // A log: an undo history would keep all the child ever wrote.
    edit->setUndoRedoEnabled(false);
    showTimer.setSingleShot(true);
    connect(&showTimer, &QTimer::timeout, this, &ChildOutputTab::showPending);
}

void ChildOutputTab::append(const QString& text)
{
    int breaks = 0;
    if (text.size() > keptOutputCharacters) {
        // Alone longer than the bound: nothing before its end is kept.
        pending = QLatin1Char('\n')
                  + withLinesBroken(text.mid(characterStart(text, text.size() - keptOutputCharacters)), &breaks);
        pendingStart = 0;
        pendingBreaks = 1 + breaks;
        pendingCut = Cut::Characters;
    } else {
        const QString broken = withLinesBroken(text, &breaks);
        pending += QLatin1Char('\n');
        pending += broken;
        pendingBreaks += 1 + breaks;
        // Some slack, so that the dropping costs little for each chunk.
        trimPending(4);
    }
    if (!showTimer.isActive()) showTimer.start(showInterval);
}

void ChildOutputTab::clear()
{
    showTimer.stop();
    pending.clear();
    pendingStart = 0;
    pendingBreaks = 0;
    pendingCut = Cut::None;
    edit->clear();
}

bool ChildOutputTab::hasPendingOutput() const
{
    return pendingSize() > 0;
}

int ChildOutputTab::pendingSize() const
{
    return pending.size() - pendingStart;
}

// Drops the oldest waiting text past the bounds (plus a share of them as slack).
void ChildOutputTab::trimPending(int slackDivisor)
{
    const int characterSlack = slackDivisor > 0 ? keptOutputCharacters / slackDivisor : 0;
    const int lineSlack = slackDivisor > 0 ? keptOutputLines / slackDivisor : 0;
    const bool tooManyLines = pendingBreaks > keptOutputLines + lineSlack;
    const bool tooLong = pendingSize() > keptOutputCharacters + characterSlack;
    if (!tooManyLines && !tooLong) return;

    int from = pendingStart;
    Cut cut = Cut::Lines;
    if (tooManyLines) {
        // From the break that leads the kept lines.
        int position = pending.size();
        for (int breaks = 0; breaks < keptOutputLines; ++breaks)
            position = pending.lastIndexOf(QLatin1Char('\n'), position - 1);
        from = position;
    }
    if (pending.size() - from > keptOutputCharacters) {
        from = characterStart(pending, pending.size() - keptOutputCharacters);
        cut = Cut::Characters;
    }
    pendingBreaks -= breaksIn(pending, pendingStart, from);
    pendingStart = from;
    pendingCut = cut;
    compactPending();
}

// What was shown or dropped is given back once it is most of the buffer.
void ChildOutputTab::compactPending()
{
    if (pendingStart == pending.size()) {
        pending.clear();
        pendingStart = 0;
    } else if (pendingStart > pending.size() / 2) {
        pending.remove(0, pendingStart);
        pendingStart = 0;
    }
}

// The next piece of the waiting text: whole characters, and at most so many
// lines and characters.
QString ChildOutputTab::takeSlice(int characters, int lines)
{
    int end = qMin(pending.size(), pendingStart + characters);
    int breaks = 0;
    for (int i = pendingStart; i < end; ++i) {
        if (pending.at(i) == QLatin1Char('\n') && ++breaks > lines) {
            end = i;
            break;
        }
    }
    if (end > pendingStart + 1 && end < pending.size() && pending.at(end).isLowSurrogate()) --end;
    const QString slice = pending.mid(pendingStart, end - pendingStart);
    pendingStart = end;
    pendingBreaks -= qMin(breaks, lines);
    compactPending();
    return slice;
}

// Drops the oldest output beyond the bounds, and says so in the tab's first
// line; a cut says which bound dropped what waited. Gives the number of lines
// that went.
int ChildOutputTab::dropEarlierOutput(Cut cut)
{
    QTextDocument* document = edit->document();
    const QString firstLine = document->firstBlock().text();
    const bool noted = firstLine == droppedLinesNote || firstLine == droppedCharactersNote;
    const int lines = document->blockCount() - (noted ? 1 : 0);
    if (cut == Cut::None && lines <= keptOutputLines && document->characterCount() <= keptOutputCharacters)
        return 0;
    const int blocksBefore = document->blockCount();

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    if (!noted) cursor.insertText(droppedLinesNote + "\n");
    const int start = document->firstBlock().next().position();
    const int linesEnd = document->findBlockByNumber(1 + qMax(0, lines - keptOutputLines)).position();
    const int charactersEnd = start + (document->characterCount() - keptOutputCharacters);
    const int lastPosition = document->characterCount() - 1;
    const int end = qMin(lastPosition, qMax(linesEnd, charactersEnd));
    if (end > start) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    const QString& note =
        cut == Cut::Characters || charactersEnd > linesEnd ? droppedCharactersNote : droppedLinesNote;
    if (document->firstBlock().text() != note) {
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(note);
    }
    cursor.endEditBlock();
    return qMax(0, blocksBefore - document->blockCount());
}

// The newest line stays in view while the view is at the bottom; a user who
// has scrolled up to read keeps the place.
void ChildOutputTab::showPending()
{
    QElapsedTimer spent;
    spent.start();
    trimPending(0);

    QScrollBar* bar = edit->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    int place = bar->value();
    QTextDocument* document = edit->document();

    Cut cut = pendingCut;
    if (cut != Cut::None) {
        // Everything shown is older than what waits.
        pendingCut = Cut::None;
        edit->clear();
        place = 0;
    }

    int droppedLines = 0;
    while (pendingSize() > 0) {
        QString slice = takeSlice(sliceCharacters, sliceLines);
        // The first paragraph of an empty tab is its first line.
        if (document->isEmpty() && slice.startsWith(QLatin1Char('\n'))) slice.remove(0, 1);
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(slice);
        droppedLines += dropEarlierOutput(cut);
        cut = Cut::None;
        if (spent.elapsed() >= showBudget) break;
    }

    if (following) {
        edit->moveCursor(QTextCursor::End);
        bar->setValue(bar->maximum());
    } else {
        bar->setValue(qMax(0, place - droppedLines));
    }
    // The rest waits long enough for the window to answer in between.
    if (pendingSize() > 0) showTimer.start(qMax<qint64>(showInterval, 2 * spent.elapsed()));
}
