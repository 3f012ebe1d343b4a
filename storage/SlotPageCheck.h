#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <mutex>
#include <thread>

struct sqlite3;

namespace quillnest {

// SQLite's quick check of a snapshot slot, on a connection and a thread of its own, run while the caller
// copies the slot's rows: a load then waits for the longer of the two rather than for both (at a million
// items the check reads the whole file for a third of the copy's time). The slot is only read.
class SlotPageCheck
{
public:
    // Starts the check of the file that `uri` opens read-only; `path` is the file as messages name it.
    SlotPageCheck(QString path, QByteArray uri);
    // Cancels a check still running and waits for its end.
    ~SlotPageCheck();
    SlotPageCheck(const SlotPageCheck&) = delete;
    SlotPageCheck& operator=(const SlotPageCheck&) = delete;

    // Ends the check as soon as SQLite can: its verdict is no longer wanted.
    void cancel();
    // Waits for the check and gives SQLite's verdict: "ok", or the first damage it found. A file SQLite
    // cannot read at all is its failure, naming the file.
    Result<QString> verdict();

private:
    void run();

    const QString m_path;
    const QByteArray m_uri;
    std::mutex m_mutex;
    // The check's connection while it is open, so that cancel() can interrupt it.
    sqlite3* m_db = nullptr;
    bool m_cancelled = false;
    Result<QString> m_verdict = QString();
    std::thread m_thread;
};

} // namespace quillnest
