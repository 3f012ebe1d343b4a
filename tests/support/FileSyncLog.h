#pragma once

#include "platform/FileSyncObserver.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace quillnest::test {

// Records, for its lifetime, the steps the file operations take to make a write durable, each as a line:
// "flush file <path>", "rename <from> -> <to>", "flush folder <path>".
class FileSyncLog : public FileSyncObserver
{
public:
    FileSyncLog() { FileSyncObserver::install(this); }
    ~FileSyncLog() override { FileSyncObserver::install(nullptr); }
    FileSyncLog(const FileSyncLog&) = delete;
    FileSyncLog& operator=(const FileSyncLog&) = delete;

    void fileFlushed(const QString& path) override { m_lines << QStringLiteral("flush file ") + path; }
    void renamed(const QString& from, const QString& to) override
    {
        m_lines << QStringLiteral("rename %1 -> %2").arg(from, to);
    }
    void folderFlushed(const QString& path) override { m_lines << QStringLiteral("flush folder ") + path; }

    const QStringList& lines() const { return m_lines; }

    // Empty when the file that took the target's name was flushed to disk before that rename and the
    // target's folder after it; otherwise what was missing, with the whole log.
    QString durablyReplaced(const QString& target) const
    {
        const QString suffix = QStringLiteral(" -> ") + target;
        qsizetype rename = -1;
        for (qsizetype i = m_lines.size() - 1; i >= 0 && rename < 0; --i) {
            if (m_lines.at(i).startsWith(QLatin1String("rename ")) && m_lines.at(i).endsWith(suffix))
                rename = i;
        }
        if (rename < 0)
            return problem(QStringLiteral("nothing was renamed to ") + target);
        const QString from = m_lines.at(rename).mid(7).chopped(suffix.size());
        if (!m_lines.mid(0, rename).contains(QStringLiteral("flush file ") + from))
            return problem(QStringLiteral("%1 was not flushed before its rename").arg(from));
        const QString folder = QStringLiteral("flush folder ") + QFileInfo(target).path();
        if (!m_lines.mid(rename + 1).contains(folder))
            return problem(QStringLiteral("the folder was not flushed after the rename to ") + target);
        return {};
    }

private:
    QString problem(const QString& what) const
    {
        return what + QStringLiteral("\n  ") + m_lines.join(QStringLiteral("\n  "));
    }

    QStringList m_lines;
};

} // namespace quillnest::test
