#ifndef NEURALNETWORKCELLS_H
#define NEURALNETWORKCELLS_H

#include <QString>
#include <QStringList>
#include <QVector>

class QDoubleValidator;
class QObject;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// The neural network page's cells: their texts, their names in the lines
// that refuse them, and how a cell is made. Shared by the page, its tables
// and the reading and writing of its element.
class NeuralNetworkCells
{
public:
    static const QStringList statisticsColumnNames;

    static unsigned toUnsigned(const QString& text);
    static double toReal(const QString& text);
    // What a validator lets stand while typing ("-", "1e", "0,5", "1e999") is no number yet.
    static bool isWholeNumber(const QString& text);

    static QDoubleValidator* createCellValidator(const double& bottom, QObject* parent);
    static void refuseWheelFocus(QWidget* control);
    static QTableWidgetItem* createInformationItem(const QString& text);
    static void fixTableHeight(QTableWidget* table, const int& rowsNumber);

    static QString statisticsCellName(const QString& tableName, const int& row, const int& column);
    static QString parameterCellName(const int& index);
    static QString typedCellRefusal(const QString& text, const QString& cellName);
    static QString refusedNumberText(const QString& text, const QString& cellName);

    static QString cellText(const QTableWidget* table, const int& row, const int& column);
    static QString itemText(const QTableWidget* table, const int& row, const int& column);
    static QStringList columnTexts(const QTableWidget* table, const unsigned& number);
    static QVector<double> columnReals(const QTableWidget* table, const unsigned& number, const int& column);
};

#endif
