#ifndef OUTPUTWIDGET_H
#define OUTPUTWIDGET_H

#include <QIcon>
#include <QWidget>

class ChildOutputTab;
class MainWindow;
class QPushButton;
class QVBoxLayout;

namespace Ui {
class OutputWidget;
}

// The output panel: the editor's message lines, the engine's and the
// viewer's standard output.
class OutputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OutputWidget(QWidget* parent = nullptr);
    ~OutputWidget() override;

    void setMainWindow(MainWindow* mainWindow);

    void writeInformationMessage(const QString& message, QWidget* page = nullptr);
    void writeWarningMessage(const QString& message, QWidget* page = nullptr);
    void writeErrorMessage(const QString& message, QWidget* page = nullptr);
    [[noreturn]] void writeErrorMessageException(const QString& message, QWidget* page = nullptr);

    [[noreturn]] void writeMissingDataFileException(const QString& name);
    [[noreturn]] void writeMissingOutputFileException(const QString& name);
    [[noreturn]] void writeMissingTasksFileException(const QString& name);
    [[noreturn]] void writeMissingProjectFileException(const QString& name);
    // The line of a kind of file ("Data", "Project", ...) that cannot be read
    // at name: "does not exist" only when nothing stands at path (name when
    // none is given), else what stands there.
    static QString missingFileLine(const QString& kind, const QString& name, const QString& path = QString());
    // The line of a kind of file that could not be opened for reading: what
    // stands at its name when that is no regular file, else the reason.
    static QString unopenedFileLine(const QString& kind, const QString& name, const QString& reason,
                                    const QString& path = QString());

    void writeDoneMessage();

    // Error lines written so far: a caller tells by it whether a failure has
    // already been reported.
    int getErrorLinesNumber() const;
    void writeRunningTaskMessage(const QString& component, const QString& task);
    void writeEngineStoppedMessage();

    void showEditorOutput();
    void showEngineOutput();
    void setStopEnabled(bool enabled);
    void writeEngineOutput(const QString& text);
    void writeViewerOutput(const QString& text);

public slots:
    void cleanOutput();
    void cleanAllOutput();
    void stopEngine();
    void goToPreviousOutput();
    void goToNextOutput();
    void setDataSet();
    void setNeuralNetwork();
    void setPerformanceFunctional();
    void setTrainingStrategy();

private:
    void writeMessage(const QString& message, const QIcon& icon, QWidget* page);
    void showLine(QWidget* line);
    void dropEarliestMessages();
    void cleanMessages();
    bool isStartPageShown() const;
    void showPage(int pagePosition);

    Ui::OutputWidget* ui;
    // Shared by all lines of a kind: an icon of each line's own would draw its image again.
    const QIcon informationIcon;
    const QIcon warningIcon;
    const QIcon errorIcon;
    MainWindow* mainWindow = nullptr;
    ChildOutputTab* engineOutput = nullptr;
    ChildOutputTab* viewerOutput = nullptr;
    // The message lines, oldest first, below the note that earlier ones were dropped.
    QVBoxLayout* messageLayout = nullptr;
    QPushButton* droppedMessagesNote = nullptr;
    int errorLinesNumber = 0;
    bool followNewestLine = true;
};

#endif
