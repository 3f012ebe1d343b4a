#pragma once

#include <QString>

namespace quillnest {

// Qt's own texts (the standard buttons of message boxes and dialogs, the line edit's context menu, ...) in
// the interface language, so a Chinese interface shows no English "&Yes". Only one language is installed at a
// time; the translators belong to the application object and go with it.
class QtTranslations
{
public:
    // Installs Qt's texts for the language's Qt locale (Languages), replacing any installed before: "zh_CN"
    // for "Chinese_S", "zh_TW" for "Chinese_T". English and any name the table does not know remove them, so
    // Qt speaks English. The texts are "qtbase_<locale>" from Qt's translations folder, which hold everything
    // a Widgets program shows; where a Qt installation has no such file, the combined catalog "qt_<locale>"
    // is tried instead. Returns whether Qt now speaks the language: false without an application object or
    // when neither file loads (Qt then stays English).
    static bool apply(const QString& language);
};

} // namespace quillnest
