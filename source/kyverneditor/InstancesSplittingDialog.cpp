/*
 * A dialog for the splitting method and the training, generalization and testing ratios. The spin
 * boxes start at 0.6, 0.2 and 0.2 with two decimals. accept asks getRefusal, which checks each
 * box's text through PointDecimalValidator before it checks that the three values are not all
 * zero. A refusal is emitted and the dialog stays open; the getters are read once the dialog has
 * been accepted.
 */
#include "InstancesSplittingDialog.h"
#include "ui_InstancesSplittingDialog.h"

#include "OpenEdits.h"
#include "PointDecimalValidator.h"

InstancesSplittingDialog::InstancesSplittingDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::InstancesSplittingDialog)
{
    ui->setupUi(this);

    const QList<QDoubleSpinBox*> spinBoxes = {ui->trainingDoubleSpinBox, ui->generalizationDoubleSpinBox,
                                              ui->testingDoubleSpinBox};
    // The boxes read and show a point whatever the user's locale and keep a
    // typed comma for getRatiosRefusal.
    for (QDoubleSpinBox* spinBox : spinBoxes) spinBox->setRange(0.0, 100.0);
    // Range and decimals are set before the default values, so whatever the form set first cannot
    // clamp or round 0.6 and 0.2.
    for (QDoubleSpinBox* spinBox : spinBoxes) spinBox->setDecimals(2);
    ui->trainingDoubleSpinBox->setValue(0.6);
    ui->generalizationDoubleSpinBox->setValue(0.2);
    ui->testingDoubleSpinBox->setValue(0.2);
    for (QDoubleSpinBox* spinBox : spinBoxes) spinBox->setSingleStep(0.01);

    // The method combo box is fixed at 200 by 20 pixels.
    ui->instancesSplittingComboBox->setMinimumWidth(200);
    ui->instancesSplittingComboBox->setMaximumWidth(200);
    ui->instancesSplittingComboBox->setMinimumHeight(20);
    ui->instancesSplittingComboBox->setMaximumHeight(20);
}

InstancesSplittingDialog::~InstancesSplittingDialog()
{
    OpenEdits::drop(this);
    delete ui;
}

double InstancesSplittingDialog::getTrainingInstancesRatio() const
{
    return ui->trainingDoubleSpinBox->value();
}

double InstancesSplittingDialog::getGeneralizationInstancesRatio() const
{
    return ui->generalizationDoubleSpinBox->value();
}

double InstancesSplittingDialog::getTestingInstancesRatio() const
{
    return ui->testingDoubleSpinBox->value();
}

QString InstancesSplittingDialog::getInstancesSplittingCombo()
{
    return ui->instancesSplittingComboBox->currentText();
}

bool InstancesSplittingDialog::checkRatios() const
{
    // True as soon as any ratio is non-zero; a negative ratio cannot occur because the range
    // starts at 0.
    if (getTrainingInstancesRatio() != 0.0) return true;
    if (getGeneralizationInstancesRatio() != 0.0) return true;
    return getTestingInstancesRatio() != 0.0;
}

QString InstancesSplittingDialog::getRefusal() const
{
    const QString refusal = getRatiosRefusal();
    // A text refusal comes first, and the all-zero line applies only when every text was accepted:
    // 0, 0 and 0 pass the text check and give the all-zero line.
    if (!refusal.isEmpty() || checkRatios()) return refusal;
    return "Instances splitting dialog error: all training, generalization and instances ratios are zero.";
}

void InstancesSplittingDialog::accept()
{
    const QString refusal = getRefusal();
    if (!refusal.isEmpty()) {
        emit refused(refusal);
        return;
    }
    QDialog::accept();
}

QString InstancesSplittingDialog::getRatiosRefusal() const
{
    const QList<QPair<const QLabel*, const QDoubleSpinBox*>> ratios = {
        {ui->trainingLabel, ui->trainingDoubleSpinBox},
        {ui->generalizationLabel, ui->generalizationDoubleSpinBox},
        {ui->testingLabel, ui->testingDoubleSpinBox}};
    for (const auto& ratio : ratios) {
        // The label's text without its colons names the ratio, so a label "Training:" would give
        // "Training".
        QString name = ratio.first->text();
        name.remove(':');
        // The box's shown text is checked rather than value(), which is how a typed comma is
        // caught before it can be read as a number.
        const QString refusal =
            PointDecimalValidator::refusal("Instances splitting dialog", name, ratio.second->text());
        if (!refusal.isEmpty()) return refusal;
    }
    return QString();
}
