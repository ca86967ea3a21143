/*
 * Builds and checks the dialog that asks for the direction, reference point and number of points
 * of "Plot directional output". The input names fill the direction combo box, and each change of
 * direction rebuilds the reference point table with one row per combo box entry, greying out the
 * direction's row and making it read-only. setInputsNames must come before
 * arrangeReferencePointTable, since the names are copied into the combo box only there. accept
 * emits refused and stays open instead of closing when any value is refused.
 */
#include "DirectionalInputDialog.h"
#include "ui_DirectionalInputDialog.h"

#include "OpenEdits.h"
#include "PointDecimalValidator.h"
#include "TaskDialogCells.h"

#include <QLineEdit>

namespace {
const QString directionRowStyleSheet = "background-color: rgb(205, 205, 205);";
}

DirectionalInputDialog::DirectionalInputDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::DirectionalInputDialog), inputsNames(QStringList{QString()})
{
    ui->setupUi(this);
    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->directionComboBox->setCurrentIndex(0);
    // Two points is the fewest a plotted line can have; 51 is the count shown by default.
    ui->pointsNumberSpinBox->setMinimum(2);
    ui->pointsNumberSpinBox->setMaximum(1000);
    ui->pointsNumberSpinBox->setValue(51);

    connect(ui->directionComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DirectionalInputDialog::directionalInputInteraction);
}

DirectionalInputDialog::~DirectionalInputDialog()
{
    OpenEdits::drop(this);
    delete ui;
}

void DirectionalInputDialog::setInputsNames(const QStringList& names)
{
    inputsNames = names;
}

void DirectionalInputDialog::arrangeReferencePointTable()
{
    // An empty combo box makes its first new item current, which builds the
    // table once through the slot.
    ui->directionComboBox->addItems(inputsNames);
    buildReferencePointTable(0);
}

void DirectionalInputDialog::directionalInputInteraction(int directionIndex)
{
    buildReferencePointTable(directionIndex);
}

void DirectionalInputDialog::buildReferencePointTable(int directionIndex)
{
    QTableWidget* table = ui->referencePointTableWidget;
    QStringList names;
    // value() gives an empty name past the end of inputsNames, so the table always gets exactly
    // one row per combo box entry.
    for (int row = 0; row < ui->directionComboBox->count(); ++row) names.append(inputsNames.value(row));
    // New cell editors replace the old ones, so every value typed before is gone.
    arrangeValuesTable(table, names);

    // An emptied combo box reports -1, and then no row is greyed.
    if (directionIndex < 0 || directionIndex >= table->rowCount()) return;
    auto* nameCell = qobject_cast<QLineEdit*>(table->cellWidget(directionIndex, 0));
    QLineEdit* valueCell = getValueCell(table, directionIndex);
    nameCell->setStyleSheet(directionRowStyleSheet);
    valueCell->setStyleSheet(directionRowStyleSheet);
    // The direction row's value is never read: getReferencePoint puts 0.0 there.
    valueCell->setReadOnly(true);
}

QString DirectionalInputDialog::getDirection() const
{
    return ui->directionComboBox->currentText();
}

int DirectionalInputDialog::getDirectionIndex() const
{
    return ui->directionComboBox->currentIndex();
}

double DirectionalInputDialog::getPointsNumber() const
{
    return ui->pointsNumberSpinBox->value();
}

bool DirectionalInputDialog::checkReferencePointValues() const
{
    const int direction = getDirectionIndex();
    for (int row = 0; row < ui->referencePointTableWidget->rowCount(); ++row) {
        // The direction row is read-only and skipped, so its empty text never makes the point
        // incomplete.
        if (row == direction) continue;
        const QLineEdit* cell = getValueCell(ui->referencePointTableWidget, row);
        // A row without a value editor counts as an empty value.
        if (!cell || cell->text().isEmpty()) return false;
    }
    return true;
}

QString DirectionalInputDialog::getReferencePointRefusal(const QString& dialogName) const
{
    const int direction = getDirectionIndex();
    for (int row = 0; row < ui->referencePointTableWidget->rowCount(); ++row) {
        if (row == direction) continue;
        const QString refusal = valueCellRefusal(ui->referencePointTableWidget, row, dialogName);
        if (!refusal.isEmpty()) return refusal;
    }
    return QString();
}

QString DirectionalInputDialog::getPointsNumberRefusal(const QString& dialogName) const
{
    return ui->pointsNumberSpinBox->refusal(dialogName, "Number of points");
}

QString DirectionalInputDialog::getDialogName()
{
    return "Directional input dialog";
}

void DirectionalInputDialog::accept()
{
    QString refusal = getReferencePointRefusal(getDialogName());
    // The points number is looked at only once every reference value passes, so one refusal at
    // most is emitted.
    if (refusal.isEmpty()) refusal = getPointsNumberRefusal(getDialogName());
    if (!refusal.isEmpty()) {
        emit refused(refusal);
        return;
    }
    QDialog::accept();
}

QVector<double> DirectionalInputDialog::getReferencePoint() const
{
    const int direction = getDirectionIndex();
    QVector<double> point;
    for (int row = 0; row < ui->directionComboBox->count(); ++row)
        point.append(row == direction ? 0.0 : readValueCell(ui->referencePointTableWidget, row));
    return point;
}

QStringList DirectionalInputDialog::getReferencePointNames() const
{
    QStringList names;
    for (int row = 0; row < ui->directionComboBox->count(); ++row) {
        const auto* cell = qobject_cast<QLineEdit*>(ui->referencePointTableWidget->cellWidget(row, 0));
        // A row without a name editor keeps its place with an empty name.
        names.append(cell ? cell->text() : QString());
    }
    return names;
}
