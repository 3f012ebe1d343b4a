/*
 * Scales by dpi over 1440: 300 twips at 96 dpi give 20 pixels.
 */
#include "ui/common/Twips.h"

#include <cmath>

namespace quillnest {

int Twips::toPixels(double twips, double dpi)
{
    return int(std::lround(twips * dpi / 1440.0));
}

double Twips::toTwips(int pixels, double dpi)
{
    // A dpi of zero or less gives 0 instead of a division by zero.
    return dpi > 0 ? pixels * 1440.0 / dpi : 0;
}

} // namespace quillnest
