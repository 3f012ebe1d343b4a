#include "localisation/Messages.h"

#include "localisation/LanguageFiles.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"

namespace quillnest {

int Messages::show(const AppContext& ctx, int number, const QString& englishText, int style)
{
    if (ctx.platform.messageBox == nullptr)
        return MessageBox::Cancel;
    QString text = LanguageFiles::GetMessageText(ctx, number);
    if (text.isEmpty())
        text = englishText;
    return ctx.platform.messageBox->show(text, style, ctx.ProductName);
}

} // namespace quillnest
