#ifndef NEWPROJECTDIALOG_H
#define NEWPROJECTDIALOG_H

#include <QDialog>

namespace Ui {
class NewProjectDialog;
}

// Asks for the learning task, name and folder of a new project.
class NewProjectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewProjectDialog(QWidget* parent = nullptr);
    ~NewProjectDialog() override;

    QString getName() const;
    QString getLocation() const;
    QString getLearningTask() const;

public slots:
    bool getCreateProjectDirectory() const;
    void insertLearningTaskDescription();
    void browseLocation();
    void checkNameLocation();

private:
    Ui::NewProjectDialog* ui;
};

#endif
