#include "app/ui/theme/app_fonts.h"

#include "engine/widgets/font_loader.h"

#include <QApplication>

namespace quorvel::app {

QFont AppFonts::dmSans(int pixelSize, QFont::Weight weight)
{
    QFont font(kDmSans);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont AppFonts::azeretMono(int pixelSize, QFont::Weight weight)
{
    QFont font(kAzeretMono);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void AppFonts::applyAsDefault()
{
    engine::FontLoader::waitForFirstScreenFonts();
    QApplication::setFont(dmSans(kBodyPixels));
}

} // namespace quorvel::app
