#include "app/ui/snack/custom_top_snack_bar.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"
#include "engine/widgets/frosted_glass.h"
#include "engine/widgets/gaussian_blur.h"
#include "engine/widgets/top_banner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

using namespace std::chrono_literals;

constexpr auto kEnterDuration = 1200ms;
constexpr auto kLeaveDuration = 550ms;
// The notice sits below the main screen's header with 10 px space, and keeps 16 px from the window's sides.
constexpr int kHeaderGap = 10;
constexpr int kWindowMargin = 16;

constexpr qreal kTintOpacity = 0.22;
constexpr qreal kGradientStartOpacity = 0.23;
constexpr qreal kGradientEndOpacity = 0.14;
constexpr qreal kShadowOpacity = 0.12;
constexpr int kShadowOffset = 8;
constexpr qreal kShadowBlurRadius = 16;
constexpr qreal kFrostSigma = 10;
// Room below the card for its shadow: the offset and the blur's reach.
constexpr int kShadowRoom = kShadowOffset + 16;

constexpr int kIconGap = 8;

struct Metrics {
    QMargins padding;
    int iconSize;
    int titleSize;
    int titleGap;
    int messageSize;
};

constexpr Metrics kRegular{QMargins(12, 12, 12, 12), 20, 16, 4, 12};
constexpr Metrics kCompact{QMargins(10, 8, 10, 8), 18, 13, 2, 11};

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlpha(qRound(opacity * 255));
    return color;
}

// A blur radius as the toolkit's shadows mean it, as the sigma of a Gaussian.
qreal radiusToSigma(qreal radius)
{
    return radius > 0 ? radius * 0.57735 + 0.5 : 0;
}

QLabel *textLabel(const QString &text, const QString &name, int pixelSize, bool bold, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QPointer<engine::TopBanner> &shownNotice()
{
    static QPointer<engine::TopBanner> notice;
    return notice;
}

engine::TopBanner::Motion motion(std::chrono::milliseconds stay)
{
    QEasingCurve enter(QEasingCurve::OutElastic);
    enter.setAmplitude(1.0);
    enter.setPeriod(0.4);
    // Played backwards from rest to hidden, like the toolkit's linear-to-ease-out curve run in reverse.
    QEasingCurve leave(QEasingCurve::BezierSpline);
    leave.addCubicBezierSegment(QPointF(0.67, 0.03), QPointF(0.65, 0.09), QPointF(1, 1));
    return {kEnterDuration, enter, stay, kLeaveDuration, leave};
}

} // namespace

CustomTopSnackBar::CustomTopSnackBar(const QString &title, const QString &message, SnackBarType kind, bool compact,
                                     QWidget *parent)
    : QWidget(parent), m_title(title), m_message(message), m_kind(kind), m_compact(compact),
      m_accent(snackBarAccent(kind))
{
    const Metrics &metrics = compact ? kCompact : kRegular;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(kCardSideMargin, 0, kCardSideMargin, kShadowRoom);

    // The card: the frosted glass below, the face with the gradient, the border and the contents above it.
    m_card = new QWidget(this);
    outer->addWidget(m_card);
    auto *glass = new engine::FrostedGlass(m_card);
    glass->setBlurSigma(kFrostSigma);
    glass->setTint(withOpacity(m_accent, kTintOpacity));
    glass->setCornerRadius(kCardRadius);
    // The texts and the icon read on what shows through: a light page below makes a light card.
    connect(glass, &engine::FrostedGlass::groundRangeChanged, this, &CustomTopSnackBar::followGround);
    auto *face = new QFrame(m_card);
    face->setObjectName(QStringLiteral("face"));
    m_face = face;
    m_faceStrength = 1.0; // laid with the texts' colour, below
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(face);

    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(metrics.padding);
    row->setSpacing(kIconGap);

    m_icon = new PlainLabel(face);
    m_icon->setObjectName(QStringLiteral("icon"));
    m_icon->setFixedSize(metrics.iconSize, metrics.iconSize);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto *column = new QVBoxLayout();
    column->setSpacing(0);
    if (!title.trimmed().isEmpty()) {
        m_texts << textLabel(title, QStringLiteral("title"), metrics.titleSize, true, face);
        column->addWidget(m_texts.last());
        column->addSpacing(metrics.titleGap);
    }
    m_messageLabel = textLabel(withPathBreaks(message), QStringLiteral("message"), metrics.messageSize, false, face);
    m_texts << m_messageLabel;
    column->addWidget(m_messageLabel);
    row->addLayout(column, 1);
    setTextColor(AppColors::textOnDark());
}

QColor CustomTopSnackBar::textColor() const
{
    return m_textColor;
}

