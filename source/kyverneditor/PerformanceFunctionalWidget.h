#ifndef PERFORMANCEFUNCTIONALWIDGET_H
#define PERFORMANCEFUNCTIONALWIDGET_H

#include <QDomDocument>
#include <QString>
#include <QWidget>

class Project;
class QLineEdit;
class QListWidgetItem;

namespace Ui {
class PerformanceFunctionalWidget;
}

// The performance functional page: one objective term, one regularization
// term and their two parameters. The state lives in the form's controls.
class PerformanceFunctionalWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PerformanceFunctionalWidget(QWidget* parent = nullptr);
    ~PerformanceFunctionalWidget() override;

    void setProject(Project* project);

    QString getObjectivePage() const;
    QString getRegularizationPage() const;
    double getMinkowskiParameter() const;
    double getNeuralParametersNormWeight() const;

    void setDefault();
    void clear();
    // After a save: a real field whose number was saved as another shows the one saved.
    void showSavedValues();

    void checkTrainingInstances(const QString& taskName) const;
    void checkGeneralizationInstances(const QString& taskName) const;
    void checkTestingInstances(const QString& taskName) const;
    void checkObjectiveRegularization(const QString& taskName) const;
    void checkMinkowskiParameter(const QString& taskName) const;
    void checkNeuralParametersNormWeight(const QString& taskName) const;

    QDomDocument toXML() const;
    void fromXML(const QDomNode& document);

public slots:
    void setObjectivePage(QListWidgetItem* current, QListWidgetItem* previous);
    void setRegularizationPage(QListWidgetItem* current, QListWidgetItem* previous);
    void setDefaultInteraction();
    void checkRootMinkowskiNeuralPagesWarning();
    void checkRootMinkowskiNeuralPagesError();

private:
    QString levenbergMarquardtConflict() const;
    [[noreturn]] void fail(const QString& message) const;
    void checkWrittenNumber(const QLineEdit* field, const QString& fieldName) const;

    Ui::PerformanceFunctionalWidget* ui;
    Project* project = nullptr;
};

#endif
