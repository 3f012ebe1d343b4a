/*
 * Builds the balloon text for one path in three stages, each able to end the work early except the
 * last. A network path must first name a machine that answers, then the file system entry must
 * exist, and only then are its facts formatted into a fixed layout. The entry is looked at once,
 * and size, attributes and times come from that one look.
 */
#include "commands/ItemInfoText.h"

#include "fileinfo/FileInfoText.h"
#include "fileinfo/MachineReachability.h"
#include "fileinfo/PathText.h"
#include "localisation/LanguageFiles.h"
#include "platform/FileProbe.h"

#include <QDateTime>
#include <QStringList>

namespace quillnest {

namespace {

constexpr int kCannotOpenMessage = 11;
constexpr qsizetype kShownWhole = 40;
constexpr qsizetype kShownCut = 50;
const QString kCannotOpen = QStringLiteral("Can not open File!");

// Filled by position in factsOf, so the order of the fields matters: the three times share one
// type, and swapping two of them would still compile but show them under the wrong labels.
struct EntryFacts
{
    quint32 attributes = 0;
    qint64 size = 0;
    QDateTime created;
    QDateTime modified;
    QDateTime accessed;
};

// What the entry says of a regular file; anything else keeps the zero information (invalid times read as
// "(UnKnow)").
EntryFacts factsOf(const QString& path, const FileProbe::Facts& entry)
{
    if (entry.kind != FileProbe::Kind::File)
        return {};
    return {FileInfoText::attributeBitsOf(path, entry), entry.size, entry.created, entry.modified,
            entry.accessed};
}

QString hyphens()
{
    return QString(52, u'-');
}

} // namespace

QString ItemInfoText::shownPath(const QString& path)
{
    if (path.size() <= kShownWhole)
        return path;
    // left() returns the whole text when it is shorter than the cut, so 45 characters come out as
    // 48 and 60 come out as 53.
    return path.left(kShownCut) + QStringLiteral("...");
}

QString ItemInfoText::GetItemInfoText(const AppContext& ctx, const QString& path,
                                      MachineReachability& machines, const QLocale& locale)
{
    // Asked before the look below, so a machine that does not answer ends the call without the
    // path being touched. The failed name is tested first because value() needs a successful
    // result.
    if (PathText::isNetworkPath(path)) {
        const Result<QString> machine = PathText::GetUncMachineName(path);
        if (!machine || !machines.IsMachineReachable(machine.value()))
            return kCannotOpen;
    }
    const FileProbe::Facts entry = FileProbe::look(path);
    if (!entry.exists()) {
        const QString message = LanguageFiles::GetMessageText(ctx, kCannotOpenMessage);
        return message.isEmpty() ? kCannotOpen : message;
    }

    const EntryFacts facts = factsOf(path, entry);
    const FileInfoText::FileAttributeTexts attributes = FileInfoText::GetAttributeTexts(facts.attributes);
    // Each empty string becomes a blank line, and the first one makes the text begin with CR LF.
    const QStringList lines{
        QString(),
        QStringLiteral("Location: ") + shownPath(path),
        QString(),
        QStringLiteral("Size: ") + FileInfoText::sizeText(facts.size, locale),
        QString(),
        hyphens(),
        QStringLiteral("Attributes:"),
        QString(),
        QStringLiteral("Archive:    ") + attributes.Archive + QStringLiteral("              Read only: ") +
            attributes.ReadOnly,
        QString(),
        QStringLiteral("Hidden:     ") + attributes.Hidden + QStringLiteral("               System:    ") +
            attributes.System,
        QString(),
        hyphens(),
        QString(),
        QStringLiteral("Created Time    :") + FileInfoText::FileTimeToText(locale, facts.created),
        QString(),
        QStringLiteral("Lost Modefieed  :") + FileInfoText::FileTimeToText(locale, facts.modified),
        QString(),
        QStringLiteral("Last Accessed   :") + FileInfoText::FileTimeToText(locale, facts.accessed),
    };
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace quillnest
