#ifndef NEURALNETWORKWIDGET_H
#define NEURALNETWORKWIDGET_H

#include "HeldParameters.h"
#include "MultilayerPerceptronTables.h"
#include <QDomDocument>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class OutputWidget;
class Project;
class QComboBox;
class QEvent;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class VariablesTables;

namespace Ui {
class NeuralNetworkWidget;
}

// The neural network page: inputs, scaling layer, multilayer perceptron,
// unscaling or probabilistic layer and outputs. The network lives in the
// form's controls; the getters read them when called.
class NeuralNetworkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NeuralNetworkWidget(QWidget* parent = nullptr);
    ~NeuralNetworkWidget() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    void setProject(Project* project);
    void setUnscalingLayerVisible(const bool& visible);
    void setProbabilisticLayerVisible(const bool& visible);
    void clear();

    unsigned getMaximumParametersNumber() const;
    unsigned getParametersNumberLimit() const;

    unsigned getInputsNumber() const;
    unsigned getOutputsNumber() const;
    unsigned getParametersNumber() const;
    QString getScalingMethod() const;
    QString getUnscalingMethod() const;
    QString getProbabilisticMethod() const;
    QStringList getInputsNames() const;
    QStringList getOutputsNames() const;
    QVector<double> getInputsMinimums() const;
    QVector<double> getInputsMaximums() const;

    QLineEdit* getInputsNumberLineEdit() const;
    QLineEdit* getOutputsNumberLineEdit() const;
    QTableWidget* getInputsTableWidget() const;
    QTableWidget* getScalingTableWidget() const;
    QTableWidget* getMultilayerTableWidget() const;
    QTableWidget* getParametersTableWidget() const;
    QTableWidget* getUnscalingTableWidget() const;
    QTableWidget* getOutputsTableWidget() const;

    // Multilayer perceptron section.
    using DrawnNetwork = MultilayerPerceptronTables::DrawnNetwork;
    DrawnNetwork drawNetwork(const QVector<unsigned int>& architecture, const QStringList& activationFunctions);
    void setMultilayerSection(const DrawnNetwork& network);
    void setMultilayerSection(const QVector<unsigned int>& architecture, const QStringList& activationFunctions);
    void checkMultilayerSection(const QVector<unsigned int>& architecture, const QStringList& activationFunctions);
    void checkParametersNumberLimit(const quint64& parametersNumber, const QString& head);
    QVector<unsigned int> getDefaultArchitecture(const unsigned& hiddenLayersNumber) const;
    static QVector<unsigned int> calculateDefaultArchitecture(const unsigned& inputsNumber, const unsigned& outputsNumber,
                                                              const unsigned& hiddenLayersNumber);
    QStringList getDefaultActivationFunctions(const unsigned& layersNumber) const;
    quint64 calculateParametersNumber(const QVector<unsigned int>& architecture) const;
    quint64 calculateParametersNumberFromArchitecture() const;
    int getLayersNumber() const;
    QVector<unsigned int> getArchitectureVector() const;
    QString getArchitecture() const;
    QStringList getActivationFunctions() const;
    QString getLayersActivationFunction() const;

    // Inputs, scaling, unscaling, probabilistic and outputs sections.
    void setInputsSection(const unsigned& inputsNumber, const QVector<QStringList>& information);
    void newOutputsNumber(const unsigned& outputsNumber, const QVector<QStringList>& information);
    void setScalingSection(const unsigned& inputsNumber, const QVector< QVector<double> >& statistics);
    void setUnscalingSection(const unsigned& outputsNumber, const QVector< QVector<double> >& statistics);
    void setProbabilisticSection(const QString& method);

    // Task checks.
    void checkScalingTable(const QString& taskName);
    void checkUnscalingTable(const QString& taskName);
    void checkArchitecture(const QString& taskName);
    void checkParametersTable(const QString& taskName);
    void checkProbabilisticLayer(const QString& taskName);

    // Before saving: every statistics and parameter cell is empty or a number.
    void checkNumberCells();

    using MultilayerState = MultilayerPerceptronTables::MultilayerState;
    MultilayerState multilayerState() const;
    // The values held without the table (a draw, or the text a file held),
    // which a document without them leaves out; empty when the network
    // holds none.
    HeldParameters heldParametersToWrite() const;
    // Where in the written text of a document without the held parameters
    // they go: just inside its empty Parameters element. -1 when it has none.
    static int heldParametersPlace(const QString& documentText);
    // Puts the held values into a project document made without them.
    static void putHeldParameters(QDomDocument& project, const HeldParameters& held);
    void restoreMultilayer(const MultilayerState& state);

    // The NeuralNetwork element of the project file. Without the held
    // parameters, values held without the table are left out, their element
    // empty: a save writes them straight into the file, a block at a time
    // (see heldParametersPlace).
    QDomDocument toXML(bool withHeldParameters = true) const;
    QDomDocument inputsToXML() const;
    QDomDocument scalingToXML() const;
    QDomDocument multilayerToXML(bool withHeldParameters = true) const;
    QDomDocument unscalingToXML() const;
    QDomDocument probabilisticToXML() const;
    QDomDocument outputsToXML() const;
    // After a save: the inputs' and outputs' names, units and descriptions as written; true when one changed.
    bool showSavedTexts();

    void fromXML(const QDomNode& document);
    void inputsFromXML(const QDomNode& document);
    void scalingFromXML(const QDomNode& document);
    void multilayerFromXML(const QDomNode& document);
    void unscalingFromXML(const QDomNode& document);
    void probabilisticFromXML(const QDomNode& document);
    void outputsFromXML(const QDomNode& document);

public slots:
    void setDefaultInteraction();
    void setLayersInteraction();
    void setPerceptronsNumberInteraction();
    void setProbabilisticInteraction();

private:
    OutputWidget* getOutputWidget() const;
    [[noreturn]] void writeError(const QString& message);
    void writeWarning(const QString& message);
    void markUnsaved();

    void refuseForMemory(const QVector<unsigned int>& architecture);
    void applyPerceptronsNumbers(QVector<unsigned int>& architecture);

    void checkStatisticsTable(const QString& taskName, const QTableWidget* table, const unsigned& number,
                              const QString& tableName, const QString& variableKind);

    QString parametersFromXML(const QDomElement& multilayer, const quint64& architectureParametersNumber);

    Ui::NeuralNetworkWidget* ui = nullptr;
    Project* project = nullptr;
    VariablesTables* variables = nullptr;
    MultilayerPerceptronTables* layers = nullptr;

    // Above this many parameters the page refuses an architecture: its
    // parameters are held as one text and written into the project file.
    static constexpr quint64 parametersNumberLimit = 25000000;
};

#endif
