/*
 * Keeps the instances use table of a data set page. While the count is at most maximumShown it
 * holds one combo box per instance, ten to a row; past that it shows a one-cell message and keeps
 * the uses in hiddenUses instead. The count lives only in the number field, which setSection
 * writes and which number(), shown(), usesToWrite() and apply() read back, so setSection must run
 * first. The four count fields show training, generalization, testing and unused, and setCounts
 * recounts them from a list of uses. Each box's events are filtered by the page, and a change of
 * index calls the page's setInstancesInteraction.
 */
#include "InstancesUseTable.h"

#include "DataSetWidget.h"
#include "Helpers.h"
#include "LoadProgress.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

InstancesUseTable::InstancesUseTable(DataSetWidget* page, QTableWidget* table, const Fields& fields,
                                     unsigned maximumShown)
    : QObject(page), page(page), table(table), fields(fields), maximumShown(maximumShown)
{
}

unsigned InstancesUseTable::number() const
{
    // Text that is not a decimal unsigned number reads as 0.
    return fields.number->text().toUInt(nullptr, 10);
}

bool InstancesUseTable::shown() const
{
    return number() <= maximumShown;
}

bool InstancesUseTable::isUseBox(const QObject* watched) const
{
    // Only a box layout is searched, and the search walks every instance, so its cost grows with
    // the count.
    if (number() <= maximumShown) {
        const int instances = static_cast<int>(number());
        for (int instance = 0; instance < instances; ++instance) {
            if (table->cellWidget(instance / 10, instance % 10) == watched) {
                return true;
            }
        }
    }
    return false;
}

QStringList InstancesUseTable::shownUses() const
{
    QStringList uses;
    const int instances = static_cast<int>(number());
    // Cells without a combo box are skipped, so a hidden table gives an empty list.
    for (int l = 0; l < instances; ++l) {
        if (const QComboBox* comboBox = useComboBox(l)) {
            uses << comboBox->currentText();
        }
    }
    return uses;
}

// The default uses of a data set's instances, three fifths for training and
// a fifth each for generalization and testing, in random order.
QStringList InstancesUseTable::shuffledDefaultUses(int instances)
{
    // Example: 12 instances give 2 for generalization, 2 for testing and 8 for training; under 5
    // instances, all are training.
    const int generalization = instances / 5;
    const int training = instances - 2 * generalization;
    QStringList uses;
    uses.reserve(instances);
    for (int i = 0; i < training; ++i) uses << DataSetXml::instanceUses.at(0);
    for (int i = 0; i < generalization; ++i) uses << DataSetXml::instanceUses.at(1);
    for (int i = 0; i < generalization; ++i) uses << DataSetXml::instanceUses.at(2);
    return shuffleStringList(uses);
}

// "Instance number: 1   \nVariable 1: 1.5\n..." for each instance; the
// labels are made once and each text is built in place.
QStringList InstancesUseTable::toolTips(const QVector< QVector<double> >& matrix)
{
    // Every row is read with the first row's width, and an empty matrix gives no tool tips.
    const int variables = matrix.isEmpty() ? 0 : matrix.first().size();
    QStringList variableLabels;
    variableLabels.reserve(variables);
    for (int m = 0; m < variables; ++m) {
        variableLabels << "Variable " + QString::number(m + 1) + ": ";
    }
    QStringList toolTips;
    toolTips.reserve(matrix.size());
    int size = 0;
    for (int l = 0; l < matrix.size(); ++l) {
        QString toolTip;
        // Each tip reserves the previous tip's length plus 64, since every tip has the same labels
        // and the same number of values.
        toolTip.reserve(size + 64);
        toolTip += QLatin1String("Instance number: ");
        toolTip += QString::number(l + 1);
        toolTip += QLatin1String("   \n");
        const double* values = matrix.at(l).constData();
        for (int m = 0; m < variables; ++m) {
            toolTip += variableLabels.at(m);
            toolTip += QString::number(values[m], 'g', 6);
            toolTip += QLatin1Char('\n');
        }
        size = toolTip.size();
        toolTips << toolTip;
    }
    return toolTips;
}

