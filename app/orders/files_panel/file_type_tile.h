#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace quorvel::app {

// The picture of a file by its type: a dark rounded tile with a faint edge and the type's label (OrderFilesPanelRules
// ::tileLabel) in its middle. The files panel's rows show it for files that are not pictures, and the panel and the
// order cards for a picture too large to decode.
class FileTypeTile {
public:
    static void paint(QPainter &painter, const QRect &box, const QString &label, qreal radius);
};

} // namespace quorvel::app
