#include "app/orders/files_panel/order_breadcrumb_bar.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/elided_text_tips.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quorvel::app {

namespace {
const QString kSeparator = QStringLiteral("/");
constexpr int kCrumbPadding = 6;
constexpr int kRowHeight = 24;

QFont crumbFont()
{
    return AppFonts::dmSans(12, QFont::Medium);
}
} // namespace

OrderBreadcrumbBar::OrderBreadcrumbBar(QWidget *parent)
    : QWidget(parent), m_singleTap(new QTimer(this)), m_tips(new ElidedTextTips(this))
{
    setObjectName(QStringLiteral("orderBreadcrumbs"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_singleTap->setSingleShot(true);
    m_singleTap->setInterval(QApplication::doubleClickInterval());
    connect(m_singleTap, &QTimer::timeout, this, [this] {
        if (m_pendingCrumb >= 0 && m_pendingCrumb < m_crumbs.size())
            emit crumbTapped(m_crumbs.at(m_pendingCrumb).folder);
        m_pendingCrumb = -1;
    });
}

void OrderBreadcrumbBar::setCrumbs(QList<OrderFilesPanelRules::Crumb> crumbs)
{
    m_crumbs = std::move(crumbs);
    m_singleTap->stop();
    m_pendingCrumb = -1;
    m_pieces = layoutFor(width());
    updateGeometry();
    update();
}

QList<OrderBreadcrumbBar::Piece> OrderBreadcrumbBar::layoutFor(int width) const
{
    const QFontMetrics metrics(crumbFont());
    QList<Piece> pieces;
    int x = 0;
    int y = 0;
    const auto place = [&](const QString &text, int crumb) {
        // A crumb longer than the bar keeps to the bar, its name cut with "…".
        const int pieceWidth =
            std::min(std::max(width, 1), metrics.horizontalAdvance(text) + (crumb >= 0 ? 2 * kCrumbPadding : 0));
        if (x > 0 && x + pieceWidth > width) {
            x = 0;
            y += kRowHeight + kSpacing;
        }
        pieces.append(Piece{QRect(x, y, pieceWidth, kRowHeight), crumb});
        x += pieceWidth + kSpacing;
    };
    for (int i = 0; i < m_crumbs.size(); ++i) {
        if (i > 0)
            place(kSeparator, -1);
        place(m_crumbs.at(i).label, i);
    }
    return pieces;
}

int OrderBreadcrumbBar::heightForWidth(int width) const
{
    const QList<Piece> pieces = layoutFor(width);
    return pieces.isEmpty() ? kRowHeight : pieces.last().rect.bottom() + 1;
}

QSize OrderBreadcrumbBar::sizeHint() const
{
    return QSize(200, heightForWidth(width() > 0 ? width() : 200));
}

QRect OrderBreadcrumbBar::crumbRect(int index) const
{
    for (const Piece &piece : m_pieces)
        if (piece.crumb == index)
            return piece.rect;
    return QRect();
}

std::optional<int> OrderBreadcrumbBar::crumbAt(const QPoint &point) const
{
    for (const Piece &piece : m_pieces)
        if (piece.crumb >= 0 && piece.rect.contains(point))
            return piece.crumb;
    return std::nullopt;
}

void OrderBreadcrumbBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_pieces = layoutFor(width());
    if (heightForWidth(width()) != height())
        updateGeometry();
}

void OrderBreadcrumbBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(crumbFont());
    m_tips->clear();
    for (const Piece &piece : std::as_const(m_pieces)) {
        if (piece.crumb < 0) {
            painter.setPen(AppColors::mutedTextOnDark());
            painter.drawText(piece.rect, Qt::AlignCenter, kSeparator);
            continue;
        }
        const bool last = piece.crumb == m_crumbs.size() - 1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::faintWhite(last ? 0.12 : 0.06));
        painter.drawRoundedRect(QRectF(piece.rect), 6, 6);
        painter.setPen(last ? AppColors::textOnDark() : AppColors::secondaryTextOnDark());
        // A folder's name is the user's: cut to its crumb and isolated as every name (ElidedTextTips).
        painter.drawText(piece.rect, Qt::AlignCenter | Qt::TextSingleLine,
                         m_tips->fitLine(m_crumbs.at(piece.crumb).label, crumbFont(),
                                         piece.rect.adjusted(kCrumbPadding, 0, -kCrumbPadding, 0)));
    }
}

void OrderBreadcrumbBar::mousePressEvent(QMouseEvent *event)
{
    // A press that is not the second of a double tap starts a new tap.
    if (event->type() == QEvent::MouseButtonPress && !m_singleTap->isActive())
        m_swallowRelease = false;
    QWidget::mousePressEvent(event);
}

void OrderBreadcrumbBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !std::exchange(m_swallowRelease, false)) {
        if (const std::optional<int> crumb = crumbAt(event->position().toPoint())) {
            m_pendingCrumb = *crumb;
            m_singleTap->start();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void OrderBreadcrumbBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_singleTap->stop();
    m_pendingCrumb = -1;
    if (event->button() == Qt::LeftButton) {
        m_swallowRelease = true;
        if (const std::optional<int> crumb = crumbAt(event->position().toPoint()))
            emit crumbDoubleTapped(m_crumbs.at(*crumb).folder);
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace quorvel::app
