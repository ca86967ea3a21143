/*
 * Each name is an inline QLatin1String constant, so every file that includes the header shares one
 * object per name and can compare against it without building a QString.
 */
#ifndef OUTPUTTAGS_H
#define OUTPUTTAGS_H

#include <QLatin1String>

// Element and attribute names of the output document, shared by the reader,
// the index tree and the page builder.
namespace OutputTags {

// The document's outer structure: its root, then descriptions, tasks with their titles, and
// components.
inline const QLatin1String root("KyvernDesignerOutput");
inline const QLatin1String description("Description");
inline const QLatin1String task("Task");
inline const QLatin1String title("Title");
inline const QLatin1String component("Component");

// One name for each kind of item a page can show: texts, tables, plots, the charts and the network
// graph.
inline const QLatin1String text("Text");
inline const QLatin1String preformattedText("PreformattedText");
inline const QLatin1String table("Table");
inline const QLatin1String plot("Plot");
inline const QLatin1String pieChart("PieChart");
inline const QLatin1String barsChart("BarsChart");
inline const QLatin1String histogramChart("HistogramChart");
inline const QLatin1String lineChart("LineChart");
inline const QLatin1String scatterChart("ScatterChart");
inline const QLatin1String linearRegressionChart("LinearRegressionChart");
inline const QLatin1String neuralNetworkGraph("NeuralNetworkGraph");

// These child elements carry an item's caption and values. NetworkDrawingItem reads LearningTask,
// InputsName, Architecture and OutputsName among them.
inline const QLatin1String caption("Caption");
inline const QLatin1String data("Data");
inline const QLatin1String names("Names");
inline const QLatin1String maximum("Maximum");
inline const QLatin1String centers("Centers");
inline const QLatin1String frequencies("Frequencies");
inline const QLatin1String xLabel("XLabel");
inline const QLatin1String yLabel("YLabel");
inline const QLatin1String xData("XData");
inline const QLatin1String yData("YData");
inline const QLatin1String xMinimum("XMinimum");
inline const QLatin1String xMaximum("XMaximum");
inline const QLatin1String yMinimum("YMinimum");
inline const QLatin1String yMaximum("YMaximum");
inline const QLatin1String intercept("Intercept");
inline const QLatin1String slope("Slope");
inline const QLatin1String learningTask("LearningTask");
inline const QLatin1String inputsName("InputsName");
inline const QLatin1String architecture("Architecture");
inline const QLatin1String outputsName("OutputsName");
inline const QLatin1String rowsName("RowsName");
inline const QLatin1String columnsName("ColumnsName");
inline const QLatin1String rowHeadingsWidth("RowHeadingsWidth");
inline const QLatin1String columnHeadingsWidth("ColumnHeadingsWidth");
inline const QLatin1String alignment("Alignment");

// These are the two learning task values that checkNetworkLearningTask accepts; NetworkDrawingItem
// compares against the same texts written as literals.
inline const QLatin1String functionRegression("FunctionRegression");
inline const QLatin1String patternRecognition("PatternRecognition");

} // namespace OutputTags

#endif
