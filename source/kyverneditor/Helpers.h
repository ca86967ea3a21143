#ifndef HELPERS_H
#define HELPERS_H

#include <QString>
#include <QStringList>

// Free helpers shared by the pages.

QString getDocumentsPath();

// Draws come from one 15-bit generator with a fixed seed (see RandomGenerator),
// so every run of the editor draws the same sequence.
double calculateRandomUniform(const double& minimum, const double& maximum);
double calculateRandomNormal(const double& mean, const double& standardDeviation);

double calculateTableHeight(const unsigned& rowsNumber);

QString arrangeText(const QString& text);

QStringList shuffleStringList(const QStringList& list);

#endif
