#ifndef HELPERS_H
#define HELPERS_H

#include <QString>
#include <QStringList>

class QIODevice;
class QStringRef;

// Free helpers shared by the pages.

QString getDocumentsPath();

// Draws come from one 15-bit generator with a fixed seed (see RandomGenerator),
// so every run of the editor draws the same sequence.
double calculateRandomUniform(const double& minimum, const double& maximum);
double calculateRandomNormal(const double& mean, const double& standardDeviation);

double calculateTableHeight(const unsigned& rowsNumber);

QString arrangeText(const QString& text);

QStringList shuffleStringList(const QStringList& list);

// Writes the text as UTF-8 a block at a time, so that no copy of a long text
// is made whole. False when the device refuses a block.
bool writeUtf8(QIODevice& device, const QStringRef& text);

// "Error: Cannot write project file F to disc.", with the reason a write gave
// after the file was opened.
QString writeFailureLine(const QString& documentKind, const QString& fileName, const QString& reason = QString());

#endif
