#pragma once

#include "app/statements/pdf/statement_text.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;
class QSvgRenderer;

namespace quorvel::app {

class StatementFonts;

// The band at the foot of every page of our PDF documents, its parts centred on its height: a line of text against
// the left edge, the page number ("2/3") halfway between that line and the right column, and, against the right
// edge, the product's logo over the maker's web address. Units are points.
class PdfPageFooter {
public:
    struct Metrics {
        double height = 0.0;
        int textSize = 0; // the left line and the page number
        QSizeF logoBox;   // the logo is drawn at logoSize, centred in this box
        QSizeF logoSize;
        double logoGap = 0.0; // between the logo's box and the web address
        int webAddressSize = 0;
    };

    // The maker's web address, the same in every document and language.
    static constexpr const char *kMakerWebAddress = "quorvel.app";
    // The product's logo drawn in the footer, an SVG file built into the program.
    static inline const QString kProductLogo = QStringLiteral(":/assets/images/logo_quorvel_black.svg");

    // `width` is the band's width; `logo` must be a valid drawing and outlive the footer.
    PdfPageFooter(const Metrics &metrics, const StatementFonts &fonts, const QString &leftText, QSvgRenderer &logo,
                  double width);

    double height() const { return m_metrics.height; }

    // Draws the footer of page `index` (from 0) of `count` with the band's top-left corner at `topLeft`.
    void draw(QPainter &painter, QPointF topLeft, qsizetype index, qsizetype count) const;

private:
    Metrics m_metrics;
    const StatementFonts &m_fonts;
    QSvgRenderer &m_logo;
    double m_width = 0.0;
    StatementText m_left;
    StatementText m_webAddress;
};

} // namespace quorvel::app
