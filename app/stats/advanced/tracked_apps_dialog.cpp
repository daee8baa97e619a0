#include "app/stats/advanced/tracked_apps_dialog.h"
#include "app/ui/widgets/text_label.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/platform/active_app_helper.h"
#include "app/stats/advanced/dialog_app_icon.h"
#include "app/stats/advanced/running_app_chip.h"
#include "app/stats/advanced/tracked_app_entries.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/flow_layout.h"
#include "app/ui/widgets/plain_label.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kMaximumCardWidth = 560;
constexpr int kWindowInset = 40;
constexpr int kRowIconGap = 10;
constexpr int kDeleteIconSize = 20;
constexpr int kGapBeforeCaption = 12;
constexpr int kGapAfterCaption = 8;

// Holds the dialog's body, as tall as the body for the width it is given, and scrolls it when the window leaves the
// card less room than that.
class BodyScroll : public QScrollArea {
public:
    explicit BodyScroll(QWidget *body)
    {
        setObjectName(QStringLiteral("trackedAppsScroll"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setWidgetResizable(true);
        setStyleSheet(QStringLiteral("QScrollArea#trackedAppsScroll, QScrollArea#trackedAppsScroll > QWidget > QWidget"
                                     " { background: transparent; }") +
                      AppStyleSheets::thinScrollBar(QStringLiteral("QScrollArea#trackedAppsScroll"),
                                                    AppColors::faintWhite(0.25)));
        setWidget(body);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return widget()->layout()->totalHeightForWidth(width); }
    QSize sizeHint() const override { return widget()->sizeHint(); }
    QSize minimumSizeHint() const override { return {widget()->minimumSizeHint().width(), 0}; }
};

// Saves the changed list and shows a fresh dialog, if the page is still there. Everything the dialog holds is
// copied first: the dialog may be closed (and gone) while the page saves.
QCoro::Task<> applyChange(QPointer<TrackedAppsDialog> dialog, QPointer<QWidget> context, TrackedAppsDialog::Page page,
                          engine::BinaryMessenger *messenger, QStringList entries)
{
    if (!context)
        co_return;
    co_await page.change(std::move(entries));
    if (!context)
        co_return;
    if (dialog && dialog->isVisible())
        dialog->accept();
    TrackedAppsDialog::showFor(context, std::move(page), *messenger);
}

} // namespace

TrackedAppsDialog *TrackedAppsDialog::showFor(QWidget *context, Page page, engine::BinaryMessenger &messenger)
{
    auto *dialog = new TrackedAppsDialog(context, std::move(page), messenger);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

TrackedAppsDialog::TrackedAppsDialog(QWidget *context, Page page, engine::BinaryMessenger &messenger)
    : QuorvelDialog(context), m_context(context), m_page(std::move(page)), m_messenger(messenger),
      m_entries(m_page.entries ? m_page.entries() : QStringList())
{
    if (!m_page.entries)
        m_page.entries = [] { return QStringList(); };
    if (!m_page.change)
        m_page.change = [](QStringList) { return finishedTask(); };
    setObjectName(QStringLiteral("trackedAppsDialog"));
    setCardWidthRule([](int windowWidth) { return qMin(kMaximumCardWidth, windowWidth - 2 * kWindowInset); });
    const S s = S::current();
    setTitle(m_page.title.isEmpty() ? s.advanced_stats_dialog_title() : m_page.title);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const QString &entry : std::as_const(m_entries))
        column->addWidget(entryRow(entry, content));
    column->addSpacing(kGapBeforeCaption);
    auto *caption = new PlainLabel(s.advanced_stats_running_label(), content);
    caption->setObjectName(QStringLiteral("runningCaption"));
    caption->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold));
    caption->setStyleSheet(AppStyleSheets::transparentText(AppColors::secondaryTextOnDark()));
    column->addWidget(caption, 0, Qt::AlignLeft);
    column->addSpacing(kGapAfterCaption);
    m_runningArea = new QWidget(content);
    m_runningArea->setObjectName(QStringLiteral("runningApps"));
    new FlowLayout(kChipSpacing, kChipLineSpacing, m_runningArea);
    m_emptyText = new PlainLabel(s.advanced_stats_running_empty(), m_runningArea);
    m_emptyText->setObjectName(QStringLiteral("runningEmpty"));
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    m_emptyText->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
    m_runningArea->layout()->addWidget(m_emptyText);
    column->addWidget(m_runningArea);
    setContent(new BodyScroll(content));

    auto *close = new QuorvelDialogAction(
        s.advanced_stats_close(), [this] { accept(); }, AppColors::textOnDark());
    close->setObjectName(QStringLiteral("closeTrackedApps"));
    auto *add = new QuorvelDialogAction(
        s.advanced_stats_add(), [this] { accept(); }, AppColors::primary(), true);
    add->setObjectName(QStringLiteral("addTrackedApps"));
    setActions({close, add});

    runDetached(askForRunningApps());
}

