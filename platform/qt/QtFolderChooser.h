#pragma once

#include "platform/FolderChooser.h"

#include <QPointer>

class QWidget;

namespace quillnest {

// QFileDialog's folder chooser; the folder comes back with native separators and no trailing one.
class QtFolderChooser : public FolderChooser
{
public:
    explicit QtFolderChooser(QWidget* parent = nullptr);

    void setParentWidget(QWidget* parent);
    QString chooseFolder(const QString& title) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace quillnest
