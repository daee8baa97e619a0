#include "app/configurator/configurator_widgets.h"

#include "app/core/unicode_text.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kButtonHeight = 44;
constexpr int kRowHeight = 46;
constexpr int kRadius = 10;

QString fieldStyle()
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                          " padding: 10px 12px; font-size: 15px; }"
                          "QLineEdit:focus { border: 1px solid %5; }")
        .arg(AppColors::css(AppColors::configuratorField()), AppColors::css(AppColors::textOnDark()),
             AppColors::css(AppColors::faintWhite(0.12)), QString::number(kRadius),
             AppColors::css(AppColors::configuratorAccent()));
}

QString buttonStyle(StepButton::Kind kind)
{
    if (kind == StepButton::Kind::Primary) {
        return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                              " font-size: 15px; font-weight: 500; }"
                              "QPushButton:hover { background: %4; }")
            .arg(AppColors::css(AppColors::configuratorAccent()), AppColors::css(AppColors::textOnDark()),
                 QString::number(kRadius), AppColors::css(AppColors::configuratorAccent().lighter(115)));
    }
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                          " border-radius: %3px; font-size: 15px; font-weight: 500; }"
                          "QPushButton:hover { background: %4; }")
        .arg(AppColors::css(AppColors::textOnDark()), AppColors::css(AppColors::faintWhite(0.3)),
             QString::number(kRadius), AppColors::css(AppColors::faintWhite(0.06)));
}

} // namespace

QLabel *configuratorLabel(const QString &text, int pixelSize, bool dimmed, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(AppFonts::dmSans(pixelSize));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                             .arg(AppColors::css(dimmed ? AppColors::faintWhite(0.6) : AppColors::textOnDark())));
    return label;
}

ConfiguratorIcon::ConfiguratorIcon(AppIcon icon, int size, const QColor &color, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_color(color)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ConfiguratorIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    AppIcons::paint(painter, rect(), m_icon, m_color);
}

StepCard::StepCard(const QString &title, const QString &subtitle, QWidget *image, int spacingAfterSubtitle,
                   int spacingAfterImage, QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (image) {
        m_layout->addWidget(image);
        m_layout->addSpacing(spacingAfterImage);
    }
    QLabel *heading = configuratorLabel(title, 26);
    heading->setObjectName(QStringLiteral("cardTitle"));
    heading->setFont(AppFonts::dmSans(26, QFont::DemiBold));
    heading->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(heading);
    m_layout->addSpacing(8);
    QLabel *below = configuratorLabel(subtitle, 15, true);
    below->setObjectName(QStringLiteral("cardSubtitle"));
    below->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(below);
    m_layout->addSpacing(spacingAfterSubtitle);
}

void StepCard::addChild(QWidget *child, int spacingBefore)
{
    if (m_layout->count() > 0 && spacingBefore > 0)
        m_layout->addSpacing(spacingBefore);
    m_layout->addWidget(child);
}

InputField::InputField(const QString &text, const QString &hint, std::function<void(const QString &)> onChanged,
                       std::function<QString(const QString &)> filter, QWidget *parent)
    : QLineEdit(text, parent)
{
    setPlaceholderText(hint);
    setStyleSheet(fieldStyle());
    setFont(AppFonts::dmSans(15));
    connect(this, &QLineEdit::textEdited, this, [this, onChanged, filter](const QString &edited) {
        QString kept = edited;
        if (filter) {
            kept = filter(edited);
            if (kept != edited) {
                const int cursor = cursorPosition() - int(edited.size() - kept.size());
                setText(kept);
                setCursorPosition(std::clamp(cursor, 0, int(kept.size())));
            }
        }
        if (onChanged)
            onChanged(kept);
    });
}

StepButton::StepButton(Kind kind, const QString &label, std::function<void()> onPressed, QWidget *parent)
    : QPushButton(label, parent)
{
    setObjectName(kind == Kind::Primary ? QStringLiteral("primaryButton") : QStringLiteral("secondaryButton"));
    setFixedHeight(kButtonHeight);
    setCursor(Qt::PointingHandCursor);
    setFont(AppFonts::dmSans(15, QFont::Medium));
    setStyleSheet(buttonStyle(kind));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, [onPressed] {
        if (onPressed)
            onPressed();
    });
}

