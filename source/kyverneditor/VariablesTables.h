#ifndef VARIABLESTABLES_H
#define VARIABLESTABLES_H

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class NeuralNetworkWidget;
class QComboBox;
class QLineEdit;
class QTableWidget;

// Fills the neural network page's tables of variables: the inputs' and
// outputs' names, units and descriptions, and the statistics of the scaling
// and unscaling layers. The page takes the edits of the cells made here.
class VariablesTables : public QObject
{
    Q_OBJECT

public:
    explicit VariablesTables(NeuralNetworkWidget* page);

    void setItemsTable(QLineEdit* numberLineEdit, QTableWidget* table, const unsigned& number,
                       const QVector<QStringList>& rows);
    void setInformationSection(QLineEdit* numberLineEdit, QTableWidget* table, const unsigned& variablesNumber,
                               const QVector<QStringList>& information, const char* sizeError);
    void setStatisticsSection(QTableWidget* table, const unsigned& variablesNumber,
                              const QVector< QVector<double> >& statistics, const char* sizeError);
    void applyStatistics(const QVector<QStringList>& rows, const QString& method,
                         QTableWidget* table, QComboBox* methodComboBox);

private:
    void setStatisticsCell(QTableWidget* table, const int& row, const int& column, const QString& text);

    NeuralNetworkWidget* page;
};

#endif
