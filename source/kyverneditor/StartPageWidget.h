/*
 * Declares the start page: public slots that create or open a project, show help pages and open
 * each bundled example, plus two private helpers that take a help page command. The widget holds
 * its generated form and a main window pointer, which stays null until setMainWindow is called. An
 * example's name also leads to its copy folder and its arranged path through the two name-taking
 * methods.
 */
#ifndef STARTPAGEWIDGET_H
#define STARTPAGEWIDGET_H

#include <QWidget>

class MainWindow;

namespace Ui {
class StartPageWidget;
}

// The start page: new and open project links, tutorial links and the
// example projects, which are copied into the user's projects folder.
class StartPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StartPageWidget(QWidget* parent = nullptr);
    ~StartPageWidget() override;

    void setMainWindow(MainWindow* mainWindow);

    QString arrangeExamplePath(const QString& exampleName) const;

public slots:
    void createProjectMethod();
    void openProjectMethod();
    void showIntroduction();
    void showApplications();
    void showGettingStarted();
    void showTaskReference();
    QString openExample(QString exampleName);
    // Static, so the copy folder of an example can be named without a widget.
    static QString copyFolderOf(const QString& exampleName);
    void openSimpleFunctionRegressionExample();
    void openSimplePatternRecognitionExample();
    void openYachtHydrodynamicsExample();
    void openIrisFlowerExample();
    void openAirfoilSelfNoiseExample();
    void openBreastCancerExample();

private:
    void showHelpPage(const QByteArray& pageCommand);
    void openExampleProject(const QString& exampleName, const QByteArray& pageCommand,
                            const char* handler);

    Ui::StartPageWidget* ui;
    // Not owned: the defaulted destructor leaves the window alone.
    MainWindow* mainWindow = nullptr;
};

#endif
