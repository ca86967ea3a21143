#include "PagePrinting.h"

#include "CheckedWrite.h"
#include "DojoInterface.h"
#include "PageDrawing.h"
#include "PagePreview.h"
#include "PrintedPdf.h"
#include "ViewerLog.h"

#include <QAction>
#include <QEventLoop>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressDialog>
#include <QWebFrame>
#include <QWebSettings>
#include <QWebView>

#include <algorithm>
#include <malloc.h>

namespace {

// How a print's wait for the page ended; Quit while it waits, and when the
// program's end ends the wait.
enum class DrawingWaitEnd { Quit, Drawn, Cancelled, Replaced, Closed };

// Collects the page's garbage and returns the free memory to the system.
void giveBackMemory()
{
    QWebSettings::clearMemoryCaches();
    malloc_trim(0);
}

} // namespace

PagePrinting::PagePrinting(QWebView* view, PageDrawing* pageDrawing, DojoInterface* dojoInterface,
                           const QList<QAction*>& printActions, const std::function<QString()>& documentName,
                           QWidget* window)
    : QObject(window)
    , view(view)
    , pageDrawing(pageDrawing)
    , dojoInterface(dojoInterface)
    , printActions(printActions)
    , documentName(documentName)
    , window(window)
{
}

void PagePrinting::stopWaiting()
{
    if (stopDrawingWait) stopDrawingWait();
}

bool PagePrinting::exportPdf(const QString& fileName)
{
    const FileIdentity asked = FileIdentity::of(fileName);
    if (!waitForDrawnPage(QStringLiteral("Export PDF"))) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString reason;
    bool found = false;
    if (printToFile(&printer, fileName, asked, &reason, &found)) return true;
    reportPrintFailure(QStringLiteral("Export PDF"), fileName, reason, found);
    return false;
}

bool PagePrinting::printToFile(QPrinter* printer, const QString& fileName, const FileIdentity& asked, QString* reason,
                               bool* found)
{
    // The printer opens its file by name and says nothing of a failed write:
    // it prints where no one else can reach, and the file comes in through
    // the checked write, which replaces an old file only by a whole one. The
    // write looks at the name first: a name it cannot replace is refused
    // before the page is printed.
    CheckedWrite::ReadyFile file(fileName, CheckedWrite::Links::Follow);
    // The page may have taken long to draw: what came to the name meanwhile
    // is another program's, and no one asked to replace it.
    file.replaceOnly(asked, QStringLiteral("another program has put, replaced or changed the file at its name while"
                                           " the page was printed; it is not written over"));
    const bool created = file.create(reason);
    *found = file.foundAtName();
    if (!created) return false;
    PrintedPdf printed;
    if (!printed.print(printer, [this](QPrinter* pdfPrinter) { printPage(pdfPrinter); }, reason)) return false;
    QString readFailure;
    const auto copy = [&printed, &readFailure](QIODevice& device) { return printed.copyTo(device, &readFailure); };
    if (!file.write(copy, reason) || !file.commit(reason)) {
        if (!readFailure.isEmpty()) *reason = readFailure;
        return false;
    }
    if (!file.notice().isEmpty()) writeOutputLine(file.notice());
    return true;
}

void PagePrinting::reportPrintFailure(const QString& title, const QString& fileName, const QString& reason,
                                    bool found)
{
    const QString message = QStringLiteral("The page could not be printed to ") + fileName + QStringLiteral(": ")
        + reason + QLatin1Char('.');
    writeOutputLine(message);
    QMessageBox::warning(window, title, found ? message + QStringLiteral("\nThe file there is left as it was.") : message);
}

