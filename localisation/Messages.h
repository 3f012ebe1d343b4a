#pragma once

#include <QString>

namespace quillnest {

struct AppContext;

// The one way the program shows a message box: the text of the message's number in the current language,
// else the caller's built-in English text, titled with the product name.
class Messages
{
public:
    // Shows the box with the style number of MessageBox and returns the pressed button. Without a message box
    // seam the answer is Cancel, the answer that lets no question go ahead.
    static int show(const AppContext& ctx, int number, const QString& englishText, int style);
    // The same for a message that counts something: its "%1" becomes the count.
    static int showCount(const AppContext& ctx, int number, const QString& englishText, qint64 count,
                         int style);
    // The same for a message with "%1", "%2", ...: they become the texts, in one pass, so a file name that
    // holds a "%" is shown as it is.
    template <typename... Texts>
    static int showWith(const AppContext& ctx, int number, const QString& englishText, int style,
                        const Texts&... texts)
    {
        return showText(ctx, textOf(ctx, number, englishText).arg(texts...), style);
    }

    // The same for a message about one file whose text does not name it: the path follows on a line of its
    // own, as the system writes it.
    static int showAbout(const AppContext& ctx, int number, const QString& englishText, const QString& path,
                         int style);

private:
    static QString textOf(const AppContext& ctx, int number, const QString& englishText);
    static int showText(const AppContext& ctx, const QString& text, int style);
};

} // namespace quillnest
