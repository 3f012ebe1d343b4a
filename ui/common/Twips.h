#pragma once

namespace quillnest {

// The windows' sizes and places are kept in twips, 1440 to the inch, so they come out the same on every
// screen; these turn them into pixels at a widget's dots per inch and back.
class Twips
{
public:
    static int toPixels(double twips, double dpi);
    static double toTwips(int pixels, double dpi);
};

} // namespace quillnest
