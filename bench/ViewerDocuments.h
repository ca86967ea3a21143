/*
 * Builds the XML items that the viewer benchmarks put into output documents: a table, regression,
 * line, bar, histogram and pie charts, and a network graph, each sized by its arguments. Within an
 * item, the values of a list are joined by backslashes. The values come from fixed arithmetic
 * patterns rather than chance, so the same arguments always give the same text and the same cost.
 * Each builder works on its own, except that pieDocument pads its legend names with longText.
 */
#pragma once

#include <QString>
#include <QStringList>

// Items of output documents that the viewer benchmarks open: charts, tables
// and drawings of a given size, as the engine writes them.

// A text of the given length that is no word of the page's own.
inline QString longText(int length)
{
    // Reserving the full length up front lets the loop append without the string growing again.
    QString text;
    text.reserve(length);
    // Since 7 and 26 share no factor, the letter index (i * 7) % 26 visits all 26 letters before
    // it repeats: i = 0, 1, 2, 3, 4 give "a", "h", "o", "v", "c".
    for (int i = 0; i < length; ++i) text += QLatin1Char(char('a' + (i * 7) % 26));
    return text;
}

// Rows are separated by newlines and the cells within a row by backslashes; row names are 1 to
// rows, separated by backslashes.
inline QString tableDocument(int rows, int columns)
{
    QString data;
    QString names;
    for (int i = 0; i < rows; ++i) {
        if (i > 0) {
            data += QLatin1Char('\n');
            names += QLatin1Char('\\');
        }
        names += QString::number(i + 1);
        for (int j = 0; j < columns; ++j) {
            if (j > 0) data += QLatin1Char('\\');
            // Cell (i, j) holds ((i * 7 + j * 13) % 1000) / 10, which lies between 0 and 99.9; row
            // 1, column 2 gives 33 / 10 = 3.3.
            data += QString::number((i * 7 + j * 13) % 1000 / 10.0, 'g', 6);
        }
    }
    // Column names come from the six letters a to f, and mid(0, columns) keeps only the first
    // columns of them, so a table with more than six columns still gets six names.
    return QStringLiteral("<Table Title=\"Outputs\"><Caption>Output table</Caption><Data>") + data
        + QStringLiteral("</Data><RowsName>") + names
        + QStringLiteral("</RowsName><ColumnsName>")
        + QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                       QStringLiteral("e"), QStringLiteral("f")})
              .mid(0, columns)
              .join(QLatin1Char('\\'))
        + QStringLiteral("</ColumnsName>"
                         "<RowHeadingsWidth>6</RowHeadingsWidth><ColumnHeadingsWidth>6</ColumnHeadingsWidth>"
                         "<Alignment>right</Alignment></Table>");
}

inline QString regressionDocument(int points)
{
    QString x;
    QString y;
    for (int i = 0; i < points; ++i) {
        if (i > 0) {
            x += QLatin1Char('\\');
            y += QLatin1Char('\\');
        }
        // x runs over [0, 1) in steps of 1 / points; when points is 0 the loop never runs, so
        // there is no division by zero.
        const double target = double(i) / points;
        x += QString::number(target, 'g', 6);
        // The offset ((i * 37) % 100 - 50) / 1000 stays within -0.05 to 0.049, so y keeps inside
        // the stated limits of -0.1 and 1.1; i = 1 of 10 gives x = 0.1 and y = 0.1 - 0.013 =
        // 0.087.
        y += QString::number(target + ((i * 37) % 100 - 50) / 1000.0, 'g', 6);
    }
    return QStringLiteral("<LinearRegressionChart Title=\"Regression\"><Caption>Outputs against targets</Caption>"
                          "<XLabel>Target</XLabel><YLabel>Output</YLabel><XData>")
        + x + QStringLiteral("</XData><YData>") + y
        + QStringLiteral("</YData><XMinimum>0</XMinimum><XMaximum>1</XMaximum><YMinimum>-0.1</YMinimum>"
                         "<YMaximum>1.1</YMaximum><Intercept>0</Intercept><Slope>1</Slope></LinearRegressionChart>");
}

