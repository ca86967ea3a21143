#ifndef INSTANCESUSETABLE_H
#define INSTANCESUSETABLE_H

#include "DataSetXml.h"

#include <QObject>
#include <QStringList>
#include <QVector>

class DataSetWidget;
class QComboBox;
class QLineEdit;
class QTableWidget;

// The data set page's use of every instance: a table of use boxes, ten to a
// row, or for more instances than it shows the uses held without it, and
// the counts of each use. The page takes the edits and the wheel of the boxes.
class InstancesUseTable : public QObject
{
    Q_OBJECT

public:
    struct Fields
    {
        QLineEdit* number;
        QLineEdit* training;
        QLineEdit* generalization;
        QLineEdit* testing;
        QLineEdit* unused;
    };

    InstancesUseTable(DataSetWidget* page, QTableWidget* table, const Fields& fields, unsigned maximumShown);

    static QStringList shuffledDefaultUses(int instances);

    unsigned number() const;
    bool shown() const;
    bool isUseBox(const QObject* watched) const;
    QComboBox* useComboBox(int instance) const;
    const QStringList& hidden() const { return hiddenUses; }
    // The uses the boxes show.
    QStringList shownUses() const;
    QStringList usesToWrite() const;

    void setSection(const QStringList& shuffledUses, const QVector< QVector<double> >& matrix);
    void setCounts(const QStringList& uses);
    // True when a use shown changed.
    bool apply(const DataSetXml::StoredInstances& stored);

private:
    static QStringList toolTips(const QVector< QVector<double> >& matrix);

    DataSetWidget* page;
    QTableWidget* table;
    Fields fields;
    unsigned maximumShown;
    QStringList hiddenUses;
};

#endif
