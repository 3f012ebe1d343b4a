#include "localisation/Messages.h"

#include "localisation/LanguageFiles.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"

namespace quillnest {

namespace {

QString textOf(const AppContext& ctx, int number, const QString& englishText)
{
    const QString text = LanguageFiles::GetMessageText(ctx, number);
    return text.isEmpty() ? englishText : text;
}

} // namespace

int Messages::show(const AppContext& ctx, int number, const QString& englishText, int style)
{
    if (ctx.platform.messageBox == nullptr)
        return MessageBox::Cancel;
    return ctx.platform.messageBox->show(textOf(ctx, number, englishText), style, ctx.ProductName);
}

int Messages::showCount(const AppContext& ctx, int number, const QString& englishText, qint64 count,
                        int style)
{
    if (ctx.platform.messageBox == nullptr)
        return MessageBox::Cancel;
    return ctx.platform.messageBox->show(textOf(ctx, number, englishText).arg(count), style, ctx.ProductName);
}

} // namespace quillnest
