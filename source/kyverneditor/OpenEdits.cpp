#include "OpenEdits.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

namespace OpenEdits {

namespace {

// A view's state is protected; only an edit in progress has an editor that
// is not one of the view's cell widgets, which hold their values themselves.
class ViewState : public QAbstractItemView
{
public:
    static bool editing(const QAbstractItemView* view) { return (view->*(&ViewState::state))() == EditingState; }
};

// The editor of the view's edit in progress: the one that holds the focus,
// else the current cell's.
QWidget* openEditor(const QAbstractItemView* view, QModelIndex* index)
{
    if (!ViewState::editing(view)) return nullptr;
    const QWidget* viewport = view->viewport();
    for (QWidget* widget = QApplication::focusWidget(); widget && widget != view; widget = widget->parentWidget()) {
        if (widget->parentWidget() != viewport) continue;
        const QModelIndex at = view->indexAt(widget->geometry().center());
        if (view->indexWidget(at) == widget) {
            *index = at;
            return widget;
        }
        break;
    }
    *index = view->currentIndex();
    return view->indexWidget(*index);
}

// Commits and closes the editor as leaving the cell would; an editor whose
// text its validator does not take is left open and refused instead.
QString commit(const QAbstractItemView* view)
{
    QModelIndex index;
    QWidget* editor = openEditor(view, &index);
    if (!editor) return QString();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor)) {
        if (!line->hasAcceptableInput())
            return "Error: Project not saved. The cell being edited holds \"" + line->text()
                   + "\", which it does not take.";
    }
    QAbstractItemDelegate* delegate = view->itemDelegate(index);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return QString();
}

// The item views among the widget's descendants; their cells' widgets are not
// searched, however many they are.
QString commitViews(const QWidget* widget)
{
    for (QObject* child : widget->children()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(child)) {
            const QString refusal = commit(view);
            if (!refusal.isEmpty()) return refusal;
        } else if (auto* inner = qobject_cast<QWidget*>(child)) {
            const QString refusal = commitViews(inner);
            if (!refusal.isEmpty()) return refusal;
        }
    }
    return QString();
}

// A field keeps the focus, but its edit is finished as if it had been left:
// the text it shows is then the one its page writes.
void finishFocusedField(const QWidget* window)
{
    QPointer<QWidget> field = QApplication::focusWidget();
    if (!field || !window->isAncestorOf(field) || qobject_cast<QAbstractItemView*>(field)) return;
    field->clearFocus();
    if (field && field->isEnabled() && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
}

}

void drop(QWidget* widget)
{
    const QList<QObject*> descendants = widget->findChildren<QObject*>();
    for (QObject* descendant : descendants) QObject::disconnect(descendant, nullptr, widget, nullptr);
    for (QObject* descendant : descendants) {
        auto* view = qobject_cast<QAbstractItemView*>(descendant);
        if (!view) continue;
        QModelIndex index;
        // Closed, the editor no longer hears its focus go: nothing is committed.
        if (QWidget* editor = openEditor(view, &index))
            emit view->itemDelegate(index)->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == widget || widget->isAncestorOf(focus))) focus->clearFocus();
}

QString finish(QWidget* window)
{
    const QString refusal = commitViews(window);
    if (!refusal.isEmpty()) return refusal;
    finishFocusedField(window);
    return QString();
}

}
