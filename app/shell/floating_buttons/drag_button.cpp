#include "app/shell/floating_buttons/drag_button.h"

#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/floating_buttons/button_state_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/window_drag/window_drag_exclusion_tracker.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/frosted_glass.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>

namespace quorvel::app {

namespace {
// The floating row, in order; a button's default place follows its place here.
constexpr std::array<int, 8> kRowIds{0, 2, 5, 6, 7, 8, 9, 10};
constexpr qreal kGlassBlur = 8.0;

int rowSlot(int id)
{
    const auto found = std::find(kRowIds.begin(), kRowIds.end(), id);
    return found == kRowIds.end() ? 0 : int(found - kRowIds.begin());
}
} // namespace

// Drawn over the glass: the rim, the hover glow and the icon. Takes no input.
class DragButton::Face : public QWidget {
public:
    explicit Face(DragButton *button) : QWidget(button), m_button(button)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    // The shade laid over the glass, from 0 (none) to 1.
    qreal shade() const { return m_shade; }
    void setShade(qreal shade)
    {
        if (qFuzzyCompare(1.0 + shade, 1.0 + m_shade))
            return;
        m_shade = shade;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF oval = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_shade > 0.0) {
            QColor shade = AppColors::shade();
            shade.setAlphaF(float(m_shade));
            painter.setPen(Qt::NoPen);
            painter.setBrush(shade);
            painter.drawEllipse(oval);
        }
        if (m_button->isHovered()) {
            QRadialGradient glow(oval.center(), oval.width() / 2.0);
            QColor clear = AppColors::glassGlow();
            clear.setAlpha(0);
            glow.setColorAt(0.55, clear);
            glow.setColorAt(1.0, AppColors::glassGlow());
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(oval);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(m_button->isHovered() ? AppColors::glassRimHover() : AppColors::glassRim(), 1.0));
        painter.drawEllipse(oval);
        const qreal iconSize = kIconSize * width() / kSize;
        const QRectF iconRect(QPointF(0, 0), QSizeF(iconSize, iconSize));
        AppIcons::paint(painter, iconRect.translated(rect().center() - iconRect.center() + QPointF(0.5, 0.5)),
                        m_button->icon(), AppColors::glassIcon());
    }

private:
    DragButton *m_button;
    qreal m_shade = 0.0;
};

DragButton::DragButton(int id, AppIcon icon, ButtonStateNotifier &buttonState, BottomSheetNotifier &bottomSheet,
                       engine::Preferences &preferences, QWidget *parent)
    : QWidget(parent), m_id(id), m_icon(icon), m_buttonState(buttonState), m_bottomSheet(bottomSheet),
      m_preferences(preferences), m_glass(new engine::FrostedGlass(this)), m_face(new Face(this))
{
    setObjectName(QStringLiteral("dragButton%1").arg(id));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // A press on the button drags the button, never the window beneath the drag strip.
    new WindowDragExclusionTracker(this, WindowDragExclusionTracker::Timing::immediately);
    m_glass->setBlurSigma(kGlassBlur);
    m_glass->setTint(AppColors::glassTint());
    // Over a light page (the white sheet, or the edge of one) the light icon would not show.
    connect(m_glass, &engine::FrostedGlass::groundRangeChanged, this, &DragButton::followGround);
    loadButtonPosition();
    connect(&m_buttonState, &ButtonStateNotifier::changed, this, &DragButton::applyVisibility);
    applyVisibility();
    relayout();
}

void DragButton::followGround(const QColor &lightest, const QColor &darkest)
{
    const QColor icon = AppColors::glassIcon();
    const double wanted = AppColors::kMarkContrast * 1.1;
    for (int step = 0; step <= 10; ++step) {
        QColor shade = AppColors::shade();
        shade.setAlphaF(float(step / 10.0));
        const QColor onLight = AppColors::over(icon, AppColors::over(shade, lightest));
        const QColor onDark = AppColors::over(icon, AppColors::over(shade, darkest));
        if (step == 10 || std::min(AppColors::contrastRatio(onLight, AppColors::over(shade, lightest)),
                                   AppColors::contrastRatio(onDark, AppColors::over(shade, darkest))) >= wanted) {
            m_face->setShade(step / 10.0);
            return;
        }
    }
}

QString DragButton::xKey(int id)
{
    return QStringLiteral("button_x_%1").arg(id);
}

QString DragButton::yKey(int id)
{
    return QStringLiteral("button_y_%1").arg(id);
}

QPointF DragButton::clampPosition(const QPointF &position, const QSizeF &window)
{
    const qreal half = kSize / 2.0;
    // std::clamp needs a valid range; a window smaller than nothing keeps the lower bound.
    const auto limit = [half](qreal value, qreal extent) { return std::max(-half, std::min(value, extent - half)); };
    return {limit(position.x(), window.width()), limit(position.y(), window.height())};
}

