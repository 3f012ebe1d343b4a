/*
 * Looks up translated texts in parsed language files, keeping one document per file path. Each
 * lookup takes a fresh stamp of the file and parses again only when it differs from the kept one.
 */
#include "localisation/LanguageCache.h"

#include <QFileInfo>

namespace quillnest {

LanguageCache& LanguageCache::shared()
{
    static LanguageCache cache;
    return cache;
}

QString LanguageCache::value(const QString& file, const QString& section, const QString& key)
{
    const IniDocument* parsed = document(file);
    if (parsed == nullptr)
        return {};
    return parsed->value(section, key).value_or(QString());
}

LanguageCache::Stamp LanguageCache::stampOf(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    // The change time moves also when a file is replaced by one of the same size and modification time.
    return {true, info.size(), info.lastModified(), info.metadataChangeTime()};
}

const IniDocument* LanguageCache::document(const QString& file)
{
    // Taken before the load: a file changed while it is being parsed then carries the older stamp
    // and is read again next time.
    const Stamp stamp = stampOf(file);
    const auto cached = m_entries.constFind(file);
    if (cached != m_entries.constEnd() && cached->stamp == stamp)
        return &cached->document;

    // Counted before the outcome is known, so failed loads count too.
    ++m_parses[file];
    Result<IniDocument> loaded = IniDocument::load(file);
    if (!loaded) {
        m_entries.remove(file);
        return nullptr;
    }
    Entry& entry = m_entries[file];
    entry.stamp = stamp;
    entry.document = std::move(loaded.value());
    // Leads into the hash, so it is good only until m_entries next changes; value copies the text
    // out at once.
    return &entry.document;
}

} // namespace quillnest
