#ifndef TEST_DATASET_SUPPORT_H
#define TEST_DATASET_SUPPORT_H

// A project with its pages wired to a main window, in a folder of its own.

#include "EditorTestSupport.h"

#include "DataSetWidget.h"
#include "MainWindow.h"
#include "OutputWidget.h"
#include "Project.h"
#include "RandomGenerator.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

class DataSetFixture
{
public:
    explicit DataSetFixture(Project::LearningTask learningTask = Project::FunctionRegression)
        : mainWindow((initEditorResources(), new MainWindow))
    {
        RandomGenerator::seed();
        project = new Project(mainWindow.get());
        project->setLocation(QDir(folder.path()));
        project->setLearningTask(learningTask);
        page = project->getDataSetWidget();
    }

    // Events left waiting make every widget's deletion search a long queue.
    ~DataSetFixture()
    {
        QCoreApplication::sendPostedEvents();
        delete project;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QString write(const QString& name, const QByteArray& content) const
    {
        QDir(folder.path()).mkpath(QFileInfo(path(name)).path());
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly)) {
            qFatal("cannot write fixture");
        }
        file.write(content);
        return name;
    }

    // A data file of the given size whose value at (i, j) is i * 0.5 + j.
    QString writeMatrix(const QString& name, int instances, int variables) const
    {
        QByteArray content;
        for (int i = 0; i < instances; ++i) {
            for (int j = 0; j < variables; ++j) {
                content += QByteArray::number(i * 0.5 + j);
                content += j + 1 < variables ? ' ' : '\n';
            }
        }
        return write(name, content);
    }

    // The text of every message line in the editor output, oldest first.
    QStringList outputLines() const { return ::outputLines(mainWindow->getOutputWidget()); }

    // Loads and returns the error text, or an empty text when the load passed.
    QString load(const QString& name)
    {
        try {
            page->setDataFile(name);
        } catch (const std::logic_error& error) {
            return QString::fromUtf8(error.what());
        }
        QCoreApplication::sendPostedEvents();
        return QString();
    }

    template <typename T>
    T* control(const char* name) const { return page->findChild<T*>(name); }

    QString field(const char* name) const { return control<QLineEdit>(name)->text(); }

    QComboBox* variableCombo(int row) const
    {
        return qobject_cast<QComboBox*>(control<QTableWidget>("variablesTableWidget")->cellWidget(row, 3));
    }

    QComboBox* instanceCombo(int instance) const
    {
        return qobject_cast<QComboBox*>(control<QTableWidget>("instancesTableWidget")->cellWidget(instance / 10, instance % 10));
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> mainWindow;
    Project* project = nullptr;
    DataSetWidget* page = nullptr;
};

inline QString xmlText(const QDomDocument& document)
{
    return document.toString(1);
}

inline QDomDocument parseXml(const QString& text)
{
    QDomDocument document;
    if (!document.setContent(text)) {
        qFatal("fixture is not XML");
    }
    return document;
}

#endif
