#include "app/settings/basics/storage_status_tile.h"

#include "app/core/unicode_text.h"
#include "app/l10n/s.h"
#include "app/settings/settings_rows.h"
#include "app/storage_health/storage_health_presentation.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kStateIconSize = 18;
constexpr int kRadius = 10;
constexpr int kPadding = 14;
constexpr int kSpace = 8;
constexpr int kPathLines = 3;
} // namespace

// The state's symbol in its colour.
class StorageStateIcon : public QWidget {
public:
    explicit StorageStateIcon(QWidget *parent) : QWidget(parent) { setFixedSize(kStateIconSize, kStateIconSize); }
    void setIcon(StorageHealthIcon icon, const QColor &color)
    {
        m_icon = icon;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kStateIconSize / 24.0, kStateIconSize / 24.0);
        painter.fillPath(storageHealthIconPath(m_icon), m_color);
    }

private:
    StorageHealthIcon m_icon = StorageHealthIcon::checkCircle;
    QColor m_color;
};

StorageStatusTile::StorageStatusTile(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("storageStatusTile"));
    const S s = S::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, kSpace, 0, kSpace);
    m_card = new QWidget(this);
    outer->addWidget(m_card);
    auto *layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);

    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    m_icon = new StorageStateIcon(m_card);
    m_status = new PlainLabel(m_card);
    m_status->setObjectName(QStringLiteral("storageStatus"));
    m_status->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold));
    m_refresh = new QToolButton(m_card);
    m_refresh->setObjectName(QStringLiteral("storageRefresh"));
    m_refresh->setToolTip(s.options_storage_refresh());
    m_refresh->setAccessibleName(s.options_storage_refresh());
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setAutoRaise(true);
    m_refresh->setFixedSize(28, 28);
    m_refresh->setIconSize(QSize(kStateIconSize, kStateIconSize));
    m_ring = new LoadingRing(m_refresh, 14);
    m_ring->setFixedSize(28, 28);
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    first->addWidget(m_icon);
    first->addWidget(m_status, 1);
    first->addWidget(m_refresh);
    layout->addLayout(first);

    m_description = new PlainLabel(m_card);
    m_description->setObjectName(QStringLiteral("storageDescription"));
    m_description->setWordWrap(true);
    m_description->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    m_description->setStyleSheet(AppStyleSheets::transparentText(AppColors::secondaryTextOnDark()) +
                                 QStringLiteral("margin-top: 6px;"));
    layout->addWidget(m_description);

    auto *pathLine = new QHBoxLayout;
    pathLine->setContentsMargins(0, 8, 0, 0);
    pathLine->setSpacing(6);
    auto *folder = new PlainLabel(m_card);
    folder->setPixmap(AppIcons::pixmap(AppIcon::Folder, AppColors::secondaryTextOnDark(), 16, devicePixelRatioF()));
    // The path names folders from outside: it wraps anywhere, keeps to a few lines cut with "…" (whole in the tool
    // tip) and is isolated inside the program's sentence, so a long or strange folder name never widens the tile.
    m_path = new ClampedLabel(kPathLines, m_card);
    m_path->setObjectName(QStringLiteral("storagePath"));
    m_path->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    m_path->setStyleSheet(AppStyleSheets::transparentText(AppColors::secondaryTextOnDark()));
    pathLine->addWidget(folder, 0, Qt::AlignTop);
    pathLine->addWidget(m_path, 1);
    layout->addLayout(pathLine);

    auto *helpLine = new QHBoxLayout;
    helpLine->addStretch();
    helpLine->addWidget(settings_rows::helpIcon(s.options_storage_status_tooltip(), m_card));
    layout->addLayout(helpLine);

    connect(m_refresh, &QToolButton::clicked, this, &StorageStatusTile::refreshPressed);
    hide();
}

void StorageStatusTile::showStatus(const std::optional<StorageHealthResult> &result, bool refreshRunning,
                                   const QString &selectedPath, std::optional<bool> folderExists)
{
    setVisible(result.has_value());
    if (!result)
        return;
    const S s = S::current();
    StorageHealthPresentation presentation = describeStorageState(*result);
    m_ok = result->state == StorageHealthState::ok;
    // The probe answered for the orders folder it found stored; the folder shown is where new folders go, and it is
    // "Ok" only while it is there.
    if (m_ok && folderExists == false) {
        const StorageHealthPresentation missing =
            describeStorageState(StorageHealthResult{StorageHealthState::noDirectory, std::nullopt, std::nullopt});
        presentation.title = s.options_storage_folder_missing_title();
        presentation.description = s.options_storage_folder_missing_description();
        presentation.icon = missing.icon;
        presentation.color = missing.color;
        m_ok = false;
    }
    m_color = m_ok ? AppColors::storageOk() : presentation.color;
    m_icon->setIcon(m_ok ? StorageHealthIcon::checkCircle : presentation.icon, m_color);
    m_status->setText(s.options_storage_status_prefix() + (m_ok ? QStringLiteral("Ok") : presentation.title));
    m_status->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
    m_description->setText(presentation.description);
    m_description->setVisible(!m_ok);
    m_path->setText(s.options_storage_selected_path(UnicodeText::shownIsolated(selectedPath)));
    m_refresh->setEnabled(!refreshRunning);
    m_refresh->setIcon(refreshRunning
                           ? QIcon()
                           : QIcon(AppIcons::pixmap(AppIcon::Refresh, m_color, kStateIconSize, devicePixelRatioF())));
    m_ring->setVisible(refreshRunning);
    update();
}

QString StorageStatusTile::statusText() const
{
    return m_status->text();
}

QString StorageStatusTile::pathText() const
{
    return m_path->text();
}

void StorageStatusTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(card, m_ok ? AppColors::settingsStorageOkGround() : AppColors::settingsStorageProblemGround());
    painter.setPen(QPen(m_ok ? AppColors::settingsStorageOkRim() : m_color, 1));
    painter.drawPath(card);
}

} // namespace quorvel::app
