#ifndef STARTPAGEWIDGET_H
#define STARTPAGEWIDGET_H

#include <QWidget>

class MainWindow;

// The start page: tutorial links, new and open project links, examples.
class StartPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StartPageWidget(QWidget* parent = nullptr);
    ~StartPageWidget() override;

    void setMainWindow(MainWindow* mainWindow);

private:
    MainWindow* mainWindow = nullptr;
};

#endif
