#include "app/ui/theme/app_fonts.h"

namespace quorvel::app {

QFont AppFonts::dmSans(int pixelSize, QFont::Weight weight)
{
    QFont font(kDmSans);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace quorvel::app
