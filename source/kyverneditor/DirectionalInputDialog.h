#ifndef DIRECTIONALINPUTDIALOG_H
#define DIRECTIONALINPUTDIALOG_H

#include <QDialog>
#include <QStringList>
#include <QVector>

namespace Ui {
class DirectionalInputDialog;
}

// Asks for the direction input, a reference point for the other inputs and
// the number of points of "Plot directional output". The direction's own row
// of the reference point table is greyed out and follows the chosen direction.
class DirectionalInputDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DirectionalInputDialog(QWidget* parent = nullptr);
    ~DirectionalInputDialog() override;

    void setInputsNames(const QStringList& names);
    void arrangeReferencePointTable();

    QString getDirection() const;
    int getDirectionIndex() const;
    double getPointsNumber() const;
    bool checkReferencePointValues() const;
    // The refusal of the first value outside the direction row that is no
    // finite number written with a point, or an empty text.
    QString getReferencePointRefusal(const QString& dialogName) const;
    // The points number box left empty or holding "2,5" holds its previous value.
    QString getPointsNumberRefusal(const QString& dialogName) const;

    // The name the dialog's refusals begin with.
    static QString getDialogName();

    // OK with a value that would be refused keeps the dialog open with what
    // was typed, and says why.
    void accept() override;
    QVector<double> getReferencePoint() const;
    QStringList getReferencePointNames() const;

signals:
    void refused(const QString& line);

public slots:
    void directionalInputInteraction(int directionIndex);

private:
    void buildReferencePointTable(int directionIndex);

    Ui::DirectionalInputDialog* ui;
    QStringList inputsNames;
};

#endif
