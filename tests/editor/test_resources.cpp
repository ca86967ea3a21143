/*
 * Checks the resources the editor and viewer ship with, each check a private slot run in
 * declaration order by QtTest. Icons must exist under ':/' paths and draw visible pixels. Tutorial
 * images must keep a 75:60 shape. The viewer's SVGs, read from the source tree, must render and be
 * listed in viewer.qrc. The stylesheet must parse without warnings, style controls by object name
 * and keep the drop-down highlight readable. The application-wide stylesheet is shared state:
 * several slots set it, and cleanupTestCase clears it.
 */
#include "EditorTestSupport.h"

#include <QtTest>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgRenderer>

#include <memory>

// Lets the styleSheetRule data table carry a QMargins column through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(QMargins)

namespace {

// Every icon the editor's windows, pages, dialogs and panels ask for.
const char* const editorIcons[] = {
    "kyvern_editor", "kyvern_designer", "kyvern_editor_banner", "home",
    "new_project", "open_project", "save_project", "save_project_as", "close_project",
    "edit_text", "exit", "about", "task_manager", "check", "undo", "redo", "cut_", "copy",
    "paste", "delete", "output", "next_page", "previous_page", "next_page_grey",
    "kyvern_viewer", "kyvern_assistant", "web", "clear", "data_set", "neural_network",
    "performance_functional", "training_strategy", "testing_analysis", "task",
    "collapse_list", "expand_list", "simple_function_regression",
    "simple_pattern_recognition", "yacht_hydrodynamics", "iris_flowers",
    "airfoil_self_noise", "breast_cancer", "clear_output", "stop_engine", "error",
    "warning", "information", "browse_data_file",
};

// The viewer compiles its own resource file; here only the drawings are checked.
const char* const viewerIcons[] = {
    "kyvern_viewer", "open_output", "save_project", "save_project_as", "close_project",
    "export_pdf", "print", "print_preview", "exit", "check", "collapse_list", "expand_list",
    "clear_list", "kyvern_assistant", "web", "about", "text", "data_set", "neural_network",
    "performance_functional", "training_strategy", "testing_analysis", "table", "pie_chart",
    "bars_chart", "bars_chart_vertical", "line_chart", "scatter_chart",
    "linear_regression_chart", "graph_neural_network",
};

// Base names of JPEGs under ':/images/images/', one tutorialImage row each.
const char* const tutorialImages[] = {
    "introduction_to_neural_networks", "applications_of_neural_networks",
    "getting_started_with_kyvern_designer", "tasks_reference",
};

// Scans row by row and stops at the first pixel with nonzero alpha. A null image has zero height
// and so counts as blank, which makes a failed render fail the check.
bool hasVisiblePixels(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

// Returns a null image when the SVG cannot be loaded or parsed, so callers need no separate
// validity check.
QImage renderSvg(const QString& path, const QSize& size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    // QImage leaves new pixel data uninitialised; without the transparent fill, leftover bytes
    // could read as visible pixels even if the renderer drew nothing.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Cleared before and filled only while catchMessage is installed in styleSheetParses.
QStringList caughtMessages;

void catchMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Debug and info output is ignored, so only warnings and worse fail the stylesheet check.
    if (type != QtDebugMsg && type != QtInfoMsg)
        caughtMessages << message;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once, before any slot opens a ':/' path.
        initEditorResources();
    }

    void editorIcon_data()
    {
        QTest::addColumn<QString>("path");
        // One row per name, e.g. "home" gives ":/icons/icons/home.svg".
        for (const char* name : editorIcons)
            QTest::newRow(name) << QStringLiteral(":/icons/icons/%1.svg").arg(QLatin1String(name));
    }
    void editorIcon()
    {
        QFETCH(QString, path);
        // Existence is checked first so a missing file is reported by its path rather than by a
        // later null icon.
        QVERIFY2(QFile::exists(path), qPrintable(path));
        const QIcon icon(path);
        QVERIFY(!icon.isNull());
        // A pixmap proves QIcon can produce the icon at toolbar size; the direct render below also
        // catches an SVG that loads but draws nothing.
        QVERIFY(!icon.pixmap(24, 24).isNull());
        QVERIFY(hasVisiblePixels(renderSvg(path, QSize(24, 24))));
    }

    void tutorialImage_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* name : tutorialImages)
            QTest::newRow(name) << QStringLiteral(":/images/images/%1.jpg").arg(QLatin1String(name));
    }
    // Cross-multiplying avoids integer division: 300x240 passes (300*60 = 240*75 = 18000), while
    // 300x200 fails.
    void tutorialImage()
    {
        QFETCH(QString, path);
        const QPixmap pixmap(path);
        QVERIFY2(!pixmap.isNull(), qPrintable(path));
        // The start page draws them at 75 x 60.
        QCOMPARE(pixmap.width() * 60, pixmap.height() * 75);
    }

    void viewerArtwork_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // Read from the source tree, since these files are not in this test's resources.
        const QString resources = QStringLiteral(KYVERN_SOURCE_DIR "/resources/");
        for (const char* name : viewerIcons)
            QTest::newRow(name) << resources + "icons/" + name + ".svg" << QSize(24, 24);
        // The banner and error drawings are rendered at their own sizes rather than 24x24.
        QTest::newRow("page banner") << resources + "viewer-page/kyvern_viewer_banner.svg" << QSize(400, 90);
        QTest::newRow("page error") << resources + "viewer-page/error.svg" << QSize(50, 50);
    }
    void viewerArtwork()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QVERIFY2(hasVisiblePixels(renderSvg(path, size)), qPrintable(path));
    }

    void viewerResourceFileListsItsIcons()
    {
        QFile qrc(QStringLiteral(KYVERN_SOURCE_DIR "/resources/viewer.qrc"));
        QVERIFY(qrc.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&qrc));
        QStringList listed;
        const QDomNodeList files = document.elementsByTagName(QStringLiteral("file"));
        for (int i = 0; i < files.size(); ++i) {
            const QDomElement file = files.at(i).toElement();
            // The prefix comes from the enclosing element, so a file outside a prefixed element
            // gets an empty prefix and a path like ":/icons/..." without the leading prefix.
            const QString prefix = file.parentNode().toElement().attribute(QStringLiteral("prefix"));
            listed << QLatin1Char(':') + prefix + QLatin1Char('/') + file.text();
        }
        for (const char* name : viewerIcons) {
            const QString path = QStringLiteral(":/icons/icons/%1.svg").arg(QLatin1String(name));
            QVERIFY2(listed.contains(path), qPrintable(path));
        }
    }

    void styleSheetParses()
    {
        QFile file(QStringLiteral(":/stylesheets/stylesheets/stylesheet.qss"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        QVERIFY(!text.trimmed().isEmpty());

        caughtMessages.clear();
        // The handler is installed only around setting and polishing the sheet, and the previous
        // one is restored before the check, so other slots' messages go to the usual output.
        const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
        qApp->setStyleSheet(text);
        QWidget page;
        // These children carry object names that rules select on, so name-based selectors are
        // evaluated too. The page owns them and deletes them when it goes out of scope.
        new QComboBox(&page);
        (new QLabel(&page))->setObjectName(QStringLiteral("variablesLabel"));
        (new QLineEdit(&page))->setObjectName(QStringLiteral("variablesNumberLineEdit"));
        (new QPushButton(&page))->setObjectName(QStringLiteral("browsePushButton"));
        (new QPushButton(&page))->setObjectName(QStringLiteral("newProjectLabelPushButton"));
        (new QSpinBox(&page))->setObjectName(QStringLiteral("pointsNumberSpinBox"));
        // Polishing applies the sheet to each widget now, while the handler is still installed, so
        // any warning raised is caught.
        page.ensurePolished();
        for (QWidget* child : page.findChildren<QWidget*>())
            child->ensurePolished();
        qInstallMessageHandler(previous);
        QVERIFY2(caughtMessages.isEmpty(), qPrintable(caughtMessages.join('\n')));
    }

    // The item under the pointer in a drop-down list is drawn in colours of
    // its own: a background unlike the other items and text unlike it.
    void comboBoxPopupHighlightIsReadable()
    {
        QFile file(QStringLiteral(":/stylesheets/stylesheets/stylesheet.qss"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromLatin1(file.readAll()));

        QWidget window;
        window.resize(300, 200);
        auto* combo = new QComboBox(&window);
        combo->addItems({QStringLiteral("Logistic"), QStringLiteral("HyperbolicTangent"), QStringLiteral("Linear")});
        window.show();
        // The popup and its colours can only be grabbed once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window, Waits::hangBound));
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        WAIT_UNTIL(view->isVisible(), "the drop-down list shown");
        const QModelIndex hovered = view->model()->index(1, 0);
        // Setting the current index and selecting row 1 stands for the pointer being over
        // "HyperbolicTangent"; row 0 is the unhighlighted comparison.
        view->setCurrentIndex(hovered);
        view->selectionModel()->select(hovered, QItemSelectionModel::ClearAndSelect);
        WAIT_FOR_POSTED_EVENTS();

        const QImage image = view->viewport()->grab().toImage();
        // Counts each colour in the inclusive pixel rectangle.
        auto colours = [&image](const QRect& rect) {
            QMap<QRgb, int> counts;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image.pixel(x, y)];
            return counts;
        };
        const auto dominant = [](const QMap<QRgb, int>& counts) {
            // Starts from colour 0, whose count is zero unless that colour occurs. Ties keep the
            // lower QRgb, since the map iterates in ascending key order.
            QRgb best = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > counts.value(best)) best = it.key();
            return best;
        };
        const qreal ratio = view->viewport()->devicePixelRatioF();
        // visualRect is in logical coordinates but the grab is in device pixels. With ratio 2,
        // (0,20) 100x20 becomes (0,40) 200x40, then shrinks by one pixel per side to (1,41) 198x38
        // to skip item borders. It is then clipped to the image.
        auto pixels = [ratio, &image](const QRect& rect) {
            return QRect(rect.topLeft() * ratio, rect.size() * ratio).adjusted(1, 1, -1, -1) & image.rect();
        };
        const QMap<QRgb, int> highlighted = colours(pixels(view->visualRect(hovered)));
        const QMap<QRgb, int> other = colours(pixels(view->visualRect(view->model()->index(0, 0))));
        const QRgb background = dominant(highlighted);
        // The highlight must differ from an ordinary row and must not be white.
        QVERIFY(background != dominant(other));
        QVERIFY(background != qRgb(255, 255, 255));
        // Text: pixels far darker than the highlight.
        int textPixels = 0;
        // With a background grey of 200, only colours with qGray below 100 count as text.
        for (auto it = highlighted.cbegin(); it != highlighted.cend(); ++it)
            if (qGray(it.key()) + 100 < qGray(background)) textPixels += it.value();
        QVERIFY2(textPixels > 20, qPrintable(QString::number(textPixels)));
        combo->hidePopup();
    }

    // Rules select controls by object name: a misspelt name silently loses its look.
    void styleSheetRule_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("fixedWidth");   // outer box; -1: not fixed
        QTest::addColumn<int>("fixedHeight");  // outer box; -1: not fixed
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QMargins>("margins");

        // All-zero margins: the expected value for rows whose rule sets no margins.
        const QMargins none;
        // A name no other row uses, checking the rule every QComboBox gets: height fixed at 20,
        // width free.
        QTest::newRow("any combo box") << "QComboBox" << "anyComboBox" << -1 << 20 << false << none;
        QTest::newRow("method combo box") << "QComboBox" << "qnmTrainingRateMethodCBB" << 200 << 20 << false << none;
        QTest::newRow("direction combo box") << "QComboBox" << "directionComboBox" << 200 << 20 << false << none;
        QTest::newRow("scaling combo box") << "QComboBox" << "scalingMethodComboBox" << 200 << 20 << false << none;
        QTest::newRow("data file heading") << "QLabel" << "dataFileLabel" << -1 << -1 << true << none;
        QTest::newRow("variables heading") << "QLabel" << "variablesLabel" << -1 << -1 << true << QMargins(0, 40, 0, 0);
        QTest::newRow("parameters heading") << "QLabel" << "parametersLabel" << -1 << -1 << false << QMargins(0, 40, 0, 0);
        QTest::newRow("examples heading") << "QLabel" << "examplesLabel" << -1 << -1 << true << none;
        QTest::newRow("training parameters title") << "QLabel" << "lmaTrainingParametersLabel" << -1 << -1 << true << QMargins(100, 0, 0, 10);
        QTest::newRow("stopping criteria title") << "QLabel" << "eaStoppingCriteriaLabel" << -1 << -1 << true << QMargins(100, 20, 0, 10);
        QTest::newRow("parameter label") << "QLabel" << "rsFirstTrainingRateLabel" << -1 << -1 << false << QMargins(100, 0, 0, 0);
        QTest::newRow("norm weight label") << "QLabel" << "neuralParametersNormWeightLabel" << -1 << -1 << false << QMargins(95, 0, 0, 0);
        QTest::newRow("plain label") << "QLabel" << "nameLabel" << -1 << -1 << false << none;
        QTest::newRow("count field") << "QLineEdit" << "parametersNumberLineEdit" << 100 << 20 << false << none;
        QTest::newRow("parameter field") << "QLineEdit" << "rsFirstTraningRateLineEdit" << 100 << 20 << false << none;
        QTest::newRow("data file name") << "QLineEdit" << "dataFileNameLineEdit" << -1 << 40 << false << QMargins(0, 0, 0, 20);
        QTest::newRow("spin box") << "QSpinBox" << "lmaMaximumTimeSB" << 100 << 20 << false << none;
        QTest::newRow("ratio spin box") << "QDoubleSpinBox" << "testingDoubleSpinBox" << 100 << 20 << false << none;
        QTest::newRow("list") << "QListWidget" << "learningTaskListWidget" << 225 << -1 << false << none;
    }
    void styleSheetRule()
    {
        QFETCH(QString, kind);
        QFETCH(QString, objectName);
        QFETCH(int, fixedWidth);
        QFETCH(int, fixedHeight);
        QFETCH(bool, bold);
        QFETCH(QMargins, margins);

        QFile file(QStringLiteral(":/stylesheets/stylesheets/stylesheet.qss"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromLatin1(file.readAll()));

        std::unique_ptr<QWidget> widget;
        // An unknown kind leaves the pointer null, and the check below fails the row.
        if (kind == "QComboBox") widget.reset(new QComboBox);
        else if (kind == "QLabel") widget.reset(new QLabel(QStringLiteral("text")));
        else if (kind == "QLineEdit") widget.reset(new QLineEdit);
        else if (kind == "QSpinBox") widget.reset(new QSpinBox);
        else if (kind == "QDoubleSpinBox") widget.reset(new QDoubleSpinBox);
        else if (kind == "QListWidget") widget.reset(new QListWidget);
        QVERIFY(widget);
        // The name must be set before polishing, because rules select on it and polishing is when
        // the sheet is applied.
        widget->setObjectName(objectName);
        widget->ensurePolished();

        // Every row expects the same font family and pixel size; only boldness varies.
        QCOMPARE(widget->font().family(), QStringLiteral("Arial"));
        QCOMPARE(widget->font().pixelSize(), 12);
        QCOMPARE(widget->font().bold(), bold);
        // The rule sizes the content; the style adds its frame around it.
        const int frameAllowance = 8;
        if (fixedWidth >= 0) {
            QCOMPARE(widget->minimumWidth(), widget->maximumWidth());
            QVERIFY2(widget->minimumWidth() >= fixedWidth
                         && widget->minimumWidth() <= fixedWidth + frameAllowance,
                     qPrintable(QString::number(widget->minimumWidth())));
        } else {
            // An unfixed dimension must keep the default maximum, so a rule that fixes it by
            // mistake fails.
            QCOMPARE(widget->maximumWidth(), QWIDGETSIZE_MAX);
        }
        if (fixedHeight >= 0) {
            QCOMPARE(widget->minimumHeight(), widget->maximumHeight());
            QVERIFY2(widget->minimumHeight() >= fixedHeight
                         && widget->minimumHeight() <= fixedHeight + frameAllowance,
                     qPrintable(QString::number(widget->minimumHeight())));
        } else {
            QCOMPARE(widget->maximumHeight(), QWIDGETSIZE_MAX);
        }
        // Margins are compared only for labels; other kinds ignore the margins column.
        if (auto label = qobject_cast<QLabel*>(widget.get())) {
            QCOMPARE(label->contentsMargins(), margins);
        }
        if (auto lineEdit = qobject_cast<QLineEdit*>(widget.get())) {
            // Only line edits with a fixed width are required to be right-aligned.
            if (fixedWidth >= 0)
                QVERIFY(lineEdit->alignment() & Qt::AlignRight);
        }
        // QSpinBox and QDoubleSpinBox both derive from QAbstractSpinBox, so both spin-box rows
        // need right alignment.
        if (auto spinBox = qobject_cast<QAbstractSpinBox*>(widget.get()))
            QVERIFY(spinBox->alignment() & Qt::AlignRight);
    }

    void cleanupTestCase()
    {
        // Clears the application-wide sheet that styleSheetParses,
        // comboBoxPopupHighlightIsReadable and styleSheetRule set.
        qApp->setStyleSheet(QString());
    }
};

// Creates the application object and runs the private slots in declaration order, each data-driven
// slot once per row.
QTEST_MAIN(TestResources)
#include "test_resources.moc"
