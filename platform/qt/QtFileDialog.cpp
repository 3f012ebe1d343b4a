#include "platform/qt/QtFileDialog.h"

#include <QDir>
#include <QFileDialog>

namespace quillnest {

QtFileDialog::QtFileDialog(QWidget* parent)
    : m_parent(parent)
{}

void QtFileDialog::setParentWidget(QWidget* parent)
{
    m_parent = parent;
}

QStringList QtFileDialog::openFiles(const QString& title, const QString& folder, const QStringList& filters,
                                    int selectedFilter)
{
    // The dialog keeps its filters with their blanks simplified, and finds the one to select by that text.
    QString selected = filters.value(selectedFilter).simplified();
    QStringList chosen =
        QFileDialog::getOpenFileNames(m_parent, title, folder, filters.join(QStringLiteral(";;")), &selected);
    for (QString& path : chosen)
        path = QDir::toNativeSeparators(path);
    return chosen;
}

QString QtFileDialog::openFile(const QString& title, const QString& folder, const QStringList& filters,
                               int selectedFilter)
{
    QString selected = filters.value(selectedFilter).simplified();
    return QDir::toNativeSeparators(
        QFileDialog::getOpenFileName(m_parent, title, folder, filters.join(QStringLiteral(";;")), &selected));
}

} // namespace quillnest
