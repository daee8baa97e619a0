#include "app/settings/order_folder_format/order_folder_format_section.h"

#include "app/l10n/s.h"
#include "app/settings/order_folder_format/order_folder_format_settings.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTransform>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kIconSize = 20;
} // namespace

OrderFolderFormatSection::OrderFolderFormatSection(DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_database(database)
{
    setObjectName(QStringLiteral("orderFolderFormatSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_header = new QPushButton(this);
    m_header->setObjectName(QStringLiteral("orderFolderFormatHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setFlat(true);
    m_header->setMinimumHeight(40);
    m_header->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left; }"));
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *icon = new PlainLabel(m_header);
    icon->setPixmap(AppIcons::pixmap(AppIcon::FolderOpen, AppColors::sheetText(), kIconSize, devicePixelRatioF()));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *title = new PlainLabel(S::current().order_folder_format_title(), m_header);
    title->setFont(AppFonts::dmSans(AppFonts::kTitlePixels, QFont::DemiBold));
    title->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetText()));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chevron = new PlainLabel(m_header);
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    row->addWidget(title, 1);
    row->addWidget(m_chevron);
    layout->addWidget(m_header);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 8);
    layout->addLayout(m_body);
    connect(m_header, &QPushButton::clicked, this, [this] { setExpanded(!isExpanded()); });
    showChevron();
}

bool OrderFolderFormatSection::isExpanded() const
{
    return !m_panel.isNull();
}

OrderFolderFormatSettings *OrderFolderFormatSection::panel() const
{
    return m_panel.data();
}

void OrderFolderFormatSection::setExpanded(bool expanded)
{
    if (expanded == isExpanded())
        return;
    if (expanded) {
        m_panel = new OrderFolderFormatSettings(m_database, this);
        m_body->addWidget(m_panel);
    } else {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    showChevron();
}

void OrderFolderFormatSection::showChevron()
{
    QPixmap chevron = AppIcons::pixmap(AppIcon::ExpandMore, AppColors::sheetHint(), kIconSize, devicePixelRatioF());
    if (isExpanded())
        chevron = chevron.transformed(QTransform().rotate(180));
    m_chevron->setPixmap(chevron);
}

} // namespace quorvel::app
