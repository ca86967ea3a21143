#ifndef DATAPREVIEWTABLE_H
#define DATAPREVIEWTABLE_H

#include <QVector>

class QTableWidget;

// The data set page's preview of its data file.
class DataPreviewTable
{
public:
    static void show(QTableWidget* table, const QVector< QVector<double> >& matrix);
};

#endif
