#include "app/settings/page/options_screen.h"

#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/games/menu/game_selection_screen.h"
#include "app/l10n/s.h"
#include "app/settings/advanced_stats/advanced_stats_rows.h"
#include "app/settings/appearance/appearance_section.h"
#include "app/settings/backups/database_section.h"
#include "app/settings/basics/basics_section.h"
#include "app/settings/folders/folders_section.h"
#include "app/settings/integrations/integrations_section.h"
#include "app/settings/page/channel_settings_page_platform.h"
#include "app/settings/page/section_tile.h"
#include "app/settings/settings_rows.h"
#include "app/ui/page/full_page.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/staggered_entry.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kSidePadding = 20;
constexpr int kCardSpacing = 12;
constexpr int kHeaderSpacing = 28;

// A click target made of its children, without a look of its own.
class HeaderTarget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            emit clicked();
    }
};

// The plain card at the end of the page with the version badge at its right edge.
QWidget *versionCard(QLabel **badge)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("versionCard"));
    card->setStyleSheet(QStringLiteral("QFrame#versionCard { background: %1; border-radius: %2px; }")
                            .arg(AppColors::css(AppColors::settingsCard()))
                            .arg(AppMetrics::kLargeRadius));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 10, 12, 10);
    line->addStretch();
    *badge = new PlainLabel(card);
    (*badge)->setObjectName(QStringLiteral("versionBadge"));
    (*badge)->setFont(AppFonts::dmSans(12, QFont::Medium));
    (*badge)->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: 9px; padding: 2px 10px;")
            .arg(AppColors::css(AppColors::secondaryTextOnDark()), AppColors::css(AppColors::faintWhite(0.1))));
    line->addWidget(*badge);
    return card;
}

} // namespace

OptionsScreen::OptionsScreen(Services services, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("optionsScreen"));
    std::shared_ptr<SettingsPagePlatform> folders = std::move(services.folders);
    if (!folders)
        folders = std::make_shared<ChannelSettingsPagePlatform>(this);
    std::function<QString()> version = std::move(services.applicationVersion);
    if (!version)
        version = [] { return QCoreApplication::applicationVersion(); };
    m_reloadUsageSampler = services.reloadUsageSampler;
    m_floatingButtons = services.floatingButtons;
    m_messenger = services.messenger ? services.messenger : &engine::BinaryMessenger::instance();
    m_state = new OptionsScreenState(OptionsScreenState::Services{services.database, DateFormatPreferences::instance(),
                                                                  folders, version, engine::Preferences::instance(),
                                                                  services.theme, services.root, m_messenger,
                                                                  services.locateBridge},
                                     this);
    buildUi();
    connect(m_state, &OptionsScreenState::changed, this, &OptionsScreen::refresh);
    m_state->start();
    refresh();
}

OptionsScreen::~OptionsScreen() = default;

void OptionsScreen::buildUi()
{
    const S s = S::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("optionsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea#optionsScroll, QWidget#optionsColumn { background: transparent; }") +
        AppStyleSheets::thinScrollBar(QStringLiteral("QScrollArea#optionsScroll"), AppColors::faintWhite(0.2)));
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("optionsColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(kSidePadding, 14, kSidePadding, 24);
    layout->setSpacing(kCardSpacing);

    // The header is one click target, without a ground of its own.
    auto *header = new HeaderTarget(column);
    m_header = header;
    m_header->setObjectName(QStringLiteral("optionsHeader"));
    auto *headerLayout = new QVBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(2);
    const auto headerLine = [this, headerLayout](const QString &text, const QFont &font, const QColor &color) {
        auto *label = new PlainLabel(text, m_header);
        label->setFont(font);
        label->setStyleSheet(AppStyleSheets::transparentText(color));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        headerLayout->addWidget(label);
        return label;
    };
    headerLine(s.optionstitle(), AppFonts::dmSans(30, QFont::Bold), AppColors::textOnDark())
        ->setObjectName(QStringLiteral("optionsTitle"));
    headerLine(s.optionssubtitle(), AppFonts::dmSans(30, QFont::Bold), AppColors::mutedTextOnDark());
    headerLayout->addSpacing(6);
    headerLine(s.optionsdescription(), AppFonts::dmSans(AppFonts::kBodyPixels), AppColors::secondaryTextOnDark());
    layout->addWidget(m_header);
    layout->addSpacing(kHeaderSpacing - kCardSpacing);

    m_basics = new BasicsSection(m_state->basics());
    m_folders = new FoldersSection(m_state->folderSettings());
    m_appearance = new AppearanceSection(m_state->appearance());
    m_database = new DatabaseSection(m_state->backups());
    m_integrations = new IntegrationsSection(
        m_state->integrations(), new AdvancedStatsRows({m_state->preferences(), m_reloadUsageSampler}, *m_messenger));
    using Section = OptionsScreenState::Section;
    const std::array<std::pair<QString, QWidget *>, OptionsScreenState::kSectionCount> sections{{
        {s.options_section_basics(), m_basics},
        {s.options_section_appearance(), m_appearance},
        {s.options_section_folders(), m_folders},
        {s.options_section_database(), m_database},
        {s.options_section_integrations(), m_integrations},
    }};
    for (std::size_t i = 0; i < sections.size(); ++i) {
        auto *tile = new SectionTile(sections[i].first, sections[i].second, column);
        tile->setObjectName(QStringLiteral("section%1").arg(i));
        const auto which = Section(i);
        connect(tile, &SectionTile::headerPressed, this, [this, which] { m_state->toggleSection(which); });
        m_sections[i] = tile;
        m_cards.append(tile);
        layout->addWidget(tile);
    }
    QWidget *version = versionCard(&m_badge);
    m_cards.append(version);
    layout->addWidget(version);
    layout->addStretch();
    scroll->setWidget(column);
    outer->addWidget(scroll);

    connect(header, &HeaderTarget::clicked, this, &OptionsScreen::tapHeader);
}

void OptionsScreen::refresh()
{
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_sections[i]->setExpanded(m_state->isExpanded(OptionsScreenState::Section(i)), isVisible());
    m_badge->setText(versionBadgeText());
    m_basics->refresh();
    m_appearance->refresh();
    m_database->refresh();
    m_integrations->refresh();
    m_folders->refresh();
}

QString OptionsScreen::versionBadgeText() const
{
    const QString version = m_state->versionText();
    return version.isEmpty() ? QStringLiteral("—") : version;
}

void OptionsScreen::tapHeader()
{
    if (!m_state->tapHeader())
        return;
    emit gameMenuRequested();
    openGameSelectionScreen();
}

void OptionsScreen::openGameSelectionScreen()
{
    FullPage::push(this, new GameSelectionScreen(GameServices{m_floatingButtons}));
}

void OptionsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The sheet's rounded top takes the page's colour.
    if (BottomSheet *sheet = BottomSheet::of(this))
        sheet->setFill(AppColors::settingsTop());
    if (m_entered)
        return;
    m_entered = true;
    StaggeredEntry::Motion motion;
    motion.from = QPoint(kEntryOffset, 0);
    motion.fade = QEasingCurve(QEasingCurve::InOutQuad);
    motion.stagger = std::chrono::milliseconds(kEntryStaggerMs);
    for (int i = 0; i < m_cards.size(); ++i)
        StaggeredEntry::play(m_cards.at(i), i, motion);
}

void OptionsScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient ground(0, 0, 0, height());
    ground.setColorAt(0, AppColors::settingsTop());
    ground.setColorAt(1, AppColors::settingsBottom());
    painter.fillRect(rect(), ground);
}

} // namespace quorvel::app

#include "options_screen.moc"
