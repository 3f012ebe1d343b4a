/*
 * Puts message boxes together from a number, a fall-back text and a style. Each variant gets its
 * text from textOf, fills in or appends its details, and passes the result to showText, where the
 * box seam is called.
 */
#include "localisation/Messages.h"

#include "localisation/LanguageFiles.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"

#include <QDir>

namespace quillnest {

QString Messages::textOf(const AppContext& ctx, int number, const QString& englishText)
{
    const QString text = LanguageFiles::GetMessageText(ctx, number);
    // A key that is present but empty also falls back to English.
    return text.isEmpty() ? englishText : text;
}

int Messages::showText(const AppContext& ctx, const QString& text, int style)
{
    if (ctx.platform.messageBox == nullptr)
        return MessageBox::Cancel;
    return ctx.platform.messageBox->show(text, style, ctx.ProductName);
}

int Messages::show(const AppContext& ctx, int number, const QString& englishText, int style)
{
    return showText(ctx, textOf(ctx, number, englishText), style);
}

int Messages::showCount(const AppContext& ctx, int number, const QString& englishText, qint64 count,
                        int style)
{
    return showText(ctx, textOf(ctx, number, englishText).arg(count), style);
}

int Messages::showAbout(const AppContext& ctx, int number, const QString& englishText, const QString& path,
                        int style)
{
    // The path is appended and not put through arg(), so a "%1" in a file name stays as it is.
    return showText(
        ctx, textOf(ctx, number, englishText) + QStringLiteral("\n\n") + QDir::toNativeSeparators(path),
        style);
}

} // namespace quillnest
