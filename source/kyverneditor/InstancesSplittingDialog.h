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
    // The ratios' refusal, or the one of three ratios that are all zero; empty
    // when the ratios may be sent.
    QString getRefusal() const;

    // OK with a value that would be refused keeps the dialog open with what
    // was typed, and says why.
    void accept() override;

signals:
    void refused(const QString& line);

public slots:
    QString getInstancesSplittingCombo();

private:
    Ui::InstancesSplittingDialog* ui;
};

#endif
