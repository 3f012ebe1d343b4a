/*
 * Asks for an existing folder in a dialog over the parent widget set last.
 */
#include "platform/qt/QtFolderChooser.h"

#include <QDir>
#include <QFileDialog>

namespace quillnest {

QtFolderChooser::QtFolderChooser(QWidget* parent)
    : m_parent(parent)
{}

void QtFolderChooser::setParentWidget(QWidget* parent)
{
    m_parent = parent;
}

QString QtFolderChooser::chooseFolder(const QString& title)
{
    // Cancelling gives an empty string, which the separator conversion leaves empty.
    return QDir::toNativeSeparators(
        QFileDialog::getExistingDirectory(m_parent, title, QString(), QFileDialog::ShowDirsOnly));
}

} // namespace quillnest
