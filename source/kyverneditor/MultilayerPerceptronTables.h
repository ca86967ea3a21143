#ifndef MULTILAYERPERCEPTRONTABLES_H
#define MULTILAYERPERCEPTRONTABLES_H

#include "HeldParameters.h"
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class NeuralNetworkWidget;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class WholeNumberSpinBox;

// The neural network page's multilayer perceptron as its controls show it:
// the layers' sizes and activation functions, the architecture, and the
// parameters table, or the values held without it for a large network.
class MultilayerPerceptronTables : public QObject
{
    Q_OBJECT

public:
    static const QStringList activationFunctionNames;
    static constexpr int minimumPerceptronsNumber = 1;
    static constexpr int maximumPerceptronsNumber = 1000000;
    static constexpr int parametersPerRow = 10;
    // From this many parameters on there is no table: the values are held
    // here for as long as the architecture stays.
    static constexpr unsigned maximumParametersNumber = 1000;

    // A network is checked and its parameters drawn before anything of a
    // page changes: running out of memory on the way leaves the pages as they were.
    struct DrawnNetwork
    {
        QVector<unsigned int> architecture;
        QStringList activationFunctions;
        QStringList cells;
        HeldParameters heldParameters;
    };

    // The multilayer perceptron as the page shows it, to be put back whole
    // when a change that took it further cannot be completed.
    struct MultilayerState
    {
        QVector<unsigned int> architecture;
        QString architectureText;
        QStringList activationFunctions;
        QStringList cells;
        HeldParameters heldParameters;
        QString parametersNumber;
        QString label;
        QString labelHeader;
        QStringList sizeTexts;
    };

    // The page takes the edits and the wheel of the controls made here.
    MultilayerPerceptronTables(NeuralNetworkWidget* page, WholeNumberSpinBox* layersNumberSpinBox,
                               QTableWidget* layersTable, QLineEdit* architectureLineEdit,
                               QTableWidget* parametersTable, QLineEdit* parametersNumberLineEdit);

    static quint64 calculateParametersNumber(const QVector<unsigned int>& architecture);
    static QVector<unsigned int> calculateDefaultArchitecture(const unsigned& inputsNumber, const unsigned& outputsNumber,
                                                              const unsigned& hiddenLayersNumber);
    static QString architectureText(const QVector<unsigned int>& architecture);

    QSpinBox* perceptronsSpinBox(const int& row) const;
    QComboBox* activationComboBox(const int& row) const;
    int getLayersNumber() const;
    QVector<unsigned int> getArchitectureVector() const;
    QString getArchitecture(const unsigned& inputsNumber) const;
    QStringList getActivationFunctions() const;
    const HeldParameters& held() const { return heldParameters; }
    // The parameters as the table shows them, or those held without it.
    QString parametersText(const unsigned& parametersNumber, bool withHeldParameters) const;

    DrawnNetwork draw(const QVector<unsigned int>& architecture, const QStringList& activationFunctions) const;
    void show(const DrawnNetwork& network);
    // A network read from a project file, checked already.
    void showStored(const QVector<unsigned int>& architecture, const QString& storedArchitecture,
                    const QStringList& activationFunctions, const QString& parameters);

    MultilayerState state() const;
    void restore(const MultilayerState& state);
    void restoreLayersControls();

private:
    void markUnsaved();
    void setLayersNumberValue(const int& layersNumber);
    void setLayersRows(const QVector<unsigned int>& architecture, const QStringList& activationFunctions);
    QLineEdit* createParameterCell(const QString& text, const int& index);
    void setParametersCells(const QStringList& parameters);
    void setParametersLabel(const QString& text, const QString& headerText);
    static QString drawParameters(const quint64& parametersNumber);

    NeuralNetworkWidget* page;
    WholeNumberSpinBox* layersNumberSpinBox;
    QTableWidget* layersTable;
    QLineEdit* architectureLineEdit;
    QTableWidget* parametersTable;
    QLineEdit* parametersNumberLineEdit;

    HeldParameters heldParameters;
};

#endif
