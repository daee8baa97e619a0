#pragma once

#include "app/tools/reference_board/reference_image.h"

#include <QHash>
#include <QPixmap>
#include <QSet>

class QPainter;

namespace quorvel::app {

// Draws the reference board's pictures: each whole into the box it is given, with smooth filtering, from a pixmap
// made at the size the box takes on the screen (never larger than the kept picture) and kept until that size
// changes. A frame that only moves pictures therefore scales nothing.
class ScaledImagePainter {
public:
    void draw(QPainter &painter, const ReferenceImage &image, const QRectF &box);
    // Forgets the pixmaps of pictures that were not drawn since the last call.
    void endFrame();

    int cachedCount() const { return int(m_pixmaps.size()); }

private:
    QHash<quint64, QPixmap> m_pixmaps;
    QSet<quint64> m_drawn;
};

} // namespace quorvel::app