void InstancesUseTable::setSection(const QStringList& shuffledUses, const QVector< QVector<double> >& matrix)
{
    const int instances = matrix.size();

    // Written first, because number(), shown() and usesToWrite() read the count back from this
    // field.
    fields.number->setText(QString::number(instances));

    // Ten per row, rounded up: 23 instances give 3 rows.
    const int rows = (instances + 9) / 10;
    // Boxes are kept only when the table already has this shape with a combo box in each of the
    // first cells; otherwise every widget and item is removed.
    const QVector<QComboBox*> kept = reusableCellWidgets<QComboBox>(table, instances, rows, 10,
                                                      [](int l) { return QPoint(l % 10, l / 10); });
    if (kept.isEmpty()) {
        removeCellWidgets(table);
        table->setRowCount(0);
        table->clear();
    }

    // Cleared each time, so the uses of an earlier data set never outlive it.
    hiddenUses.clear();

    // The counts shown are the default split of the count, the same as shuffledDefaultUses makes.
    const int generalization = instances / 5;
    const int training = instances - 2 * generalization;

    fields.training->setText(QString::number(training));
    fields.generalization->setText(QString::number(generalization));
    fields.testing->setText(QString::number(generalization));
    fields.unused->setText(QString::number(0));

    // Past the limit no box is made, and the uses are kept in hiddenUses just as given.
    if (static_cast<unsigned>(instances) > maximumShown) {
        showTableInformation(table, "Information: The number of instances is greater than "
                                        + QString::number(maximumShown)
                                        + ". The instances use table will not be shown.", true);
        hiddenUses = shuffledUses;
        return;
    }

    const QStringList& shuffled = shuffledUses;
    if (!kept.isEmpty()) {
        for (int l = 0; l < instances; ++l) {
            // Blocking the box keeps setInstancesInteraction from running once for each reused
            // box.
            const QSignalBlocker boxBlocker(kept.at(l));
            kept.at(l)->setCurrentIndex(DataSetXml::instanceUses.indexOf(shuffled.at(l)));
        }
        const QStringList texts = toolTips(matrix);
        for (int l = 0; l < instances; ++l) kept.at(l)->setToolTip(texts.at(l));
        return;
    }

    table->setColumnCount(10);
    table->setRowCount(rows);
    // The height is fixed from calculateTableHeight, so the table neither grows nor shrinks with
    // the page.
    const int height = static_cast<int>(calculateTableHeight(static_cast<unsigned>(rows)));
    table->setMinimumHeight(height);
    table->setMaximumHeight(height);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < rows; ++row) {
        table->setVerticalHeaderItem(row, new QTableWidgetItem(QString::number(row * 10)));
    }

    for (int l = 0; l < instances; ++l) {
        // Progress is reported once for each box made.
        LoadProgress::advance(l, instances);
        auto* comboBox = new QComboBox(table->viewport());
        comboBox->addItems(DataSetXml::instanceUses);
        // The index is set before the signal is connected, so building a box never calls
        // setInstancesInteraction.
        comboBox->setCurrentIndex(DataSetXml::instanceUses.indexOf(shuffled.at(l)));
        // The page filters the box's events; isUseBox is how these boxes are recognized among the
        // objects it watches.
        comboBox->installEventFilter(page);
        comboBox->setFixedHeight(20);

        table->setCellWidget(l / 10, l % 10, comboBox);
        connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
                page, &DataSetWidget::setInstancesInteraction);
    }

    // Tool tips are built in one pass over the matrix, once every box exists.
    const QStringList texts = toolTips(matrix);
    for (int l = 0; l < instances; ++l) {
        table->cellWidget(l / 10, l % 10)->setToolTip(texts.at(l));
    }

    // The cells after the last instance get grey items that cannot be selected: 23 instances fill
    // positions 23 to 29.
    for (int position = instances; position < rows * 10; ++position) {
        auto* filler = new QTableWidgetItem(QString());
        filler->setFlags(Qt::NoItemFlags);
        filler->setBackground(QColor(205, 205, 205));
        table->setItem(position / 10, position % 10, filler);
    }
}

void InstancesUseTable::setCounts(const QStringList& uses)
{
    unsigned counts[4] = {0, 0, 0, 0};
    for (const QString& use : uses) {
        // A use that is not among the known names is not counted; the four entries are training,
        // generalization, testing and unused, in that order.
        const int index = DataSetXml::instanceUses.indexOf(use);
        if (index >= 0) {
            ++counts[index];
        }
    }
    fields.training->setText(QString::number(counts[0]));
    fields.generalization->setText(QString::number(counts[1]));
    fields.testing->setText(QString::number(counts[2]));
    fields.unused->setText(QString::number(counts[3]));
}

QComboBox* InstancesUseTable::useComboBox(int instance) const
{
    // The index is mapped through the table's own column count, and a cleared table with no
    // columns gives null.
    const int columns = table->columnCount();
    if (columns == 0) {
        return nullptr;
    }
    return qobject_cast<QComboBox*>(table->cellWidget(instance / columns, instance % columns));
}

QStringList InstancesUseTable::usesToWrite() const
{
    const unsigned instances = number();
    QStringList uses;
    if (instances > maximumShown) {
        // A hidden table's uses are returned as stored, with no check.
        uses = hiddenUses;
    } else {
        for (int l = 0; l < static_cast<int>(instances); ++l) {
            const QComboBox* comboBox = useComboBox(l);
            // A missing box gives an empty text, so there is still one entry per instance, in
            // order.
            uses << (comboBox ? comboBox->currentText() : QString());
        }
    }
    return uses;
}

bool InstancesUseTable::apply(const DataSetXml::StoredInstances& stored)
{
    // stored.uses must hold stored.number entries and, when the table is hidden, hiddenUses must
    // hold at least as many.
    const int count = static_cast<int>(stored.number);
    bool usesChanged = false;
    QStringList uses;

    if (!shown()) {
        showTableInformation(table, "The number of instances is greater than "
                                        + QString::number(maximumShown)
                                        + ". The instances use table will not be shown.", true);
        for (int i = 0; i < count; ++i) {
            // Only known use names overwrite hiddenUses; any other name leaves the use that was
            // there.
            if (DataSetXml::instanceUses.contains(stored.uses.at(i))) {
                hiddenUses[i] = stored.uses.at(i);
            }
        }
        uses = hiddenUses;
    } else {
        const int instances = static_cast<int>(number());
        // Instances past stored.number keep their current use but are still counted.
        for (int i = 0; i < instances; ++i) {
            QComboBox* comboBox = useComboBox(i);
            if (!comboBox) {
                continue;
            }
            if (i < count) {
                const int index = comboBox->findText(stored.uses.at(i));
                // A box changes only when the stored use is found and differs, and its signals are
                // blocked while it does; usesChanged tells the caller the page changed without any
                // signal being sent.
                if (index >= 0 && index != comboBox->currentIndex()) {
                    const QSignalBlocker comboBoxBlocker(comboBox);
                    comboBox->setCurrentIndex(index);
                    usesChanged = true;
                }
            }
            uses << comboBox->currentText();
        }
    }

    // Counted from what the page now holds, so the counts add up to the instances.
    setCounts(uses);
    // A hidden table always gives false, even when hiddenUses changed.
    return usesChanged;
}
