#include "ChartAxis.h"
#include "ChartReduction.h"
#include "DojoInterface.h"
#include "LocalNetworkAccessManager.h"
#include "PageBudget.h"
#include "PageContextMenu.h"
#include "PageDrawing.h"
#include "PagePreview.h"
#include "ScriptText.h"
#include "ViewerLog.h"
#include "PageTestSupport.h"
#include "ReportPage.h"
#include "../common/FileSizeLimit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <cstdlib>
#include <thread>

namespace {

int count(MainWindow& window, const QString& selector)
{
    return evaluate(window, QStringLiteral("document.querySelectorAll(\"%1\").length").arg(selector)).toInt();
}

// Lines of a network drawing: each is a move and a line within a path.
int drawnLines(MainWindow& window, const QString& id)
{
    return evaluate(window, QStringLiteral("Array.prototype.reduce.call(document.querySelectorAll(\"[id='%1'] svg path\"),"
                                           " function(sum, path){ return sum + (path.getAttribute('d').match(/M/g) || []).length; }, 0)")
                                .arg(id))
        .toInt();
}

QString pageText(MainWindow& window)
{
    return evaluate(window, QStringLiteral("document.body.textContent")).toString();
}

// A field of the PDF's information ("Pages", "Title").
QString pdfInfo(const QString& pdf, const QString& field)
{
    const QRegularExpression line(QStringLiteral("^") + field + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(runTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

// Writes a document of one task holding the items at path, opens it, waits
// until its page is drawn and exports it to the PDF; false at the first step
// that fails.
bool openAndExport(MainWindow& window, const QString& path, const QString& taskTitle, const QString& items,
                   const QString& pdf)
{
    return writeTaskDocument(path, QStringLiteral("Testing analysis"), taskTitle, items) && openAndWait(window, path)
        && window.exportPdf(pdf);
}

// The sheets of the PDF that end with a heading ("2. Task", "2.3. Item"),
// the last sheet aside, and how many headings it prints; a blank sheet is
// named as well.
QStringList sheetsEndingWithAHeading(const QString& pdf, int* headings)
{
    const QStringList sheets = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    const QRegularExpression heading(QStringLiteral("^\\d+\\.(\\d+\\.)? "));
    *headings = 0;
    QStringList endings;
    for (int k = 0; k + 1 < sheets.size(); ++k) {
        QStringList lines;
        for (const QString& line : sheets.at(k).split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty()) lines << line.trimmed();
        }
        if (lines.isEmpty()) {
            endings << QStringLiteral("sheet %1 is blank").arg(k + 1);
            continue;
        }
        *headings += int(std::count_if(lines.begin(), lines.end(),
                                       [&heading](const QString& line) { return heading.match(line).hasMatch(); }));
        if (heading.match(lines.last()).hasMatch()) endings << QStringLiteral("sheet %1: %2").arg(k + 1).arg(lines.last());
    }
    return endings;
}

} // namespace


QString copyWritten(const QTemporaryDir& folder);

class TestPageRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reportPageLive();
    void doubleClickFindsHeading();
    void enterFindsHeading_data();
    void enterFindsHeading();
    void pageNeverReloaded_data();
    void pageNeverReloaded();
    void contextMenuOffersWhatWorks_data();
    void contextMenuOffersWhatWorks();
    void everyItemKindDraws();
    void injectionRunsNothing();
    void badItemsShowErrorBoxes();
    void onlyLocalRequests_data();
    void onlyLocalRequests();
    void pdfExport();
    void largeTablePrintsInFull();
    void manyTablesMadeInSight_data();
    void manyTablesMadeInSight();
    void tablesPrintEveryColumn();
    void widePrintKeepsTextSize();
    void manyItemsPrintInOrder();
    void tallDrawingPrintsWithoutBlankPages();
    void printLeavesThePageAsItWas_data();
    void printLeavesThePageAsItWas();
    void accentedTextsAsWritten();
    void axisLabelsAsWritten();
    void closeValuesKeptApart();
    void alignmentKeywords();
    void wideNetworkDrawn();
    void networkLayersOfAnySize();
    void longBarNamesLeaveThePlotItsWidth();
    void everyAxisFinishesDrawing();
    void chartsBoundedByWhatTheyShow_data();
    void chartsBoundedByWhatTheyShow();
    void lineDrawnWhereItsPointsAre_data();
    void lineDrawnWhereItsPointsAre();
    void chartsShareThePageBudget_data();
    void chartsShareThePageBudget();
    void printPreviewShowsEverySheet();
    void previewSheetsAreThePrintsSheets_data();
    void previewSheetsAreThePrintsSheets();
    void previewDrawsEachSheetOnce();
    void printWaitsForTheDrawnPage_data();
    void printWaitsForTheDrawnPage();
    void sheetsKeepItemsWhole();
    void noSheetEndsWithAHeading_data();
    void noSheetEndsWithAHeading();
    void headingsGoWithFirstLines_data();
    void headingsGoWithFirstLines();
    void indexFindsHeadingsWhateverTheirBlanks_data();
    void indexFindsHeadingsWhateverTheirBlanks();
    void overLargeWidthsShowTheTable_data();
    void overLargeWidthsShowTheTable();
    void realDocumentsDrawWhole_data();
    void realDocumentsDrawWhole();
    void lineTrueToItsPixelColumns();
    void fewPointsDrawnTruly();
    void markersOnePerPixel();
    void longTitlesShownCut_data();
    void longTitlesShownCut();

private:
    TemporaryHome* home = nullptr;
    MainWindow* window = nullptr;
    PageRecorder* recorder = nullptr;
};

void TestPageRender::init()
{
    home = new TemporaryHome;
    window = new MainWindow;
    recorder = new PageRecorder(window->getWebPage());
    // These pages are judged by what their budget lets them draw: the
    // bounds a page measures as it draws have tests of their own.
    window->getWebPage()->pageDrawing()->setBounds({qInf(), qInf()});
    window->resize(1200, 900);
    window->show();
}

void TestPageRender::cleanup()
{
    PageBudget::setPageLimits({pageDrawingMilliseconds, pageDrawingMegabytes});
    delete recorder;
    delete window;
    delete home;
}

void TestPageRender::reportPageLive()
{
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("report.kvo"))));
    // Seven caption and text boxes, each an inline edit box that does not edit.
    QCOMPARE(count(*window, QStringLiteral(".dijitInlineEditBoxDisplayMode[widgetid]")), 7);
    evaluate(*window, QStringLiteral("document.querySelector('.dijitInlineEditBoxDisplayMode').click()"));
    // An edit box that edits makes its editor in a timer the click sets.
    QVERIFY(waitForPageTimers(*window));
    QCOMPARE(count(*window, QStringLiteral("textarea")), 0);
    const QString text = pageText(*window);
    QVERIFY(text.contains(QStringLiteral("Iris flowers: three species from four measurements.")));
    QVERIFY(text.contains(QStringLiteral("There has been an error reading the file kvo. The bars chart is not displayed.")));
    QCOMPARE(count(*window, QStringLiteral("img[src='dojo/error.svg']")), 1);
    QCOMPARE(count(*window, QStringLiteral("pre")), 1);
    // The banner and the error image come from the dojo folder beside the program.
    QVERIFY(waitForScript(*window, QStringLiteral("Array.prototype.every.call(document.images,"
                                                  " function(image){ return image.complete && image.naturalWidth > 0; })")));
    QCOMPARE(recorder->consoleMessages, QStringList());
}

// Counts the page's selections of a heading from now on.
void countHeadingSelections(MainWindow& window)
{
    evaluate(window, QStringLiteral("window.kyvernSelections = 0; window.kyvernGetSelection = window.getSelection.bind(window);"
                                    " window.getSelection = function(){ window.kyvernSelections++; return window.kyvernGetSelection(); };"));
}

int headingSelections(MainWindow& window)
{
    return evaluate(window, QStringLiteral("window.kyvernSelections")).toInt();
}

void TestPageRender::doubleClickFindsHeading()
{
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("charts.kvo"))));
    countHeadingSelections(*window);
    QTreeWidgetItem* item = doubleClickIndexEntry(*window, 2, 1);
    // Looked up once, though the tree also reports the double click as an activation.
    QCOMPARE(headingSelections(*window), 1);
    QCOMPARE(item->text(0), QStringLiteral("3.2. Classification network"));
    QCOMPARE(window->getWebView()->selectedText(), item->text(0));
    QCOMPARE(evaluate(*window, QStringLiteral("window.getSelection().anchorNode.parentNode.tagName")).toString(),
             QStringLiteral("H3"));
}

// The page is the document's text, given once: a reload, back or forward
// would put another page in its place (the program's file is its base).
void TestPageRender::pageNeverReloaded_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("reload") << int(QWebPage::Reload);
    QTest::newRow("reload bypassing the cache") << int(QWebPage::ReloadAndBypassCache);
    QTest::newRow("back") << int(QWebPage::Back);
}

void TestPageRender::pageNeverReloaded()
{
    QFETCH(int, action);
    // A page before it, which back would return to.
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("charts.kvo"))));
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("report.kvo"))));
    evaluate(*window, QStringLiteral("window.kyvernKept = 7;"));
    QSignalSpy started(window->getWebView(), &QWebView::loadStarted);
    window->getWebView()->triggerPageAction(QWebPage::WebAction(action));
    QCOMPARE(started.count(), 0);
    QVERIFY(waitForPageTimers(*window));
    QCOMPARE(started.count(), 0);
    QCOMPARE(evaluate(*window, QStringLiteral("window.kyvernKept")).toInt(), 7);
    QVERIFY(pageText(*window).contains(QStringLiteral("Iris flowers: three species from four measurements.")));
}

// A right click on the page offers only what works there: no Back, Forward,
// Reload or Stop, nothing that opens or saves; what it offers does its work.
void TestPageRender::contextMenuOffersWhatWorks_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QVector<int>>("offered");
    QTest::newRow("text") << QStringLiteral("document.querySelector('h3')") << false << QVector<int>{};
    QTest::newRow("selection") << QStringLiteral("document.querySelector('h3')") << true
                               << QVector<int>{QWebPage::Copy};
    QTest::newRow("image") << QStringLiteral("document.querySelector('img')") << false
                           << QVector<int>{QWebPage::CopyImageToClipboard, QWebPage::CopyImageUrlToClipboard};
    QTest::newRow("chart") << QStringLiteral("document.querySelector('svg')") << false << QVector<int>{};
}

void TestPageRender::contextMenuOffersWhatWorks()
{
    QFETCH(QString, target);
    QFETCH(bool, selected);
    QFETCH(QVector<int>, offered);
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("charts.kvo"))));
    QWebView* view = window->getWebView();
    const QVariantList place = evaluate(*window, QStringLiteral("(function(){ var node = %1; node.scrollIntoView();"
                                                                " var box = node.getBoundingClientRect();"
                                                                " return [box.left + box.width / 2, box.top + box.height / 2]; })()")
                                                     .arg(target))
                                   .toList();
    QCOMPARE(place.size(), 2);
    const QPoint point(qRound(place.at(0).toDouble()), qRound(place.at(1).toDouble()));
    if (selected) {
        evaluate(*window, QStringLiteral("(function(){ var range = document.createRange(); range.selectNodeContents(%1);"
                                         " window.getSelection().removeAllRanges(); window.getSelection().addRange(range); })()")
                              .arg(target));
    }
    // What a right click there shows, as the user sees it.
    QStringList shown;
    bool menuShown = false;
    QTimer::singleShot(0, this, [&]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        menuShown = true;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) shown << action->text();
        }
        menu->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, view->mapToGlobal(point));
    QApplication::sendEvent(view, &click);
    QVERIFY(waitForPageTimers(*window));
    QStringList expected;
    for (int kind : offered) expected << view->page()->action(QWebPage::WebAction(kind))->text();
    QCOMPARE(shown, expected);
    QCOMPARE(menuShown, !expected.isEmpty());
    // What it offers works: the selection is copied.
    if (selected) {
        QApplication::clipboard()->clear();
        std::unique_ptr<QMenu> menu(PageContextMenu::createMenu(view->page(), point));
        QVERIFY(menu);
        menu->actions().first()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), evaluate(*window, target + QStringLiteral(".textContent")).toString());
    }
}

// Enter or Return on the current entry finds it as a double click does, once;
// with no current entry it does nothing.
void TestPageRender::enterFindsHeading_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestPageRender::enterFindsHeading()
{
    QFETCH(int, key);
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("charts.kvo"))));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    tree->expandAll();
    countHeadingSelections(*window);
    tree->setCurrentItem(nullptr);
    QTest::keyClick(tree, Qt::Key(key));
    QCOMPARE(headingSelections(*window), 0);
    QCOMPARE(window->getWebView()->selectedText(), QString());

    QTreeWidgetItem* item = tree->topLevelItem(2)->child(1);
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key(key));
    QCOMPARE(headingSelections(*window), 1);
    QCOMPARE(window->getWebView()->selectedText(), QStringLiteral("3.2. Classification network"));
    QCOMPARE(evaluate(*window, QStringLiteral("window.getSelection().anchorNode.parentNode.tagName")).toString(),
             QStringLiteral("H3"));
    // Scrolled to it: the heading is in sight.
    QVERIFY(evaluate(*window, QStringLiteral("(function(){ var box = window.getSelection().anchorNode.parentNode"
                                             ".getBoundingClientRect(); return box.bottom > 0 && box.top < window.innerHeight; })()"))
                .toBool());
    // The key stays with the tree: the current entry is not moved.
    QCOMPARE(tree->currentItem(), item);
}

void TestPageRender::everyItemKindDraws()
{
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("charts.kvo"))));
    const QStringList ids = containerIds(*window);
    // bars, pie and its legend, histogram, line, regression, two graphs, table
    QCOMPARE(ids.size(), 9);
    const auto drawn = [this](const QString& id, const QString& selector, int expected) {
        const QString script = QStringLiteral("document.querySelectorAll(\"[id='%1'] %2\").length").arg(id, selector);
        const bool ok = waitForScript(*window, script + QStringLiteral(" >= %1").arg(expected));
        if (!ok) qWarning() << id << selector << evaluate(*window, script);
        return ok;
    };
    QVERIFY(drawn(ids.at(0), QStringLiteral("svg text"), 3 + 2 + 1));     // names, two ticks, title
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelector('[id=\"%1\"] svg').textContent").arg(ids.at(0))).toString(),
             QStringLiteral("Number010InputTargetUnused"));
    QVERIFY(drawn(ids.at(1), QStringLiteral("svg path"), 3));            // pie slices
    QVERIFY(drawn(ids.at(2), QStringLiteral(".dojoxLegendText"), 3));    // legend entries
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelector(\"[id='%1']\").textContent").arg(ids.at(2))).toString(),
             QStringLiteral("TrainingGeneralizationTesting"));
    QVERIFY(drawn(ids.at(3), QStringLiteral("svg rect"), 4));            // columns
    // Bars, slices and columns have plain fills in the theme's colours, one
    // colour to a slice: a gradient for each shape makes tearing the page
    // down cost the square of the shapes.
    QCOMPARE(count(*window, QStringLiteral("linearGradient, radialGradient, [fill^='url']")), 0);
    const QString sliceFills =
        QStringLiteral("Array.prototype.map.call(document.querySelectorAll(\"[id='%1'] svg path[fill^='rgb']\"),"
                       " function(p){ return p.getAttribute('fill'); })")
            .arg(ids.at(1));
    const QStringList fills = evaluate(*window, sliceFills).toStringList();
    QCOMPARE(fills.size(), 3);
    QCOMPARE(QSet<QString>(fills.cbegin(), fills.cend()).size(), 3);
    QVERIFY(drawn(ids.at(4), QStringLiteral("svg polyline"), 1));        // the line
    QVERIFY(drawn(ids.at(5), QStringLiteral("svg polyline"), 2));        // identity and regression lines
    // The data markers: each of the theme's marker shapes is one path of them all.
    QVERIFY(drawn(ids.at(5), QStringLiteral("svg path"), 1));
    const QString markerCounts = QStringLiteral(
        "Array.prototype.map.call(document.querySelectorAll(\"[id='%1'] svg path\"),"
        " function(path){ return (path.getAttribute('d').match(/M/g) || []).length; }).join(' ')").arg(ids.at(5));
    QVERIFY2(QRegularExpression(QStringLiteral("^5( 5)*$")).match(evaluate(*window, markerCounts).toString()).hasMatch(),
             qPrintable(evaluate(*window, markerCounts).toString()));
    QVERIFY(drawn(ids.at(6), QStringLiteral("svg circle"), 2 + 2 + 3 + 1 + 1 + 3));
    QCOMPARE(count(*window, QStringLiteral("[id='%1'] svg circle").arg(ids.at(6))), 12);
    QCOMPARE(drawnLines(*window, ids.at(6)), 2 + 6 + 3 + 1 + 1);
    // One path for the lines between two layers, one for the lines out.
    QCOMPARE(count(*window, QStringLiteral("[id='%1'] svg path").arg(ids.at(6))), 5);
    QCOMPARE(count(*window, QStringLiteral("[id='%1'] svg line").arg(ids.at(6))), 0);
    QVERIFY(drawn(ids.at(7), QStringLiteral("svg circle"), 4 + 4 + 6 + 3 + 3 + 3));
    QCOMPARE(count(*window, QStringLiteral("[id='%1'] svg circle").arg(ids.at(7))), 23);
    QVERIFY(pageText(*window).contains(QStringLiteral("Probabilistic neuron")));
    // Each legend's texts lie inside its box, and the box inside the drawing.
    for (const QString& id : {ids.at(6), ids.at(7)}) {
        const QString fits = QStringLiteral(
            "(function(){ var svg = document.querySelector(\"[id='%1'] svg\");"
            " var box = svg.querySelector('rect').getBBox();"
            " var texts = Array.prototype.filter.call(svg.querySelectorAll('text'),"
            " function(t){ return / neuron$/.test(t.textContent); });"
            " return texts.length == 3 && texts.every(function(t){ var b = t.getBBox();"
            " return b.x >= box.x && b.x + b.width <= box.x + box.width && b.y >= box.y && b.y + b.height <= box.y + box.height; })"
            " && box.x + box.width <= svg.width.baseVal.value; })()")
                                 .arg(id);
        QVERIFY2(evaluate(*window, fits).toBool(), qPrintable(id));
    }
    QVERIFY(drawn(ids.at(8), QStringLiteral(".dojoxGridRow"), 2));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelector('[id=\"%1\"] .dojoxGridRow').textContent").arg(ids.at(8)))
                 .toString(),
             QStringLiteral("first123"));
    QCOMPARE(recorder->consoleMessages, QStringList());
}

