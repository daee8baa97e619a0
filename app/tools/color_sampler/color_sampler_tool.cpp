#include "app/tools/color_sampler/color_sampler_tool.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/platform/eyedropper.h"
#include "app/tools/color_sampler/color_history_entry.h"
#include "app/tools/color_sampler/color_sampler_rules.h"
#include "app/tools/color_sampler/color_sampler_state.h"
#include "app/tools/color_sampler/color_value_row.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/text_label.h"
#include "app/ui/widgets/toggle_switch.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kHeadingPixels = 34;
constexpr int kSwatchHeight = 90;
constexpr int kEyedropperSize = 48;
constexpr int kHistoryColumns = 3;
constexpr int kHistoryMaxWidth = 380;
const QString kRgbLabel = QStringLiteral("RGB");
const QString kHexLabel = QStringLiteral("HEX");

} // namespace

ColorSamplerTool::ColorSamplerTool(engine::Preferences &preferences, engine::BinaryMessenger &messenger,
                                   ClipboardWriter writeClipboard, QWidget *parent)
    : QWidget(parent), m_state(new ColorSamplerState(preferences, this)), m_messenger(messenger),
      m_writeClipboard(std::move(writeClipboard))
{
    setObjectName(QStringLiteral("colorSamplerTool"));
    if (!m_writeClipboard)
        m_writeClipboard = [](const QString &text) { QGuiApplication::clipboard()->setText(text); };
    buildUi();
    connect(m_state, &ColorSamplerState::changed, this, &ColorSamplerTool::refresh);
    refresh();
    m_state->loadHistory();
}

void ColorSamplerTool::buildUi()
{
    const S s = S::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("colorSamplerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("colorSamplerContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 14, 24, 24);
    column->setSpacing(0);

    const QFont headingFont = AppFonts::dmSans(kHeadingPixels, QFont::Bold);
    auto *line1 = textLabel(s.color_sampler_tool_title_line1(), content, headingFont, AppColors::textOnDark());
    line1->setObjectName(QStringLiteral("colorSamplerTitle1"));
    column->addWidget(line1);
    column->addSpacing(-10); // the second line sits a little into the first
    auto *line2 = textLabel(s.color_sampler_tool_title_line2(), content, headingFont, AppColors::mutedTextOnDark());
    line2->setObjectName(QStringLiteral("colorSamplerTitle2"));
    column->addWidget(line2);
    column->addSpacing(4);
    auto *subtitle = textLabel(s.color_sampler_tool_subtitle(), content, AppFonts::dmSans(AppFonts::kSmallPixels),
                               AppColors::mutedTextOnDark());
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    column->addSpacing(20);

    column->addWidget(buildPreviewCard(content));
    column->addSpacing(24);

    column->addWidget(textLabel(s.color_sampler_tool_history_title(), content,
                                AppFonts::dmSans(AppFonts::kTitlePixels, QFont::Bold), AppColors::textOnDark()));
    column->addSpacing(10);
    m_historyEmpty = textLabel(s.color_sampler_tool_history_empty(), content, AppFonts::dmSans(AppFonts::kSmallPixels),
                               AppColors::mutedTextOnDark());
    m_historyEmpty->setObjectName(QStringLiteral("colorHistoryEmpty"));
    m_historyEmpty->setWordWrap(true);
    column->addWidget(m_historyEmpty);
    m_historyGrid = new QWidget(content);
    m_historyGrid->setObjectName(QStringLiteral("colorHistoryGrid"));
    m_historyGrid->setMaximumWidth(kHistoryMaxWidth);
    m_historyLayout = new QGridLayout(m_historyGrid);
    m_historyLayout->setContentsMargins(0, 0, 0, 0);
    m_historyLayout->setHorizontalSpacing(6);
    m_historyLayout->setVerticalSpacing(8);
    for (int c = 0; c < kHistoryColumns; ++c)
        m_historyLayout->setColumnStretch(c, 1);
    column->addWidget(m_historyGrid); // no wider than its limit, at the left
    column->addStretch();

    scroll->setWidget(content);
    outer->addWidget(scroll);
    setStyleSheet(
        QStringLiteral("QScrollArea#colorSamplerScroll, QWidget#colorSamplerContent { background: %1; }")
            .arg(AppColors::css(AppColors::screenBackground())) +
        AppStyleSheets::thinScrollBar(QStringLiteral("QScrollArea#colorSamplerScroll"), AppColors::menuBorder()));
}

