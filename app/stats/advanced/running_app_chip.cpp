#include "app/stats/advanced/running_app_chip.h"
#include "app/ui/widgets/text_label.h"

#include "app/stats/advanced/dialog_app_icon.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

namespace {
constexpr int kIconGap = 6;
constexpr int kRadius = 8;
constexpr QMargins kPadding{8, 5, 10, 5};
constexpr int kNamePixels = 12;
} // namespace

RunningAppChip::RunningAppChip(const RunningAppInfo &app, bool tracked, const QByteArray &pageBytes,
                               engine::BinaryMessenger &messenger, QWidget *parent)
    : QAbstractButton(parent), m_app(app), m_tracked(tracked)
{
    setObjectName(QStringLiteral("runningAppChip"));
    setAccessibleName(app.name);
    // The whole name over its bundle id: the chip's name may be cut, and the chip takes the pointer for its parts.
    setToolTip(plainToolTip(
        app.name == app.bundleId || app.name.isEmpty() ? app.bundleId : app.name + QLatin1Char('\n') + app.bundleId));
    setEnabled(!tracked);
    setCursor(tracked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(kPadding);
    line->setSpacing(kIconGap);
    m_icon = new DialogAppIcon(app.bundleId, app.icon.value_or(QByteArray()), pageBytes, messenger, this);
    // A long name (a window's title) is cut with "…" to the room the chip is given, whole as the tool tip.
    auto *name = new ClampedLabel(1, this);
    name->setText(app.name);
    name->setObjectName(QStringLiteral("runningAppName"));
    name->setFont(AppFonts::dmSans(kNamePixels));
    name->setStyleSheet(AppStyleSheets::transparentText(AppColors::secondaryTextOnDark()));
    for (QWidget *part : {static_cast<QWidget *>(m_icon), static_cast<QWidget *>(name)}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(part, 0, Qt::AlignVCenter);
    }
    if (tracked) {
        auto *effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(kTrackedOpacity);
        setGraphicsEffect(effect);
    }
}

qreal RunningAppChip::opacity() const
{
    const auto *effect = qobject_cast<const QGraphicsOpacityEffect *>(graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

QSize RunningAppChip::sizeHint() const
{
    return layout()->sizeHint();
}

QSize RunningAppChip::minimumSizeHint() const
{
    return {layout()->minimumSize().width(), sizeHint().height()};
}

void RunningAppChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(ground, AppColors::faintWhite(isDown() ? 0.16 : underMouse() && isEnabled() ? 0.11 : 0.06));
    painter.setPen(QPen(AppColors::faintWhite(0.08), 1));
    painter.drawPath(ground);
}

} // namespace quorvel::app
