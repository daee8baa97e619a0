#pragma once

#include <QProxyStyle>

namespace quorvel::app {

// The application's style: the platform's own, with the rim of a focused field toned to stand out. The style draws that
// rim in the field's selection colour, which the root's sheet makes a light tone of the primary colour: on a white
// field it all but vanishes. Here the rim takes the nearest tone of that colour's hue that stands out (3 to 1) from the
// field's fill and from the ground around the field; the selection itself keeps its colour. Installed once on the
// application (install), before the fields are shown.
class ReadableFocusRims : public QProxyStyle {
    Q_OBJECT
public:
    // Makes a ReadableFocusRims over the platform's style the running application's style, once; later calls do
    // nothing, and so does a call before the application exists.
    static void install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

    // The rim of a focused field drawn in `selection` (as the style draws it) on a field filled with `fill`, lying on
    // `around`: that colour where it stands out from both, else the nearest tone of its hue that does.
    static QColor rimColor(const QColor &selection, const QColor &fill, const QColor &around);
};

} // namespace quorvel::app