void TestPageRender::injectionRunsNothing()
{
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("injection.kvo"))));
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 8);
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('[id=\"%1\"] .dojoxGridRow').length == 2")
                                       .arg(ids.last())));
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('[id=\"%1\"] svg circle').length > 0")
                                       .arg(ids.at(ids.size() - 2))));
    // A broken image has fired its handler once every image is complete.
    QVERIFY(waitForImages(*window));

    QCOMPARE(evaluate(*window, QStringLiteral("typeof window.kyvernInjected")).toString(), QStringLiteral("undefined"));
    QCOMPARE(recorder->alerts, QStringList());
    QCOMPARE(recorder->consoleMessages, QStringList());
    QCOMPARE(count(*window, QStringLiteral("img[src=x]")), 0);
    QCOMPARE(count(*window, QStringLiteral("b")), 0);
    QCOMPARE(count(*window, QStringLiteral("[onmouseover]")), 0);

    // The texts are shown as they stand.
    const QString text = pageText(*window);
    for (const QString& shown : {QStringLiteral("<img src=x onerror=\"window.kyvernInjected=1\">"),
                                 QStringLiteral("2}]; window.kyvernInjected=2; [{"),
                                 QStringLiteral("</script><script>window.kyvernInjected=4</script>"),
                                 QStringLiteral("<b onmouseover=alert(5)>bold</b>")}) {
        QVERIFY2(text.contains(shown), qPrintable(shown));
    }
    // Legend entries and grid headers keep the text too.
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelector('[id=\"%1\"] .dojoxLegendText').textContent").arg(ids.at(2)))
                 .toString(),
             QStringLiteral("<img src=x onerror=\"window.kyvernInjected=1\">"));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelector('[id=\"%1\"] .dojoxGridRow .dojoxGridCell').style.textAlign")
                                   .arg(ids.last()))
                 .toString(),
             QStringLiteral("center"));
    // The alignment that carries code is no alignment.
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('[id=\"%1\"] .dojoxGridRow .dojoxGridCell')[1].style.textAlign")
                                   .arg(ids.last()))
                 .toString(),
             QString());

    // The printed form of the table holds the same texts, as texts.
    const DojoInterface dojo;
    evaluate(*window, dojo.writePrintTables());
    QCOMPARE(evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll('.kyvernPrintTable td'),"
                                              " function(cell){ return cell.textContent; })"))
                 .toStringList(),
             (QStringList{QStringLiteral("</script><script>window.kyvernInjected=4</script>"),
                          QStringLiteral("<img src=x onerror=\"window.kyvernInjected=1\">"),
                          QStringLiteral("'); window.kyvernInjected=3; //"),
                          QStringLiteral("2}]; window.kyvernInjected=2; [{"),
                          QStringLiteral("<b onmouseover=alert(5)>bold</b>"), QStringLiteral("x")}));
    QCOMPARE(count(*window, QStringLiteral(".kyvernPrintTable img, .kyvernPrintTable b")), 0);
    evaluate(*window, dojo.writePrintTablesRemoval());
    QCOMPARE(count(*window, QStringLiteral(".kyvernPrintTable")), 0);
}

void TestPageRender::badItemsShowErrorBoxes()
{
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("bad.kvo"))));
    const QString text = pageText(*window);
    QCOMPARE(text.count(QStringLiteral("The neural network graph is not displayed.")), 6);
    QCOMPARE(text.count(QStringLiteral("The neural network graph is not displayed: it has 8000000006 shapes,"
                                       " more than the 50000 that the viewer draws.")),
             1);
    QCOMPARE(text.count(QStringLiteral("The table is not displayed.")), 2);
    // A chart refused for its values says why on the page.
    QCOMPARE(text.count(QStringLiteral("The pie chart is not displayed: slice 2, \"2}]; window.kyvernInjected=7; [{\","
                                       " is not a finite real written with a point.")),
             1);
    QCOMPARE(text.count(QStringLiteral("The histogram chart is not displayed: the frequency of bin 2, \"abc\", is not a"
                                       " finite real written with a point.")),
             1);
    QCOMPARE(text.count(QStringLiteral("The line chart is not displayed: the y value of point 2, \"alert(8)\", is not a"
                                       " finite real written with a point.")),
             1);
    // A YMaximum of inf reads as 0: the line is drawn, on an axis run out to it.
    QCOMPARE(text.count(QStringLiteral("The YMaximum \"inf\" is not a finite number, so it reads as 0.")), 1);
    QCOMPARE(text.count(QStringLiteral("The linear regression chart is not displayed: its regression line, Slope times"
                                       " x plus Intercept, goes beyond the reals between the ends of its x axis.")),
             1);
    QCOMPARE(count(*window, QStringLiteral("img[src='dojo/error.svg']")), 13);
    QVERIFY(text.contains(QStringLiteral("The page goes on after every bad item.")));

    // The line of an infinite YMaximum, single point, flat line and the two
    // tables that fit still draw.
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 5);
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('[id=\"%1\"] svg polyline').length > 0").arg(ids.at(0))));
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('[id=\"%1\"] svg').length == 1").arg(ids.at(1))));
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('[id=\"%1\"] svg polyline').length > 0").arg(ids.at(2))));
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('[id=\"%1\"] .dojoxGridRow').length == 1").arg(ids.at(3))));
    // A table without children: a header with an empty column name, no rows.
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('[id=\"%1\"] .dojoxGridHeader th').length == 2").arg(ids.at(4))));
    QCOMPARE(count(*window, QStringLiteral("[id='%1'] .dojoxGridRow").arg(ids.at(4))), 0);
    // An unknown alignment sets none.
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelectorAll('[id=\"%1\"] .dojoxGridRow .dojoxGridCell')[1].style.textAlign")
                                   .arg(ids.at(3)))
                 .toString(),
             QString());
    QCOMPARE(recorder->consoleMessages, QStringList());

    QFile log(getLogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    QVERIFY(logText.contains(QStringLiteral("Unknown learning task: functionregression\n")));
    QVERIFY(logText.contains(QStringLiteral("Error: the architecture must be at least three whole numbers: 2\\x\\1\n")));
    QVERIFY(logText.contains(QStringLiteral("Error: the neural network graph has 8000000006 shapes; at most 50000 are drawn.\n")));
    QVERIFY(logText.contains(QStringLiteral("Error: row 1 of the table has 5 cells for 3 columns\n")));
    QVERIFY(logText.contains(QStringLiteral("Error: the number of table rows = 3 is different from the number of row names = 1\n")));
    QVERIFY(logText.contains(QStringLiteral("Error: the pie chart is not drawn: slice 2, \"2}]; window.kyvernInjected=7; [{\","
                                            " is not a finite real written with a point.\n")));
}

void TestPageRender::onlyLocalRequests_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("file") << "file:///usr/share/javascript/dojo/dojo.js" << true;
    QTest::newRow("resource") << "qrc:/icons/icons/text.svg" << true;
    QTest::newRow("data") << "data:image/png;base64,AAAA" << true;
    QTest::newRow("http") << "http://127.0.0.1/x.png" << false;
    QTest::newRow("https") << "https://example.org/x.js" << false;
    QTest::newRow("ftp") << "ftp://example.org/x" << false;
}

void TestPageRender::onlyLocalRequests()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(LocalNetworkAccessManager::isAllowed(QUrl(url)), allowed);

    // A request that a page makes for a remote address never leaves the viewer.
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("report.kvo"))));
    QSignalSpy refused(window->getWebPage()->localNetworkAccessManager(), &LocalNetworkAccessManager::requestRefused);
    evaluate(*window, QStringLiteral("var probe = new Image(); probe.src = '%1';").arg(url));
    // Loaded or failed: its request has been made or refused.
    QVERIFY(waitForScript(*window, QStringLiteral("probe.complete")));
    QCOMPARE(refused.count(), allowed ? 0 : 1);
}

void TestPageRender::pdfExport()
{
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("charts.kvo"))));
    QVERIFY(waitForScript(*window, allDrawnScript(containerIds(*window))));
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("charts.pdf"));
    window->exportPdf(pdf);
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& expected :
         {QStringLiteral("1. Project description"), QStringLiteral("2.1. Bars"), QStringLiteral("Bars caption"),
          QStringLiteral("Pie caption"), QStringLiteral("Generalization"), QStringLiteral("Histogram caption"),
          QStringLiteral("Frequency"), QStringLiteral("Line caption"), QStringLiteral("Regression caption"),
          QStringLiteral("3.1. Regression network"), QStringLiteral("Graph caption"), QStringLiteral("Scaling neuron"),
          QStringLiteral("Table caption"), QStringLiteral("second")}) {
        QVERIFY2(text.contains(expected), qPrintable(expected));
    }
    // The first pages render with the charts on them.
    QVERIFY(runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                 QStringLiteral("2"), pdf, folder.filePath(QStringLiteral("page"))})
                .isEmpty());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("page-1.png"))).size() > 0);
}

void TestPageRender::largeTablePrintsInFull()
{
    constexpr int rows = 400;
    QStringList data;
    QStringList names;
    for (int i = 1; i <= rows; ++i) {
        data << QStringLiteral("%1\\%2").arg(i).arg(i * 2);
        names << QStringLiteral("row%1").arg(i);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<KyvernDesignerOutput><Task Component=\"Testing analysis\" Title=\"Outputs\">"
                              "<Table Title=\"Large\"><Caption>Large table</Caption><Data>%1</Data>"
                              "<RowsName>%2</RowsName><ColumnsName>x\\y</ColumnsName>"
                              "<RowHeadingsWidth>6</RowHeadingsWidth><ColumnHeadingsWidth>6</ColumnHeadingsWidth>"
                              "<Alignment>right</Alignment></Table></Task></KyvernDesignerOutput>")
                   .arg(data.join(QLatin1Char('\n')), names.join(QLatin1Char('\\')))
                   .toUtf8());
    file.close();
    QVERIFY(openAndWait(*window, path));
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('.dojoxGridRow').length > 0")));
    // The grid shows the rows in sight; the last one is a scroll away.
    QVERIFY(count(*window, QStringLiteral(".dojoxGridRow")) < rows);
    evaluate(*window, QStringLiteral("require('dijit/registry').byNode(document.querySelector('.dojoxGrid')).scrollToRow(%1)")
                          .arg(rows - 1));
    QVERIFY(waitForScript(*window, QStringLiteral("Array.prototype.some.call(document.querySelectorAll('.dojoxGridRow'),"
                                                  " function(row){ return row.textContent == 'row%1%1%2'; })")
                                       .arg(rows)
                                       .arg(rows * 2)));
    const QString pdf = folder.filePath(QStringLiteral("large.pdf"));
    window->exportPdf(pdf);
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("row1\n")));
    QVERIFY(text.contains(QStringLiteral("row%1\n").arg(rows)));
    QVERIFY(text.contains(QStringLiteral("%1\n").arg(rows * 2)));
    QVERIFY(text.count(QLatin1Char('\f')) > 3); // the table runs over several pages
    // The printed table is gone from the page again.
    QCOMPARE(count(*window, QStringLiteral(".kyvernPrintTable")), 0);
}

// Past a step's worth of tables, their entries come in scripts of their own,
// each taken in by a step of the page's drawing: the page is the same.
void TestPageRender::manyTablesMadeInSight_data()
{
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("entryScripts");
    QTest::newRow("one step of tables") << 120 << 0;
    QTest::newRow("tables past two steps") << 2 * tablesPerStep + 1 << 2;
}

void TestPageRender::manyTablesMadeInSight()
{
    QFETCH(int, tables);
    QFETCH(int, entryScripts);
    QString items;
    for (int i = 1; i <= tables; ++i) {
        items += QStringLiteral("<Table Title=\"T%1\"><Caption>Table %1</Caption><Data>t%1a\\t%1b\nt%1c\\t%1d</Data>"
                                "<RowsName>r1\\r2</RowsName><ColumnsName>x\\y</ColumnsName>"
                                "<RowHeadingsWidth>6</RowHeadingsWidth><ColumnHeadingsWidth>6</ColumnHeadingsWidth>"
                                "<Alignment>right</Alignment></Table>")
                     .arg(i);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tables.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("Many"), items));
    QVERIFY(openAndWait(*window, path));
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), tables);
    // One program makes the grids: the first at once, the others as they come
    // in sight. The loader and the drawing queue come first, the edit boxes'
    // programs (one for each step of boxes) last.
    QCOMPARE(window->getHtmlDocument().elementsByTagName(QStringLiteral("script")).count(),
             2 + entryScripts + 1 + (tables + editBoxesPerStep - 1) / editBoxesPerStep);
    // Every table, in the page's order, once the page is drawn.
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    if (!drawing->isDrawn()) QVERIFY(drawn.wait(Waits::hangBound));
    QCOMPARE(evaluate(*window, QStringLiteral("window.kyvernTables.map(function(table){ return table.id; }).join(',')"))
                 .toString(),
             ids.join(QLatin1Char(',')));
    const QString made = QStringLiteral("document.querySelectorAll('.dojoxGrid[widgetid]').length");
    QVERIFY(waitForScript(*window, made + QStringLiteral(" >= %1").arg(gridsMadeAtOnce)));
    QVERIFY(evaluate(*window, made).toInt() < tables);
    const QString lastRows = QStringLiteral("document.querySelectorAll(\"[id='%1'] .dojoxGridRow\").length").arg(ids.last());
    QCOMPARE(evaluate(*window, lastRows).toInt(), 0);
    evaluate(*window, QStringLiteral("document.getElementById('%1').scrollIntoView()").arg(ids.last()));
    QVERIFY(waitForScript(*window, lastRows + QStringLiteral(" == 2")));
    QVERIFY(evaluate(*window, made).toInt() < tables);

    // Every table prints, made or not, once and without the room its grid would take.
    const QString pdf = folder.filePath(QStringLiteral("tables.pdf"));
    window->exportPdf(pdf);
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (int i = 1; i <= tables; ++i) {
        for (const QString& cell : {QStringLiteral("t%1a"), QStringLiteral("t%1d")}) {
            const QString expected = cell.arg(i) + QLatin1Char('\n');
            QVERIFY2(text.count(expected) == 1, qPrintable(expected));
        }
    }
    QVERIFY(text.count(QLatin1Char('\f')) < tables / 4);
    QCOMPARE(count(*window, QStringLiteral(".kyvernPrintTable")), 0);
    QCOMPARE(recorder->consoleMessages, QStringList());
}

