/*
 * Builds the bins dialog around a spin box limited to 2..100 and starting at 10, and lets OK close
 * it only when the box gives no refusal.
 */
#include "BinsNumberDialog.h"
#include "ui_BinsNumberDialog.h"

#include "OpenEdits.h"

BinsNumberDialog::BinsNumberDialog(const QString& title, const QString& label, QWidget* parent)
    : QDialog(parent), ui(new Ui::BinsNumberDialog)
{
    ui->setupUi(this);
    setWindowTitle(title);
    ui->binsNumberLabel->setText(label);
    ui->binsNumberSpinBox->setRange(2, 100);
    ui->binsNumberSpinBox->setValue(10);
    // Selecting the default lets the first keystroke replace it.
    ui->binsNumberSpinBox->selectAll();
}

BinsNumberDialog::~BinsNumberDialog()
{
    OpenEdits::drop(this);
    delete ui;
}

int BinsNumberDialog::getBinsNumber() const
{
    return ui->binsNumberSpinBox->value();
}

void BinsNumberDialog::accept()
{
    const QString refusal = ui->binsNumberSpinBox->refusal("Bins number dialog", "Number of bins");
    if (!refusal.isEmpty()) {
        // The refusal text goes to whoever listens, and the dialog stays open.
        emit refused(refusal);
        return;
    }
    QDialog::accept();
}
