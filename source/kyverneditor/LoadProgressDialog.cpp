/*
 * Builds the modal load window: a label and a bar from 0 to maximum. LoadProgress creates it, sets
 * its text and value, and installs it as the application's event filter while events are heard
 * between steps.
 */
#include "LoadProgressDialog.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

LoadProgressDialog::LoadProgressDialog(QWidget* parent, const QString& title)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("loadProgressDialog");
    setWindowTitle(title);
    // Application modality blocks user input to every other window while the load runs.
    setWindowModality(Qt::ApplicationModal);
    label = new QLabel(this);
    label->setObjectName("loadProgressLabel");
    bar = new QProgressBar(this);
    bar->setObjectName("loadProgressBar");
    bar->setRange(0, maximum);
    bar->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    setMinimumWidth(360);
}

void LoadProgressDialog::setText(const QString& text)
{
    label->setText(text);
}

void LoadProgressDialog::setValue(int value)
{
    bar->setValue(value);
}

QString LoadProgressDialog::text() const
{
    return label->text();
}

int LoadProgressDialog::value() const
{
    return bar->value();
}

// Escape would hide the window and free the pages while the load goes on.
void LoadProgressDialog::reject()
{
}

void LoadProgressDialog::closeEvent(QCloseEvent* event)
{
    // Ignored, so only its owner's delete ends it.
    event->ignore();
}

bool LoadProgressDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Timer) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // True swallows the timer event. A timer owned by something that is not a widget is always
    // held.
    return !widget || (widget != this && !isAncestorOf(widget));
}
