#pragma once

#include <QString>

namespace quillnest {

// Qt's own texts (the standard buttons of message boxes and dialogs, the line edit's context menu, ...) in
// the interface language, so a Chinese interface shows no English "&Yes". Only one language is installed at a
// time; the translators belong to the application object and go with it.
class QtTranslations
{
public:
    // "Chinese_S" installs Qt's Simplified Chinese texts, "Chinese_T" the Traditional ones, replacing any
    // installed before; any other language removes them, so Qt speaks English. The texts are "qtbase_zh_CN"
    // or "qtbase_zh_TW" from Qt's translations folder, which hold everything a Widgets program shows; where a
    // Qt installation has no such file, the combined catalog "qt_zh_CN" / "qt_zh_TW" is tried instead.
    // Returns whether Qt now speaks the language: false without an application object or when neither file
    // loads (Qt then stays English).
    static bool apply(const QString& language);
};

} // namespace quillnest
