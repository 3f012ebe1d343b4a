/*
 * Lets the user pick files to open or a name to save under, each call blocking until its dialog
 * closes.
 */
#pragma once

#include "platform/FileDialog.h"

#include <QPointer>

class QWidget;

namespace quillnest {

// QFileDialog's open and save dialogs; the chosen paths come back with native separators.
class QtFileDialog : public FileDialog
{
public:
    explicit QtFileDialog(QWidget* parent = nullptr);

    void setParentWidget(QWidget* parent);
    QStringList openFiles(const QString& title, const QString& folder, const QStringList& filters,
                          int selectedFilter) override;
    // Returns an empty string when the user cancels.
    QString openFile(const QString& title, const QString& folder, const QStringList& filters,
                     int selectedFilter) override;
    QString saveFile(const QString& title, const QString& suggested, const QStringList& filters,
                     const QString& defaultSuffix) override;

private:
    // Becomes null when the widget is destroyed, so a later dialog opens without a parent.
    QPointer<QWidget> m_parent;
};

} // namespace quillnest
