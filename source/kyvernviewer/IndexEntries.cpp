/*
 * Builds the data for the index tree of an output document: one entry for the project description,
 * one per task, and under each task one entry per item. Each entry is numbered the way the page
 * numbers its heading, with the title from ReportPage::indexTitle and an icon path from one of two
 * fixed maps. The stop check is asked before each task and each item. A task component or item tag
 * missing from its map is named through writeOutputLine and still gets an entry, with no icon.
 */
#include "IndexEntries.h"

#include "OutputTags.h"
#include "ReportPage.h"
#include "ViewerLog.h"

#include <QDomDocument>
#include <QMap>

namespace {

QString componentIcon(const QString& component)
{
    // A function-local static is built once, on the first call, and that first build is
    // thread-safe in C++11, so a read on any thread can share it. QMap::value gives an empty path
    // for an unknown component, and the caller takes that empty path to mean the component is
    // unknown.
    static const QMap<QString, QString> icons = {
        {QStringLiteral("Data set"), QStringLiteral(":/icons/icons/data_set.svg")},
        {QStringLiteral("Neural network"), QStringLiteral(":/icons/icons/neural_network.svg")},
        {QStringLiteral("Performance functional"), QStringLiteral(":/icons/icons/performance_functional.svg")},
        {QStringLiteral("Training strategy"), QStringLiteral(":/icons/icons/training_strategy.svg")},
        {QStringLiteral("Testing analysis"), QStringLiteral(":/icons/icons/testing_analysis.svg")},
    };
    return icons.value(component);
}

// "Plot" has an entry but no icon of its own among the resources: it is
// known, with an empty path.
const QMap<QString, QString>& itemIcons()
{
    // A tag listed with an empty path counts as known, so no message is written for it, but its
    // entry has no icon. A tag absent from the map gets the same empty icon and is also named as
    // unknown.
    static const QMap<QString, QString> icons = {
        {OutputTags::text, QStringLiteral(":/icons/icons/text.svg")},
        {OutputTags::preformattedText, QStringLiteral(":/icons/icons/text.svg")},
        {OutputTags::table, QStringLiteral(":/icons/icons/table.svg")},
        {OutputTags::plot, QString()},
        {OutputTags::pieChart, QStringLiteral(":/icons/icons/pie_chart.svg")},
        {OutputTags::barsChart, QStringLiteral(":/icons/icons/bars_chart.svg")},
        {OutputTags::histogramChart, QStringLiteral(":/icons/icons/bars_chart_vertical.svg")},
        {OutputTags::lineChart, QStringLiteral(":/icons/icons/line_chart.svg")},
        {OutputTags::scatterChart, QStringLiteral(":/icons/icons/scatter_chart.svg")},
        {OutputTags::linearRegressionChart, QStringLiteral(":/icons/icons/linear_regression_chart.svg")},
        {OutputTags::neuralNetworkGraph, QStringLiteral(":/icons/icons/graph_neural_network.svg")},
    };
    return icons;
}

} // namespace

QVector<IndexEntry> indexEntries(const QDomDocument& document, const std::function<bool()>& stopRequested)
{
    // An empty std::function means no stop was asked for; calling it would throw
    // std::bad_function_call, so it is tested first.
    const auto stopped = [&stopRequested]() { return stopRequested && stopRequested(); };
    QVector<IndexEntry> entries;
    const QDomElement root = document.firstChildElement(OutputTags::root);
    // A document without the root element, such as the empty one a failed read leaves, gives no
    // entries.
    if (root.isNull()) return entries;

    // The description takes number 1, so the tasks then start at 2. With a description and two
    // tasks the entries are "1. Project description", "2. …" and "3. …"; without it the first task
    // is "1.".
    unsigned taskNumber = 0;
    if (!root.firstChildElement(OutputTags::description).isNull()) {
        entries.append({QStringLiteral("1. Project description"), QStringLiteral(":/icons/icons/text.svg"), {}});
        taskNumber = 1;
    }
    // After the first task element, every following sibling element is taken as a task, whatever
    // its tag.
    for (QDomElement task = root.firstChildElement(OutputTags::task); !task.isNull() && !stopped();
         task = task.nextSiblingElement()) {
        const QString component = task.attribute(OutputTags::component);
        ++taskNumber;
        IndexEntry taskEntry{QString::number(taskNumber) + QStringLiteral(". ") + ReportPage::indexTitle(task),
                             componentIcon(component), {}};
        if (taskEntry.icon.isEmpty()) {
            writeOutputLine(QStringLiteral("void MainWindow::setupTreeWidget() \nUnknown task component: ")
                            + quotedInLine(component) + QLatin1Char('.'));
        }
        unsigned itemNumber = 0;
        // Every child element of a task is an item, numbered from 1 within its task: the second
        // item of task 3 is "3.2. …".
        for (QDomElement item = task.firstChildElement(); !item.isNull() && !stopped();
             item = item.nextSiblingElement()) {
            ++itemNumber;
            const QString name = item.tagName();
            // The map is searched once, and that result is used both for the message and for the
            // icon.
            const auto known = itemIcons().find(name);
            if (known == itemIcons().end()) {
                writeOutputLine(QStringLiteral("void MainWindow::setupTreeWidget() \nUnknown tag name: ")
                                + quotedInLine(name) + QLatin1Char('.'));
            }
            taskEntry.children.append({QString::number(taskNumber) + QLatin1Char('.') + QString::number(itemNumber)
                                           + QStringLiteral(". ") + ReportPage::indexTitle(item),
                                       known == itemIcons().end() ? QString() : *known,
                                       {}});
        }
        // When a stop ends the item loop early, the task is still appended with the items read so
        // far; the outer loop then ends.
        entries.append(taskEntry);
    }
    return entries;
}
