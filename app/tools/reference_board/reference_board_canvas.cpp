#include "app/tools/reference_board/reference_board_canvas.h"

#include "app/l10n/s.h"
#include "app/tools/reference_board/reference_board_geometry.h"
#include "app/tools/reference_board/reference_board_state.h"
#include "app/ui/theme/app_colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace quorvel::app {

namespace {

constexpr double kSelectionFrame = 2;
constexpr double kDeletionBarHeight = 4;
constexpr double kDeletionBarWidth = 120;
constexpr double kDeletionTextGap = 8;

} // namespace

ReferenceBoardCanvas::ReferenceBoardCanvas(ReferenceBoardState &state, QWidget *parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("referenceBoardCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_state, &ReferenceBoardState::changed, this, qOverload<>(&QWidget::update));
}

void ReferenceBoardCanvas::paintEvent(QPaintEvent *)
{
    m_state.setWindowSize(window()->size());
    m_state.prepareFrame();

    QPainter painter(this);
    painter.fillRect(rect(), AppColors::referenceBoardBackground());
    const QRectF visible(rect());
    for (const ReferenceImagePtr &image : std::as_const(m_state.images())) {
        const QRectF box = image->rect();
        if (box.intersects(visible))
            m_painter.draw(painter, *image, box);
    }
    m_painter.endFrame();

    if (const ReferenceImagePtr selected = m_state.selectedImage())
        paintSelection(painter, selected->rect());
    for (const ReferenceImagePtr &image : std::as_const(m_state.images())) {
        if (const std::optional<double> progress = m_state.deleteProgress(*image))
            paintDeletion(painter, image->rect(), *progress);
    }
}

void ReferenceBoardCanvas::paintSelection(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::referenceBoardSelection(), kSelectionFrame));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.setPen(QPen(AppColors::referenceBoardSelection(), kSelectionFrame));
    painter.setBrush(AppColors::referenceBoardHandle());
    for (const reference_board_geometry::Handle &handle : reference_board_geometry::handlesOf(rect))
        painter.drawEllipse(handle.dot());
    painter.restore();
}

void ReferenceBoardCanvas::paintDeletion(QPainter &painter, const QRectF &rect, double progress)
{
    painter.save();
    painter.fillRect(rect, AppColors::referenceBoardDeletionShade());
    const QString text = S::current().reference_boarddeleting();
    const QFontMetricsF metrics(font());
    const double barWidth = std::min(kDeletionBarWidth, std::max(0.0, rect.width() - 2 * kDeletionTextGap));
    const double blockHeight = metrics.height() + kDeletionTextGap + kDeletionBarHeight;
    const double top = rect.center().y() - blockHeight / 2;
    painter.setPen(AppColors::textOnDark());
    painter.drawText(QRectF(rect.left(), top, rect.width(), metrics.height()), Qt::AlignCenter, text);
    const QRectF track(rect.center().x() - barWidth / 2, top + metrics.height() + kDeletionTextGap, barWidth,
                       kDeletionBarHeight);
    painter.fillRect(track, AppColors::progressTrack());
    painter.fillRect(QRectF(track.topLeft(), QSizeF(track.width() * progress, track.height())),
                     AppColors::primaryMarkOn(AppColors::progressTrack()));
    painter.restore();
}

void ReferenceBoardCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_state.pointerDown(event->position());
    else if (event->button() == Qt::RightButton)
        m_state.secondaryClick(event->position());
    event->accept();
}

void ReferenceBoardCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        m_state.pointerMove(event->position());
    event->accept();
}

void ReferenceBoardCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_state.pointerUp();
    event->accept();
}

void ReferenceBoardCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The second press of a double click still presses, so that its release ends it as usual.
        m_state.pointerDown(event->position());
        m_state.doubleClick(event->position());
    }
    event->accept();
}

} // namespace quorvel::app
