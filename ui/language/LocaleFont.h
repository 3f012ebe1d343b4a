#pragma once

class QObject;

namespace quillnest {

// Gives a control the font of the user's default locale (QLocale()), whatever the interface language: the
// family of LocaleFonts at 10 points, its other font attributes kept. Only widgets have a font to set; any
// other control (a menu entry's action) keeps its font. A family the machine lacks is replaced by Qt's font
// fallback when drawing.
void ApplyLocaleFont(QObject* control);

} // namespace quillnest
