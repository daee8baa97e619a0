#include "app/ui/sheet/bottom_sheet.h"

#include "app/ui/sheet/sheet_slide.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/painted_ground.h"
#include "app/ui/window_drag/window_drag_exclusion_tracker.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kGripHeight = 24; // the strip along the top edge that drags the sheet down
}

BottomSheet::BottomSheet(QWidget *page, QWidget *host, double heightFactor)
    : QWidget(host), m_host(host), m_page(page), m_heightFactor(heightFactor)
{
    setObjectName(QStringLiteral("bottomSheet"));
    markGround();
    setAttribute(Qt::WA_StyledBackground, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kCornerRadius, 0, 0);
    if (m_page)
        layout->addWidget(m_page);
    host->installEventFilter(this);
    // The sheet's top, its grip among it, lies in the window-drag strip: a press on the sheet is the sheet's own.
    new WindowDragExclusionTracker(this, WindowDragExclusionTracker::Timing::immediately);
    const QRect rest = restingRect();
    setGeometry(rest.translated(0, rest.height()));
    show();
    raise();
    slideTo(rest.y(), kOpenMs, false);
    // The slide is seen to begin at the tap that opens the sheet: its first step is shown and painted now. At the
    // animation's first tick it would come after whatever the page's opening has queued meanwhile (the answer of its
    // first read making its cards, on a page opened for the first time: a few hundred milliseconds on a busy machine).
    m_slide->showFirstStep();
    repaint();
}

BottomSheet *BottomSheet::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *sheet = qobject_cast<BottomSheet *>(w))
            return sheet;
    }
    return nullptr;
}

BottomSheet *BottomSheet::openOn(QWidget *host)
{
    if (!host)
        return nullptr;
    const auto sheets = host->findChildren<BottomSheet *>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
        if (!(*it)->isDismissing())
            return *it;
    }
    return nullptr;
}

QRect BottomSheet::restingRect() const
{
    const int height = static_cast<int>(m_host->height() * m_heightFactor);
    return QRect(0, m_host->height() - height, m_host->width(), height);
}

void BottomSheet::slideTo(int top, int durationMs, bool close)
{
    if (!m_slide)
        m_slide = new SheetSlide(this);
    m_slide->slide(
        y(), top, durationMs, QEasingCurve(close ? QEasingCurve::InCubic : QEasingCurve::OutCubic),
        [this](int top) { move(0, top); },
        [this, close] {
            if (close)
                finishClose();
        });
}

void BottomSheet::setFill(const QColor &fill)
{
    m_fill = fill;
    markGround();
    update();
}

void BottomSheet::markGround()
{
    // The style sheets pick the colour of selected text by it, and what lies on the sheet is toned for it.
    const QColor ground = m_fill.value_or(AppColors::sheetBackground());
    PaintedGround::declare(this, ground);
    setProperty("lightGround", AppColors::textOn(ground) == AppColors::textOnLight());
    style()->unpolish(this);
    style()->polish(this);
}

void BottomSheet::dismiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    slideTo(m_host->height(), kCloseMs, true);
}

void BottomSheet::dismissNow()
{
    m_dismissing = true;
    if (m_slide)
        m_slide->stop();
    finishClose();
}

void BottomSheet::finishClose()
{
    if (m_closed)
        return;
    m_closed = true;
    hide();
    emit closed();
    deleteLater();
}

bool BottomSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize && !m_dismissing) {
        if (m_slide)
            m_slide->stop();
        setGeometry(restingRect());
    }
    return QWidget::eventFilter(watched, event);
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF area = rect();
    path.addRoundedRect(area.adjusted(0, 0, 0, kCornerRadius), kCornerRadius, kCornerRadius);
    painter.fillPath(path, m_fill.value_or(AppColors::sheetBackground()));
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < kGripHeight && !m_dismissing)
        m_dragStartY = qRound(event->globalPosition().y());
    QWidget::mousePressEvent(event);
}

void BottomSheet::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragStartY) {
        const int offset = std::max(0, qRound(event->globalPosition().y()) - *m_dragStartY);
        move(0, restingRect().y() + offset);
    }
    QWidget::mouseMoveEvent(event);
}

void BottomSheet::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragStartY) {
        const int offset = y() - restingRect().y();
        m_dragStartY.reset();
        if (offset > height() * kDismissShare)
            dismiss();
        else
            slideTo(restingRect().y(), kOpenMs, false);
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace quorvel::app