void CustomTopSnackBar::followGround(const QColor &lightest, const QColor &darkest)
{
    // The face's gradient over the glass, taken at its lighter end (the text may lie anywhere on it), laid over the
    // lightest and the darkest of the glass; where neither text colour reads over both, the face covers more of the
    // glass until one does (at full strength the accent alone is the ground, where one always reads).
    const auto worst = [&](const QColor &text, qreal strength) {
        const QColor face = withOpacity(m_accent, std::min(1.0, kGradientEndOpacity * strength));
        return std::min(AppColors::contrastRatio(text, AppColors::over(face, lightest)),
                        AppColors::contrastRatio(text, AppColors::over(face, darkest)));
    };
    const qreal wanted = AppColors::kTextContrast * 1.1;
    const qreal strongest = 1.0 / kGradientEndOpacity;
    for (qreal strength = 1.0;; strength = std::min(strongest, strength + 0.25)) {
        const qreal onLight = worst(AppColors::textOnLight(), strength);
        const qreal onDark = worst(AppColors::textOnDark(), strength);
        if (std::max(onLight, onDark) >= wanted || strength >= strongest) {
            setFaceStrength(strength);
            setTextColor(onLight >= onDark ? AppColors::textOnLight() : AppColors::textOnDark());
            return;
        }
    }
}

void CustomTopSnackBar::setFaceStrength(qreal strength)
{
    if (qFuzzyCompare(strength, m_faceStrength))
        return;
    m_faceStrength = strength;
    restyleFace();
}

void CustomTopSnackBar::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    const int iconSize = m_icon->width();
    m_icon->setPixmap(AppIcons::pathPixmap(snackBarIcon(m_kind), color, iconSize, devicePixelRatioF()));
    restyleFace();
}

void CustomTopSnackBar::restyleFace()
{
    // The texts' colour is part of the face's style sheet, not a palette set on each label: whenever Qt lays the
    // style anew it gives a label back the palette it had when it was first styled, which undid a colour set later.
    m_face->setStyleSheet(
        QStringLiteral("QFrame#face { border: 1px solid %1; border-radius: %2px; background: "
                       "qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 %3, stop: 1 %4); }"
                       "QLabel { %5 }")
            .arg(AppColors::css(AppColors::snackBorder()))
            .arg(kCardRadius)
            .arg(AppColors::css(withOpacity(m_accent, std::min(1.0, kGradientStartOpacity * m_faceStrength))),
                 AppColors::css(withOpacity(m_accent, std::min(1.0, kGradientEndOpacity * m_faceStrength))),
                 AppStyleSheets::transparentText(m_textColor)));
}

void CustomTopSnackBar::fitTo(int width, int maxHeight)
{
    const auto heightOf = [this, width](const QString &message) {
        m_messageLabel->setText(withPathBreaks(message));
        return heightForWidth(width);
    };
    const QString shown = withPathCutToHeight(m_message, maxHeight, heightOf);
    m_messageLabel->setText(withPathBreaks(shown));
    m_messageLabel->setToolTip(shown == m_message ? QString() : plainToolTip(m_message));
}

QString CustomTopSnackBar::shownMessage() const
{
    return m_messageLabel->text().remove(QChar(0x200B));
}

QRect CustomTopSnackBar::cardRect() const
{
    return m_card->geometry();
}

void CustomTopSnackBar::paintEvent(QPaintEvent *)
{
    // The shadow: the card's shape in the accent colour, blurred, a little lower.
    const QRect card = cardRect();
    if (card.isEmpty())
        return;
    const qreal sigma = radiusToSigma(kShadowBlurRadius);
    const int reach = qCeil(3 * sigma);
    const qreal ratio = devicePixelRatioF();
    const QSize size = card.size() + QSize(2 * reach, 2 * reach);
    if (m_shadow.isNull() || m_shadow.deviceIndependentSize().toSize() != size) {
        QImage shape(size * ratio, QImage::Format_ARGB32_Premultiplied);
        shape.setDevicePixelRatio(ratio);
        shape.fill(Qt::transparent);
        QPainter shapePainter(&shape);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        shapePainter.setPen(Qt::NoPen);
        shapePainter.setBrush(withOpacity(m_accent, kShadowOpacity));
        shapePainter.drawRoundedRect(QRectF(reach, reach, card.width(), card.height()), kCardRadius, kCardRadius);
        shapePainter.end();
        m_shadow = engine::gaussianBlur(shape, sigma * ratio);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(card.left() - reach, card.top() - reach + kShadowOffset), m_shadow);
}

engine::TopBanner *showCustomTopSnackBar(QWidget *context, const QString &message, const QString &title,
                                         SnackBarType kind, const TopSnackBarOptions &options)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    if (shownNotice())
        shownNotice()->remove();
    auto *card = new CustomTopSnackBar(title, message, kind, options.compact);
    // The root lays its pages with a top inset of 0, so the header's height and gap alone set the default place.
    const int top = options.topOffset ? qRound(*options.topOffset) : AppMetrics::kHeaderHeight + kHeaderGap;
    // The notice grows to its text down to the window's bottom.
    card->fitTo(qMax(0, window->width() - 2 * kWindowMargin), qMax(0, window->height() - top - kWindowMargin));
    auto *notice = new engine::TopBanner(card, window, top, kWindowMargin, motion(options.duration));
    shownNotice() = notice;
    notice->start();
    return notice;
}

} // namespace quorvel::app
