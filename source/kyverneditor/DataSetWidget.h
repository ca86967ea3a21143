#ifndef DATASETWIDGET_H
#define DATASETWIDGET_H

#include "DataSetXml.h"
#include "NeuralNetworkWidget.h"
#include "XmlText.h"

#include <QDomDocument>
#include <QList>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>

namespace BoundedXml {
struct Options;
}

class InstancesUseTable;
class Project;
class OutputWidget;
class QComboBox;
class QIODevice;
class QTableWidget;

namespace Ui {
class DataSetWidget;
}

// The data set page: the data file, its preview and statistics, the use of
// every variable and instance, and what the neural network page is given.
class DataSetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DataSetWidget(QWidget* parent = nullptr);
    ~DataSetWidget() override;

    void setProject(Project* project);

    QString getDataFileName() const;
    unsigned getVariablesNumber() const;
    unsigned getInstancesNumber() const;
    unsigned getInputVariablesNumber() const;
    unsigned getTargetVariablesNumber() const;
    unsigned getUnusedVariablesNumber() const;
    unsigned getTrainingInstancesNumber() const;
    unsigned getGeneralizationInstancesNumber() const;
    unsigned getTestingInstancesNumber() const;
    unsigned getUnusedInstancesNumber() const;

    unsigned getMaximumShownVariablesNumber() const;
    unsigned getMaximumShownInstancesNumber() const;
    const QVector< QVector<double> >& getDataMatrix() const;
    const QVector<double>& getMinimums() const;
    const QVector<double>& getMaximums() const;
    const QVector<double>& getMeans() const;
    const QVector<double>& getStandardDeviations() const;
    const QList<QStringList>& getHiddenVariablesLists() const;
    const QStringList& getHiddenInstancesUses() const;

    void checkDataFileName(const QString& taskName);
    void checkInputVariablesNumber(const QString& taskName);
    void checkTargetVariablesNumber(const QString& taskName);

    void clearVariablesInformation();
    void clear();

    QString getRelativeFilePath(const QString& path) const;
    QString getApplicationRelativeFilePath(const QString& name) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    void setDataFile(const QString& name);
    void checkData();

    void calculateVariablesStatistics();
    void setPreviewSection();
    void setVariablesSection();
    void setInstancesSection(const QStringList& shuffledUses);

    unsigned countInputVariables() const;
    unsigned countTargetVariables() const;
    unsigned countUnusedVariables() const;

    QVector<unsigned> getInputsIndices() const;
    QVector<unsigned> getTargetsIndices() const;
    QVector<QStringList> getInputsInformation() const;
    QVector<QStringList> getTargetsInformation() const;
    QVector< QVector<double> > getInputsStatistics() const;
    QVector< QVector<double> > getTargetsStatistics() const;
    void updateNeuralNetwork();
    // The default network for these variables, drawn before a page changes;
    // none without a network page or a learning task.
    std::optional<NeuralNetworkWidget::DrawnNetwork> drawDefaultNetwork(unsigned inputsNumber, unsigned outputsNumber);
    void updateNeuralNetwork(const std::optional<NeuralNetworkWidget::DrawnNetwork>& network);

    // Without the instance items, the element holds only their number;
    // writeWithInstanceItems writes them into the text of the whole document,
    // a block at a time; asked between blocks, stopRequested ends it (false).
    QDomDocument toXML(bool withInstanceItems = true) const;
    QDomDocument variablesToXML() const;
    // After a save: the variables' names, units and descriptions as written; true when one changed.
    bool showSavedTexts();
    QDomDocument instancesToXML(bool withItems = true) const;
    bool writeWithInstanceItems(QIODevice& device, const QString& documentText,
                                const std::function<bool()>& stopRequested = {}) const;
    XmlText::Fault instanceUsesFault() const;
    void fromXML(const QDomNode& document, const StreamedInstanceUses* streamed = nullptr);
    // The data file a document's DataSet element names; empty without one.
    static QString storedDataFileName(const QDomNode& document);
    static void streamInstanceUses(BoundedXml::Options& options, StreamedInstanceUses& target);
    // The uses the page holds, standing for the items of the Instances
    // element of a project document written without them.
    StreamedInstanceUses shownInstanceUses(const QDomDocument& projectDocument) const;
    void variablesFromXML(const QDomNode& document);
    void instancesFromXML(const QDomNode& document);

public slots:
    void browseDataFile();
    void setDefaultInteraction();
    void setVariablesInformationInteraction();
    void setVariablesUseInteraction();
    void setInstancesInteraction();

private:
    void checkStoredNumber(unsigned stored, unsigned available, unsigned shownMaximum,
                           const QString& reader, const QString& kind) const;
    DataSetXml::StoredVariables readVariables(const QDomNode& document) const;
    DataSetXml::StoredInstances readInstances(const QDomNode& document,
                                              const StreamedInstanceUses* streamed = nullptr) const;
    void applyVariables(const DataSetXml::StoredVariables& stored, bool defaultsShown);
    void applyInstances(const DataSetXml::StoredInstances& stored);

    OutputWidget* outputWidget() const;
    [[noreturn]] void throwError(const QString& message) const;
    void checkMatrix(const QVector< QVector<double> >& matrix) const;
    size_t defaultNetworkVariablesLimit() const;
    bool variablesTableShown() const;
    QComboBox* variableUseComboBox(int row) const;
    QString variableUse(int variable) const;
    QString variableText(int variable, int column) const;
    QVector<unsigned> getIndices(const QString& use, unsigned number) const;
    QVector<QStringList> getInformation(const QVector<unsigned>& indices) const;
    QVector< QVector<double> > getStatistics(const QVector<unsigned>& indices) const;
    unsigned countVariables(const QString& use) const;
    void setVariablesCounts(unsigned inputs, unsigned targets, unsigned unused);

    Ui::DataSetWidget* ui = nullptr;
    Project* project = nullptr;
    unsigned int maximumShownVariablesNumber = 1000;
    unsigned int maximumShownInstancesNumber = 1000;
    InstancesUseTable* instancesTable = nullptr;
    // The variables' uses the network page was last set up for: a change of
    // use the memory cannot take goes back to them.
    QVector<int> appliedVariableUses;
    QList<QStringList> hiddenVariablesLists;
    QVector< QVector<double> > dataMatrix;
    QVector<double> minimums;
    QVector<double> maximums;
    QVector<double> means;
    QVector<double> standardDeviations;
};

#endif