void TestPageRender::tablesPrintEveryColumn()
{
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("tables.kvo"))));
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 3);
    QVERIFY(waitForScript(*window, allDrawnScript(ids)));
    // One-column tables show their empty cell; a blank last line is no row.
    const auto rowTexts = [this](const QString& id) {
        return evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll(\"[id='%1'] .dojoxGridRow\"),"
                                                " function(row){ return row.textContent; })")
                                     .arg(id))
            .toStringList();
    };
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] .dojoxGridRow\").length == 3").arg(ids.at(1))));
    QCOMPARE(rowTexts(ids.at(1)), (QStringList{QStringLiteral("r1a"), QStringLiteral("r2"), QStringLiteral("r3c")}));
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] .dojoxGridRow\").length == 2").arg(ids.at(2))));
    QCOMPARE(rowTexts(ids.at(2)), (QStringList{QStringLiteral("r1x"), QStringLiteral("r2y")}));
    QCOMPARE(count(*window, QStringLiteral("img[src='dojo/error.svg']")), 0);

    // Columns far wider than the paper: every header and cell is printed,
    // inside the page and at a readable size.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("tables.pdf"));
    window->exportPdf(pdf);
    const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QStringList printed;
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QString text = found.captured(5);
        const bool inside = found.captured(3).toDouble() <= 595.0;
        const bool readable = found.captured(4).toDouble() - found.captured(2).toDouble() >= 5.0;
        if (inside && readable) printed << text;
    }
    for (const QString& expected : {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                                    QStringLiteral("first"), QStringLiteral("11"), QStringLiteral("12"),
                                    QStringLiteral("13"), QStringLiteral("second"), QStringLiteral("23"),
                                    QStringLiteral("only"), QStringLiteral("r2"), QStringLiteral("c")}) {
        QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" in ") + printed.join(QLatin1Char(' '))));
    }
    QCOMPARE(recorder->consoleMessages, QStringList());
}

void TestPageRender::widePrintKeepsTextSize()
{
    // A line, a word and a drawing, each far wider than the paper.
    const QString line = QStringLiteral("0123456789").repeated(60);
    const QString word = QString(5000, QLatin1Char('w'));
    const QString cell = QStringLiteral("abcdefghij").repeated(300);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wide.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<KyvernDesignerOutput><Task Component=\"Neural network\" Title=\"Wide\">"
                              "<Text Title=\"Plain\">Normal words</Text>"
                              "<PreformattedText Title=\"Line\"><Caption>Long line</Caption><Text>%1</Text></PreformattedText>"
                              "<Text Title=\"Word\">%2</Text>"
                              "<NeuralNetworkGraph Title=\"Network\"><Caption>Network</Caption>"
                              "<LearningTask>FunctionRegression</LearningTask><InputsName>in1\\in2</InputsName>"
                              "<Architecture>2\\2\\3\\3\\2</Architecture><OutputsName>outA\\outB</OutputsName>"
                              "</NeuralNetworkGraph><Table Title=\"Cell\"><Caption>Long cell</Caption><Data>%3</Data>"
                              "<RowsName>r</RowsName><ColumnsName>c</ColumnsName></Table>"
                              "<PieChart Title=\"Pie\"><Caption>Pie</Caption><Data>1\\2</Data><Names>p\\%2</Names></PieChart>"
                              "</Task></KyvernDesignerOutput>")
                   .arg(line, word, cell)
                   .toUtf8());
    file.close();
    QVERIFY(openAndWait(*window, path));
    const QString drawing = QStringLiteral("document.querySelector('svg')");
    QVERIFY(waitForScript(*window, drawing + QStringLiteral(" != null")));
    QVERIFY(evaluate(*window, drawing + QStringLiteral(".getAttribute('width')")).toInt() >= 1500);

    const QString pdf = folder.filePath(QStringLiteral("wide.pdf"));
    window->exportPdf(pdf);
    const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression wordBox(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QHash<QString, double> heights;
    QHash<QString, double> rightEdges;
    QString printed;
    for (auto match = wordBox.globalMatch(boxes); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        heights.insert(found.captured(5), found.captured(4).toDouble() - found.captured(2).toDouble());
        rightEdges.insert(found.captured(5), found.captured(3).toDouble());
        printed += found.captured(5);
    }
    // Headings and texts keep their size: the wide elements wrap or scale on their own.
    // A page without them prints its title 12.6 points high, its other
    // headings and texts 8.4 to 9.8.
    for (const auto& expected : {qMakePair(QStringLiteral("wide"), 11.0), qMakePair(QStringLiteral("Wide"), 8.0),
                                 qMakePair(QStringLiteral("Plain"), 7.5), qMakePair(QStringLiteral("Normal"), 7.5)}) {
        QVERIFY2(heights.value(expected.first) >= expected.second,
                 qPrintable(expected.first + QLatin1Char(' ') + QString::number(heights.value(expected.first))));
    }
    // The line, the word and the cell are printed whole, and the drawing within the paper.
    QVERIFY(printed.contains(line));
    QVERIFY(printed.contains(word));
    QVERIFY(printed.contains(cell));
    QVERIFY(rightEdges.contains(QStringLiteral("outB")));
    QVERIFY2(rightEdges.value(QStringLiteral("outB")) <= 595.0, qPrintable(QString::number(rightEdges.value(QStringLiteral("outB")))));
    QVERIFY(rightEdges.value(QStringLiteral("neuron")) <= 595.0);
    // The page on screen is as it was.
    QCOMPARE(count(*window, QStringLiteral("svg[viewBox]")), 0);
    QCOMPARE(recorder->consoleMessages, QStringList());
}

// Far more items than one block holds as the printer sees it: every item
// is printed once and in order, and the page is as it was afterwards.
void TestPageRender::manyItemsPrintInOrder()
{
    constexpr int items = 1200;
    QString text;
    for (int i = 1; i <= items; ++i) text += QStringLiteral("<Text Title=\"Item %1\">Body%1.</Text>").arg(i);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("many.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Data set"), QStringLiteral("Many"), text));
    QVERIFY(openAndWait(*window, path));
    const QString body = QStringLiteral("document.body.innerHTML");
    const QString before = evaluate(*window, body).toString();
    const QString pdf = folder.filePath(QStringLiteral("many.pdf"));
    QVERIFY(window->exportPdf(pdf));
    const QString printed = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    int position = 0;
    for (int i = 1; i <= items; ++i) {
        const QString expected = QStringLiteral("Body%1.").arg(i);
        QVERIFY2(printed.count(expected) == 1, qPrintable(expected));
        const int found = printed.indexOf(expected);
        QVERIFY2(found > position, qPrintable(expected));
        position = found;
    }
    QCOMPARE(evaluate(*window, body).toString(), before);
}

// A drawing far taller and wider than the paper is scaled down as a whole: its
// box shrinks with it, so no sheet below it is left blank.
void TestPageRender::tallDrawingPrintsWithoutBlankPages()
{
    constexpr int neurons = 400;
    QStringList names;
    for (int i = 1; i <= neurons; ++i) names << QStringLiteral("input%1").arg(i) + QString(40, QLatin1Char('n'));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tall.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<KyvernDesignerOutput><Task Component=\"Neural network\" Title=\"Tall\">"
                              "<NeuralNetworkGraph Title=\"Network\"><Caption>Network</Caption>"
                              "<LearningTask>FunctionRegression</LearningTask><InputsName>%1</InputsName>"
                              "<Architecture>%2\\%2\\1\\1</Architecture><OutputsName>out</OutputsName>"
                              "</NeuralNetworkGraph><Text Title=\"After\">Closing words</Text>"
                              "</Task></KyvernDesignerOutput>")
                   .arg(names.join(QLatin1Char('\\')))
                   .arg(neurons)
                   .toUtf8());
    file.close();
    QVERIFY(openAndWait(*window, path));
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('svg circle').length >= %1").arg(neurons)));
    const QString drawing = QStringLiteral("document.querySelector('svg')");
    QVERIFY(evaluate(*window, drawing + QStringLiteral(".getAttribute('width')")).toInt() > 800);
    const QString style = evaluate(*window, drawing + QStringLiteral(".getAttribute('style')")).toString();

    const QString pdf = folder.filePath(QStringLiteral("tall.pdf"));
    QVERIFY(window->exportPdf(pdf));
    const QStringList pages = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    QVERIFY(pages.size() > 3);
    for (int i = 0; i + 1 < pages.size(); ++i) QVERIFY2(!pages.at(i).trimmed().isEmpty(), qPrintable(QString::number(i + 1)));
    QVERIFY(pages.at(pages.size() - 2).contains(QStringLiteral("Closing words")));
    // On screen the drawing is as it was.
    QCOMPARE(count(*window, QStringLiteral("svg[viewBox]")), 0);
    QCOMPARE(count(*window, QStringLiteral(".kyvernPrintDrawing")), 0);
    QCOMPARE(evaluate(*window, drawing + QStringLiteral(".getAttribute('style')")).toString(), style);
}

// After a print (Export PDF, the preview, a printer that prints to a file, a
// print that fails) the page shows what it showed before: each pie and its
// legend where and as they were, the legend's text the user selected still
// selected, the page where the user had moved it, in a wide window and in a
// narrow one that the legends run past.
void TestPageRender::printLeavesThePageAsItWas_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("print");
    for (const int width : {1200, 500}) {
        for (const char* print : {"Export PDF", "Print preview", "print to a file", "failed print"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 px").arg(QLatin1String(print)).arg(width)))
                << width << QString::fromLatin1(print);
        }
    }
}

void TestPageRender::printLeavesThePageAsItWas()
{
    QFETCH(int, width);
    QFETCH(QString, print);
    window->resize(width, 900);
    const QString longName = QStringLiteral("A long legend name that runs on past the width of the view");
    const auto pie = [](int k, const QStringList& names) {
        QStringList data;
        for (int i = 0; i < names.size(); ++i) data << QString::number(i + k + 1);
        return QStringLiteral("<PieChart Title=\"Pie %1\"><Caption>Pie %1</Caption><Data>%2</Data><Names>%3</Names>"
                              "</PieChart>")
            .arg(k)
            .arg(data.join(QLatin1Char('\\')), names.join(QLatin1Char('\\')));
    };
    const QString items = pie(0, {QStringLiteral("a"), longName, QStringLiteral("Short")})
        + QStringLiteral("<Text Title=\"Between\">Words between the pies.</Text>")
        + pie(1, {QStringLiteral("x"), QStringLiteral("y"), longName + QLatin1Char(' ') + longName, QStringLiteral("z")})
        + QStringLiteral("<Table Title=\"Table\"><Caption>Table</Caption><Data>1\\2\\3\\4</Data>"
                         "<RowsName>r1\\r2</RowsName><ColumnsName>c1\\c2</ColumnsName></Table>")
        + pie(2, {longName, QStringLiteral("q")});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pies.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("Pies"), items));
    QVERIFY(openAndWait(*window, path));
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    QSignalSpy drawn(drawing, &PageDrawing::pageDrawn);
    if (!drawing->isDrawn()) QVERIFY(drawn.wait(Waits::hangBound));
    // The middle pie's longest name selected, and the page moved to it, as
    // far right as it goes.
    evaluate(*window, QStringLiteral("(function(){ var label = document.querySelectorAll('center')[1]"
                                     ".querySelectorAll('.dojoxLegendText')[2];"
                                     " window.getSelection().selectAllChildren(label);"
                                     " label.scrollIntoView(); window.scrollBy(10000, -40); })()"));
    QVERIFY(waitForPageTimers(*window));
    // The name as the legend draws it, cut to its drawn length.
    QVERIFY(evaluate(*window, QStringLiteral("window.getSelection().toString()")).toString().startsWith(longName + QLatin1Char(' ')));
    // Where the page is, what is selected, and where each legend, its texts
    // and its swatches lie.
    const QString shownScript = QStringLiteral(
        "(function(){ var selection = window.getSelection();"
        " var boxes = Array.prototype.map.call(document.querySelectorAll("
        "'.dojoxLegendNode, .dojoxLegendNode label, .dojoxLegendNode svg'), function(node){"
        " var box = node.getBoundingClientRect(); return [box.left, box.top, box.width, box.height].join(','); });"
        " return [window.scrollX, window.scrollY, selection.toString(), selection.anchorOffset,"
        " selection.focusOffset].concat(boxes).join(' | '); })()");
    const QString body = QStringLiteral("document.body.innerHTML");
    const QString shownBefore = evaluate(*window, shownScript).toString();
    const QString pageBefore = evaluate(*window, body).toString();
    const QImage seenBefore = window->getWebView()->grab().toImage();

    const QString pdf = folder.filePath(QStringLiteral("pies.pdf"));
    if (print == QLatin1String("Export PDF")) {
        answerFileDialog(pdf);
        window->findChild<QAction*>(QStringLiteral("actionExportPdf"))->trigger();
        QVERIFY(QFileInfo(pdf).size() > 0);
    } else if (print == QLatin1String("Print preview")) {
        int sheets = 0;
        answerWhenShown([] { return qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()); },
                        [&sheets](QWidget* widget) {
                            sheets = widget->findChild<QPrintPreviewWidget*>()->pageCount();
                            static_cast<QDialog*>(widget)->reject();
                        });
        window->findChild<QAction*>(QStringLiteral("actionPrintPreview"))->trigger();
        QVERIFY(sheets > 0);
    } else if (print == QLatin1String("print to a file")) {
        // As Print and the preview's Print do with a printer set to a file.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(pdf);
        window->printPreview(&printer);
        QVERIFY(QFileInfo(pdf).size() > 0);
    } else {
        // The printer's file cannot grow past a few bytes.
        QString message;
        answerMessageBox(QMessageBox::Ok, &message);
        StdoutCapture output;
        {
            const FileSizeLimit limit(1000);
            QVERIFY(!window->exportPdf(pdf));
        }
        output.stop();
        QVERIFY2(message.contains(QStringLiteral("could not be written whole")), qPrintable(message));
    }
    QVERIFY(waitForPageTimers(*window));
    QCOMPARE(evaluate(*window, shownScript).toString(), shownBefore);
    QCOMPARE(evaluate(*window, body).toString(), pageBefore);
    QCOMPARE(window->getWebView()->grab().toImage(), seenBefore);
    QCOMPARE(recorder->consoleMessages, QStringList());
}

// The written.kvo fixture under an accented name, which becomes the page title.
QString copyWritten(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("Résumé año.kvo"));
    QFile::copy(testDataPath(QStringLiteral("written.kvo")), path);
    return path;
}

void TestPageRender::accentedTextsAsWritten()
{
    QTemporaryDir folder;
    QVERIFY(openAndWait(*window, copyWritten(folder)));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelector('h1').textContent")).toString(),
             QStringLiteral("Résumé año"));
    const QString text = pageText(*window);
    QVERIFY(text.contains(QStringLiteral("1. Project description")));
    QCOMPARE(evaluate(*window, QStringLiteral("document.querySelector('section [widgetid]').textContent")).toString(),
             QStringLiteral("Año … °C, µ"));
    QVERIFY(text.contains(QStringLiteral("2. Résumé des données")));
    QVERIFY(text.contains(QStringLiteral("Año … °C, µ — naïve café")));

    // The index finds an accented heading.
    QTreeWidgetItem* item = doubleClickIndexEntry(*window, 1, 0);
    QCOMPARE(item->text(0), QStringLiteral("2.1. Año"));
    QCOMPARE(window->getWebView()->selectedText(), item->text(0));

    const QString pdf = folder.filePath(QStringLiteral("written.pdf"));
    window->exportPdf(pdf);
    const QString pdfText = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& expected : {QStringLiteral("Résumé año"), QStringLiteral("2. Résumé des données"),
                                    QStringLiteral("Año … °C, µ — naïve café")}) {
        QVERIFY2(pdfText.contains(expected), qPrintable(expected));
    }
}

void TestPageRender::axisLabelsAsWritten()
{
    QTemporaryDir folder;
    QVERIFY(openAndWait(*window, copyWritten(folder)));
    const QStringList ids = containerIds(*window);
    const auto svgTexts = [this](const QString& id) {
        return evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll(\"[id='%1'] svg text\"),"
                                                " function(t){ return t.textContent; })")
                                     .arg(id))
            .toStringList();
    };
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg text\").length >= 6").arg(ids.at(0))));
    const QStringList bars = svgTexts(ids.at(0));
    for (const QString& name : {QStringLiteral("R&D"), QStringLiteral("x<y"),
                                QStringLiteral("<img src=x onerror=\"window.kyvernInjected=9\">")}) {
        QVERIFY2(bars.contains(drawnText(name, drawnLabelLength)), qPrintable(bars.join(QLatin1Char('|'))));
    }
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg text\").length >= 4").arg(ids.at(1))));
    const QStringList centres = svgTexts(ids.at(1));
    for (const QString& name : {QStringLiteral("a&b"), QStringLiteral("<i>"), QStringLiteral("°C")}) {
        QVERIFY2(centres.contains(name), qPrintable(centres.join(QLatin1Char('|'))));
    }
    // Measured through markup, the labels still run nothing and add no element.
    QVERIFY(waitForImages(*window));
    QCOMPARE(evaluate(*window, QStringLiteral("typeof window.kyvernInjected")).toString(), QStringLiteral("undefined"));
    QCOMPARE(count(*window, QStringLiteral("img[src=x]")), 0);
    QCOMPARE(count(*window, QStringLiteral("i")), 0);
    QCOMPARE(recorder->alerts, QStringList());
    QCOMPARE(recorder->consoleMessages, QStringList());
}

