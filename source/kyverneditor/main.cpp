#include "MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    Q_INIT_RESOURCE(editor);
    QApplication application(argc, argv);
    MainWindow mainWindow;
    mainWindow.showMaximized();
    return application.exec();
}
