/*
 * Chooses a font in two steps without any state: a locale's language and territory become an
 * identifier, and the identifier selects the font. An identifier of 0 is a normal input to the
 * second step and ends at its default.
 */
#include "localisation/LocaleFonts.h"

namespace quillnest {

int LocaleFonts::lcidOf(const QLocale& locale)
{
    const QLocale::Territory territory = locale.territory();
    switch (locale.language()) {
    case QLocale::Korean:
        return territory == QLocale::SouthKorea ? 1042 : 0;
    case QLocale::Japanese:
        return territory == QLocale::Japan ? 1041 : 0;
    case QLocale::Chinese:
        switch (territory) {
        case QLocale::Taiwan:
            return 1028;
        case QLocale::China:
            return 2052;
        case QLocale::HongKong:
            return 3076;
        case QLocale::Singapore:
            return 4100;
        case QLocale::Macau:
            return 5124;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

LocaleFonts::Font LocaleFonts::forLcid(int lcid)
{
    switch (lcid) {
    case 1042:
        return {lcid, 129, QStringLiteral("굴림"), 10};
    case 1028:
        return {lcid, 136, QStringLiteral("新細明體"), 10};
    case 1041:
        return {lcid, 128, QStringLiteral("ＭＳ Ｐゴシック"), 10};
    case 2052:
        return {lcid, 134, QStringLiteral("宋体"), 10};
    // 3076, 4100 and 5124 land here too but keep their own lcid, so their fonts compare unequal to
    // each other.
    default:
        return {lcid, 1, QStringLiteral("Arial"), 10};
    }
}

} // namespace quillnest