void TestPageRender::closeValuesKeptApart()
{
    QTemporaryDir folder;
    QVERIFY(openAndWait(*window, copyWritten(folder)));
    const QString id = containerIds(*window).at(2);
    const QString line = QStringLiteral("document.querySelector(\"[id='%1'] svg polyline\")").arg(id);
    QVERIFY(waitForScript(*window, line + QStringLiteral(" != null")));
    const QStringList numbers = evaluate(*window, line + QStringLiteral(".getAttribute('points')"))
                                    .toString()
                                    .split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
    QCOMPARE(numbers.size(), 6);
    // Three points, each well to the right of the one before and higher.
    for (int k = 2; k < numbers.size(); k += 2) {
        QVERIFY2(numbers.at(k).toDouble() > numbers.at(k - 2).toDouble() + 100, qPrintable(numbers.join(QLatin1Char(' '))));
        QVERIFY2(numbers.at(k + 1).toDouble() < numbers.at(k - 1).toDouble(), qPrintable(numbers.join(QLatin1Char(' '))));
    }
    QCOMPARE(recorder->consoleMessages, QStringList());
}

void TestPageRender::alignmentKeywords()
{
    QTemporaryDir folder;
    QVERIFY(openAndWait(*window, copyWritten(folder)));
    const QStringList ids = containerIds(*window).mid(3);
    const QStringList expected{QStringLiteral("left"),  QStringLiteral("center"), QStringLiteral("justify"),
                               QStringLiteral("start"), QStringLiteral("end"),    QString()};
    QCOMPARE(ids.size(), expected.size());
    for (int k = 0; k < ids.size(); ++k) {
        const QString cell = QStringLiteral("document.querySelectorAll(\"[id='%1'] .dojoxGridRow .dojoxGridCell\")[1]").arg(ids.at(k));
        QVERIFY(waitForScript(*window, cell + QStringLiteral(" != null")));
        QCOMPARE(evaluate(*window, cell + QStringLiteral(".style.textAlign")).toString(), expected.at(k));
    }
}

void TestPageRender::wideNetworkDrawn()
{
    // Image inputs: 784 inputs, 30 hidden neurons, 10 outputs; then one whose
    // connections pass the bound.
    QStringList inputs;
    for (int i = 1; i <= 784; ++i) inputs << QStringLiteral("p%1").arg(i);
    const QString graph = QStringLiteral("<NeuralNetworkGraph Title=\"%1\"><Caption>%1</Caption>"
                                         "<LearningTask>FunctionRegression</LearningTask><InputsName>%2</InputsName>"
                                         "<Architecture>%3</Architecture><OutputsName>0\\1\\2\\3\\4\\5\\6\\7\\8\\9</OutputsName>"
                                         "</NeuralNetworkGraph>");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("digits.kvo"));
    QVERIFY(writeTaskDocument(
        path, QStringLiteral("Neural network"), QStringLiteral("Digits"),
        graph.arg(QStringLiteral("Digits"), inputs.join(QLatin1Char('\\')), QStringLiteral("784\\784\\30\\10\\10"))
            + graph.arg(QStringLiteral("Too many"), inputs.join(QLatin1Char('\\')),
                        QStringLiteral("784\\784\\300\\10\\10"))));
    QVERIFY(openAndWait(*window, path));
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 1);
    const QString circles = QStringLiteral("document.querySelectorAll(\"[id='%1'] svg circle\").length").arg(ids.first());
    QVERIFY(waitForScript(*window, circles + QStringLiteral(" >= 1621")));
    // The layers and the three legend circles; the lines between them and the outputs.
    QCOMPARE(evaluate(*window, circles).toInt(), 784 + 784 + 30 + 10 + 10 + 3);
    QCOMPARE(drawnLines(*window, ids.first()), 784 + 784 * 30 + 30 * 10 + 10 + 10);
    QVERIFY(pageText(*window).contains(
        QStringLiteral("The neural network graph is not displayed: it has %1 shapes,"
                       " more than the 50000 that the viewer draws.")
            .arg((784 + 784 + 300 + 10 + 10) + (784 + 784 * 300 + 300 * 10 + 10) + (784 + 2 * 10))));
    QCOMPARE(recorder->consoleMessages, QStringList());
}

// Layers of any sizes get finite places, only neurons that exist are joined,
// and a long input name keeps its start inside the drawing.
void TestPageRender::networkLayersOfAnySize()
{
    const QString graph = QStringLiteral("<NeuralNetworkGraph Title=\"%1\"><Caption>%1</Caption>"
                                         "<LearningTask>%2</LearningTask><InputsName>%3</InputsName>"
                                         "<Architecture>%4</Architecture><OutputsName>y</OutputsName>"
                                         "</NeuralNetworkGraph>");
    const QString longName = QStringLiteral("Mean daily temperature in Celsius");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("layers.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Neural network"), QStringLiteral("Layers"),
                graph.arg(QStringLiteral("Wide last"), QStringLiteral("PatternRecognition"), QStringLiteral("x"),
                            QStringLiteral("1\\1\\1\\447"))
                + graph.arg(QStringLiteral("Long names"), QStringLiteral("FunctionRegression"),
                            longName + QStringLiteral("\\") + longName.left(30), QStringLiteral("2\\2\\1\\1"))
                + graph.arg(QStringLiteral("Odd sizes"), QStringLiteral("FunctionRegression"), QStringLiteral("x"),
                            QStringLiteral("1\\3\\0\\2"))));
    QVERIFY(openAndWait(*window, path));
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 3);
    QVERIFY(waitForScript(*window, allDrawnScript(ids)));
    const auto finite = [this](const QString& id) {
        return evaluate(*window, QStringLiteral("Array.prototype.every.call(document.querySelectorAll(\"[id='%1'] svg *\"),"
                                                " function(shape){ return ['x1', 'y1', 'x2', 'y2', 'cx', 'cy', 'x', 'y']"
                                                ".every(function(name){ var value = shape.getAttribute(name);"
                                                " return value === null || isFinite(parseFloat(value)); })"
                                                " && !/NaN|Infinity|undefined/.test(shape.getAttribute('d') || ''); })")
                                     .arg(id))
            .toBool();
    };
    // Input to scaling, scaling to the perceptron, the perceptron to all 447,
    // and each output's line out.
    QCOMPARE(drawnLines(*window, ids.at(0)), 1 + 1 + 447 + 447);
    QCOMPARE(count(*window, QStringLiteral("[id='%1'] svg circle").arg(ids.at(0))), 1 + 1 + 1 + 447 + 3);
    for (const QString& id : ids) QVERIFY2(finite(id), qPrintable(id));
    // Three scaling neurons of one input: one line in; no perceptron, so
    // nothing joins the two output neurons but their lines out.
    QCOMPARE(drawnLines(*window, ids.at(2)), 1 + 2);

    // The longest input name is drawn cut, both start right of the surface's edge.
    const QVariant lefts = evaluate(*window, QStringLiteral(
        "(function(){ var svg = document.querySelector(\"[id='%1'] svg\"); var left = svg.getBoundingClientRect().left;"
        " return Array.prototype.map.call(svg.querySelectorAll('text'), function(t){"
        " return [t.textContent, t.getBoundingClientRect().left - left]; }); })()").arg(ids.at(1)));
    const QVariantList texts = lefts.toList();
    QStringList drawnNames;
    for (const QVariant& text : texts) {
        const QVariantList pair = text.toList();
        QVERIFY2(pair.at(1).toDouble() >= 0.0, qPrintable(pair.at(0).toString()));
        drawnNames << pair.at(0).toString();
    }
    QVERIFY(drawnNames.contains(drawnText(longName, drawnLabelLength)));
    QVERIFY(drawnNames.contains(longName.left(30)));
    QCOMPARE(recorder->consoleMessages, QStringList());
}

void TestPageRender::longBarNamesLeaveThePlotItsWidth()
{
    const QString name(72, QLatin1Char('w'));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("names.kvo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<KyvernDesignerOutput><Task Component=\"Data set\" Title=\"Names\">"
                              "<BarsChart Title=\"Uses\"><Caption>Uses</Caption><Data>4\\2\\7</Data>"
                              "<Names>%1\\%1\\%1</Names><Maximum>10</Maximum></BarsChart></Task></KyvernDesignerOutput>")
                   .arg(name)
                   .toUtf8());
    file.close();
    QVERIFY(openAndWait(*window, path));
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 1);
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg text\").length >= 3").arg(ids.first())));
    // The bars are the rectangles lower than the chart; the longest, 7 of 10,
    // keeps a good share of the 500-pixel chart.
    const double longest = evaluate(*window, QStringLiteral(
        "Math.max.apply(null, Array.prototype.map.call(document.querySelectorAll(\"[id='%1'] svg rect\"),"
        " function(r){ var box = r.getBBox(); return box.height < 150 ? box.width : 0; }))").arg(ids.first())).toDouble();
    QVERIFY2(longest > 150.0, qPrintable(QString::number(longest)));
}

void TestPageRender::everyAxisFinishesDrawing()
{
    // A page script that never ends would hold the event loop: QtTest's own
    // function timeout, set to the tests' one hang bound, ends the program.
    QVERIFY(openAndWait(*window, testDataPath(QStringLiteral("axes.kvo"))));
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 7); // four charts, the histogram, the pie and its legend
    QVERIFY(waitForScript(*window, allDrawnScript(ids)));
    for (int k = 0; k < 4; ++k) {
        QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg polyline\").length > 0").arg(ids.at(k))));
    }
    // The narrow and the tiny axes are labelled at their two ends.
    const auto labels = [this](const QString& id) {
        return evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll(\"[id='%1'] svg text\"),"
                                                " function(t){ return t.textContent; }).join('|')")
                                     .arg(id))
            .toString();
    };
    QVERIFY2(labels(ids.at(0)).startsWith(QStringLiteral("x|1.0000000000|1.0000000001|y|")), qPrintable(labels(ids.at(0))));
    QVERIFY2(labels(ids.at(1)).startsWith(QStringLiteral("x|0.000000000000000|0.000000000000001|y|")),
             qPrintable(labels(ids.at(1))));
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg rect\").length >= 3").arg(ids.at(4))));
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg path\").length >= 2").arg(ids.at(5))));
    QVERIFY(waitForPageTimers(*window));
    QCOMPARE(recorder->consoleMessages, QStringList());
    // The log says where the chart's ends differ from the document's.
    QFile log(getLogFileName());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    for (const QString& line :
         {QStringLiteral("Warning: the x axis of the line chart from 1 to 1.0000000000000002 cannot be divided into ticks;"
                         " it is drawn from 1 to 1.0000000001.\n"),
          QStringLiteral("Warning: the x axis of the line chart from 0 to 1e-300 cannot be divided into ticks;"
                         " it is drawn from 0 to 1e-15.\n"),
          QStringLiteral("Warning: the y axis of the line chart runs from -1.1235582092889473e+307, as far as a chart's"
                         " axis reaches, below the YMinimum of 0 that the document gives.\n"),
          QStringLiteral("Warning: the y axis of the line chart runs to 1.1235582092889473e+307, as far as a chart's"
                         " axis reaches, above the YMaximum of 1 that the document gives.\n"),
          QStringLiteral("Warning: in the line chart, 2 of the 3 points lie beyond the y axis, which is drawn from"
                         " -1.1235582092889473e+307 to 1.1235582092889473e+307, as far as a chart's axis reaches; the"
                         " line is drawn on its true course towards them up to the plot's edge.\n"),
          QStringLiteral("Warning: the y axis of the linear regression chart runs from -1.1235582092889473e+307, as far"
                         " as a chart's axis reaches, below the YMinimum of 0 that the document gives.\n"),
          QStringLiteral("Warning: the x axis of the linear regression chart from -1e+308 to 1e+308 reaches past"
                         " 1.1235582092889473e+307 from zero, as far as a chart's axis reaches; it is drawn from"
                         " -1.1235582092889473e+307 to 1.1235582092889473e+307.\n"),
          QStringLiteral("Warning: in the linear regression chart, 1 of the 3 points lies beyond the x axis, which is"
                         " drawn from -1.1235582092889473e+307 to 1.1235582092889473e+307, as far as a chart's axis"
                         " reaches, and is not shown.\n"),
          QStringLiteral("Warning: the frequency axis of the histogram chart runs to 1.1235582092889473e+307, as far as"
                         " a chart's axis reaches, above the Maximum of 10 that the document gives; bin 1 goes beyond"
                         " it and is drawn cut at its end.\n")}) {
        QVERIFY2(logText.contains(line), qPrintable(logText));
    }
    // And the top of the regression's y axis, and its y value beyond it.
    QCOMPARE(logText.count(QStringLiteral("Warning: ")), 11);
}

