#ifndef PAGETESTSUPPORT_H
#define PAGETESTSUPPORT_H

#include "../common/Waits.h"

// Shared by the tests that open real pages: documents of one task, the
// containers of the page's charts, and what a chart has drawn.

#include "ViewerLog.h"
#include "ViewerTestSupport.h"

#include <QDomElement>
#include <QProcess>
#include <QTreeWidget>
#include <QVariantList>

#include <functional>

inline void collectDivisions(const QDomElement& element, QList<QDomElement>* divisions)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("div") && child.parentNode().nodeName() == QLatin1String("center")) {
            divisions->append(child);
        }
        collectDivisions(child, divisions);
    }
}

// Ids of the chart, drawing and grid containers, in page order.
inline QStringList containerIds(const MainWindow& window)
{
    QList<QDomElement> divisions;
    collectDivisions(window.getHtmlDocument().documentElement(), &divisions);
    QStringList ids;
    for (const QDomElement& division : divisions) {
        if (division.hasAttribute(QStringLiteral("id"))) ids << division.attribute(QStringLiteral("id"));
        for (QDomElement cell = division.firstChildElement(); !cell.isNull(); cell = cell.nextSiblingElement()) {
            ids << cell.attribute(QStringLiteral("id"));
        }
    }
    return ids;
}

// True once the page holds every container and each holds what its script
// draws; false while an earlier page is still shown.
inline QString allDrawnScript(const QStringList& ids)
{
    return QStringLiteral("['%1'].every(function(id){ var node = document.getElementById(id);"
                          " return node ? node.children.length > 0 : false; })")
        .arg(ids.join(QStringLiteral("','")));
}

// Opens a document of one task holding the items, and returns what the
// viewer logged while it built the page.
inline QString openItems(MainWindow& window, const QTemporaryDir& folder, const QString& items,
                         const QString& taskTitle = QStringLiteral("t"))
{
    const QString path = folder.filePath(QStringLiteral("items.kvo"));
    if (!writeTaskDocument(path, QStringLiteral("Testing analysis"), taskTitle, items))
        return QStringLiteral("cannot write ") + path;
    createLogFile();
    StdoutCapture output;
    window.setExistingOutput(path);
    output.stop();
    QFile log(getLogFileName());
    if (!log.open(QIODevice::ReadOnly)) return QStringLiteral("no log ") + log.fileName();
    return QString::fromUtf8(log.readAll());
}

// A list of count entries made by the function, joined by the separator.
inline QString listText(int count, const std::function<QString(int)>& entry)
{
    QStringList entries;
    entries.reserve(count);
    for (int k = 0; k < count; ++k) entries << entry(k);
    return entries.join(QLatin1Char('\\'));
}

// What the function makes of each element of the chart that the selector finds.
inline QVariantList mapChart(MainWindow& window, const QString& id, const QString& selector, const QString& function)
{
    return evaluate(window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll(\"[id='%1'] %2\"), %3)")
                                .arg(id, selector, function))
        .toList();
}

// The drawn bars or columns of a chart, [x, y, width, height]: the rectangles
// within its plot, whose backgrounds lie outside it.
inline QVariantList chartRectangles(MainWindow& window, const QString& id)
{
    return mapChart(window, id, QStringLiteral("svg g[clip-path] rect"),
                    QStringLiteral("function(r){ var b = r.getBBox(); return [b.x, b.y, b.width, b.height]; }"));
}

// The texts of a chart, each with its place: [text, x, y].
inline QVariantList chartTexts(MainWindow& window, const QString& id)
{
    return mapChart(window, id, QStringLiteral("svg text"),
                    QStringLiteral("function(t){ return [t.textContent, Number(t.getAttribute('x')), Number(t.getAttribute('y'))]; }"));
}

inline QStringList textsOf(const QVariantList& texts)
{
    QStringList strings;
    for (const QVariant& text : texts) strings << text.toList().first().toString();
    return strings;
}

// Double-clicks an entry of the index, as a user does, and returns it: the
// entry under the heading's entry, or the heading's own for a negative one.
QTreeWidgetItem* doubleClickIndexEntry(MainWindow& window, int heading, int entry)
{
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    tree->expandAll();
    QTreeWidgetItem* item = entry < 0 ? tree->topLevelItem(heading) : tree->topLevelItem(heading)->child(entry);
    tree->scrollToItem(item);
    const QRect rect = tree->visualItemRect(item);
    // A double click is a press, release and press on the same item first.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    return item;
}

// The heading the page's selection is in, as its tag and text ("H3 2.1. B 1"),
// or empty.
inline QString selectedHeading(MainWindow& window)
{
    return evaluate(window, QStringLiteral("(function(){ var node = window.getSelection().anchorNode;"
                                           " var heading = node ? node.parentNode : null;"
                                           " return heading ? heading.tagName + ' ' + heading.textContent : ''; })()"))
        .toString();
}

// What a program prints, once it has ended.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(Waits::hangBound)) {
        qWarning("%s", Waits::neverCame("the end of " + program).constData());
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

#endif
