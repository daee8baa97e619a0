#include "app/settings/appearance/color_choice_dialog.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/platform/eyedropper.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/color_wheel_picker.h"
#include "app/ui/widgets/plain_label.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// A round swatch of a preset's colour, for its button.
QIcon presetIcon(const QColor &color, qreal ratio)
{
    QPixmap dot(QSize(14, 14) * ratio);
    dot.setDevicePixelRatio(ratio);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 12, 12));
    return QIcon(dot);
}

// One component's field: its label inside, a dark fill, a thin light rim that takes the primary colour with focus;
// three digits at most.
QLineEdit *manualColorField(const QString &label, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("colorField") + label);
    field->setAccessibleName(label);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setMaxLength(3);
    field->setMinimumHeight(40);
    field->setTextMargins(26, 0, 6, 0);
    field->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                        " border-radius: %5px; }"
                                        "QLineEdit:focus { border: 1px solid %4; }")
                             .arg(AppColors::css(AppColors::dialogBackground()),
                                  AppColors::css(AppColors::dialogText()), AppColors::css(AppColors::faintWhite(0.25)),
                                  AppColors::css(AppColors::primaryMarkOn(AppColors::dialogBackground())))
                             .arg(AppMetrics::kSmallRadius));
    auto *caption = new PlainLabel(label, field);
    caption->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold));
    caption->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->move(10, 11);
    return field;
}

QString outlinedButtonStyle()
{
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: %3px;"
                          " padding: 6px 12px; }"
                          "QPushButton:hover { background: %4; }")
        .arg(AppColors::css(AppColors::dialogText()), AppColors::css(AppColors::faintWhite(0.3)))
        .arg(AppMetrics::kMediumRadius)
        .arg(AppColors::css(AppColors::faintWhite(0.06)));
}

} // namespace

const std::array<ColorChoiceDialog::Preset, 4> &ColorChoiceDialog::presets()
{
    static const std::array<Preset, 4> kPresets{{
        {QStringLiteral("Neon Pulse"), QColor::fromRgba(0xFF9ED50C)},
        {QStringLiteral("Copper Touch"), QColor::fromRgba(0xFF947340)},
        {QStringLiteral("Winter Mint"), QColor::fromRgba(0xFF60827D)},
        {QStringLiteral("Violet Fog"), QColor::fromRgba(0xFFA287AC)},
    }};
    return kPresets;
}

ColorChoiceDialog *ColorChoiceDialog::showFor(QWidget *context, const QColor &current,
                                              std::function<void(QColor)> chosen, ScreenPicker picker)
{
    auto *dialog = new ColorChoiceDialog(context, current, std::move(chosen), std::move(picker));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

ColorChoiceDialog::ColorChoiceDialog(QWidget *context, const QColor &current, std::function<void(QColor)> chosen,
                                     ScreenPicker picker)
    : QuorvelDialog(context), m_color(current), m_chosen(std::move(chosen)), m_picker(std::move(picker))
{
    setObjectName(QStringLiteral("colorChoiceDialog"));
    if (!m_picker)
        m_picker = [] { return SystemColorPicker::pickColor(); };
    const S s = S::current();
    setTitle(s.wybierzKolor());

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_wheel = new ColorWheelPicker(content);
    layout->addWidget(m_wheel);
    layout->addSpacing(12);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(8);
    const std::array<QString, 3> labels{QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B")};
    for (int i = 0; i < 3; ++i) {
        m_fields[std::size_t(i)] = manualColorField(labels[std::size_t(i)], content);
        fields->addWidget(m_fields[std::size_t(i)], 1);
        connect(m_fields[std::size_t(i)], &QLineEdit::textEdited, this,
                [this, i](const QString &text) { componentEdited(i, text); });
    }
    layout->addLayout(fields);
    layout->addSpacing(12);

    m_eyedropper = new QPushButton(content);
    m_eyedropper->setObjectName(QStringLiteral("eyedropperButton"));
    m_eyedropper->setAccessibleName(QStringLiteral("Eyedropper"));
    m_eyedropper->setCursor(Qt::PointingHandCursor);
    m_eyedropper->setIcon(QIcon(AppIcons::pixmap(AppIcon::Colorize, AppColors::dialogText(), 20, devicePixelRatioF())));
    m_eyedropper->setIconSize(QSize(20, 20));
    m_eyedropper->setStyleSheet(outlinedButtonStyle());
    layout->addWidget(m_eyedropper, 0, Qt::AlignLeft);
    layout->addSpacing(16);

    // The presets in a row that wraps: two to a line in the dialog's width.
    auto *presetsGrid = new QGridLayout;
    presetsGrid->setSpacing(8);
    for (int i = 0; i < int(presets().size()); ++i) {
        const Preset &preset = presets()[std::size_t(i)];
        auto *button = new QPushButton(presetIcon(preset.color, devicePixelRatioF()), preset.label, content);
        button->setObjectName(QStringLiteral("preset%1").arg(i));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(outlinedButtonStyle());
        presetsGrid->addWidget(button, i / 2, i % 2);
        m_presets[std::size_t(i)] = button;
        const QColor color = preset.color;
        connect(button, &QPushButton::clicked, this, [this, color] { finish(color); });
    }
    layout->addLayout(presetsGrid);
    layout->addSpacing(12);

    m_ok = new QPushButton(QStringLiteral("Ok"), content);
    m_ok->setObjectName(QStringLiteral("colorOkButton"));
    m_ok->setCursor(Qt::PointingHandCursor);
    m_ok->setMinimumSize(72, 36);
    m_ok->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                       " font-weight: 600; }")
                            .arg(AppColors::css(AppColors::primary()), AppColors::css(AppColors::textOnPrimary()))
                            .arg(AppMetrics::kMediumRadius));
    layout->addWidget(m_ok, 0, Qt::AlignRight);
    setContent(content);

    connect(m_wheel, &ColorWheelPicker::colorChanged, this, &ColorChoiceDialog::setDialogColor);
    connect(m_eyedropper, &QPushButton::clicked, this, [this] { runDetached(pickFromScreen()); });
    connect(m_ok, &QPushButton::clicked, this, [this] { finish(m_color); });
    setDialogColor(m_color);
}

void ColorChoiceDialog::setDialogColor(const QColor &color)
{
    m_color = color;
    m_wheel->setColor(color);
    const std::array<int, 3> values{color.red(), color.green(), color.blue()};
    for (int i = 0; i < 3; ++i)
        m_fields[std::size_t(i)]->setText(QString::number(values[std::size_t(i)]));
}

void ColorChoiceDialog::componentEdited(int index, const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > 255)
        return;
    QColor color = m_color;
    if (index == 0)
        color.setRed(value);
    else if (index == 1)
        color.setGreen(value);
    else
        color.setBlue(value);
    // The wheel follows; the other fields keep what they show.
    m_color = color;
    m_wheel->setColor(color);
}

QCoro::Task<> ColorChoiceDialog::pickFromScreen()
{
    QPointer<ColorChoiceDialog> self(this);
    const ScreenPicker picker = m_picker;
    const std::optional<QColor> picked = co_await picker();
    if (self && picked)
        setDialogColor(*picked);
}

void ColorChoiceDialog::finish(const QColor &color)
{
    const std::function<void(QColor)> chosen = m_chosen;
    accept();
    if (chosen)
        chosen(color);
}

} // namespace quorvel::app
