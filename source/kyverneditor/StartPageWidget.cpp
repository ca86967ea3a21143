/*
 * Builds the start page widget and keeps the main window pointer it is given.
 */
#include "StartPageWidget.h"

StartPageWidget::StartPageWidget(QWidget* parent)
    : QWidget(parent)
{
}

StartPageWidget::~StartPageWidget() = default;

void StartPageWidget::setMainWindow(MainWindow* window)
{
    mainWindow = window;
}