// A chart draws no more than it can show: what a series holds past its plot's
// pixels the page draws as those pixels show it, and one log line says so;
// what no pixels can hold apart is refused. An axis with no length, or with its
// ends in the wrong order, is drawn on one that has, and the log says so.
void TestPageRender::chartsBoundedByWhatTheyShow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<bool>("refused");
    // Points in the chart's script, or -1 when not looked at.
    QTest::addColumn<int>("points");
    const auto number = [](int k) { return QString::number(k); };
    const auto one = [](int) { return QStringLiteral("1"); };
    const QString pie = QStringLiteral("<PieChart Title=\"p\"><Data>%1</Data><Names>%2</Names></PieChart>");
    QTest::newRow("pie at its slices") << pie.arg(listText(maximumPieSlices, one), listText(maximumPieSlices, number))
                                       << QString() << false << maximumPieSlices;
    QTest::newRow("pie past its slices")
        << pie.arg(listText(maximumPieSlices + 1, one), listText(maximumPieSlices + 1, number))
        << QStringLiteral("Error: the pie chart has 701 slices; at most 700 are drawn.") << true << -1;
    const QString bars = QStringLiteral("<BarsChart Title=\"b\"><Data>%1</Data><Names>%2</Names><Maximum>%3</Maximum>"
                                        "</BarsChart>");
    QTest::newRow("bars on an empty axis")
        << bars.arg(QStringLiteral("1"), QStringLiteral("a"), QString())
        << QStringLiteral("Warning: the value axis of the bars chart runs to 1, the highest value, above the Maximum of"
                          " \"\" (read as 0) that the document gives.")
        << false << -1;
    const QString histogram = QStringLiteral("<HistogramChart Title=\"h\"><Centers>%1</Centers><Frequencies>%2"
                                             "</Frequencies><Maximum>%3</Maximum></HistogramChart>");
    QTest::newRow("histogram within every plot")
        << histogram.arg(listText(narrowestPlotColumns, number), listText(narrowestPlotColumns, one),
                         QStringLiteral("2"))
        << QString() << false << narrowestPlotColumns;
    QTest::newRow("histogram bins merged by the page")
        << histogram.arg(listText(1001, number), listText(1001, one), QStringLiteral("2"))
        << QStringLiteral("Warning: the histogram chart has 1001 bins; where they are more than its plot's pixel"
                          " columns, neighbouring bins are drawn as one column, as high as the highest frequency among"
                          " them, the last column holding the bins left over.")
        << false << 1001;
    // Merged first on a finer grid: 4000 entries of 3 bins, the last of 1.
    QTest::newRow("histogram bins merged first")
        << histogram.arg(listText(3 * finePlotColumns - 2, number), listText(3 * finePlotColumns - 2, one),
                         QStringLiteral("2"))
        << QStringLiteral("Warning: the histogram chart has 11998 bins; where they are more than its plot's pixel"
                          " columns, neighbouring bins are drawn as one column, as high as the highest frequency among"
                          " them, the last column holding the bins left over.")
        << false << finePlotColumns;
    QTest::newRow("histogram on an empty axis")
        << histogram.arg(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0.5"))
        << QStringLiteral("Warning: the frequency axis of the histogram chart runs to 1, the highest frequency, above"
                          " the Maximum of \"0.5\" (read as 0) that the document gives.")
        << false << -1;
    const QString line = QStringLiteral("<LineChart Title=\"l\"><XData>%1</XData><YData>%2</YData><XMinimum>%3</XMinimum>"
                                        "<XMaximum>%4</XMaximum><YMinimum>%5</YMinimum><YMaximum>%6</YMaximum>"
                                        "</LineChart>");
    const int many = 10001;
    const QString rising = listText(many, [many](int k) { return QString::number(double(k) / (many - 1), 'g', 17); });
    const QString sawTooth = listText(many, [](int k) { return QString::number(k % 2); });
    QTest::newRow("line reduced by the page")
        << line.arg(rising, sawTooth, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"))
        << QStringLiteral("Warning: the line chart has 10001 points; of each run of them in one pixel column of its"
                          " plot the first, last, lowest and highest are drawn, which show the same line.")
        << false << many;
    // Each point a run of its own: all are drawn.
    QTest::newRow("line going back and forth")
        << line.arg(sawTooth, rising, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"))
        << QString() << false << many;
    // Five points to each column of the finer grid, each run's high second:
    // the first, the high and the last of each are kept.
    const int longLine = 5 * finePlotColumns;
    QTest::newRow("line reduced first")
        << line.arg(listText(longLine, [longLine](int k) { return QString::number((k + 0.5) / longLine, 'g', 17); }),
                    listText(longLine, [](int k) { return QString::number(k % 5 == 1 ? 2 : 0); }), QStringLiteral("0"),
                    QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2"))
        << QStringLiteral("Warning: the line chart has 20000 points; of each run of them in one pixel column of its"
                          " plot the first, last, lowest and highest are drawn, which show the same line.")
        << false << 3 * finePlotColumns;
    const auto axes = [&line](const QString& xMinimum, const QString& xMaximum, const QString& yMinimum,
                              const QString& yMaximum, const QString& x = QStringLiteral("0\\1"),
                              const QString& y = QStringLiteral("0\\1")) {
        return line.arg(x, y, xMinimum, xMaximum, yMinimum, yMaximum);
    };
    QTest::newRow("line x minimum equals maximum")
        << axes(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                QStringLiteral("1\\1"))
        << QStringLiteral("Warning: the x axis of the line chart from 1 to 1 has no length; it is drawn from 0.5 to 1.5.")
        << false << -1;
    QTest::newRow("line y minimum above maximum")
        << axes(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("-1"))
        << QStringLiteral("Warning: the y axis of the line chart from 2.5 to -1 has its ends in the wrong order; it is"
                          " drawn from -1 to 2.5.")
        << false << -1;
    QTest::newRow("line y axis of zero length")
        << axes(QStringLiteral("0"), QStringLiteral("1"), QString(), QString(), QStringLiteral("0\\1"),
                QStringLiteral("0\\0"))
        << QStringLiteral("Warning: the y axis of the line chart from 0 to 0 has no length; it is drawn from -1 to 1.")
        << false << -1;
    // The y axis includes zero: the ends named are the ones drawn.
    QTest::newRow("line y axis of no length away from zero")
        << axes(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("5"),
                QStringLiteral("0\\1"), QStringLiteral("5\\5"))
        << QStringLiteral("Warning: the y axis of the line chart from 5 to 5 has no length; it is drawn from 0 to 7.5.")
        << false << -1;
    // No point is cut: an axis runs out to the points beyond its ends.
    QTest::newRow("line above its y maximum")
        << axes(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("5"),
                QStringLiteral("0\\1"), QStringLiteral("1\\30"))
        << QStringLiteral("Warning: the y axis of the line chart runs to 30, the highest y value, above the YMaximum of 5"
                          " that the document gives.")
        << false << -1;
    QTest::newRow("line below its x minimum")
        << axes(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                QStringLiteral("-2\\1"))
        << QStringLiteral("Warning: the x axis of the line chart runs from -2, the lowest x value, below the XMinimum of 0"
                          " that the document gives.")
        << false << -1;
    QTest::newRow("line below its y minimum")
        << axes(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("1"),
                QStringLiteral("0\\1"), QStringLiteral("-3\\1"))
        << QStringLiteral("Warning: the y axis of the line chart runs from -3, the lowest y value, below the YMinimum of"
                          " -1 that the document gives.")
        << false << -1;
    const QString regression = QStringLiteral(
        "<LinearRegressionChart Title=\"r\"><XData>%1</XData><YData>%2</YData><XMinimum>%3</XMinimum>"
        "<XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>%4</YMaximum><Intercept>0</Intercept><Slope>1</Slope>"
        "</LinearRegressionChart>");
    // A hundred places, each a pixel of its own, a hundred points on each.
    const QString hundred = listText(many, [](int k) { return QString::number(k % 100 / 100.0); });
    QTest::newRow("regression markers on shared pixels")
        << regression.arg(hundred, hundred, QStringLiteral("0"), QStringLiteral("1"))
        << QStringLiteral("Warning: the linear regression chart has 10001 points; markers on one pixel of its plot"
                          " draw alike, so one is drawn on each pixel they fall on.")
        << false << many + 2 + 2;
    // Twenty-one rows of 500 pixels each: every point on a pixel of its own.
    QTest::newRow("regression of distinct pixels")
        << regression.arg(listText(many, [](int k) { return QString::number(k % 500 / 500.0); }),
                          listText(many, [](int k) { return QString::number(k / 500 / 30.0, 'g', 17); }),
                          QStringLiteral("0"), QStringLiteral("1"))
        << QString() << false << many + 2 + 2;
    // A long regression keeps a point of each place on a grid finer than any plot.
    QTest::newRow("regression reduced first")
        << regression.arg(listText(wholeSeriesPoints + 1, [](int k) { return QString::number(k % 100 / 100.0); }),
                          listText(wholeSeriesPoints + 1, [](int k) { return QString::number(k % 100 / 100.0); }),
                          QStringLiteral("0"), QStringLiteral("1"))
        << QStringLiteral("Warning: the linear regression chart has 16001 points; markers on one pixel of its plot"
                          " draw alike, so one is drawn on each pixel they fall on.")
        << false << 100 + 2 + 2;
    QTest::newRow("regression x minimum above maximum")
        << regression.arg(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("3"))
        << QStringLiteral("Warning: the x axis of the linear regression chart from 3 to 1 has its ends in the wrong"
                          " order; it is drawn from 1 to 3.")
        << false << -1;
    QTest::newRow("regression line below its y minimum")
        << regression.arg(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("1"))
        << QStringLiteral("Warning: the y axis of the linear regression chart runs from -2, where the regression line"
                          " ends, below the YMinimum of 0 that the document gives.")
        << false << -1;
}

void TestPageRender::chartsBoundedByWhatTheyShow()
{
    QFETCH(QString, item);
    QFETCH(QString, logLine);
    QFETCH(bool, refused);
    QFETCH(int, points);
    QTemporaryDir folder;
    const QString logText = openItems(*window, folder, item);
    if (logLine.isEmpty()) {
        QCOMPARE(logText, QString());
    } else {
        QVERIFY2(logText.endsWith(QLatin1Char(' ') + logLine + QLatin1Char('\n')), qPrintable(logText));
        QCOMPARE(logText.count(QLatin1Char('\n')), 1);
    }
    const QString page = window->getHtmlDocument().toString(-1);
    QCOMPARE(page.contains(QStringLiteral(" is not displayed")), refused);
    QCOMPARE(containerIds(*window).isEmpty(), refused);
    // Counted as plain text: a pattern matched from each point on costs the square of the page.
    if (points >= 0) QCOMPARE(page.count(QStringLiteral("{\"x\":")) + page.count(QStringLiteral("{y:")), points);
    // What is drawn reduced draws as any chart does.
    if (!refused) {
        // The page before this one may still be in the window.
        const QStringList ids = containerIds(*window);
        QVERIFY(waitForScript(*window, QStringLiteral("['%1'].every(function(id){ return document.getElementById(id); })"
                                                      " && ")
                                               .arg(ids.join(QStringLiteral("','")))
                                           + allDrawnScript(ids)));
    }
    QVERIFY2(recorder->consoleMessages.isEmpty(), qPrintable(recorder->consoleMessages.join(QLatin1Char('\n'))));
}

// Every point of a line lies within the chart, however close to zero its
// values and axis ends are, and wherever they lie beyond the ends the document
// gives: the axis then runs out to them, and a note below the chart says so.
void TestPageRender::lineDrawnWhereItsPointsAre_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("note");
    const QString line = QStringLiteral("<LineChart Title=\"l\"><XData>0\\1\\2\\3\\4</XData><YData>%1</YData>"
                                        "<XMinimum>0</XMinimum><XMaximum>4</XMaximum><YMinimum>%2</YMinimum>"
                                        "<YMaximum>%3</YMaximum></LineChart>");
    const QString tiny = listText(5, [](int) { return QStringLiteral("1e-320"); });
    const QString zeros = listText(5, [](int) { return QStringLiteral("0"); });
    QTest::newRow("values near zero on ends of their own")
        << line.arg(tiny, QStringLiteral("1e-320"), QStringLiteral("1e-320")) << QString();
    QTest::newRow("zeros on tiny ends") << line.arg(zeros, QStringLiteral("0"), QStringLiteral("1e-300")) << QString();
    QTest::newRow("zeros on tiny ends around zero")
        << line.arg(zeros, QStringLiteral("-1e-300"), QStringLiteral("1e-300")) << QString();
    QTest::newRow("values near zero on tiny ends")
        << line.arg(QStringLiteral("0\\1e-300\\0\\1e-320\\0"), QStringLiteral("0"), QStringLiteral("1e-300"))
        << QString();
    QTest::newRow("a point above the maximum")
        << line.arg(QStringLiteral("1\\2\\30\\2\\1"), QStringLiteral("0"), QStringLiteral("5"))
        << QStringLiteral("The y axis runs to 30, the highest y value, above the YMaximum of 5 that the document gives.");
    QTest::newRow("a point below the minimum")
        << line.arg(QStringLiteral("1\\2\\-30\\2\\1"), QStringLiteral("0"), QStringLiteral("5"))
        << QStringLiteral("The y axis runs from -30, the lowest y value, below the YMinimum of 0 that the document"
                          " gives.");
    const QString regression = QStringLiteral(
        "<LinearRegressionChart Title=\"r\"><XData>0\\1\\2</XData><YData>%1</YData><XMinimum>0</XMinimum>"
        "<XMaximum>2</XMaximum><YMinimum>0</YMinimum><YMaximum>%2</YMaximum><Intercept>0</Intercept><Slope>%3</Slope>"
        "</LinearRegressionChart>");
    QTest::newRow("regression of zeros on tiny ends")
        << regression.arg(QStringLiteral("0\\0\\0"), QStringLiteral("1e-300"), QStringLiteral("0")) << QString();
    QTest::newRow("regression above its maximum")
        << regression.arg(QStringLiteral("0\\30\\1"), QStringLiteral("5"), QStringLiteral("1"))
        << QStringLiteral("The y axis runs to 30, the highest y value, above the YMaximum of 5 that the document gives.");
}

void TestPageRender::lineDrawnWhereItsPointsAre()
{
    QFETCH(QString, item);
    QFETCH(QString, note);
    QTemporaryDir folder;
    const QString log = openItems(*window, folder, item);
    const QStringList ids = containerIds(*window);
    QVERIFY2(ids.size() == 1, qPrintable(log + window->getHtmlDocument().toString(-1).right(3000)));
    QVERIFY(waitForScript(*window, allDrawnScript(ids)));
    QVERIFY(waitForScript(
        *window, QStringLiteral("document.querySelectorAll(\"[id='%1'] svg polyline\").length > 0").arg(ids.first())));
    // Every vertex of every line within the chart's 500 x 300 pixels.
    const QVariantList outside = mapChart(
        *window, ids.first(), QStringLiteral("svg polyline"),
        QStringLiteral("function(p){ var v = (p.getAttribute('points') || '').trim().split(/[\\s,]+/).map(Number);"
                       " var out = 0; for(var k = 0; k + 1 < v.length; k += 2){"
                       " if(!(v[k] >= 0 && v[k] <= 500 && v[k + 1] >= 0 && v[k + 1] <= 300)){ out++; } }"
                       " return v.length < 2 ? -1 : out; }"));
    QVERIFY(!outside.isEmpty());
    for (const QVariant& count : outside) QCOMPARE(count.toInt(), 0);
    const QString notes = evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll("
                                                           "'.kyvernChartNote'), function(n){ return n.textContent; })"
                                                           ".join('|')"))
                              .toString();
    QCOMPARE(notes, note);
    QVERIFY2(recorder->consoleMessages.isEmpty(), qPrintable(recorder->consoleMessages.join(QLatin1Char('\n'))));
}

namespace {

// Items of one page in a task titled "t", the last of which its budget
// refuses: what the page draws of them, and the lines that refuse the last.
struct BudgetFill
{
    struct Entry
    {
        QString item;
        DrawingCost cost;
        int containers;
        int notes;
    };
    QVector<Entry> entries;
    // Items shown before the charts.
    QString items;
    int containers = 0;
    int notes = 0;
    QString logLine;
    QString errorBox;

    // The page's budget before its charts and drawings, as the page sets it.
    PageBudget pageBudget(const QVector<Entry>& page) const
    {
        QString pageItems = items;
        for (const Entry& entry : page) pageItems += entry.item;
        const QByteArray bytes = taskDocument(QStringLiteral("Testing analysis"), QStringLiteral("t"), pageItems);
        QDomDocument document;
        document.setContent(bytes);
        return ReportPage::startingBudget(document, bytes.size());
    }

    // Adds a text of the given length before the charts.
    void addText(int length)
    {
        items += QStringLiteral("<Text Title=\"x\">") + QString(length, QLatin1Char('q')) + QStringLiteral("</Text>");
    }

    // The index of the first entry the page refuses, or -1.
    int firstRefused(const QVector<Entry>& page) const
    {
        PageBudget budget = pageBudget(page);
        for (int k = 0; k < page.size(); ++k) {
            if (!budget.charge(page.at(k).cost)) return k;
        }
        return -1;
    }

    // Adds the item as often as the page draws it, and once more, which the
    // page refuses (and nothing before it): at its cost, or at the least its
    // kind can cost when the page cannot hold even that.
    void fillWith(const QString& item, const DrawingCost& cost, int itemContainers, const QString& itemName,
                  int itemNotes, const DrawingCost& least)
    {
        QVector<Entry> page = entries;
        page.append({item, cost, itemContainers, itemNotes});
        while (firstRefused(page) != page.size() - 1) page.append(page.last());
        PageBudget budget = pageBudget(page);
        for (int k = 0; k + 1 < page.size(); ++k) {
            budget.charge(page.at(k).cost);
            containers += page.at(k).containers;
            notes += page.at(k).notes;
        }
        for (const Entry& entry : page) items += entry.item;
        const QString total = PageBudget::describe(budget.with(budget.fits(least) ? cost : least));
        const QString most = PageBudget::describe(PageBudget::pageLimits()).mid(6);
        logLine = QStringLiteral("Error: the %1 is not drawn: with the page's texts and the charts and drawings before"
                                 " it the page would take %2 to draw; a page draws at most %3.")
                      .arg(itemName, total, most);
        errorBox = QStringLiteral("The %1 is not displayed: with the page's texts and the charts and drawings before it"
                                  " the page would take %2 to draw, more than the %3 that the viewer gives a page.")
                       .arg(itemName, total, most);
    }

    // Adds an item the page draws within its budget.
    void add(const QString& item, const DrawingCost& cost, int itemContainers)
    {
        entries.append({item, cost, itemContainers, 0});
    }

    // Adds the item as long as the page would draw it with one more item.
    void addWhileDrawn(const QString& item, const DrawingCost& cost, int itemContainers)
    {
        for (;;) {
            QVector<Entry> page = entries;
            page.append({item, cost, itemContainers, 0});
            page.append({item, DrawingCost(), 0, 0});
            if (firstRefused(page) != -1) return;
            entries.append({item, cost, itemContainers, 0});
        }
    }
};

// Pages filled to the budget's refusal are drawn whole: the tests' own small
// limits keep them a few seconds' work.
void useSmallPageLimits()
{
    PageBudget::setPageLimits({6000.0, 425.0});
}

} // namespace

// Every chart and drawing counts toward one budget of the page's time and
// memory: the one that passes it is refused with one log line and an error
// box, the others drawn, and the next page starts anew.
void TestPageRender::chartsShareThePageBudget_data()
{
    useSmallPageLimits();
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("errorBox");
    QTest::addColumn<int>("notes");
    const auto number = [](int k) { return QString::number(k); };
    const QString pieItem = QStringLiteral("<PieChart Title=\"p\"><Data>%1</Data><Names>%1</Names></PieChart>")
                                .arg(listText(maximumPieSlices, number));
    // The names are the numbers from 0, of one, two and three digits.
    const DrawingCost pie = pieCost(maximumPieSlices, 10 + 2 * 90 + 3 * (maximumPieSlices - 100));
    {
        BudgetFill fill;
        fill.fillWith(pieItem, pie, 2, QStringLiteral("pie chart"), 0, pieCost(maximumPieSlices, 0));
        QTest::newRow("pie charts") << fill.items << fill.containers << fill.logLine << fill.errorBox << 0;
    }
    {
        // The page's texts take their share first: fewer pies are drawn.
        BudgetFill fill;
        for (int i = 0; i < 20; ++i) fill.addText(60000);
        fill.fillWith(pieItem, pie, 2, QStringLiteral("pie chart"), 0, pieCost(maximumPieSlices, 0));
        QTest::newRow("pie charts after long texts")
            << fill.items << fill.containers << fill.logLine << fill.errorBox << 0;
    }
    {
        // Each kind of chart counts: a bar, a histogram of two bins, a line
        // and a regression of two points (and its two lines).
        BudgetFill fill;
        fill.add(QStringLiteral("<BarsChart Title=\"b\"><Data>1</Data><Names>a</Names><Maximum>2</Maximum></BarsChart>"),
                 barsCost(1), 1);
        fill.add(QStringLiteral("<HistogramChart Title=\"h\"><Centers>1\\2</Centers><Frequencies>1\\2</Frequencies>"
                                "<Maximum>2</Maximum></HistogramChart>"),
                 histogramCost(2), 1);
        fill.add(QStringLiteral("<LineChart Title=\"l\"><XData>0\\1</XData><YData>0\\1</YData><XMinimum>0</XMinimum>"
                                "<XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>1</YMaximum></LineChart>"),
                 lineCost(2), 1);
        fill.add(QStringLiteral("<LinearRegressionChart Title=\"r\"><XData>0\\1</XData><YData>0\\1</YData><XMinimum>0"
                                "</XMinimum><XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>1</YMaximum>"
                                "<Intercept>0</Intercept><Slope>1</Slope></LinearRegressionChart>"),
                 regressionCost(2), 1);
        fill.fillWith(pieItem, pie, 2, QStringLiteral("pie chart"), 0, pieCost(maximumPieSlices, 0));
        QTest::newRow("pie after every other kind")
            << fill.items << fill.containers << fill.logLine << fill.errorBox << 0;
    }
    {
        // Network drawings of image inputs: 784 + 784 + 30 + 10 + 10 circles,
        // 794 names and 5 paths; 784 + 784*30 + 30*10 + 10*10 lines.
        const QString network =
            QStringLiteral("<NeuralNetworkGraph Title=\"g\"><LearningTask>PatternRecognition</LearningTask>"
                           "<InputsName>x</InputsName><Architecture>784\\784\\30\\10\\10</Architecture>"
                           "<OutputsName>y</OutputsName></NeuralNetworkGraph>");
        BudgetFill fill;
        fill.add(pieItem, pie, 2);
        fill.fillWith(network, networkCost(1618 + 794 + 5, 784 + 784 * 30 + 30 * 10 + 10 * 10), 1,
                      QStringLiteral("neural network graph"), 0, networkCost(0, 0));
        QTest::newRow("network drawings after a pie") << fill.items << fill.containers << fill.logLine
                                                      << fill.errorBox << 0;
    }
    {
        // A regression whose markers share pixels has its note when it is
        // drawn, and only the refusal when it is not.
        const QString regression =
            QStringLiteral("<LinearRegressionChart Title=\"r\"><XData>%1</XData><YData>%1</YData><XMinimum>0"
                           "</XMinimum><XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>1</YMaximum>"
                           "<Intercept>0</Intercept><Slope>1</Slope></LinearRegressionChart>")
                .arg(listText(10001, [](int k) { return QString::number(k % 10 / 10.0); }));
        BudgetFill fill;
        fill.addWhileDrawn(pieItem, pie, 2);
        fill.fillWith(regression, regressionCost(10001), 1, QStringLiteral("linear regression chart"), 1,
                      regressionCost(10001));
        QTest::newRow("reduced regression past the budget")
            << fill.items << fill.containers << fill.logLine << fill.errorBox << fill.notes;
    }
}

void TestPageRender::chartsShareThePageBudget()
{
    QFETCH(QString, items);
    QFETCH(int, drawn);
    QFETCH(QString, logLine);
    QFETCH(QString, errorBox);
    QFETCH(int, notes);
    useSmallPageLimits();
    QTemporaryDir folder;
    for (int build = 0; build < 2; ++build) {
        const QString logText = openItems(*window, folder, items);
        QCOMPARE(containerIds(*window).size(), drawn);
        QVERIFY2(logText.endsWith(QLatin1Char(' ') + logLine + QLatin1Char('\n')), qPrintable(logText.right(2000)));
        // One line for each chart: the refused one says nothing else.
        QCOMPARE(logText.count(QStringLiteral("Error: ")), 1);
        QCOMPARE(logText.count(QStringLiteral("Warning: ")), notes);
        const QString page = window->getHtmlDocument().toString(-1);
        QCOMPARE(page.count(QStringLiteral(" is not displayed")), 1);
        QVERIFY(page.contains(errorBox));
    }
}

// Documents of real data sets that the viewer has drawn: a report of a
// histogram for each of 785 variables, the regressions of three outputs on
// 7000 test instances, eleven training histories of 10000 epochs, a
// regression of 20000 points with a 5% spread. Each page draws whole, with
// no line but the notes on what its plots show.
void TestPageRender::realDocumentsDrawWhole_data()
{
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("charts");
    const auto histogram = [](int variable) {
        return QStringLiteral("<HistogramChart Title=\"Variable %1\"><Caption>Histogram</Caption><Centers>%2</Centers>"
                              "<Frequencies>%3</Frequencies><Maximum>400</Maximum></HistogramChart>")
            .arg(variable)
            .arg(listText(10, [](int k) { return QString::number(0.8 + 1.6 * k); }))
            .arg(listText(10, [variable](int k) { return QString::number((variable * 31 + k * 97) % 400); }));
    };
    QString report;
    for (int variable = 0; variable < 785; ++variable) report += histogram(variable);
    QTest::newRow("785 histograms") << report << 785;
    // Points of a model's outputs against their targets, spread about them.
    const auto regression = [](int points, double spread) {
        std::srand(1);
        QStringList x;
        QStringList y;
        for (int k = 0; k < points; ++k) {
            const double target = std::rand() / double(RAND_MAX);
            x << QString::number(target, 'g', 6);
            y << QString::number(target + spread * (2.0 * std::rand() / double(RAND_MAX) - 1.0), 'g', 6);
        }
        return QStringLiteral("<LinearRegressionChart Title=\"r\"><XData>%1</XData><YData>%2</YData><XMinimum>0"
                              "</XMinimum><XMaximum>1</XMaximum><YMinimum>-0.2</YMinimum><YMaximum>1.2</YMaximum>"
                              "<Intercept>0</Intercept><Slope>1</Slope></LinearRegressionChart>")
            .arg(x.join(QLatin1Char('\\')), y.join(QLatin1Char('\\')));
    };
    QTest::newRow("3 regressions of 7000 points") << regression(7000, 0.1).repeated(3) << 3;
    QTest::newRow("regression of 20000 points") << regression(20000, 0.05) << 1;
    const QString history =
        QStringLiteral("<LineChart Title=\"Loss\"><XData>%1</XData><YData>%2</YData><XMinimum>1</XMinimum>"
                       "<XMaximum>10000</XMaximum><YMinimum>0</YMinimum><YMaximum>1</YMaximum></LineChart>")
            .arg(listText(10000, [](int k) { return QString::number(k + 1); }))
            .arg(listText(10000, [](int k) { return QString::number(1.0 / (1.0 + k / 100.0) + (k % 7) / 100.0, 'g', 6); }));
    QTest::newRow("11 training histories of 10000 points") << history.repeated(11) << 11;
}

void TestPageRender::realDocumentsDrawWhole()
{
    QFETCH(QString, items);
    QFETCH(int, charts);
    QTemporaryDir folder;
    const QString logText = openItems(*window, folder, items);
    QVERIFY2(!logText.contains(QStringLiteral("Error")), qPrintable(logText.left(2000)));
    QCOMPARE(containerIds(*window).size(), charts);
    QVERIFY(!window->getHtmlDocument().toString(-1).contains(QStringLiteral(" is not displayed")));
}

// Each pixel column of the plot shows the lowest and highest point of the
// line that fall in it, whatever the plot's width.
namespace {

// The stroke widths of the elements the selector finds.
QStringList strokeWidths(MainWindow& window, const QString& selector)
{
    return evaluate(window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll(\"%1\"),"
                                           " function(node){ return node.getAttribute('stroke-width'); })")
                                .arg(selector))
        .toStringList();
}

} // namespace

void TestPageRender::lineTrueToItsPixelColumns()
{
    std::srand(7);
    const int points = 10001;
    QVector<double> x(points);
    QVector<double> y(points);
    for (int k = 0; k < points; ++k) {
        x[k] = double(k) / (points - 1);
        y[k] = std::rand() % 1000 / 1000.0;
    }
    y[0] = 0.5;
    const auto listOf = [](const QVector<double>& values) {
        return listText(values.size(), [&values](int k) { return QString::number(values.at(k), 'g', 17); });
    };
    QTemporaryDir folder;
    openItems(*window, folder,
              QStringLiteral("<LineChart Title=\"l\"><XData>%1</XData><YData>%2</YData><XMinimum>0</XMinimum>"
                             "<XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>1</YMaximum></LineChart>")
                  .arg(listOf(x), listOf(y)));
    const QStringList ids = containerIds(*window);
    QVERIFY(waitForScript(*window, allDrawnScript(ids) + QStringLiteral(" && !!document.querySelector('polyline')")));
    const QStringList numbers =
        evaluate(*window, QStringLiteral("Array.prototype.slice.call(document.querySelectorAll('polyline'), -1)[0]"
                                         ".getAttribute('points')"))
            .toString()
            .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    QVector<QPointF> drawn;
    for (int k = 0; k + 1 < numbers.size(); k += 2) drawn << QPointF(numbers.at(k).toDouble(), numbers.at(k + 1).toDouble());
    // The first and last points, and the highest, are drawn: they give the scales.
    const int highest = int(std::max_element(y.cbegin(), y.cend()) - y.cbegin());
    const double xScale = (drawn.last().x() - drawn.first().x()) / (x.last() - x.first());
    double top = drawn.first().y();
    for (const QPointF& point : drawn) top = std::min(top, point.y());
    const double yScale = (drawn.first().y() - top) / (y.at(highest) - y.first());
    QMap<int, QPair<double, double>> data;
    QSet<int> nearEdges;
    for (int k = 0; k < points; ++k) {
        const double px = drawn.first().x() + (x.at(k) - x.first()) * xScale;
        const double py = drawn.first().y() - (y.at(k) - y.first()) * yScale;
        const int column = int(std::floor(px));
        if (px - column < 1e-3 || column + 1 - px < 1e-3) nearEdges << column << column - 1 << column + 1;
        auto range = data.find(column);
        if (range == data.end()) {
            data.insert(column, qMakePair(py, py));
        } else {
            range->first = std::min(range->first, py);
            range->second = std::max(range->second, py);
        }
    }
    QMap<int, QPair<double, double>> shown;
    for (const QPointF& point : drawn) {
        const int column = int(std::floor(point.x()));
        auto range = shown.find(column);
        if (range == shown.end()) {
            shown.insert(column, qMakePair(point.y(), point.y()));
        } else {
            range->first = std::min(range->first, point.y());
            range->second = std::max(range->second, point.y());
        }
    }
    QVERIFY(drawn.size() <= 4 * shown.size());
    int compared = 0;
    for (auto column = data.cbegin(); column != data.cend(); ++column) {
        if (nearEdges.contains(column.key())) continue;
        ++compared;
        QVERIFY2(std::abs(shown.value(column.key()).first - column->first) < 0.01
                     && std::abs(shown.value(column.key()).second - column->second) < 0.01,
                 qPrintable(QStringLiteral("column %1").arg(column.key())));
    }
    QVERIFY(compared > 300);
    // A line that runs up and down within its pixel columns is drawn a pixel
    // wide, line and outline: a wider stroke of it takes a second each paint.
    QCOMPARE(strokeWidths(*window, QStringLiteral("[id='%1'] polyline").arg(ids.first())),
             QStringList({QStringLiteral("1"), QStringLiteral("1")}));
}

// Charts of no points or bins draw their axes and nothing in them; a line of
// one point shows it as a marker; nothing is said to be no number.
void TestPageRender::fewPointsDrawnTruly()
{
    const QString line = QStringLiteral("<LineChart Title=\"l\"><XData>%1</XData><YData>%2</YData><XMinimum>0</XMinimum>"
                                        "<XMaximum>2</XMaximum><YMinimum>0</YMinimum><YMaximum>5</YMaximum></LineChart>");
    const QString regression =
        QStringLiteral("<LinearRegressionChart Title=\"r\"><XData></XData><YData></YData><XMinimum>0</XMinimum>"
                       "<XMaximum>2</XMaximum><YMinimum>0</YMinimum><YMaximum>5</YMaximum><Intercept>0</Intercept>"
                       "<Slope>1</Slope></LinearRegressionChart>");
    QTemporaryDir folder;
    const QString logText = openItems(*window, folder,
                                      line.arg(QString(), QString()) + line.arg(QStringLiteral("1"), QStringLiteral("3"))
                                          + line.arg(QStringLiteral("0\\2"), QStringLiteral("3\\3")) + regression
                                          + QStringLiteral("<HistogramChart Title=\"h\"><Centers></Centers><Frequencies>"
                                                           "</Frequencies><Maximum>2</Maximum></HistogramChart>"));
    QVERIFY2(!logText.contains(QStringLiteral("Error")), qPrintable(logText));
    const QStringList ids = containerIds(*window);
    QCOMPARE(ids.size(), 5);
    QVERIFY(waitForScript(*window, allDrawnScript(ids)));
    QCOMPARE(chartRectangles(*window, ids.at(4)).size(), 0);
    const auto polylinePoints = [this](const QString& id) {
        return evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll(\"[id='%1'] polyline\"),"
                                                " function(p){ return p.points.numberOfItems; })")
                                     .arg(id))
            .toList();
    };
    const auto paths = [this](const QString& id) { return count(*window, QStringLiteral("[id='%1'] svg path").arg(id)); };
    QCOMPARE(polylinePoints(ids.at(0)), QVariantList());
    QVERIFY(paths(ids.at(1)) > paths(ids.at(0)));
    const QVariantList twoPoints = polylinePoints(ids.at(2));
    QVERIFY(!twoPoints.isEmpty());
    for (const QVariant& points : twoPoints) QCOMPARE(points.toInt(), 2);
    QCOMPARE(paths(ids.at(2)), paths(ids.at(0)));
    // A line of a point to a column keeps its theme's width.
    QVERIFY(!strokeWidths(*window, QStringLiteral("[id='%1'] polyline").arg(ids.at(2))).contains(QStringLiteral("1")));
    // The identity and regression lines.
    QVERIFY(polylinePoints(ids.at(3)).size() >= 2);
}

