#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "ChildProcess.h"
#include "DocumentFile.h"
#include "FileIdentity.h"

#include <QDir>
#include <QDomDocument>
#include <QMainWindow>
#include <QProcess>
#include <QUrl>

#include <functional>

#include "ReportPage.h"

class DojoInterface;
class PageDrawing;
class PagePrinting;
class RetiredPages;
class IndexFill;
class QPrintPreviewWidget;
class QPrinter;
class QTreeWidgetItem;
class QWebView;
class ViewerWebPage;

namespace Ui {
class MainWindow;
}

QString getDocumentsPath();
// Where the page file goes while no document is open: a folder only the user
// can write (the documents folder, the runtime folder, or one of its own).
// Empty, with the reason, when there is none.
QString getPageFolder(QString* reason = nullptr);

// The viewer's only window: the index of the open output document, the report
// page built from it, and the file, print and help actions.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Output document.
    void setExistingOutput(const QString& path);
    // False when a stop ended the read: its line was the last one written.
    bool readKVO();
    // On failure reason, when given, says what went wrong.
    bool writeKVO(QString* reason = nullptr);
    // The open file could not be read: nothing may be written over it.
    bool isUnread() const;
    void removeTasks();

    QString getOutputName() const { return outputName; }
    QDir getOutputDirectory() const { return outputDirectory; }
    bool getSaved() const { return saved; }
    QString getSeparator() const { return separator; }
    QString getOutputFileName() const;
    QString getHTMLFileName() const;
    QUrl getBaseUrl() const;
    const QDomDocument& getOutputDocument() const { return outputDocument; }
    // The page's parts are the build thread's while a read runs: these answer
    // between two runs only (see OffThreadWork.h).
    const QDomDocument& getHtmlDocument() const { return reportPage.getHtmlDocument(); }
    // Ids of the captions and texts that the page makes into edit boxes.
    const QStringList& getInlineEditBoxIds() const { return reportPage.getInlineEditBoxIds(); }
    DrawingCost getPageEstimate() const { return reportPage.estimatedCost(); }

    void setOutputName(const QString& name) { outputName = name; }
    void setOutputDirectory(const QString& path) { outputDirectory.setPath(path); }
    void setSaved(const bool& newSaved);

    QString arrangeWindowTitle() const;
    QStringList getAssistantArguments() const;

    void writeHTML();
    // Printing, as PagePrinting does it.
    bool exportPdf(const QString& fileName);
    void printPage(QPrinter* printer);
    void preparePreview(QPrintPreviewWidget* widget);

    QWebView* getWebView() const;
    ViewerWebPage* getWebPage() const { return webPage; }
    // Fills the index tree in steps.
    IndexFill* getIndexFill() const { return indexFill; }
    // Lets go, in steps, of the pages the view showed before.
    RetiredPages* getRetiredPages() const { return retiredPages; }
    // A seam for tests that act while a read is under way: called on the
    // read's thread before it opens the file, with the read's stop check; the
    // read goes on once it returns.
    void setReadGate(const std::function<void(const std::function<bool()>&)>& gate) { readGate = gate; }
    // A seam for tests that act while a save is under way: called on the
    // save's thread with its stop check, before the bytes of the file it
    // would write over are read to compare them with those read (Compare),
    // and once the file written is open, before its first byte (Write); the
    // save goes on once it returns.
    enum class SaveStep { Compare, Write };
    using SaveGate = std::function<void(SaveStep, const std::function<bool()>&)>;
    void setSaveGate(const SaveGate& gate) { saveGate = gate; }
    // The program ends once the window goes: what only the process's end
    // needs to free is not torn down by the window.
    void leaveToProcessEnd();

    // Report page.
    void setupWebView();

    // Index tree.
    void setupTreeWidget();

public slots:
    void selectTreeWidgetAction(QTreeWidgetItem* item);
    void printPreview(QPrinter* printer);
    void showContextMenu(const QPoint& point);

    void on_actionOpen_triggered();
    void on_actionSave_triggered();
    void on_actionSaveAs_triggered();
    void on_actionClose_triggered();
    void on_actionExportPdf_triggered();
    void on_actionPrint_triggered();
    void on_actionPrintPreview_triggered();
    void on_actionExit_triggered();
    void on_actionStandardBar_triggered();
    void on_actionHelpBar_triggered();
    void on_actionCollapseAll_triggered();
    void on_actionExpandAll_triggered();
    void on_actionClear_triggered();
    void on_actionKyvernAssistant_triggered();
    void on_actionWebPage_triggered();
    void on_actionAbout_triggered();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class SaveAnswer { Saved, Discarded, Cancelled };
    SaveAnswer askToSave(const QString& title);
    bool save();
    // Whether the file at the document's name is still the one read or last
    // saved (see DocumentFile); otherwise false, with a line and the reason.
    bool isStillTheFileKnown(QString* reason);
    static QString changedFileReason();
    // Writes the document; only over the file replaced, when it exists.
    bool writeDocument(QString* reason, const FileIdentity& replaced);
    // A close asked for while the document was saved comes now.
    void closeIfAskedWhileSaving();
    void reportSaveFailure(const QString& reason);
    // What opens, saves, clears, closes or prints the document: held while
    // work on it runs off the window's thread.
    QList<QAction*> documentActions() const;
    // Loads the page's text into the web view, in a page of its own.
    void showPage(const QByteArray& page);
    // The view gets a new, empty page, and the one it showed goes in steps.
    void takeNewPage();
    // Frees the documents on a thread of their own: a large one's nodes take
    // a while.
    static void letGoOffThread(QList<QDomDocument> documents);

    bool saved = true;
    // The file whose read failed; empty when the open document was read.
    QString unreadFileName;
    // The file the document was read from or last saved to: Save writes over
    // that file only.
    DocumentFile documentFile;
    // The size of the file the open document was read from.
    qint64 documentBytes = 0;
    QString outputName;
    QDir outputDirectory;
    QString separator;
    Ui::MainWindow* ui;
    // While a document is read: closing the window stops the read.
    std::function<void()> stopReading;
    std::function<void(const std::function<bool()>&)> readGate;
    // While the document is saved off the window's thread; a close then
    // waits for its end.
    bool saving = false;
    bool closeAfterSave = false;
    // While Save compares the file at the name with the one known: closing
    // the window gives the save up.
    std::function<void()> stopComparing;
    SaveGate saveGate;
    QDomDocument outputDocument;
    DojoInterface* dojoInterface;
    ReportPage reportPage;
    ChildProcess assistantProcess;
    int majorVersion = 1;
    int minorVersion = 0;
    int patchVersion = 2;
    PageDrawing* pageDrawing = nullptr;
    PagePrinting* printing = nullptr;
    ViewerWebPage* webPage = nullptr;
    RetiredPages* retiredPages = nullptr;
    IndexFill* indexFill = nullptr;
};

#endif
