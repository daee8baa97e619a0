#include "app/ui/theme/app_fonts.h"

#include "app/ui/theme/app_icons.h"
#include "engine/widgets/font_loader.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>

namespace quorvel::app {

QFont AppFonts::dmSans(int pixelSize, QFont::Weight weight)
{
    QFont font(kDmSans);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

namespace {

// The word the bundled font files add to the family name of a weight they hold as a family of its own.
QString weightName(QFont::Weight weight)
{
    switch (weight) {
    case QFont::Thin:
        return QStringLiteral("Thin");
    case QFont::ExtraLight:
        return QStringLiteral("ExtraLight");
    case QFont::Light:
        return QStringLiteral("Light");
    case QFont::Medium:
        return QStringLiteral("Medium");
    case QFont::DemiBold:
        return QStringLiteral("SemiBold");
    case QFont::ExtraBold:
        return QStringLiteral("ExtraBold");
    case QFont::Black:
        return QStringLiteral("Black");
    default:
        return QString();
    }
}

} // namespace

QString AppFonts::faceFamily(const QString &family, QFont::Weight weight)
{
    const QString name = weightName(weight);
    if (name.isEmpty())
        return family;
    const QString face = family + QLatin1Char(' ') + name;
    return QFontDatabase::hasFamily(face) ? face : family;
}

QFont AppFonts::azeretMono(int pixelSize, QFont::Weight weight)
{
    QFont font(faceFamily(kAzeretMono, weight));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont AppFonts::pixelifySans(int pixelSize, QFont::Weight weight)
{
    QFont font(kPixelifySans);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void AppFonts::applyAsDefault()
{
    engine::FontLoader::waitForFirstScreenFonts();
    QApplication::setFont(dmSans(kBodyPixels));
}

void AppFonts::loadFirstScreenFaces()
{
    engine::FontLoader::waitForFirstScreenFonts();
    const QString sample = QStringLiteral("Ag");
    for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold})
        QFontMetricsF(dmSans(kBodyPixels, weight)).horizontalAdvance(sample);
    QFontMetricsF(AppIcons::font(kTitlePixels)).height();
}

} // namespace quorvel::app