QWidget *TrackedAppsDialog::entryRow(const QString &entry, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("trackedAppRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kRowIconGap);
    const std::optional<QString> bundleId = tracked_app_entries::trackedBundleId(entry);
    const QByteArray pageBytes = bundleId ? pageIcon(*bundleId) : QByteArray();
    line->addWidget(new DialogAppIcon(bundleId, pageBytes, pageBytes, m_messenger, row));
    // Up to two lines, cut with "…" and whole as the tool tip beyond them: a long name keeps to the card.
    auto *label = new ClampedLabel(2, row);
    label->setText(tracked_app_entries::trackedAppLabel(entry));
    label->setObjectName(QStringLiteral("trackedAppLabel"));
    label->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::dialogText()));
    label->setToolTip(plainToolTip(bundleId.value_or(QString())));
    line->addWidget(label, 1);
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("removeTrackedApp"));
    remove->setAccessibleName(label->text());
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setIcon(
        QIcon(AppIcons::pixmap(AppIcon::Delete, AppColors::errorRed(), kDeleteIconSize, devicePixelRatioF())));
    remove->setIconSize(QSize(kDeleteIconSize, kDeleteIconSize));
    line->addWidget(remove);
    m_deleteButtons.append(remove);
    connect(remove, &QToolButton::clicked, this, [this, entry] { removeEntry(entry); });
    return row;
}

QCoro::Task<> TrackedAppsDialog::askForRunningApps()
{
    QPointer<TrackedAppsDialog> self(this);
    m_asking = true;
    QList<RunningAppInfo> apps;
    try {
        apps = co_await ActiveAppHelper::getRunningApps(m_messenger);
    } catch (const std::exception &error) {
        // An answer the host never gives counts as no applications.
        qWarning() << "[TrackedAppsDialog] No running applications:" << error.what();
    }
    if (!self)
        co_return;
    m_asking = false;
    showRunningApps(apps);
}

void TrackedAppsDialog::showRunningApps(const QList<RunningAppInfo> &apps)
{
    if (apps.isEmpty())
        return;
    m_emptyText->hide();
    QLayout *flow = m_runningArea->layout();
    flow->removeWidget(m_emptyText);
    for (const RunningAppInfo &app : apps) {
        auto *chip = new RunningAppChip(app, isTracked(app), pageIcon(app.bundleId), m_messenger, m_runningArea);
        flow->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &RunningAppChip::clicked, this, [this, app] { addApp(app); });
    }
    // The body grew: the card takes its new height.
    content()->updateGeometry();
}

QByteArray TrackedAppsDialog::pageIcon(const QString &bundleId) const
{
    return m_page.pageIcon && !bundleId.isEmpty() ? m_page.pageIcon(bundleId) : QByteArray();
}

bool TrackedAppsDialog::isTracked(const RunningAppInfo &app) const
{
    if (m_page.isTracked)
        return m_page.isTracked(m_entries, app);
    return tracked_app_entries::isBundleTracked(m_entries, app.bundleId);
}

void TrackedAppsDialog::addApp(const RunningAppInfo &app)
{
    if (isTracked(app))
        return;
    if (m_page.entryFor) {
        QStringList entries = m_page.entries();
        entries.append(m_page.entryFor(app));
        change(entries);
        return;
    }
    change(tracked_app_entries::withApp(m_page.entries(), app));
}

void TrackedAppsDialog::removeEntry(const QString &entry)
{
    change(tracked_app_entries::withoutEntry(m_page.entries(), entry));
}

void TrackedAppsDialog::change(QStringList entries)
{
    // One change per dialog: the next one is made in the fresh dialog that shows its result.
    if (m_changing || !m_context)
        return;
    m_changing = true;
    runDetached(applyChange(this, m_context, m_page, &m_messenger, std::move(entries)));
}

} // namespace quorvel::app
