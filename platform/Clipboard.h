#pragma once

#include <QObject>
#include <QStringList>

namespace quillnest {

// The clipboard's list of files. changed() follows every change of the clipboard's content.
class Clipboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The local files on the clipboard, as native paths; empty when it holds none.
    virtual QStringList files() const = 0;
    virtual void setFiles(const QStringList& paths) = 0;

signals:
    void changed();
};

} // namespace quillnest
