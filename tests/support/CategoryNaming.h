#pragma once

#include "startup/CatalogSession.h"
#include "tree/CategoryTreeModel.h"
#include "ui/mainwindow/MainForm.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

namespace quillnest::test {

// The name editor the category tree shows now; closed ones linger until they are deleted.
inline QLineEdit* openNameEditor(const MainForm& window)
{
    const QList<QLineEdit*> editors = window.tree()->findChildren<QLineEdit*>();
    for (QLineEdit* editor : editors) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Runs an add command through the window and types the new category's name into the editor it opens, as a
// user does. The caller scripts the key the add takes. The new category, or an invalid index when no
// category was added or no editor opened.
inline QModelIndex addAndName(MainForm& window, const char* command, const QString& name)
{
    const int before = window.session().tree().nodeCount();
    if (!window.runCommand(QLatin1String(command)) || window.session().tree().nodeCount() != before + 1)
        return {};
    const QModelIndex added = window.tree()->currentIndex();
    QLineEdit* editor = openNameEditor(window);
    if (!editor)
        return {};
    // Typed as a whole: the test's key events know only ASCII.
    editor->setText(name);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits an editor's text once the key's event has been handled.
    QCoreApplication::processEvents();
    return added;
}

} // namespace quillnest::test