// A line through the given number of points, x rising, y a saw tooth.
inline QString lineDocument(int points)
{
    QString x;
    QString y;
    // The reserves allow about nine characters per x value (a six-digit fraction and its
    // backslash) and six per y value (at most three digits and a backslash).
    x.reserve(points * 9);
    y.reserve(points * 6);
    for (int i = 0; i < points; ++i) {
        if (i > 0) {
            x += QLatin1Char('\\');
            y += QLatin1Char('\\');
        }
        x += QString::number(double(i) / points, 'g', 6);
        // (i * 37) % 1000 climbs in steps of 37 and wraps below 1000, which makes the saw tooth
        // that YMaximum 1000 bounds.
        y += QString::number((i * 37) % 1000);
    }
    return QStringLiteral("<LineChart Title=\"Line\"><Caption>Line</Caption><XLabel>x</XLabel><YLabel>y</YLabel><XData>")
        + x + QStringLiteral("</XData><YData>") + y
        + QStringLiteral("</YData><XMinimum>0</XMinimum><XMaximum>1</XMaximum><YMinimum>0</YMinimum>"
                         "<YMaximum>1000</YMaximum></LineChart>");
}

inline QString barsDocument(int bars)
{
    QStringList values;
    QStringList names;
    for (int i = 0; i < bars; ++i) {
        // The bar values repeat 0 to 9, so they always stay under the stated maximum of 10.
        values << QString::number(i % 10);
        names << QStringLiteral("b%1").arg(i + 1);
    }
    return QStringLiteral("<BarsChart Title=\"Bars\"><Caption>Bars</Caption><Data>") + values.join(QLatin1Char('\\'))
        + QStringLiteral("</Data><Names>") + names.join(QLatin1Char('\\'))
        + QStringLiteral("</Names><Maximum>10</Maximum></BarsChart>");
}

inline QString histogramDocument(int bins)
{
    QStringList centers;
    QStringList frequencies;
    for (int i = 0; i < bins; ++i) {
        // Bin i is centred at i + 0.5 and has frequency (i * 37) % 100, which lies in 0 to 99,
        // under the maximum of 100; bin 3 gives center 3.5 and frequency 11.
        centers << QString::number(i + 0.5);
        frequencies << QString::number((i * 37) % 100);
    }
    return QStringLiteral("<HistogramChart Title=\"Histogram\"><Caption>Histogram</Caption><Centers>")
        + centers.join(QLatin1Char('\\')) + QStringLiteral("</Centers><Frequencies>")
        + frequencies.join(QLatin1Char('\\'))
        + QStringLiteral("</Frequencies><Maximum>100</Maximum></HistogramChart>");
}

// A pie whose legend names are "s" and the slice's number, followed by
// letters up to the given length.
inline QString pieDocument(int slices, int nameLength = 0)
{
    QStringList values;
    QStringList names;
    const QString letters = longText(nameLength);
    for (int i = 0; i < slices; ++i) {
        // Slice values cycle through 1 to 7, so no slice is ever zero.
        values << QString::number(1 + i % 7);
        const QString name = QStringLiteral("s%1").arg(i + 1);
        // The name is padded with letters up to nameLength: with nameLength 10, slice 3 becomes
        // "s3" followed by "ahovcjqx". With the default of 0, letters is empty and the names stay
        // "s1", "s2" and so on.
        names << name + letters.left(nameLength - name.size());
    }
    return QStringLiteral("<PieChart Title=\"Pie\"><Caption>Pie</Caption><Data>") + values.join(QLatin1Char('\\'))
        + QStringLiteral("</Data><Names>") + names.join(QLatin1Char('\\')) + QStringLiteral("</Names></PieChart>");
}

// Input, scaling, hidden and output layers, as the engine writes them.
inline QString networkDocument(int inputs, int hidden, int outputs)
{
    QStringList inputNames;
    // Input names are x1 to xN and output names y1 to yN, numbered from 1.
    for (int i = 1; i <= inputs; ++i) inputNames << QStringLiteral("x%1").arg(i);
    QStringList outputNames;
    for (int i = 1; i <= outputs; ++i) outputNames << QStringLiteral("y%1").arg(i);
    // The architecture lists the input count twice (the input and scaling layers), then the hidden
    // count, then the output count twice; 3, 5 and 2 give "3\3\5\2\2".
    return QStringLiteral("<NeuralNetworkGraph Title=\"Network\"><Caption>Network</Caption>"
                          "<LearningTask>PatternRecognition</LearningTask><InputsName>")
        + inputNames.join(QLatin1Char('\\')) + QStringLiteral("</InputsName><Architecture>%1\\%1\\%2\\%3\\%3")
                                                  .arg(inputs)
                                                  .arg(hidden)
                                                  .arg(outputs)
        + QStringLiteral("</Architecture><OutputsName>") + outputNames.join(QLatin1Char('\\'))
        + QStringLiteral("</OutputsName></NeuralNetworkGraph>");
}