ChoiceRow::ChoiceRow(const QString &label, bool chosen, std::function<void()> onPressed, const QString &trailing,
                     QWidget *parent)
    : QWidget(parent), m_chosen(chosen), m_onPressed(std::move(onPressed))
{
    setObjectName(QStringLiteral("choiceRow"));
    setFixedHeight(kRowHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(44, 0, 16, 0);
    QLabel *text = configuratorLabel(label, 15);
    text->setWordWrap(false);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(text, 1);
    if (!trailing.isEmpty()) {
        QLabel *right = configuratorLabel(trailing, 13, true);
        right->setWordWrap(false);
        right->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(right);
    }
    setAccessibleName(label);
}

void ChoiceRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = AppColors::configuratorAccent();
    QColor tint = accent;
    tint.setAlphaF(0.18);
    painter.setPen(QPen(m_chosen ? accent : hasFocus() ? AppColors::faintWhite(0.45) : AppColors::faintWhite(0.12), 1));
    painter.setBrush(m_chosen ? tint : AppColors::faintWhite(0.03));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    const QPointF centre(24, height() / 2.0);
    painter.setPen(QPen(m_chosen ? accent : AppColors::faintWhite(0.4), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 8, 8);
    if (m_chosen) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        painter.drawEllipse(centre, 4, 4);
    }
}

void ChoiceRow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && m_onPressed) {
        m_onPressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChoiceRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPressed)
        m_onPressed();
}

SummaryRow::SummaryRow(AppIcon icon, const QString &label, const QString &value, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("summaryRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(14);
    layout->addWidget(new ConfiguratorIcon(icon, 24, AppColors::configuratorAccent()), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *name = configuratorLabel(label, 14);
    name->setFont(AppFonts::dmSans(14, QFont::DemiBold));
    texts->addWidget(name);
    // A name typed in the set-up shows as typed, its direction controls turning only itself.
    auto *shown = new ElidedLabel(UnicodeText::shownIsolated(value));
    shown->setObjectName(QStringLiteral("summaryValue"));
    texts->addWidget(shown);
    layout->addLayout(texts, 1);
}

FolderTreeRow::FolderTreeRow(const QString &name, AppIcon icon, int indent, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("folderTreeRow"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(indent, 2, 0, 2);
    layout->setSpacing(8);
    layout->addWidget(new ConfiguratorIcon(icon, 18, AppColors::folderYellow()));
    layout->addWidget(new ElidedLabel(UnicodeText::shownIsolated(name)), 1);
}

ElidedLabel::ElidedLabel(const QString &text, Qt::Alignment alignment, int maxLines, QWidget *parent)
    : QWidget(parent), m_text(text), m_alignment(alignment), m_maxLines(std::max(1, maxLines)),
      m_color(AppColors::faintWhite(0.7))
{
    setFont(AppFonts::dmSans(14));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString &text)
{
    m_text = text;
    update();
}

void ElidedLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QStringList ElidedLabel::lines(int width) const
{
    QStringList result;
    const QFontMetrics metrics = fontMetrics();
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (int(result.size()) == m_maxLines - 1) {
            result.append(metrics.elidedText(m_text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        result.append(m_text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return result;
}

QSize ElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text), fontMetrics().lineSpacing() * m_maxLines};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().lineSpacing() * m_maxLines};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const int spacing = fontMetrics().lineSpacing();
    const QStringList shown = lines(width());
    const int top = (height() - spacing * int(shown.size())) / 2;
    for (int i = 0; i < shown.size(); ++i)
        painter.drawText(QRect(0, top + i * spacing, width(), spacing), int(m_alignment) | Qt::AlignVCenter,
                         shown.at(i).trimmed());
}

QWidget *infoBlock(const QString &title, const QString &body)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("infoBlock"));
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *heading = new QHBoxLayout;
    heading->addStretch();
    heading->addWidget(new ConfiguratorIcon(AppIcon::HelpOutline, 18, AppColors::faintWhite(0.8)));
    QLabel *name = configuratorLabel(title, 14);
    name->setWordWrap(false);
    name->setFont(AppFonts::dmSans(14, QFont::DemiBold));
    heading->addWidget(name);
    heading->addStretch();
    layout->addLayout(heading);
    QLabel *text = configuratorLabel(body, 13, true);
    text->setObjectName(QStringLiteral("infoBody"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    return block;
}

} // namespace quorvel::app
