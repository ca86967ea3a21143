// Prints how long the viewer takes to open documents that are small for what
// they ask of the page: a table whose long first row stands over many empty
// lines, and one task holding many items. The page must grow with the
// document, not with rows times columns nor with items squared.
#include "MainWindow.h"
#include "ViewerBenchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

// One row of `cells` cells, then `emptyLines` empty lines; the separator count
// matches one row name and `cells` column names.
QString wideTableItem(int cells, int emptyLines)
{
    QStringList row;
    QStringList columns;
    for (int j = 0; j < cells; ++j) {
        row << QString::number(j % 10);
        columns << QStringLiteral("c");
    }
    return QStringLiteral("<Table Title=\"Wide\"><Caption>Wide table</Caption><Data>") + row.join(QLatin1Char('\\'))
        + QString(emptyLines, QLatin1Char('\n')) + QStringLiteral("</Data><RowsName>r</RowsName><ColumnsName>")
        + columns.join(QLatin1Char('\\'))
        + QStringLiteral("</ColumnsName><RowHeadingsWidth>6</RowHeadingsWidth>"
                         "<ColumnHeadingsWidth>6</ColumnHeadingsWidth><Alignment>right</Alignment></Table>");
}

QString textItems(int items)
{
    QString text;
    for (int i = 0; i < items; ++i) text += QStringLiteral("<Text Title=\"Item %1\">Text %1</Text>").arg(i + 1);
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir home;
    prepareViewerBenchmark(home);
    QTextStream out(stdout);

    struct Case
    {
        QString name;
        QString items;
    };
    const QVector<Case> cases = {
        {QStringLiteral("table 1000 cells, 3000 empty lines"), wideTableItem(1000, 3000)},
        {QStringLiteral("table 1000 cells, 6000 empty lines"), wideTableItem(1000, 6000)},
        {QStringLiteral("table 4000 cells, 60000 empty lines"), wideTableItem(4000, 60000)},
        {QStringLiteral("8000 items in one task"), textItems(8000)},
        {QStringLiteral("16000 items in one task"), textItems(16000)},
        {QStringLiteral("32000 items in one task"), textItems(32000)},
    };

    const QDir folder(home.path());
    out << "case; document KB; open ms; page KB\n";
    out.flush();
    for (const Case& c : cases) {
        const QString path = writeBenchDocument(folder, QStringLiteral("bench"), c.items);
        MainWindow window;
        std::fflush(stdout);
        QElapsedTimer timer;
        timer.start();
        window.setExistingOutput(path); // reads, builds the index and the page, hands it to the web view
        const qint64 opened = timer.elapsed();
        const qint64 pageSize = window.getHtmlDocument().toString(1).size();
        out << c.name << "; " << QFileInfo(path).size() / 1024 << "; " << opened << "; " << pageSize / 1024 << "\n";
        out.flush();
    }
    return 0;
}
