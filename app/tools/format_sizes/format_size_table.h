#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {

// The size of one printing format: in millimetres and in pixels, and the resolution the pixels are counted at: 300
// dpi for the paper formats, 50 dpi for the billboards and 100 dpi for the city light; they are the trade's usual
// figures, not conversions of the millimetres (B0 is 16787 px high, Letter 2550 by 3300).
struct FormatDimensions {
    static constexpr int kPaperDpi = 300;

    QSize millimetres;
    QSize pixels;
    int dpi = kPaperDpi;
};

// A kind of template file the format page offers: its extension and the picture of its button.
struct TemplateType {
    QString extension;
    QString iconAsset;
};

// The formats the format page knows, by series, and their sizes. Fixed data.
class FormatSizeTable {
public:
    // The series in the order the page lists them: "A", "B", "C", "L", "OUTDOOR".
    static const QStringList &seriesNames();
    // The formats of a series in the order the page lists them; none for an unknown series.
    static QStringList formatsOf(const QString &series);
    // The size of a format, or nothing for an unknown name.
    static std::optional<FormatDimensions> dimensions(const QString &format);
    // psd, ai, idml and af, in the order of the buttons.
    static const QList<TemplateType> &templateTypes();
};

} // namespace quorvel::app