// A regression's markers are one path of each of the theme's marker shapes,
// a marker on each pixel that points fall on, far fewer than the points.
void TestPageRender::markersOnePerPixel()
{
    const int points = 20000;
    std::srand(3);
    QStringList x;
    QStringList y;
    QSet<QPair<int, int>> pixels;
    for (int k = 0; k < points; ++k) {
        const int column = std::rand() % 50;
        const int row = std::rand() % 40;
        // Within a pixel of a 500 by 400 plot of 0 to 1 on both axes, away from its edges.
        x << QString::number((column * 10 + 5 + std::rand() % 5 / 10.0) / 500.0, 'g', 17);
        y << QString::number((row * 10 + 5) / 400.0, 'g', 17);
        pixels.insert(qMakePair(column, row));
    }
    QTemporaryDir folder;
    openItems(*window, folder,
              QStringLiteral("<LinearRegressionChart Title=\"r\"><XData>%1</XData><YData>%2</YData><XMinimum>0"
                             "</XMinimum><XMaximum>1</XMaximum><YMinimum>0</YMinimum><YMaximum>1</YMaximum>"
                             "<Intercept>0</Intercept><Slope>1</Slope></LinearRegressionChart>")
                  .arg(x.join(QLatin1Char('\\')), y.join(QLatin1Char('\\'))));
    const QStringList ids = containerIds(*window);
    QVERIFY(waitForScript(*window, allDrawnScript(ids) + QStringLiteral(" && !!document.querySelector('svg path')")));
    // Half a pixel of the plot apart across, ten down: each place is a pixel of its own.
    const QStringList counts =
        evaluate(*window, QStringLiteral("Array.prototype.map.call(document.querySelectorAll(\"[id='%1'] svg path\"),"
                                         " function(path){ return (path.getAttribute('d').match(/M/g) || []).length; })")
                              .arg(ids.first()))
            .toStringList();
    QVERIFY(!counts.isEmpty());
    for (const QString& count : counts) {
        QVERIFY2(count.toInt() >= pixels.size() && count.toInt() <= 5 * pixels.size(), qPrintable(count));
    }
    // More markers than the plot is wide overlap: they are drawn a pixel wide, as a dense line is.
    QCOMPARE(strokeWidths(*window, QStringLiteral("[id='%1'] svg path").arg(ids.first())),
             QStringList(QVector<QString>(counts.size(), QStringLiteral("1")).toList()));
}

// Titles are headings and index entries: a longer one is shown cut in both,
// alike, with one log line; the document keeps it whole.
void TestPageRender::longTitlesShownCut_data()
{
    QTest::addColumn<QString>("taskTitle");
    QTest::addColumn<QString>("itemTitle");
    QTest::addColumn<QString>("logLine");
    const QString title(shownTextLength + 1, QLatin1Char('q'));
    const QString label = QString(drawnTitleLength - 1, QLatin1Char('q')) + QChar(0x2026);
    const QString suffix = QStringLiteral(" longer than 100000 characters are shown cut to that length: 1 of 1.");
    QTest::newRow("task title") << title << QStringLiteral("i")
                                << QStringLiteral("Warning: titles of the Task \"") + label + QLatin1Char('"') + suffix;
    QTest::newRow("item title") << QStringLiteral("t") << title
                                << QStringLiteral("Warning: titles of the Text \"") + label + QLatin1Char('"') + suffix;
}

