#pragma once

#include "platform/FileDialog.h"

#include <QPointer>

class QWidget;

namespace quillnest {

// QFileDialog's open dialogs; the chosen paths come back with native separators.
class QtFileDialog : public FileDialog
{
public:
    explicit QtFileDialog(QWidget* parent = nullptr);

    void setParentWidget(QWidget* parent);
    QStringList openFiles(const QString& title, const QString& folder, const QStringList& filters,
                          int selectedFilter) override;
    QString openFile(const QString& title, const QString& folder, const QStringList& filters,
                     int selectedFilter) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace quillnest
