#include "app/settings/page/section_tile.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace quorvel::app {

namespace {
constexpr int kArrowSize = 20;
constexpr qreal kCollapsedAngle = -90;
} // namespace

// The header's arrow, drawn turned by its angle.
class TurningArrow : public QWidget {
public:
    explicit TurningArrow(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(kArrowSize, kArrowSize);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    qreal angle() const { return m_angle; }
    void setAngle(qreal angle)
    {
        m_angle = angle;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_angle);
        const QPixmap arrow =
            AppIcons::pixmap(AppIcon::ExpandMore, AppColors::settingsSectionTitle(), kArrowSize, devicePixelRatioF());
        painter.drawPixmap(QPointF(-kArrowSize / 2.0, -kArrowSize / 2.0), arrow);
    }

private:
    qreal m_angle = kCollapsedAngle;
};

SectionTile::SectionTile(const QString &title, QWidget *content, QWidget *parent)
    : QFrame(parent), m_content(content), m_turn(new QVariantAnimation(this)), m_reveal(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_StyledBackground, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(0);

    m_header = new QPushButton(this);
    m_header->setObjectName(QStringLiteral("sectionHeader"));
    m_header->setAccessibleName(title);
    m_header->setFlat(true);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setMinimumHeight(28);
    m_header->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new PlainLabel(title, m_header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    QFont font = AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold);
    label->setFont(font);
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::settingsSectionTitle()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow = new TurningArrow(m_header);
    row->addWidget(label, 1);
    row->addWidget(m_arrow);
    layout->addWidget(m_header);

    m_holder = new QWidget(this);
    m_holder->setObjectName(QStringLiteral("sectionContent"));
    auto *holderLayout = new QVBoxLayout(m_holder);
    holderLayout->setContentsMargins(0, 12, 0, 0);
    content->setParent(m_holder);
    holderLayout->addWidget(content);
    m_holder->hide();
    layout->addWidget(m_holder);

    m_turn->setDuration(kTurnMs);
    connect(m_turn, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_arrow->setAngle(value.toReal()); });
    m_reveal->setDuration(kRevealMs);
    m_reveal->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_reveal, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal shown = value.toReal();
        m_holder->setMaximumHeight(qRound(m_holder->sizeHint().height() * shown));
        if (m_fade)
            m_fade->setOpacity(shown);
    });
    connect(m_reveal, &QVariantAnimation::finished, this, &SectionTile::settle);
    connect(m_header, &QPushButton::clicked, this, &SectionTile::headerPressed);
}

qreal SectionTile::arrowAngle() const
{
    return m_arrow->angle();
}

bool SectionTile::isAnimating() const
{
    return m_turn->state() == QAbstractAnimation::Running || m_reveal->state() == QAbstractAnimation::Running;
}

void SectionTile::setExpanded(bool expanded, bool animated)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    const qreal target = expanded ? 0 : kCollapsedAngle;
    m_turn->stop();
    m_reveal->stop();
    if (!animated) {
        m_arrow->setAngle(target);
        settle();
        return;
    }
    m_turn->setStartValue(m_arrow->angle());
    m_turn->setEndValue(target);
    m_turn->start();

    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(m_holder);
        m_holder->setGraphicsEffect(m_fade);
    }
    const qreal from = m_holder->isVisible() ? qreal(m_holder->height()) / qMax(1, m_holder->sizeHint().height()) : 0.0;
    m_holder->setMaximumHeight(qRound(m_holder->sizeHint().height() * from));
    m_holder->show();
    m_reveal->setStartValue(qBound(0.0, from, 1.0));
    m_reveal->setEndValue(expanded ? 1.0 : 0.0);
    m_reveal->start();
}

void SectionTile::settle()
{
    // The end state without any effect left on the content, which draws faster without one.
    m_holder->setGraphicsEffect(nullptr);
    m_fade = nullptr;
    m_holder->setMaximumHeight(QWIDGETSIZE_MAX);
    m_holder->setVisible(m_expanded);
}

void SectionTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), AppMetrics::kLargeRadius, AppMetrics::kLargeRadius);
    painter.fillPath(card, AppColors::settingsCard());
}

} // namespace quorvel::app
