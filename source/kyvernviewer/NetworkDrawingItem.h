#ifndef NETWORKDRAWINGITEM_H
#define NETWORKDRAWINGITEM_H

#include "PageItem.h"

#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QVector>

// A neural network drawing: its script, its legend, and its place and cost on the report page.
class NetworkDrawingItem : public PageItem
{
public:
    using PageItem::PageItem;

    // Appends the item to the page, charged to its budget, or the line that refuses it.
    void append(const QDomElement& item);

    QString writeStringArray(const QString& name, const QStringList& values) const;
    QString writeUnsignedArray(const QString& name, const QVector<unsigned>& values) const;
    QVector<unsigned> textToUnsignedVector(const QString& text) const;
    // Throws, as writeNeuralNetworkGraph does, for a learning task it does not draw.
    void checkNetworkLearningTask(const QString& learningTask) const;
    QString writeNeuralNetworkGraph(const QString& learningTask, const QStringList& inputsName,
                                    const QStringList& architecture, const QStringList& outputsName,
                                    const QString& id) const;
    QString writeNeuralNetworkLegend(const QString& learningTask) const;

private:
    QString writeLegendFit() const;
};

#endif
