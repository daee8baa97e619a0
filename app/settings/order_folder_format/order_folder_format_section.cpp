#include "app/settings/order_folder_format/order_folder_format_section.h"

#include "app/l10n/s.h"
#include "app/settings/order_folder_format/order_folder_format_settings.h"
#include "app/settings/settings_rows.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kFormatIconSize = 20;
} // namespace

OrderFolderFormatSection::OrderFolderFormatSection(DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_database(database)
{
    setObjectName(QStringLiteral("orderFolderFormatSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_header = settings_rows::clickableRow(S::current().order_folder_format_title(), QString(),
                                           QStringLiteral("orderFolderFormatHeader"), this, nullptr,
                                           m_chevron = new PlainLabel);
    layout->addWidget(m_header);

    // The panel is drawn for a light ground: it sits on a white card of its own on the page's dark one.
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("orderFolderFormatCard"));
    card->setStyleSheet(QStringLiteral("QFrame#orderFolderFormatCard { background: %1; border-radius: %2px; }")
                            .arg(AppColors::css(AppColors::sheetBackground()))
                            .arg(AppMetrics::kMediumRadius));
    m_body = new QVBoxLayout(card);
    m_body->setContentsMargins(12, 10, 12, 10);
    card->hide();
    layout->addWidget(card);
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
        m_panel = new OrderFolderFormatSettings(m_database, m_body->parentWidget());
        m_body->addWidget(m_panel);
        m_body->parentWidget()->show();
    } else {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel = nullptr;
        m_body->parentWidget()->hide();
    }
    showChevron();
}

void OrderFolderFormatSection::showChevron()
{
    const AppIcon icon = isExpanded() ? AppIcon::ExpandMore : AppIcon::ChevronRight;
    m_chevron->setPixmap(AppIcons::pixmap(icon, AppColors::textOnDark(), kFormatIconSize, devicePixelRatioF()));
}

} // namespace quorvel::app
