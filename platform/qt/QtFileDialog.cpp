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

QString QtFileDialog::saveFile(const QString& title, const QString& suggested, const QStringList& filters,
                               const QString& defaultSuffix)
{
    // An object rather than the static call: only it adds the suffix to a name typed without one, before
    // the question whether to replace a file of that name.
    QFileDialog dialog(m_parent, title, suggested, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace quillnest
