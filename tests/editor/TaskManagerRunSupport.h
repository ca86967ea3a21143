#ifndef TASKMANAGERRUNSUPPORT_H
#define TASKMANAGERRUNSUPPORT_H

// A project whose pages pass every task check: a small data file loaded into
// the data set page, which fills the neural network page with its default network.

#include "TaskManagerTestSupport.h"

#include "DataSetWidget.h"
#include "NeuralNetworkWidget.h"

#include <QComboBox>
#include <QTableWidget>

// Ten instances of three inputs and one target; columns 1 and 2 vary.
inline QByteArray smallData()
{
    QByteArray content;
    for (int i = 0; i < 10; ++i) {
        content += QByteArray::number(5.1 + i * 0.1) + ' ' + QByteArray::number(3.5 - i * 0.1) + ' ' +
                   QByteArray::number(1.4 + i * 0.2) + ' ' + QByteArray::number(i % 3) + '\n';
    }
    return content;
}

inline bool loadData(ProjectFixture& fixture, const QByteArray& content = smallData())
{
    QFile file(fixture.path("data.dat"));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(content);
    file.close();
    try {
        fixture.project->getDataSetWidget()->setDataFile("data.dat");
    } catch (const std::logic_error&) {
        return false;
    }
    return true;
}

inline QComboBox* variableUseComboBox(ProjectFixture& fixture, int variable)
{
    auto* table = fixture.project->getDataSetWidget()->findChild<QTableWidget*>("variablesTableWidget");
    return qobject_cast<QComboBox*>(table->cellWidget(variable, 3));
}

inline QComboBox* instanceUseComboBox(ProjectFixture& fixture, int instance)
{
    auto* table = fixture.project->getDataSetWidget()->findChild<QTableWidget*>("instancesTableWidget");
    return qobject_cast<QComboBox*>(table->cellWidget(instance / 10, instance % 10));
}

#endif
