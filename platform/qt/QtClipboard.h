#pragma once

#include "platform/Clipboard.h"

namespace quillnest {

// The system clipboard's file list: file URLs, as file managers put them there.
class QtClipboard : public Clipboard
{
    Q_OBJECT
public:
    explicit QtClipboard(QObject* parent = nullptr);

    QStringList files() const override;
    void setFiles(const QStringList& paths) override;
};

} // namespace quillnest
