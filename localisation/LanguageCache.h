#pragma once

#include "settings/IniDocument.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace quillnest {

// The language files, each parsed once and kept until it changes on disk. A window's translation asks for
// dozens of keys; reading the file for each of them made opening a window read it dozens of times. Every
// lookup still compares the file's size and times with those it was parsed at, so an edited or replaced file
// is seen by the next lookup and nothing needs to be told to forget.
class LanguageCache
{
public:
    // The one cache of the program; the language files are shared by every window.
    static LanguageCache& shared();

    // The key's value in the section of the file; empty text when the file, the section or the key is
    // missing or the file cannot be read. A file that could not be read is tried again by the next lookup.
    QString value(const QString& file, const QString& section, const QString& key);

    // How many times the file was read and parsed since the cache was made; for tests.
    int parseCount(const QString& file) const { return m_parses.value(file); }

private:
    // What the file looked like when it was parsed. A missing file is a stamp of its own, so its creation
    // is noticed.
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime changed;

        bool operator==(const Stamp& other) const = default;
    };
    struct Entry
    {
        Stamp stamp;
        IniDocument document;
    };

    static Stamp stampOf(const QString& file);
    const IniDocument* document(const QString& file);

    QHash<QString, Entry> m_entries;
    QHash<QString, int> m_parses;
};

} // namespace quillnest