QPointF DragButton::defaultPosition(int id, const QSizeF &window, qreal topInset, const QList<QRectF> &keepClear)
{
    const QPointF corner = clampPosition(QPointF(window.width() - kSize - kCornerGap, topInset + kCornerGap), window);
    return clampPosition(clearPlace(corner, window, keepClear) + QPointF(0.0, kStackSpacing * rowSlot(id)), window);
}

QPointF DragButton::clearPlace(const QPointF &wanted, const QSizeF &window, const QList<QRectF> &keepClear)
{
    QList<QRectF> areas;
    for (const QRectF &area : keepClear) {
        if (!area.isEmpty())
            areas.append(area.adjusted(-kClearance, -kClearance, kClearance, kClearance));
    }
    const auto isClear = [&areas](const QPointF &place) {
        const QRectF button(place, QSizeF(kSize, kSize));
        return std::none_of(areas.begin(), areas.end(),
                            [&button](const QRectF &area) { return area.intersects(button); });
    };
    if (isClear(wanted))
        return wanted;
    // The nearest place is the wanted one slid along one or both axes until an edge meets an edge of an area. A place
    // in the wanted row comes first: below the header the button would sit on the pages' first fields.
    QList<qreal> xs{wanted.x()};
    QList<qreal> ys{wanted.y()};
    for (const QRectF &area : std::as_const(areas)) {
        xs << area.left() - kSize << area.right();
        ys << area.top() - kSize << area.bottom();
    }
    const auto nearest = [&](const QList<qreal> &rows) {
        std::optional<QPointF> best;
        qreal bestDistance = 0.0;
        for (const qreal x : std::as_const(xs)) {
            for (const qreal y : rows) {
                const QPointF place = clampPosition(QPointF(x, y), window);
                const QPointF offset = place - wanted;
                const qreal distance = QPointF::dotProduct(offset, offset);
                if (isClear(place) && (!best || distance < bestDistance)) {
                    best = place;
                    bestDistance = distance;
                }
            }
        }
        return best;
    };
    if (const std::optional<QPointF> inRow = nearest({wanted.y()}))
        return *inRow;
    return nearest(ys).value_or(wanted);
}

QPointF DragButton::resolvedPosition() const
{
    if (m_position)
        return *m_position;
    const QSizeF window = parentWidget() ? QSizeF(parentWidget()->size()) : QSizeF();
    return defaultPosition(m_id, window, 0.0, m_keepClear);
}

void DragButton::setKeepClear(QList<QRectF> areas)
{
    if (areas == m_keepClear)
        return;
    m_keepClear = std::move(areas);
    if (!m_position)
        relayout();
}

void DragButton::loadButtonPosition()
{
    const std::optional<double> x = m_preferences.getDouble(xKey(m_id));
    const std::optional<double> y = m_preferences.getDouble(yKey(m_id));
    if (x && y)
        m_position = QPointF(*x, *y);
}

void DragButton::saveButtonPosition()
{
    if (!m_position)
        return;
    m_preferences.setDouble(xKey(m_id), m_position->x());
    m_preferences.setDouble(yKey(m_id), m_position->y());
}

void DragButton::applyVisibility()
{
    setVisible(m_buttonState.isButtonVisible(m_id));
}

void DragButton::relayout()
{
    const qreal scale = m_pressed ? kPressedScale : 1.0;
    const qreal side = kSize * scale;
    const QPointF centre = resolvedPosition() + QPointF(kSize / 2.0, kSize / 2.0);
    setGeometry(QRectF(centre - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)).toRect());
}

void DragButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_glass->setCornerRadius(height() / 2.0);
    m_face->setGeometry(rect());
}

bool DragButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        m_hovered = true;
        m_face->update();
        break;
    case QEvent::HoverLeave:
        m_hovered = false;
        m_face->update();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void DragButton::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    relayout();
}

void DragButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressGlobal = event->globalPosition();
    m_pressOrigin = resolvedPosition();
    m_dragging = false;
    setPressed(true);
}

void DragButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF delta = event->globalPosition() - m_pressGlobal;
    if (!m_dragging && QLineF(QPointF(), delta).length() <= kPanSlop)
        return;
    m_dragging = true;
    const QSizeF window = parentWidget() ? QSizeF(parentWidget()->size()) : QSizeF();
    m_position = clampPosition(m_pressOrigin + delta, window);
    relayout();
}

void DragButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    const bool dragged = m_dragging;
    m_dragging = false;
    setPressed(false);
    if (dragged) {
        saveButtonPosition();
    } else if (rect().contains(event->position().toPoint())) {
        m_bottomSheet.openBottomSheetWithIndex(m_id);
    }
}

} // namespace quorvel::app
