#pragma once

#include <QLocale>
#include <QString>

namespace quillnest {

// The font of the translatable controls, chosen by the user's locale and not by the interface language, so a
// Korean user reading the English interface still gets a font that shows the Korean names of files.
class LocaleFonts
{
public:
    struct Font
    {
        // The locale's Windows locale identifier, as lcidOf gives it.
        int lcid = 0;
        // The Windows character set of the font. Qt picks glyphs by script, so this is kept as a record of
        // the choice and not applied.
        int charset = 1;
        QString family;
        int pointSize = 10;

        bool operator==(const Font& other) const = default;
    };

    // The Windows locale identifier of the East Asian locales the program tells apart: 1042 Korean (South
    // Korea), 1041 Japanese (Japan), 1028 Chinese (Taiwan), 2052 Chinese (PRC), and the other Chinese regions
    // for what they are: 3076 Hong Kong, 4100 Singapore, 5124 Macau. The territory decides, not the script:
    // a bare "zh_Hant" is Taiwan and a bare "zh_Hans" or "zh" the PRC by Qt's likely-subtag rules, while
    // "zh_Hant_HK" stays Hong Kong. Every other locale gives 0.
    static int lcidOf(const QLocale& locale);

    // The table: 1042 "굴림" (character set 129), 1028 "新細明體" (136), 1041 "ＭＳ Ｐゴシック" (128),
    // 2052 "宋体" (134), any other identifier "Arial" (1); 10 points in every case. Hong Kong, Singapore and
    // Macau get Arial as on Windows; Qt's font fallback still draws their Chinese characters.
    static Font forLcid(int lcid);
    static Font forLocale(const QLocale& locale) { return forLcid(lcidOf(locale)); }
};

} // namespace quillnest