bool PagePrinting::waitForDrawnPage(const QString& title)
{
    PageDrawing* drawing = pageDrawing;
    if (!drawing->isDrawn()) {
        QProgressDialog progress(window);
        progress.setWindowTitle(title);
        progress.setWindowModality(Qt::NonModal);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.setMinimumDuration(0);
        const auto showProgress = [&progress](int drawn, int total) {
            progress.setMaximum(std::max(total, 1));
            progress.setValue(drawn);
            progress.setLabelText(QStringLiteral("The page is printed once it is drawn: ") + QString::number(drawn)
                                  + QStringLiteral(" of its ") + QString::number(total)
                                  + QStringLiteral(" charts, drawings and scripts are drawn."));
        };
        showProgress(drawing->drawnParts(), drawing->parts());
        progress.show();
        // The first end counts: a page drawn just after Cancel is not printed.
        QEventLoop wait;
        DrawingWaitEnd end = DrawingWaitEnd::Quit;
        const auto stop = [&wait, &end](DrawingWaitEnd how) {
            if (end != DrawingWaitEnd::Quit) return;
            end = how;
            wait.quit();
        };
        connect(drawing, &PageDrawing::progressed, &progress, showProgress);
        connect(drawing, &PageDrawing::pageDrawn, &wait, [&stop]() { stop(DrawingWaitEnd::Drawn); });
        connect(drawing, &PageDrawing::restarted, &wait, [&stop]() { stop(DrawingWaitEnd::Replaced); });
        connect(&progress, &QProgressDialog::canceled, &wait, [&stop]() { stop(DrawingWaitEnd::Cancelled); });
        // One print waits at a time.
        for (QAction* action : printActions) action->setEnabled(false);
        stopDrawingWait = [&stop]() { stop(DrawingWaitEnd::Closed); };
        wait.exec();
        stopDrawingWait = nullptr;
        for (QAction* action : printActions) action->setEnabled(true);
        if (end != DrawingWaitEnd::Drawn) {
            // Quit: the program's end (a signal) ended the wait, as it ends a print to a file.
            const char* reason = end == DrawingWaitEnd::Replaced ? "another page replaced it before it was drawn"
                : end == DrawingWaitEnd::Cancelled ? "the print was cancelled while the page was drawn"
                : end == DrawingWaitEnd::Closed    ? "the window was closed before the page was drawn"
                                                   : "the program is ending";
            writeOutputLine(title + QStringLiteral(": the page is not printed: ") + QLatin1String(reason)
                            + QLatin1Char('.'));
            return false;
        }
    }
    if (!drawing->failure().isEmpty()) {
        writeOutputLine(title + QStringLiteral(": the page is printed as far as it could be drawn: ")
                        + drawing->failure() + QLatin1Char('.'));
    }
    return true;
}

void PagePrinting::printPage(QPrinter* printer)
{
    // The PDF's title, and the print job's name.
    printer->setDocName(documentName());
    QWebFrame* frame = view->page()->mainFrame();
    frame->evaluateJavaScript(dojoInterface->writePrintViewKeep());
    frame->evaluateJavaScript(dojoInterface->writePrintTables());
    frame->evaluateJavaScript(dojoInterface->writePrintKeeps());
    frame->evaluateJavaScript(dojoInterface->writePrintScaling());
    frame->evaluateJavaScript(dojoInterface->writePrintGroups());
    // The printed form of long tables and its layout take hundreds of
    // megabytes: the garbage of making the page and the printed form goes
    // before the layout, and the printed form, removed, is given back after.
    giveBackMemory();
    // Paper is white: the page's own ground is not printed. A sheet filled
    // whole costs every reader of the PDF a smoothed pass over each of its
    // pixels (the preview's drawing of a sheet of text nearly twice over).
    const QPalette palette = view->page()->palette();
    QPalette clear = palette;
    clear.setBrush(QPalette::Base, Qt::transparent);
    view->page()->setPalette(clear);
    view->print(printer);
    view->page()->setPalette(palette);
    frame->evaluateJavaScript(dojoInterface->writePrintGroupsRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintScalingRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintKeepsRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintTablesRemoval());
    frame->evaluateJavaScript(dojoInterface->writePrintViewReturn());
    giveBackMemory();
}

void PagePrinting::printDocument(QPrinter* printer, const QString& title)
{
    const QString fileName = printer->outputFileName();
    const FileIdentity asked = FileIdentity::of(fileName);
    if (!waitForDrawnPage(title)) return;
    // Printed to a file, the page goes the way of an exported one.
    if (!fileName.isEmpty()) {
        QString reason;
        bool found = false;
        if (!printToFile(printer, fileName, asked, &reason, &found))
            reportPrintFailure(title, fileName, reason, found);
        return;
    }
    printPage(printer);
    if (printer->printerState() == QPrinter::Error) {
        const QString message = QStringLiteral("The page could not be printed: the printer failed.");
        writeOutputLine(message);
        QMessageBox::warning(window, title, message);
    }
}

void PagePrinting::preparePreview(QPrintPreviewWidget* widget)
{
    if (widget) pagePreview = new PagePreview(widget, [this](QPrinter* printer) { printPage(printer); });
}

void PagePrinting::printPreview(QPrinter* printer)
{
    // The preview's sheets are printed as they come in sight; its Print goes
    // to the printer (or its file) as the Print action does.
    if (pagePreview && PagePreview::isPreviewPrinter(printer)) {
        QString reason;
        if (!pagePreview->paintSheets(printer, &reason)) {
            const QString message = QStringLiteral("The page could not be previewed: ") + reason + QLatin1Char('.');
            writeOutputLine(message);
            QMessageBox::warning(window, QStringLiteral("Print preview"), message);
        }
        return;
    }
    printDocument(printer, QStringLiteral("Print preview"));
}
