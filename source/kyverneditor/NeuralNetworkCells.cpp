#include "NeuralNetworkCells.h"

#include "Helpers.h"
#include "PointDecimalValidator.h"

#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>

namespace {

// A cell named at the start of a sentence: "Scaling table, row 1, column Mean".
QString sentenceStart(const QString& cellName)
{
    return cellName.left(1).toUpper() + cellName.mid(1);
}

} // namespace

const QStringList NeuralNetworkCells::statisticsColumnNames{"Minimum", "Maximum", "Mean", "Standard deviation"};

unsigned NeuralNetworkCells::toUnsigned(const QString& text)
{
    bool ok = false;
    const unsigned value = text.toUInt(&ok, 10);
    return ok ? value : 0u;
}

double NeuralNetworkCells::toReal(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

bool NeuralNetworkCells::isWholeNumber(const QString& text)
{
    return PointDecimalValidator::read(text) == PointDecimalValidator::Number;
}

// A typed comma stays in the cell, so that saving refuses it rather than the
// validator dropping it ("0,5" would become 5).
QDoubleValidator* NeuralNetworkCells::createCellValidator(const double& bottom, QObject* parent)
{
    return new PointDecimalValidator(bottom, 1e99, 10, parent);
}

// The page swallows the wheel on these controls; it must not take the focus
// either, or leaving them afterwards would finish an edit nobody made.
void NeuralNetworkCells::refuseWheelFocus(QWidget* control)
{
    control->setFocusPolicy(Qt::StrongFocus);
}

QTableWidgetItem* NeuralNetworkCells::createInformationItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

void NeuralNetworkCells::fixTableHeight(QTableWidget* table, const int& rowsNumber)
{
    table->setFixedHeight(static_cast<int>(calculateTableHeight(static_cast<unsigned>(rowsNumber))));
}

QString NeuralNetworkCells::statisticsCellName(const QString& tableName, const int& row, const int& column)
{
    return tableName + ", row " + QString::number(row + 1) + ", column " + statisticsColumnNames.at(column);
}

QString NeuralNetworkCells::parameterCellName(const int& index)
{
    return "parameters table, parameter " + QString::number(index + 1);
}

// Why a typed cell is refused, in the words of every field that takes a real.
QString NeuralNetworkCells::typedCellRefusal(const QString& text, const QString& cellName)
{
    return PointDecimalValidator::typedRefusal(sentenceStart(cellName), text);
}

// A stored cell's text is read as it stands: one that is no number, or a
// number that would be kept as 0, is refused.
QString NeuralNetworkCells::refusedNumberText(const QString& text, const QString& cellName)
{
    const bool outOfRange = PointDecimalValidator::read(text) == PointDecimalValidator::OutOfRange;
    return "Value \"" + text + "\" in " + cellName + " is "
           + (outOfRange ? PointDecimalValidator::outOfRangeReason() : QStringLiteral("not a number")) + ".";
}

QString NeuralNetworkCells::cellText(const QTableWidget* table, const int& row, const int& column)
{
    const auto* edit = qobject_cast<const QLineEdit*>(table->cellWidget(row, column));
    return edit ? edit->text() : QString();
}

QString NeuralNetworkCells::itemText(const QTableWidget* table, const int& row, const int& column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

QStringList NeuralNetworkCells::columnTexts(const QTableWidget* table, const unsigned& number)
{
    QStringList names;
    for (unsigned row = 0; row < number; ++row) {
        names << itemText(table, static_cast<int>(row), 0);
    }
    return names;
}

QVector<double> NeuralNetworkCells::columnReals(const QTableWidget* table, const unsigned& number, const int& column)
{
    QVector<double> values;
    for (unsigned row = 0; row < number; ++row) {
        values << toReal(cellText(table, static_cast<int>(row), column));
    }
    return values;
}