QWidget *ColorSamplerTool::buildPreviewCard(QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("colorPreviewCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    m_eyedropper = new QPushButton(card);
    m_eyedropper->setObjectName(QStringLiteral("eyedropperButton"));
    m_eyedropper->setAccessibleName(QStringLiteral("Eyedropper"));
    m_eyedropper->setCursor(Qt::PointingHandCursor);
    m_eyedropper->setFixedSize(kEyedropperSize, kEyedropperSize);
    m_eyedropper->setIcon(QIcon(AppIcons::pixmap(AppIcon::Colorize, AppColors::textOnDark(), 22, devicePixelRatioF())));
    m_eyedropper->setIconSize(QSize(22, 22));
    connect(m_eyedropper, &QPushButton::clicked, this, [this] { runDetached(pickFromSystem()); });
    top->addWidget(m_eyedropper, 0, Qt::AlignVCenter);
    m_swatch = new QWidget(card);
    m_swatch->setObjectName(QStringLiteral("colorSwatch"));
    m_swatch->setAttribute(Qt::WA_StyledBackground, true);
    m_swatch->setFixedHeight(kSwatchHeight);
    top->addWidget(m_swatch, 1);
    column->addLayout(top);
    column->addSpacing(4);

    m_rgbRow = new ColorValueRow(kRgbLabel, QStringLiteral("rgbRow"), card);
    connect(m_rgbRow, &ColorValueRow::copyRequested, this,
            [this] { copyToClipboard(color_sampler_rules::rgbText(m_state->currentColor()), kRgbLabel); });
    column->addWidget(m_rgbRow);
    m_hexRow = new ColorValueRow(kHexLabel, QStringLiteral("hexRow"), card);
    connect(m_hexRow, &ColorValueRow::copyRequested, this,
            [this] { copyToClipboard(m_state->hexValueForCopy(m_state->currentColor()), kHexLabel); });
    column->addWidget(m_hexRow);

    auto *switchRow = new QHBoxLayout;
    switchRow->setSpacing(8);
    switchRow->addStretch();
    auto *switchLabel = textLabel(S::current().color_sampler_tool_copy_without_hash(), card, AppFonts::dmSans(12),
                                  AppColors::mutedTextOnDark());
    switchRow->addWidget(switchLabel, 0, Qt::AlignVCenter);
    m_withoutHash = new ToggleSwitch(0.8, card);
    m_withoutHash->setObjectName(QStringLiteral("copyWithoutHashSwitch"));
    m_withoutHash->setAccessibleName(switchLabel->text());
    m_withoutHash->setGround(AppColors::tileBackground());
    connect(m_withoutHash, &ToggleSwitch::toggled, m_state, &ColorSamplerState::setCopyWithoutHash);
    switchRow->addWidget(m_withoutHash, 0, Qt::AlignVCenter);
    column->addLayout(switchRow);

    card->setStyleSheet(QStringLiteral("QWidget#colorPreviewCard { background: %1; border-radius: %2px; }"
                                       "QPushButton#eyedropperButton { background: transparent; border: 1px solid %3;"
                                       " border-radius: %4px; }"
                                       "QPushButton#eyedropperButton:hover { background: %5; }")
                            .arg(AppColors::css(AppColors::tileBackground()))
                            .arg(AppMetrics::kLargeRadius)
                            .arg(AppColors::css(AppColors::mutedTextOnDark()))
                            .arg(kEyedropperSize / 2)
                            .arg(AppColors::css(AppColors::menuBorder())));
    return card;
}

void ColorSamplerTool::refresh()
{
    const QRgb current = m_state->currentColor();
    m_swatch->setStyleSheet(QStringLiteral("QWidget#colorSwatch { background: %1; border: 1px solid %2;"
                                           " border-radius: %3px; }")
                                .arg(AppColors::css(QColor::fromRgba(current)), AppColors::css(AppColors::menuBorder()))
                                .arg(AppMetrics::kLargeRadius));
    m_rgbRow->setValue(color_sampler_rules::rgbText(current));
    m_hexRow->setValue(m_state->hexValue());
    {
        const QSignalBlocker quiet(m_withoutHash);
        m_withoutHash->setChecked(m_state->copyWithoutHash());
    }
    if (m_state->history() != m_shownHistory)
        rebuildHistory();
    for (ColorHistoryEntry *entry : std::as_const(m_entries))
        entry->setCurrent(entry->color() == current);
    m_historyEmpty->setVisible(m_shownHistory.isEmpty());
    m_historyGrid->setVisible(!m_shownHistory.isEmpty());
}

void ColorSamplerTool::rebuildHistory()
{
    // Later: the click that led here may still be on its way out of an entry.
    for (ColorHistoryEntry *entry : std::as_const(m_entries)) {
        m_historyLayout->removeWidget(entry);
        entry->hide();
        entry->deleteLater();
    }
    m_entries.clear();
    m_shownHistory = m_state->history();
    const QRgb current = m_state->currentColor();
    for (int i = 0; i < m_shownHistory.size(); ++i) {
        auto *entry = new ColorHistoryEntry(m_shownHistory[i], m_shownHistory[i] == current, m_historyGrid);
        connect(entry, &ColorHistoryEntry::chosen, this, [this](QRgb color) { m_state->setColor(color, false); });
        connect(entry, &ColorHistoryEntry::hexCopyRequested, this,
                [this](QRgb color) { copyToClipboard(m_state->hexValueForCopy(color), kHexLabel); });
        connect(entry, &ColorHistoryEntry::rgbCopyRequested, this,
                [this](QRgb color) { copyToClipboard(color_sampler_rules::rgbText(color), kRgbLabel); });
        m_historyLayout->addWidget(entry, i / kHistoryColumns, i % kHistoryColumns);
        m_entries.append(entry);
    }
}

QCoro::Task<> ColorSamplerTool::pickFromSystem()
{
    QPointer<ColorSamplerTool> self(this);
    engine::BinaryMessenger &messenger = m_messenger;
    const std::optional<QColor> picked = co_await SystemColorPicker::pickColor(messenger);
    if (self && picked)
        m_state->setColor(picked->rgba());
}

void ColorSamplerTool::copyToClipboard(const QString &value, const QString &label)
{
    m_writeClipboard(value);
    const S s = S::current();
    TopSnackBarOptions options;
    options.compact = true;
    showCustomTopSnackBar(this, s.color_sampler_tool_copy_toast(label), s.color_sampler_tool_title(),
                          SnackBarType::info, options);
}

void ColorSamplerTool::showEvent(QShowEvent *event)
{
    // The page is dark: so is the sheet's strip above it.
    if (BottomSheet *sheet = BottomSheet::of(this))
        sheet->setFill(AppColors::screenBackground());
    QWidget::showEvent(event);
}

} // namespace quorvel::app
