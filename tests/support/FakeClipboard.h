#pragma once

#include "platform/Clipboard.h"

namespace quillnest::test {

// A clipboard that holds a file list; setContent() is another program copying files.
class FakeClipboard : public Clipboard
{
    Q_OBJECT
public:
    using Clipboard::Clipboard;

    QStringList files() const override { return m_files; }
    void setFiles(const QStringList& paths) override
    {
        m_files = paths;
        emit changed();
    }
    void setContent(const QStringList& paths) { setFiles(paths); }

private:
    QStringList m_files;
};

} // namespace quillnest::test
