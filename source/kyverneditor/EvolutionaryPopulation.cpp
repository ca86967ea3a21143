#include "EvolutionaryPopulation.h"

#include "Helpers.h"
#include "PointDecimalValidator.h"

#include <QTextStream>

#include <algorithm>

// Individuals (lines holding a value) and values of a population text, counted
// as read splits them, without building anything. A network without
// parameters has individuals without values: each is written as an empty line.
QPair<qint64, qint64> EvolutionaryPopulation::counts(const QString& text)
{
    qint64 individuals = 0;
    qint64 values = 0;
    bool lineHoldsValue = false;
    bool inValue = false;
    for (const QChar character : text) {
        if (character == '\n') {
            if (lineHoldsValue) ++individuals;
            lineHoldsValue = false;
            inValue = false;
        } else if (character.isSpace()) {
            inValue = false;
        } else if (!inValue) {
            inValue = true;
            lineHoldsValue = true;
            ++values;
        }
    }
    if (lineHoldsValue) ++individuals;
    if (values == 0) individuals = text.count('\n');
    return {individuals, values};
}

// Every value of a population goes to the engine as it stands, so each must
// be a finite number written with a point.
void EvolutionaryPopulation::checkValues(const QString& text, const QString& tag,
                                         const std::function<void(const QString&)>& refusal)
{
    // Values are separated as read separates them: by any white space.
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace()) continue;
        if (i > start) {
            const QString reason = PointDecimalValidator::storedRefusal(text.mid(start, i - start), tag);
            if (!reason.isEmpty()) refusal(reason);
        }
        start = i + 1;
    }
}

// Drawn whole before it replaces the population: running out of memory on
// the way leaves the one there was.
void EvolutionaryPopulation::draw(int size, unsigned parametersNumber)
{
    QVector<QStringList> drawn;
    drawn.reserve(std::max(size, 0));
    for (int i = 0; i < size; ++i) {
        QStringList individual;
        individual.reserve(static_cast<int>(parametersNumber));
        for (unsigned j = 0; j < parametersNumber; ++j) {
            individual.append(QString::number(calculateRandomNormal(0.0, 1.0), 'g', 6));
        }
        drawn.append(individual);
    }
    individuals.swap(drawn);
}

bool EvolutionaryPopulation::fits(int size, int parametersNumber) const
{
    if (individuals.size() != size) return false;
    return std::all_of(individuals.begin(), individuals.end(),
                       [parametersNumber](const QStringList& individual) { return individual.size() == parametersNumber; });
}

QString EvolutionaryPopulation::text() const
{
    QString text;
    for (const QStringList& individual : individuals) {
        for (const QString& value : individual) {
            text += value;
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

void EvolutionaryPopulation::read(const QString& text, int maximumSize)
{
    individuals.clear();

    const QPair<qint64, qint64> valueCounts = counts(text);
    if (valueCounts.second == 0) {
        individuals.resize(static_cast<int>(qMin<qint64>(valueCounts.first, maximumSize)));
    } else {
        QString copy(text);
        QTextStream stream(&copy, QIODevice::ReadOnly);
        while (!stream.atEnd()) {
            const QString line = stream.readLine().simplified();
            if (line.isEmpty()) continue;
            individuals.append(line.split(' '));
        }
    }
}
