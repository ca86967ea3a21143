#ifndef EVOLUTIONARYPOPULATION_H
#define EVOLUTIONARYPOPULATION_H

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The individuals of the evolutionary initialization, each a list of
// parameter values as they are written.
class EvolutionaryPopulation
{
public:
    static QPair<qint64, qint64> counts(const QString& text);
    static void checkValues(const QString& text, const QString& tag,
                            const std::function<void(const QString&)>& refusal);

    int size() const { return individuals.size(); }
    bool fits(int size, int parametersNumber) const;
    void draw(int size, unsigned parametersNumber);
    // One individual a line holding values; a text without values gives as
    // many empty individuals as it has lines, at most maximumSize.
    void read(const QString& text, int maximumSize);
    // A line an individual, each value followed by a blank.
    QString text() const;

private:
    QVector<QStringList> individuals;
};

#endif
