#ifndef INSTANCESSPLITTINGDIALOG_H
#define INSTANCESSPLITTINGDIALOG_H

#include <QDialog>

namespace Ui {
class InstancesSplittingDialog;
}

// Asks for the splitting method and the three instance ratios of "Split instances".
// The values live in the controls only; each opening starts from the defaults.
class InstancesSplittingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InstancesSplittingDialog(QWidget* parent = nullptr);
    ~InstancesSplittingDialog() override;

    double getTrainingInstancesRatio() const;
    double getGeneralizationInstancesRatio() const;
    double getTestingInstancesRatio() const;

    bool checkRatios() const;
    // The refusal of the first ratio whose text holds no number written with a
    // point, or an empty text.
    QString getRatiosRefusal() const;

public slots:
    QString getInstancesSplittingCombo();

private:
    Ui::InstancesSplittingDialog* ui;
};

#endif