void TestPageRender::longTitlesShownCut()
{
    QFETCH(QString, taskTitle);
    QFETCH(QString, itemTitle);
    QFETCH(QString, logLine);
    QTemporaryDir folder;
    const QString logText =
        openItems(*window, folder, QStringLiteral("<Text Title=\"%1\">x</Text>").arg(itemTitle), taskTitle);
    QVERIFY2(logText.endsWith(QLatin1Char(' ') + logLine + QLatin1Char('\n')), qPrintable(logText.left(300)));
    QCOMPARE(logText.count(QLatin1Char('\n')), 1);
    const QString cut = QString(shownTextLength - 1, QLatin1Char('q')) + QChar(0x2026);
    const QString page = window->getHtmlDocument().toString(-1);
    QVERIFY(!page.contains(QString(shownTextLength, QLatin1Char('q'))));
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    const QString entry = taskTitle.size() > 1 ? tree->topLevelItem(0)->text(0) : tree->topLevelItem(0)->child(0)->text(0);
    QCOMPARE(entry, (taskTitle.size() > 1 ? QStringLiteral("1. ") : QStringLiteral("1.1. ")) + cut);
    // The entry finds its heading.
    QVERIFY(page.contains(QLatin1Char('>') + entry + QStringLiteral("</h")));
    QCOMPARE(window->getOutputDocument().toString(-1).count(QString(shownTextLength + 1, QLatin1Char('q'))), 1);
}

namespace {

// Share of the inked pixels (the grey ones of smoothed text too) within the
// sheets that the widget shows (its white pixels, their edges and shadows
// left out): the text drawn on them.
double darkShare(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    QRect sheets;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 250) sheets |= QRect(x, y, 1, 1);
        }
    }
    sheets.adjust(4, 4, -4, -4);
    if (sheets.isEmpty()) return 0.0;
    qint64 dark = 0;
    for (int y = sheets.top(); y <= sheets.bottom(); ++y) {
        for (int x = sheets.left(); x <= sheets.right(); ++x) dark += qGray(image.pixel(x, y)) < 160;
    }
    return double(dark) / (double(sheets.width()) * sheets.height());
}

} // namespace

// The preview dialog shows as many sheets as the page prints, each with what
// it prints, the first and the last; its Print prints the whole page.
void TestPageRender::printPreviewShowsEverySheet()
{
    QString words;
    for (int i = 0; i < 3000; ++i) words += QStringLiteral("word%1 ").arg(i);
    QString items;
    for (int i = 1; i <= 3; ++i) items += QStringLiteral("<Text Title=\"Item %1\">%2</Text>").arg(i).arg(words);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
    QVERIFY(openAndExport(*window, folder.filePath(QStringLiteral("long.kvo")), QStringLiteral("Long"), items, pdf));
    const QString printed = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const int sheets = printed.count(QLatin1Char('\f'));
    QVERIFY(sheets > 3);

    int shown = 0;
    double firstDark = 0;
    double lastDark = 0;
    const auto previewDialog = [] { return qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()); };
    answerWhenShown(previewDialog, [&](QWidget* widget) {
        auto* dialog = static_cast<QPrintPreviewDialog*>(widget);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        shown = preview->pageCount();
        preview->setCurrentPage(1);
        firstDark = darkShare(preview);
        preview->setCurrentPage(shown);
        lastDark = darkShare(preview);
        dialog->reject();
    });
    window->findChild<QAction*>(QStringLiteral("actionPrintPreview"))->trigger();
    QCOMPARE(shown, sheets);
    // The last sheet holds a few lines.
    QVERIFY2(firstDark > 0.01, qPrintable(QString::number(firstDark)));
    QVERIFY2(lastDark > 0.001, qPrintable(QString::number(lastDark)));

    // Print from the preview prints on the printer, every sheet.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewWidget preview(&printer);
    window->preparePreview(&preview);
    connect(&preview, &QPrintPreviewWidget::paintRequested, window, &MainWindow::printPreview);
    preview.updatePreview();
    QCOMPARE(preview.pageCount(), sheets);
    const QString fromPreview = folder.filePath(QStringLiteral("preview.pdf"));
    printer.setOutputFileName(fromPreview);
    preview.print();
    QCOMPARE(runTool(QStringLiteral("pdftotext"), {fromPreview, QStringLiteral("-")}), printed);
}

// The preview breaks the page into the sheets the print does, also where the
// end of a long text comes within a pixel of a sheet's end.
void TestPageRender::previewSheetsAreThePrintsSheets_data()
{
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("letters");
    QTest::newRow("text ending at a sheet's end") << 1 << 63600;
    QTest::newRow("texts of 99999 letters") << 18 << 99999;
}

void TestPageRender::previewSheetsAreThePrintsSheets()
{
    // The viewer lays the page out with the screen's font resolution; with
    // the test program's 96 dpi every line is a whole number of pixels high,
    // and a fraction of a pixel of the sheet's height never moves a break.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, false);
    const auto restore = qScopeGuard([] { QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true); });
    QFETCH(int, texts);
    QFETCH(int, letters);
    QString items;
    for (int i = 1; i <= texts; ++i) {
        items += QStringLiteral("<Text Title=\"Item %1\">").arg(i) + QString(letters, QLatin1Char('w'))
            + QStringLiteral("</Text>");
    }
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
    QVERIFY(openAndExport(*window, folder.filePath(QStringLiteral("long.kvo")), QStringLiteral("Long"), items, pdf));
    const int printed = pdfInfo(pdf, QStringLiteral("Pages")).toInt();
    QVERIFY(printed >= texts * 7);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewWidget preview(&printer);
    window->preparePreview(&preview);
    connect(&preview, &QPrintPreviewWidget::paintRequested, window, &MainWindow::printPreview);
    preview.updatePreview();
    QCOMPARE(preview.pageCount(), printed);
    // Each sheet shows what the exported PDF's page shows, as another reader draws it.
    auto* sheets = preview.findChild<PagePreview*>();
    QVERIFY(sheets);
    constexpr int dpi = 30;
    // The first sheets, one in the middle and the last ones.
    for (const int sheet : std::set<int>{1, 2, printed / 2, printed - 1, printed}) {
        QProcess render;
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                                  QStringLiteral("-f"), QString::number(sheet), QStringLiteral("-l"),
                                                  QString::number(sheet), pdf});
        QVERIFY(render.waitForFinished(Waits::hangBound));
        const QImage expected = QImage::fromData(render.readAllStandardOutput()).convertToFormat(QImage::Format_Grayscale8);
        const QImage shown = sheets->sheet(sheet, dpi).convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(shown.size(), expected.size());
        qint64 difference = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) difference += std::abs(qGray(shown.pixel(x, y)) - qGray(expected.pixel(x, y)));
        }
        QVERIFY2(difference < qint64(shown.width()) * shown.height() / 4, qPrintable(QString::number(sheet)));
    }
}

// Paging through the preview draws each sheet once, whichever thread draws
// it, and shows it as drawn; paging back draws no sheet twice; a preview
// closed while its sheets are drawn goes at once.
void TestPageRender::previewDrawsEachSheetOnce()
{
    QString words;
    for (int i = 0; i < 2000; ++i) words += QStringLiteral("word%1 ").arg(i % 97);
    QString items;
    for (int i = 1; i <= 8; ++i) items += QStringLiteral("<Text Title=\"Item %1\">%2</Text>").arg(i).arg(words);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheets.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("Sheets"), items));
    QVERIFY(openAndWait(*window, path));

    QPrinter printer(QPrinter::HighResolution);
    auto* preview = new QPrintPreviewWidget(&printer);
    window->preparePreview(preview);
    connect(preview, &QPrintPreviewWidget::paintRequested, window, &MainWindow::printPreview);
    preview->resize(800, 1000);
    preview->show();
    preview->updatePreview();
    auto* sheets = preview->findChild<PagePreview*>();
    QVERIFY(sheets);
    const int count = preview->pageCount();
    QVERIFY2(count >= 8, qPrintable(QString::number(count)));
    for (int sheet = 1; sheet <= count; ++sheet) {
        preview->setCurrentPage(sheet);
        preview->grab();
    }
    QCOMPARE(sheets->drawings(), count);
    // The sheet in sight is its image drawn at the size shown, put on pixel
    // for pixel: neither scaled nor moved.
    preview->setCurrentPage(2);
    auto* view = preview->findChild<QGraphicsView*>();
    QVERIFY(view);
    const QImage shown = view->viewport()->grab().toImage();
    // Each sheet's image is the one child of its blank sheet; in sheet order.
    QList<QGraphicsItem*> images;
    for (QGraphicsItem* item : view->scene()->items()) {
        if (item->parentItem()) images << item;
    }
    std::sort(images.begin(), images.end(),
              [](const QGraphicsItem* a, const QGraphicsItem* b) { return a->scenePos().y() < b->scenePos().y(); });
    QCOMPARE(images.size(), count);
    const QGraphicsItem* second = images.at(1);
    const QTransform toView = view->viewportTransform();
    const double dpi = toView.m11() * printer.resolution();
    const QImage drawn = sheets->sheet(2, dpi).convertToFormat(QImage::Format_RGB32);
    const QPoint at = toView.map(second->scenePos()).toPoint();
    // Inside the sheet's edges, which are rounded to whole pixels.
    const QRect inner = QRect(at, drawn.size()).adjusted(2, 2, -2, -2) & shown.rect();
    QVERIFY(inner.height() > drawn.height() / 2);
    QCOMPARE(shown.copy(inner).convertToFormat(QImage::Format_RGB32), drawn.copy(inner.translated(-at)));
    // Paging back draws a sheet let go far out of sight once more, and none
    // twice: the sheets next to the one in sight are kept. The sheets drawn
    // ahead of the second are counted before.
    sheets->waitForSheetsAhead();
    const int drawnBefore = sheets->drawings();
    for (int sheet = count; sheet >= 1; --sheet) {
        preview->setCurrentPage(sheet);
        preview->grab();
    }
    QVERIFY2(sheets->drawings() - drawnBefore <= count, qPrintable(QString::number(sheets->drawings() - drawnBefore)));

    // Closed with the sheets after the first still to draw.
    preview->updatePreview();
    preview->setCurrentPage(1);
    preview->grab();
    delete preview;
}

// Export PDF chosen before the page is drawn shows how far the page is and
// prints once every chart is drawn; cancelled, or when the page or the window
// goes first, it prints nothing and says so.
void TestPageRender::printWaitsForTheDrawnPage_data()
{
    QTest::addColumn<QString>("interruption");
    QTest::addColumn<QString>("line");
    QTest::newRow("waited for") << QString() << QString();
    QTest::newRow("cancelled") << "cancel" << "the print was cancelled while the page was drawn";
    QTest::newRow("page closed") << "close page" << "another page replaced it before it was drawn";
    QTest::newRow("window closed") << "close window" << "the window was closed before the page was drawn";
    // Nothing stood at the name when the export was asked for.
    QTest::newRow("another program's file put at its name")
        << "file put"
        << "another program has put, replaced or changed the file at its name while the page was printed; it is not"
           " written over";
}

void TestPageRender::printWaitsForTheDrawnPage()
{
    QFETCH(QString, interruption);
    QFETCH(QString, line);
    // Enough charts that the page draws in many slices.
    constexpr int histograms = 150;
    QString items = QStringLiteral("<BarsChart Title=\"Bars\"><Caption>Bars</Caption><Data>3\\4</Data>"
                                   "<Names>BarOne\\BarTwo</Names><Maximum>5</Maximum></BarsChart>"
                                   "<PieChart Title=\"Pie\"><Caption>Pie</Caption><Data>1\\2</Data>"
                                   "<Names>SliceOne\\SliceTwo</Names></PieChart>");
    for (int i = 0; i < histograms; ++i) {
        items += QStringLiteral("<HistogramChart Title=\"H%1\"><Caption>H%1</Caption><Centers>1\\2\\3</Centers>"
                                "<Frequencies>1\\2\\3</Frequencies><Maximum>5</Maximum></HistogramChart>")
                     .arg(i);
    }
    // Texts past the page's first text: they come in as pieces, which the
    // page takes before its first chart, and which the test holds back until
    // it has seen the export wait.
    const QString longText(2000, QLatin1Char('w'));
    for (int i = 0; i < 2 * pagePieceCharacters / longText.size(); ++i)
        items += QStringLiteral("<Text Title=\"Words\">") + longText + QStringLiteral("</Text>");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("charts.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Testing analysis"), QStringLiteral("Charts"), items));
    const QString pdf = folder.filePath(QStringLiteral("early.pdf"));
    StdoutCapture output;
    PageDrawing* drawing = window->getWebPage()->pageDrawing();
    drawing->holdPieces(0);
    QSignalSpy reported(drawing, &PageDrawing::progressed);
    window->setExistingOutput(path);
    QVERIFY(drawing->piecesLeft() > 0);
    // The page's text is in and has said how far it is; with its pieces held
    // it draws no more, however long the file dialog takes.
    WAIT_FOR_SIGNAL(reported, QStringLiteral("the page's first report"));
    QVERIFY(!drawing->isDrawn());

    // The export waits, and the user sees it: the pieces come once the test
    // has seen that.
    bool progressShown = false;
    bool printingOffered = true;
    answerWhenShown(
        [this]() -> QWidget* {
            auto* progress = window->findChild<QProgressDialog*>();
            return progress && progress->windowTitle() == QLatin1String("Export PDF") ? progress : nullptr;
        },
        [&](QWidget* widget) {
            auto* progress = static_cast<QProgressDialog*>(widget);
            progressShown = !drawing->isDrawn()
                && progress->labelText().startsWith(QStringLiteral("The page is printed once it is drawn: "));
            printingOffered = window->findChild<QAction*>(QStringLiteral("actionPrint"))->isEnabled();
            if (interruption == QLatin1String("cancel")) {
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            } else if (interruption == QLatin1String("close page")) {
                window->findChild<QAction*>(QStringLiteral("actionClose"))->trigger();
            } else if (interruption == QLatin1String("close window")) {
                window->close();
            } else if (interruption == QLatin1String("file put")) {
                QFile other(pdf);
                if (other.open(QIODevice::WriteOnly)) other.write("another program's");
            }
            drawing->releasePieces();
        });
    answerFileDialog(pdf);
    QString message;
    if (interruption == QLatin1String("file put")) answerMessageBox(QMessageBox::Ok, &message);
    window->findChild<QAction*>(QStringLiteral("actionExportPdf"))->trigger();
    const QString said = output.stop();
    QVERIFY(progressShown);
    QVERIFY(!printingOffered);
    QVERIFY(window->findChild<QAction*>(QStringLiteral("actionPrint"))->isEnabled());
    if (interruption == QLatin1String("file put")) {
        QVERIFY2(said.contains(QStringLiteral("The page could not be printed to ") + pdf + QStringLiteral(": ") + line
                               + QLatin1Char('.')),
                 qPrintable(said));
        QVERIFY2(message.endsWith(QStringLiteral("\nThe file there is left as it was.")), qPrintable(message));
        QFile other(pdf);
        QVERIFY(other.open(QIODevice::ReadOnly));
        QCOMPARE(other.readAll(), QByteArray("another program's"));
        return;
    }
    if (!line.isEmpty()) {
        QVERIFY2(said.contains(QStringLiteral("Export PDF: the page is not printed: ") + line + QLatin1Char('.')),
                 qPrintable(said));
        QVERIFY(!QFileInfo::exists(pdf));
        return;
    }
    // Every chart is in the PDF: the bars' names, the pie's legend, each
    // histogram's axis title.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& name : {QStringLiteral("BarOne"), QStringLiteral("SliceTwo")}) {
        QVERIFY2(text.contains(name), qPrintable(name));
    }
    QCOMPARE(text.count(QStringLiteral("Frequency")), histograms);
}

