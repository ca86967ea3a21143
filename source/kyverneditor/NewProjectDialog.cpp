/*
 * Dialog that asks for a new project's learning task, name and folder. The constructor selects the
 * first task, fills its description, and sets defaults of "NewProject" and the home Documents
 * folder. OK runs checkNameLocation, which accepts the dialog only when both fields are set and
 * the name holds letters, digits and underscores. The caller then reads the getters, and
 * getLearningTask maps the shown text to the task identifier.
 */
#include "NewProjectDialog.h"
#include "ui_NewProjectDialog.h"

#include "OpenEdits.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// These must equal the list items' texts; both getLearningTask and insertLearningTaskDescription
// match on them.
const QString functionRegressionText = "Function regression";
const QString patternRecognitionText = "Pattern recognition";

const QString functionRegressionDescription =
    "The task of function regression (or modelling) can be regarded as that of approximating a function "
    "from a data set consisting of input-target instances. The targets are a specification of what the "
    "response to the inputs should be. ";
const QString patternRecognitionDescription =
    "The task of pattern recognition (or classification) can be stated as the process whereby a received "
    "pattern, characterized by a distinct set of features, is assigned to one of a prescribed number of classes.";

// Fixed size shared by both line edits; the location edit appends a grey background.
const QString lineEditSize = "min-width: 350px; max-width: 350px;  min-height: 20px; max-height: 20px;";

QString documentsFolder()
{
    // The starting folder for both the location field and the browse dialog.
    return QDir::homePath() + "/Documents";
}

}

NewProjectDialog::NewProjectDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::NewProjectDialog)
{
    ui->setupUi(this);
    ui->nameLineEdit->setFocus();

    // Selects the first task and fills its description directly, since the selection signal is
    // connected only afterwards.
    QListWidgetItem* first = ui->learningTaskListWidget->item(0);
    ui->learningTaskListWidget->setCurrentItem(first);
    first->setSelected(true);
    insertLearningTaskDescription();

    ui->locationLineEdit->setReadOnly(true);
    ui->locationLineEdit->setStyleSheet(lineEditSize + "background-color: rgb(205, 205, 205);");
    ui->nameLineEdit->setStyleSheet(lineEditSize);

    connect(ui->learningTaskListWidget, &QListWidget::itemSelectionChanged,
            this, &NewProjectDialog::insertLearningTaskDescription);
    connect(ui->browseButton, &QPushButton::clicked, this, &NewProjectDialog::browseLocation);
    connect(ui->okCancelButtonBox, &QDialogButtonBox::accepted, this, &NewProjectDialog::checkNameLocation);
    // Cancel closes the dialog without the name checks.
    connect(ui->okCancelButtonBox, &QDialogButtonBox::rejected, this, &NewProjectDialog::close);

    ui->nameLineEdit->setText("NewProject");
    ui->locationLineEdit->setText(documentsFolder());
}

NewProjectDialog::~NewProjectDialog()
{
    // Removes this dialog from OpenEdits before the ui it owns is deleted.
    OpenEdits::drop(this);
    delete ui;
}

QString NewProjectDialog::getName() const
{
    return ui->nameLineEdit->text();
}

QString NewProjectDialog::getLocation() const
{
    return ui->locationLineEdit->text();
}

QString NewProjectDialog::getLearningTask() const
{
    const QListWidgetItem* item = ui->learningTaskListWidget->currentItem();
    const QString text = item ? item->text() : QString();
    // Maps the shown task text to its identifier; any other text, or no current item, throws.
    if (text == functionRegressionText) return "FunctionRegression";
    if (text == patternRecognitionText) return "PatternRecognition";

    const QString message = "Kyvern Editor Exception:\nQString NewProjectDialog::getLearningTask() const method\n"
                            "Unknown learning task text: " + text;
    throw std::logic_error(message.toStdString());
}

bool NewProjectDialog::getCreateProjectDirectory() const
{
    return ui->createDirectoryCheckBox->isChecked();
}

void NewProjectDialog::insertLearningTaskDescription()
{
    const QListWidgetItem* item = ui->learningTaskListWidget->currentItem();
    const QString text = item ? item->text() : QString();

    ui->learningTaskTextEdit->clear();
    if (text == functionRegressionText) {
        ui->learningTaskTextEdit->insertPlainText(functionRegressionDescription);
    } else if (text == patternRecognitionText) {
        ui->learningTaskTextEdit->insertPlainText(patternRecognitionDescription);
    } else {
        // Reached only when the current item matches neither task text; the description then stays
        // empty.
        QMessageBox::warning(this, "Warning Message", "Kyvern Designer exception: \nUnknown learning task.",
                             QMessageBox::Ok);
    }
}

void NewProjectDialog::browseLocation()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, "Project Directory Location", documentsFolder(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // getExistingDirectory returns an empty string on cancel, which empties the location;
    // checkNameLocation then refuses it.
    ui->locationLineEdit->clear();
    ui->locationLineEdit->insert(folder);
}

void NewProjectDialog::checkNameLocation()
{
    // Empty fields are refused first, which also covers the empty string the "*" pattern below
    // would accept.
    if (getName().isEmpty() || getLocation().isEmpty()) {
        QMessageBox::warning(this, "Alert Message", "One or more fields are empty", QMessageBox::Ok);
        return;
    }

    // Letters, digits and underscores only; anchored so a trailing line feed cannot slip past "$".
    static const QRegularExpression nameRule(QRegularExpression::anchoredPattern("[_a-zA-Z0-9]*"));
    // On refusal the name is cleared and focused so the user can type again; the dialog stays
    // open.
    if (!nameRule.match(getName()).hasMatch()) {
        QMessageBox::warning(this, "Alert Message",
                             "Special characters like '$, %, &, /, blank space' are not allowed for the name of the project.",
                             QMessageBox::Ok);
        ui->nameLineEdit->clear();
        ui->nameLineEdit->setFocus();
        return;
    }

    // Reached only when both checks pass; the caller then reads the getters.
    accept();
}
