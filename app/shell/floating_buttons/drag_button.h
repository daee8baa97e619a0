#pragma once

#include "app/ui/theme/app_icons.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

namespace quorvel::engine {
class FrostedGlass;
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

class BottomSheetNotifier;
class ButtonStateNotifier;

// A floating shortcut button: a 45 px frosted-glass oval with its icon that opens the bottom-sheet page of its id
// when clicked and that the user drags anywhere in its parent (the window); at least half of it always stays inside.
// Its position (top-left corner in the parent) is stored as button_x_<id> and button_y_<id> at the end of each drag;
// until then it sits at its default place. It is shown while ButtonStateNotifier says its id is visible.
class DragButton : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kSize = 45.0;
    static constexpr qreal kIconSize = 22.0;
    static constexpr qreal kPressedScale = 1.05;
    // A pointer that moves farther than this while pressed drags the button instead of clicking it.
    static constexpr qreal kPanSlop = 2.0;
    static constexpr qreal kCornerGap = 24.0;
    static constexpr qreal kStackSpacing = 55.0;
    // How far a default place keeps from a control it must not cover.
    static constexpr qreal kClearance = 6.0;

    DragButton(int id, AppIcon icon, ButtonStateNotifier &buttonState, BottomSheetNotifier &bottomSheet,
               engine::Preferences &preferences, QWidget *parent = nullptr);

    int id() const { return m_id; }
    AppIcon icon() const { return m_icon; }
    // The stored or dragged position; absent while the button sits at its default place.
    std::optional<QPointF> position() const { return m_position; }
    // Where the button sits in a window of the parent's size.
    QPointF resolvedPosition() const;
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }

    static QString xKey(int id);
    static QString yKey(int id);
    // Limits a top-left corner so that at least half of the button stays inside a window of that size.
    static QPointF clampPosition(const QPointF &position, const QSizeF &window);
    // The place of a button that was never dragged: the new-order button (id 0) 24 px from the top-right corner,
    // each further button of the floating row a fixed 55 px step below it (by its place in the row, whether or not
    // the buttons before it are shown), clamped like a drag. Where the corner place would cover one of the controls
    // in `keepClear` (window rectangles), the row starts at the nearest place that keeps kClearance from them all,
    // in the corner's own row when there is one there.
    static QPointF defaultPosition(int id, const QSizeF &window, qreal topInset = 0.0,
                                   const QList<QRectF> &keepClear = {});
    // The controls that the default place keeps clear of (rectangles in the parent); a button at its default place
    // moves at once.
    void setKeepClear(QList<QRectF> areas);

    // Takes the parent's size again.
    void relayout();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class Face;

    // The nearest place to `wanted` (clamped like a drag) where the button keeps kClearance from every area, one in
    // `wanted`'s row first; `wanted` itself when it is clear or when no place is.
    static QPointF clearPlace(const QPointF &wanted, const QSizeF &window, const QList<QRectF> &keepClear);

    void loadButtonPosition();
    void saveButtonPosition();
    void applyVisibility();
    void setPressed(bool pressed);
    // How much shade the face lays under the icon for it to stand out from the lightest and the darkest of the glass.
    void followGround(const QColor &lightest, const QColor &darkest);

    int m_id;
    AppIcon m_icon;
    ButtonStateNotifier &m_buttonState;
    BottomSheetNotifier &m_bottomSheet;
    engine::Preferences &m_preferences;
    engine::FrostedGlass *m_glass;
    Face *m_face;
    std::optional<QPointF> m_position;
    QList<QRectF> m_keepClear;
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_dragging = false;
    QPointF m_pressGlobal;
    QPointF m_pressOrigin;
};

} // namespace quorvel::app