// A chart, a pie with its legend, a table's heading with its column names and
// first rows: each lies whole on one sheet, with its heading, wherever the
// sheets break. The PDF bears the document's name.
void TestPageRender::sheetsKeepItemsWhole()
{
    constexpr int groups = 8;
    QString items;
    for (int i = 0; i < groups; ++i) {
        QStringList lines;
        for (int k = 0; k < 30 + 4 * i; ++k) lines << QStringLiteral("line%1").arg(k);
        QStringList rows;
        QStringList rowNames;
        for (int k = 1; k <= 12; ++k) {
            rows << QStringLiteral("t%1r%2\\x").arg(i).arg(k);
            rowNames << QStringLiteral("n%1").arg(k);
        }
        items += QStringLiteral("<PreformattedText Title=\"Filler\"><Caption>c</Caption><Text>%1</Text></PreformattedText>")
                     .arg(lines.join(QLatin1Char('\n')))
            + QStringLiteral("<HistogramChart Title=\"Histogram%1\"><Caption>c</Caption><Centers>h%1a\\h%1b\\h%1c</Centers>"
                             "<Frequencies>1\\2\\3</Frequencies><Maximum>5</Maximum></HistogramChart>"
                             "<PieChart Title=\"Pie%1\"><Caption>c</Caption><Data>1\\2</Data><Names>p%1a\\p%1b</Names>"
                             "</PieChart>")
                  .arg(i)
            + QStringLiteral("<Table Title=\"Table%1\"><Caption>c</Caption><Data>%2</Data><RowsName>%3</RowsName>"
                             "<ColumnsName>c%1a\\c%1b</ColumnsName></Table>")
                  .arg(i)
                  .arg(rows.join(QLatin1Char('\n')), rowNames.join(QLatin1Char('\\')));
    }
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheets.pdf"));
    QVERIFY(openAndExport(*window, folder.filePath(QStringLiteral("Sheet report.kvo")), QStringLiteral("Items"), items,
                          pdf));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Sheet report"));
    const QStringList sheets = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    QVERIFY(sheets.size() > 4);
    const auto sheetOf = [&sheets](const QString& word) {
        const QRegularExpression whole(QStringLiteral("\\b") + word + QStringLiteral("\\b"));
        for (int k = 0; k < sheets.size(); ++k) {
            if (sheets.at(k).contains(whole)) return k;
        }
        return -1;
    };
    for (int i = 0; i < groups; ++i) {
        const QStringList blocks[] = {
            {QStringLiteral("Histogram%1"), QStringLiteral("h%1a"), QStringLiteral("h%1c")},
            {QStringLiteral("Pie%1"), QStringLiteral("p%1a"), QStringLiteral("p%1b")},
            {QStringLiteral("Table%1"), QStringLiteral("c%1a"), QStringLiteral("t%1r1"), QStringLiteral("t%1r3")}};
        for (const QStringList& block : blocks) {
            const int sheet = sheetOf(block.first().arg(i));
            QVERIFY2(sheet >= 0, qPrintable(block.first().arg(i)));
            for (const QString& word : block) QVERIFY2(sheetOf(word.arg(i)) == sheet, qPrintable(word.arg(i)));
        }
        QVERIFY(sheetOf(QStringLiteral("t%1r12").arg(i)) >= 0);
    }
    // On screen the page is as it was.
    QCOMPARE(count(*window, QStringLiteral(".kyvernPrintKeep, .kyvernPrintTable")), 0);
    QCOMPARE(recorder->consoleMessages, QStringList());
}

// Every heading (a task's, an item's) is printed on the sheet of what follows
// it, wherever the items before it end; on screen the page is as it was.
void TestPageRender::noSheetEndsWithAHeading_data()
{
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("charts");
    QTest::newRow("texts") << 0 << false;
    QTest::newRow("texts of other lengths") << 29 << false;
    QTest::newRow("texts and charts") << 0 << true;
}

void TestPageRender::noSheetEndsWithAHeading()
{
    QFETCH(int, shift);
    QFETCH(bool, charts);
    const QStringList words{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                            QStringLiteral("delta"), QStringLiteral("epsilon")};
    const auto text = [&words](int count, const QString& separator) {
        QStringList text;
        for (int k = 0; k < count; ++k) text << words.at(k % words.size());
        return text.join(separator);
    };
    constexpr int tasks = 40;
    int headings = 0;
    QString items;
    for (int task = 1; task <= tasks; ++task) {
        if (task > 1) items += QStringLiteral("</Task><Task Component=\"Data set\" Title=\"Task %1\">").arg(task);
        ++headings;
        for (int item = 1; item <= 1 + task % 5; ++item) {
            ++headings;
            // Lengths that end the texts at every height of a sheet.
            const int length = 3 + (task * 37 + item * 53 + shift) % 90;
            if (charts && (task + item) % 3 == 0) {
                items += QStringLiteral("<HistogramChart Title=\"Chart %1\"><Caption>Caption</Caption><Centers>1\\2\\3"
                                        "</Centers><Frequencies>1\\2\\3</Frequencies><Maximum>5</Maximum></HistogramChart>")
                             .arg(item);
            } else if ((task + item) % 4 == 0) {
                items += QStringLiteral("<PreformattedText Title=\"Lines %1\"><Caption>Caption</Caption><Text>").arg(item)
                    + text(length / 8, QStringLiteral("\n")) + QStringLiteral("</Text></PreformattedText>");
            } else {
                items += QStringLiteral("<Text Title=\"Item %1\">").arg(item) + text(length, QStringLiteral(" "))
                    + QStringLiteral("</Text>");
            }
        }
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Headings.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Data set"), QStringLiteral("Task 1"), items));
    QVERIFY(openAndWait(*window, path));
    const QString page = evaluate(*window, QStringLiteral("document.body.innerHTML")).toString();
    const QString pdf = folder.filePath(QStringLiteral("headings.pdf"));
    QVERIFY(window->exportPdf(pdf));
    // Every heading is back in its place (a drawing may keep an empty style).
    QCOMPARE(evaluate(*window, QStringLiteral("document.body.innerHTML")).toString().remove(QStringLiteral(" style=\"\"")),
             page);

    QVERIFY(pdfInfo(pdf, QStringLiteral("Pages")).toInt() > 10);
    int printed = 0;
    const QStringList endings = sheetsEndingWithAHeading(pdf, &printed);
    QVERIFY2(endings.isEmpty(), qPrintable(endings.join(QStringLiteral("; "))));
    QCOMPARE(printed, headings);
}

// A heading goes with the first lines of what follows, not with the whole of
// it: a task's heading before a text or drawing that nearly fills a sheet, an
// item's heading before a text taller than a sheet, an empty task's heading
// before the next task's. No sheet is blank, the last one neither.
void TestPageRender::headingsGoWithFirstLines_data()
{
    const auto words = [](int count) {
        static const QStringList some{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                                      QStringLiteral("delta"), QStringLiteral("epsilon")};
        QStringList text;
        for (int k = 0; k < count; ++k) text << some.at(k % some.size());
        return text.join(QLatin1Char(' '));
    };
    const auto textItem = [&words](const QString& title, int count) {
        return QStringLiteral("<Text Title=\"%1\">%2</Text>").arg(title, words(count));
    };
    const auto nextTask = [](int task) {
        return QStringLiteral("</Task><Task Component=\"Data set\" Title=\"Task %1\">").arg(task);
    };
    QTest::addColumn<QString>("items");
    QTest::addColumn<int>("headings");

    // Each task's first text fills most of a sheet; the text before the
    // task's heading ends at another height each time.
    QString items;
    for (int task = 1; task <= 8; ++task) {
        if (task > 1) items += nextTask(task);
        items += textItem(QStringLiteral("First"), 1500 + 57 * task) + textItem(QStringLiteral("Short"), 45 * task);
    }
    QTest::newRow("task heading before a text of a sheet") << items << 8 * 3;

    items.clear();
    // Enough that some headings come within a line of a sheet's end.
    constexpr int longTexts = 60;
    for (int item = 1; item <= longTexts; ++item) items += textItem(QStringLiteral("Long"), 1100 + item * 331 % 1500);
    QTest::newRow("item headings before texts taller than a sheet") << items << 1 + longTexts;

    QStringList inputs;
    for (int k = 1; k <= 17; ++k) inputs << QStringLiteral("x%1").arg(k);
    const QString network = QStringLiteral("<NeuralNetworkGraph Title=\"Network\"><Caption>Caption</Caption>"
                                           "<LearningTask>FunctionRegression</LearningTask><InputsName>%1</InputsName>"
                                           "<Architecture>17\\17\\1\\1</Architecture><OutputsName>y</OutputsName>"
                                           "</NeuralNetworkGraph>")
                                .arg(inputs.join(QLatin1Char('\\')));
    items.clear();
    for (int task = 1; task <= 8; task += 2) {
        if (task > 1) items += nextTask(task);
        items += textItem(QStringLiteral("Before"), 150 * task) + nextTask(task + 1) + network;
    }
    QTest::newRow("task heading before a drawing of a sheet") << items << 8 * 2;

    // Two empty tasks in a row.
    items.clear();
    for (int task = 1; task <= 48; task += 4) {
        if (task > 1) items += nextTask(task);
        items += textItem(QStringLiteral("Before"), 40 + 51 * task) + nextTask(task + 1) + nextTask(task + 2)
            + nextTask(task + 3) + textItem(QStringLiteral("After"), 20);
    }
    QTest::newRow("empty tasks") << items << 48 + 24;

    // A report ending with a histogram whose note is its last line: at one of
    // these lengths the note ends within the page's bottom margin of a
    // sheet's end, which printed a blank sheet after it.
    QStringList centers;
    QStringList frequencies;
    for (int bin = 1; bin <= 2000; ++bin) {
        centers << QString::number(bin);
        frequencies << QString::number(bin % 7 + 1);
    }
    const QString histogram = QStringLiteral("<HistogramChart Title=\"Histogram\"><Caption>Caption</Caption><Centers>%1"
                                             "</Centers><Frequencies>%2</Frequencies><Maximum>8</Maximum></HistogramChart>")
                                  .arg(centers.join(QLatin1Char('\\')), frequencies.join(QLatin1Char('\\')));
    for (int count = 1040; count <= 1160; count += 20) {
        QTest::newRow(qPrintable(QStringLiteral("a histogram last, after %1 words").arg(count)))
            << textItem(QStringLiteral("Before"), count) + histogram << 3;
    }
}

void TestPageRender::headingsGoWithFirstLines()
{
    QFETCH(QString, items);
    QFETCH(int, headings);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("headings.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Data set"), QStringLiteral("Task 1"), items));
    QVERIFY(openAndWait(*window, path));
    const QString page = evaluate(*window, QStringLiteral("document.body.innerHTML")).toString();
    const QString pdf = folder.filePath(QStringLiteral("headings.pdf"));
    QVERIFY(window->exportPdf(pdf));
    int printed = 0;
    const QStringList endings = sheetsEndingWithAHeading(pdf, &printed);
    QVERIFY2(endings.isEmpty(), qPrintable(endings.join(QStringLiteral("; "))));
    QCOMPARE(printed, headings);
    // Every heading is back in its place.
    QCOMPARE(evaluate(*window, QStringLiteral("document.body.innerHTML")).toString().remove(QStringLiteral(" style=\"\"")),
             page);
}

// The page shows a heading's blanks as HTML does, runs of them as one and none
// at the ends; the index entry lands on its heading all the same, and again
// after the page was moved elsewhere.
void TestPageRender::indexFindsHeadingsWhateverTheirBlanks_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("leading blank") << " Lead";
    QTest::newRow("trailing blank") << "Trail ";
    QTest::newRow("two blanks") << "Two  blanks";
    QTest::newRow("tab") << "Tab\there";
    QTest::newRow("line break") << "Line\nbreak";
    QTest::newRow("carriage return and line break") << "Both\r\nends";
    QTest::newRow("blanks of every kind") << " \t A \n\t B \r ";
    QTest::newRow("no-break space, kept") << "No\u00a0break";
    QTest::newRow("blanks only") << " \t ";
    QTest::newRow("script characters") << "It's a \\ '); alert(1); ('";
    QTest::newRow("numbered like a heading") << "3.1. Like a number";
}

void TestPageRender::indexFindsHeadingsWhateverTheirBlanks()
{
    QFETCH(QString, title);
    QString written = title.toHtmlEscaped();
    written.replace(QLatin1Char('\t'), QStringLiteral("&#9;"))
        .replace(QLatin1Char('\n'), QStringLiteral("&#10;"))
        .replace(QLatin1Char('\r'), QStringLiteral("&#13;"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("blanks.kvo"));
    QVERIFY(writeTaskDocument(path, QStringLiteral("Data set"), QStringLiteral("First"),
                              QStringLiteral("<Text Title=\"One\">a</Text><Text Title=\"Two\">b 2. 2.2.</Text></Task>"
                                             "<Task Component=\"Data set\" Title=\"%1\"><Text Title=\"Plain\">c</Text>"
                                             "<Text Title=\"%1\">d</Text>")
                                  .arg(written)));
    QVERIFY(openAndWait(*window, path));
    const QString landing = QStringLiteral(
        "(function(){ var node = window.getSelection().anchorNode; var heading = node && node.parentNode;"
        " return heading ? heading.tagName + ' ' + heading.textContent : ''; })()");
    struct Entry
    {
        int heading;
        int entry;
        QString landing;
    };
    const QVector<Entry> entries = {{1, -1, QStringLiteral("H2 2. ") + title},
                                    {1, 1, QStringLiteral("H3 2.2. ") + title},
                                    {0, 1, QStringLiteral("H3 1.2. Two")},
                                    {1, 1, QStringLiteral("H3 2.2. ") + title},
                                    {1, -1, QStringLiteral("H2 2. ") + title}};
    for (const Entry& entry : entries) {
        QTreeWidgetItem* item = doubleClickIndexEntry(*window, entry.heading, entry.entry);
        QCOMPARE(item->text(0), entry.landing.mid(3));
        QCOMPARE(evaluate(*window, landing).toString(), entry.landing);
        QCOMPARE(window->getWebView()->selectedText(),
                 evaluate(*window, QStringLiteral("window.getSelection().anchorNode.parentNode.innerText")).toString());
    }
}

// A heading width the page cannot lay out reads as the grid's own width, so
// that every cell keeps its data in sight; one the page can hold is used.
void TestPageRender::overLargeWidthsShowTheTable_data()
{
    QTest::addColumn<QString>("rowWidth");
    QTest::addColumn<QString>("columnWidth");
    QTest::addColumn<int>("rowWidthUsed");
    QTest::addColumn<int>("columnWidthUsed");
    QTest::addColumn<QStringList>("warned");
    QTest::newRow("both within") << "6" << "1000" << 6 << 1000 << QStringList();
    QTest::newRow("one beyond 32 bits") << "4294967296" << "6" << 0 << 6 << QStringList{"RowHeadingsWidth"};
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << "99999999999999999999" << 0 << 0
                                    << QStringList{"RowHeadingsWidth", "ColumnHeadingsWidth"};
    QTest::newRow("largest that fits 32 bits") << "6" << "4294967295" << 6 << 0 << QStringList{"ColumnHeadingsWidth"};
    QTest::newRow("columns together too wide") << "6" << "500000" << 6 << 0 << QStringList{"ColumnHeadingsWidth"};
    QTest::newRow("exactly the widest grid") << "0" << "500000" << 0 << 500000 << QStringList();
    QTest::newRow("exponent, as no whole number") << "1e999" << "1e3" << 0 << 0 << QStringList();
}

void TestPageRender::overLargeWidthsShowTheTable()
{
    QFETCH(QString, rowWidth);
    QFETCH(QString, columnWidth);
    QFETCH(int, rowWidthUsed);
    QFETCH(int, columnWidthUsed);
    QFETCH(QStringList, warned);
    QTemporaryDir folder;
    const QString log = openItems(
        *window, folder,
        QStringLiteral("<Table Title=\"T\"><Caption>Table</Caption><Data>aa\\bb\ncc\\dd</Data>"
                       "<RowsName>r1\\r2</RowsName><ColumnsName>x\\y</ColumnsName><RowHeadingsWidth>%1</RowHeadingsWidth>"
                       "<ColumnHeadingsWidth>%2</ColumnHeadingsWidth><Alignment>right</Alignment></Table>")
            .arg(rowWidth, columnWidth));
    QStringList lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), warned.size());
    for (int i = 0; i < warned.size(); ++i) {
        const QString width = warned.at(i) == QLatin1String("RowHeadingsWidth") ? rowWidth : columnWidth;
        QVERIFY2(lines.at(i).endsWith(QStringLiteral(" Warning: the ") + warned.at(i) + QStringLiteral(" \"") + width
                                      + QStringLiteral("\" of the Table \"T\" makes the grid wider than 1000000 em;"
                                                       " the default width is used.")),
                 qPrintable(lines.at(i)));
    }
    const QString page = window->getHtmlDocument().toString();
    QVERIFY(page.contains(QStringLiteral("field:'c0', cellStyles:'text-align:center;', width:%1}").arg(rowWidthUsed)));
    QCOMPARE(page.count(QStringLiteral("text-align:right;', width:%1}").arg(columnWidthUsed)), 2);
    QVERIFY(!page.contains(QStringLiteral("is not displayed")));
    // Every cell of the grid holds its text in a box of its own.
    const QString cells = QStringLiteral(
        "Array.prototype.map.call(document.querySelectorAll('.dojoxGridRow .dojoxGridCell'), function(cell){"
        " return cell.getBoundingClientRect().width > 1 ? cell.textContent : ''; }).join(',')");
    QVERIFY(waitForScript(*window, QStringLiteral("document.querySelectorAll('.dojoxGridRow').length == 2")));
    QCOMPARE(evaluate(*window, cells).toString(), QStringLiteral("r1,aa,bb,r2,cc,dd"));
}

void TestPageRender::initTestCase()
{
    initViewerResources();
    // As the viewer's start does: file names and streams are UTF-8.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

QTEST_MAIN(TestPageRender)
#include "test_pagerender.moc"
