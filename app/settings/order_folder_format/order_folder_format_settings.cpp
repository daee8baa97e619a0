#include "app/settings/order_folder_format/order_folder_format_settings.h"

#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/order_folder_migration_service.h"
#include "app/l10n/s.h"
#include "app/settings/order_folder_format/order_folder_format_rules.h"
#include "app/settings/order_folder_format/order_folder_format_settings_state.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/linear_progress_bar.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
namespace rules = order_folder_format_rules;

constexpr int kHeaderIconSize = 18;
constexpr int kRingSize = 14;
constexpr int kButtonHeight = 40;
constexpr int kSeparatorBoxWidth = 64;

const QString kRingName = QStringLiteral("busyRing");

// A separator pick: its list names the space "Space", the closed pick shows the separator as written (a blank).
class SeparatorBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        const int index = currentIndex();
        if (index >= 0)
            option.currentText = rules::separatorShownText(OrderFolderSeparator(index));
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

QLabel *iconLabel(AppIcon icon, const QColor &color, const QString &tip, QWidget *parent)
{
    auto *label = new PlainLabel(parent);
    label->setPixmap(AppIcons::pixmap(icon, color, kHeaderIconSize, parent->devicePixelRatioF()));
    label->setFixedSize(kHeaderIconSize, kHeaderIconSize);
    label->setToolTip(tip);
    return label;
}

constexpr int kTextInset = kRingSize + 24;

// A full-width button whose label wraps onto a second line when the panel is too narrow for it (longer languages),
// so the button never makes the panel wider than its page.
class WideButton : public QPushButton {
public:
    WideButton(const QString &text, QColor textColor, QWidget *parent)
        : QPushButton(text, parent), m_textColor(std::move(textColor)), m_ring(new LoadingRing(this, kRingSize))
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        m_ring->setObjectName(kRingName);
        m_ring->setGround(AppColors::suggestionSelection()); // it turns while the button is disabled
        m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ring->hide();
    }

    QSize sizeHint() const override { return {QPushButton::sizeHint().width(), kButtonHeight}; }
    QSize minimumSizeHint() const override { return {2 * kTextInset + 40, kButtonHeight}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QRect text = fontMetrics().boundingRect(QRect(0, 0, qMax(1, width - 2 * kTextInset), 10000),
                                                      Qt::AlignCenter | Qt::TextWordWrap, this->text());
        return qMax(kButtonHeight, text.height() + 16);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        m_ring->move(10, (height() - m_ring->height()) / 2);
    }

    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.setFont(font());
        painter.setPen(isEnabled() ? m_textColor : AppColors::sheetHint());
        painter.drawText(rect().adjusted(kTextInset, 0, -kTextInset, 0), Qt::AlignCenter | Qt::TextWordWrap, text());
    }

private:
    QColor m_textColor;
    LoadingRing *m_ring;
};

// A full-width button with a small ring at its left that turns while it is busy.
QPushButton *wideButton(const QString &text, const QString &objectName, bool filled, QWidget *parent)
{
    const QColor primary = AppColors::primary();
    // The outlined button's text is in the primary colour where that reads on the panel's light ground.
    auto *button = new WideButton(
        text, filled ? AppColors::textOnPrimary() : AppColors::readableOn(primary, AppColors::sheetBackground()),
        parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    const QString look = filled ? QStringLiteral("background: %1; border: none;").arg(primary.name())
                                : QStringLiteral("background: transparent; border: 1px solid %1;")
                                      .arg(AppColors::primaryMarkOn(AppColors::sheetBackground()).name());
    button->setStyleSheet(QStringLiteral("QPushButton { %1 border-radius: %2px; font-weight: 600; }"
                                         "QPushButton:disabled { background: %3; border: none; }")
                              .arg(look)
                              .arg(AppMetrics::kMediumRadius)
                              .arg(AppColors::css(AppColors::suggestionSelection())));
    return button;
}

void setBusy(QPushButton *button, bool busy)
{
    button->setEnabled(!busy);
    if (auto *ring = button->findChild<LoadingRing *>(kRingName))
        ring->setVisible(busy);
}

// A dialog in the system's look with "Ok" (and "Cancel" before it when asked); answers what "Ok" means (true with a
// "Cancel" beside it, else false), and false when closed otherwise, also by a tap beside it.
QFuture<bool> showDialog(QWidget *context, const QString &objectName, const QString &title, const QString &body,
                         bool withCancel)
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(title);
    // The bodies name folders and the report's file by their paths, which wrap at the card's edge like the words.
    dialog->setContent(withPathBreaks(body));
    const DialogAnswer<bool> settle(dialog, false);
    QPointer<QuorvelDialog> guard(dialog);
    QList<QWidget *> actions;
    if (withCancel)
        actions.append(new QuorvelDialogAction(s.common_cancel(), [guard, settle] {
            settle(false);
            if (guard)
                guard->reject();
        }));
    actions.append(new QuorvelDialogAction(
        s.common_ok_title(),
        [guard, settle, withCancel] {
            settle(withCancel);
            if (guard)
                guard->accept();
        },
        std::nullopt, true));
    dialog->setActions(actions);
    dialog->open();
    return settle.future();
}

OrderFolderMigrationService::Progress progressInto(QPointer<OrderFolderFormatSettingsState> state)
{
    return [state](int done, int total) {
        if (state)
            state->setProgress(done, total);
    };
}
} // namespace

OrderFolderFormatSettings::OrderFolderFormatSettings(DatabaseHelper &database, QWidget *parent,
                                                     std::shared_ptr<StorageFileSystem> disk)
    : QWidget(parent), m_database(database), m_disk(std::move(disk)), m_state(new OrderFolderFormatSettingsState(this))
{
    setObjectName(QStringLiteral("orderFolderFormatSettings"));
    buildUi();
    connect(m_state, &OrderFolderFormatSettingsState::changed, this, &OrderFolderFormatSettings::refresh);
    connect(&DateFormatPreferences::instance(), &DateFormatPreferences::changed, this,
            &OrderFolderFormatSettings::refresh);
    refresh();
    runDetached(m_state->load(m_database.settings()));
}

OrderFolderFormatSettings::~OrderFolderFormatSettings() = default;

void OrderFolderFormatSettings::buildUi()
{
    const S s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_loading = new PlainLabel(s.order_folder_format_loading(), this);
    m_loading->setObjectName(QStringLiteral("formatLoading"));
    m_loading->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetHint()));
    layout->addWidget(m_loading);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("formatContent"));
    layout->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // 1. Which date format the sample's date follows.
    m_dateHint = new PlainLabel(m_content);
    m_dateHint->setObjectName(QStringLiteral("dateHint"));
    m_dateHint->setWordWrap(true);
    m_dateHint->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    m_dateHint->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetHint()));
    column->addWidget(m_dateHint);

    // 2. A row per part: its label, the kind of value and, for the first three, the separator after it.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    const QStringList kinds{s.order_folder_format_segment_client(), s.order_folder_format_segment_number(),
                            s.order_folder_format_segment_description(), s.order_folder_format_segment_date(),
                            s.order_folder_format_segment_none()};
    for (int slot = 0; slot < OrderFolderFormatSettingsState::kSlotCount; ++slot) {
        auto *label = new PlainLabel(s.order_folder_format_part_label(slot + 1), m_content);
        label->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetText()) +
                             QStringLiteral(" font-weight: 600;"));
        auto *kind = new QComboBox(m_content);
        kind->setObjectName(QStringLiteral("slotBox%1").arg(slot));
        kind->addItems(kinds);
        connect(kind, &QComboBox::activated, this, [this, slot](int index) {
            if (index >= 0)
                m_state->updateSlot(slot, OrderFolderSegment(index));
        });
        m_slotBoxes.append(kind);
        grid->addWidget(label, slot, 0);
        grid->addWidget(kind, slot, 1);
        if (slot < OrderFolderFormatSettingsState::kSeparatorCount) {
            auto *separator = new SeparatorBox(m_content);
            separator->setObjectName(QStringLiteral("separatorBox%1").arg(slot));
            separator->setFixedWidth(kSeparatorBoxWidth);
            for (const OrderFolderSeparator value : {OrderFolderSeparator::dot, OrderFolderSeparator::dash,
                                                     OrderFolderSeparator::underscore, OrderFolderSeparator::space})
                separator->addItem(rules::separatorListText(value));
            connect(separator, &QComboBox::activated, this, [this, slot](int index) {
                if (index >= 0)
                    m_state->updateSeparator(slot, OrderFolderSeparator(index));
            });
            m_separatorBoxes.append(separator);
            grid->addWidget(separator, slot, 2);
        }
    }
    column->addLayout(grid);

    // 3. The sample folder name, with the warnings that concern it.
    auto *previewRow = new QHBoxLayout;
    previewRow->setSpacing(6);
    m_numberWarning =
        iconLabel(AppIcon::Warning, AppColors::errorRed(), s.order_folder_format_number_required(), m_content);
    m_numberWarning->setObjectName(QStringLiteral("numberWarning"));
    m_sortingWarning =
        iconLabel(AppIcon::Shuffle, AppColors::storageWarning(), s.order_folder_format_sorting_warning(), m_content);
    m_sortingWarning->setObjectName(QStringLiteral("sortingWarning"));
    QLabel *folder = iconLabel(AppIcon::Folder, AppColors::folderYellow(), QString(), m_content);
    m_preview = new PlainLabel(m_content);
    m_preview->setObjectName(QStringLiteral("formatPreview"));
    m_preview->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Bold));
    m_preview->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetText()));
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    previewRow->addWidget(m_numberWarning);
    previewRow->addWidget(m_sortingWarning);
    previewRow->addWidget(folder);
    previewRow->addWidget(m_preview, 1);
    column->addSpacing(4);
    column->addLayout(previewRow);
    column->addSpacing(4);

    // 4. and 5. The two ways to save, the second with the migration's progress under it.
    m_saveButton = wideButton(s.order_folder_format_save_future(), QStringLiteral("saveFutureButton"), true, m_content);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { runDetached(saveFormat()); });
    column->addWidget(m_saveButton);
    m_renameButton =
        wideButton(s.order_folder_format_rename_existing(), QStringLiteral("renameExistingButton"), false, m_content);
    connect(m_renameButton, &QPushButton::clicked, this, [this] { runDetached(confirmMigration()); });
    column->addWidget(m_renameButton);

    m_progressRow = new QWidget(m_content);
    m_progressRow->setObjectName(QStringLiteral("migrationProgress"));
    auto *progress = new QVBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(4);
    m_progressBar = new LinearProgressBar(m_progressRow);
    m_progressText = new PlainLabel(m_progressRow);
    m_progressText->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    m_progressText->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetHint()));
    progress->addWidget(m_progressBar);
    progress->addWidget(m_progressText);
    column->addWidget(m_progressRow);
}

void OrderFolderFormatSettings::refresh()
{
    const bool loading = m_state->isLoading();
    m_loading->setVisible(loading);
    m_content->setVisible(!loading);
    if (loading)
        return;

    const OrderFolderFormat format = m_state->format();
    const DateFormatPreferences &dates = DateFormatPreferences::instance();
    m_dateHint->setText(
        S::current().order_folder_format_date_hint(dates.format(rules::previewDate(), DatePatternStyle::date)));
    for (int slot = 0; slot < m_slotBoxes.size() && slot < format.segments().size(); ++slot)
        m_slotBoxes.at(slot)->setCurrentIndex(int(format.segments().at(slot)));
    for (int index = 0; index < m_separatorBoxes.size() && index < format.separators().size(); ++index)
        m_separatorBoxes.at(index)->setCurrentIndex(int(format.separators().at(index)));

    m_numberWarning->setVisible(!format.hasOrderNumber());
    m_sortingWarning->setVisible(!rules::isChronological(format, dates.option()));
    m_preview->setText(rules::previewName(format));

    setBusy(m_saveButton, m_state->isSaving());
    setBusy(m_renameButton, m_state->isMigrating());
    const std::optional<std::pair<int, int>> progress = m_state->progress();
    m_progressRow->setVisible(m_state->isMigrating());
    m_progressBar->setIndeterminate(!progress);
    if (progress) {
        m_progressBar->setValue(progress->second > 0 ? double(progress->first) / progress->second : 1.0);
        m_progressText->setText(S::current().order_folder_migration_progress(progress->first, progress->second));
    } else {
        m_progressText->clear();
    }
}

std::optional<OrderFolderFormat> OrderFolderFormatSettings::ruleToStore(bool busy)
{
    if (busy)
        return std::nullopt;
    const OrderFolderFormat format = m_state->format();
    if (!format.hasOrderNumber()) {
        const S s = S::current();
        showCustomTopSnackBar(this, s.order_folder_format_missing_segment_message(),
                              s.order_folder_format_missing_segment_title(), SnackBarType::error);
        return std::nullopt;
    }
    return format;
}

QCoro::Task<> OrderFolderFormatSettings::saveFormat()
{
    QPointer<OrderFolderFormatSettings> self(this);
    const std::optional<OrderFolderFormat> rule = ruleToStore(m_state->isSaving());
    if (!rule)
        co_return;
    const OrderFolderFormat format = *rule;
    SettingsStore &settings = m_database.settings();
    m_state->setSaving(true);
    try {
        co_await format.save(settings);
    } catch (...) {
        if (self)
            m_state->setSaving(false);
        throw;
    }
    if (!self)
        co_return;
    m_state->setSaving(false);
    const S s = S::current();
    showCustomTopSnackBar(this, s.order_folder_format_saved_message(), s.order_folder_format_saved_title(),
                          SnackBarType::success);
}

QCoro::Task<> OrderFolderFormatSettings::confirmMigration()
{
    QPointer<OrderFolderFormatSettings> self(this);
    const std::optional<OrderFolderFormat> rule = ruleToStore(m_state->isMigrating());
    if (!rule)
        co_return;
    const OrderFolderFormat format = *rule;
    const S s = S::current();
    DatabaseHelper &database = m_database;
    // The service lives with this task, so a migration goes on to its end when the panel is closed meanwhile.
    OrderFolderMigrationService service(database, m_disk);

    m_state->setMigrating(true);
    OrderFolderMigrationPlan plan;
    try {
        plan = co_await service.analyze(format);
    } catch (...) {
        if (self)
            m_state->setMigrating(false);
        throw;
    }
    if (!self)
        co_return;
    m_state->setMigrating(false);

    // Folders that another program holds open stop the whole migration before anything is saved or renamed.
    const QList<OrderFolderMigrationEntry> blocked = rules::blockedEntries(plan);
    if (!blocked.isEmpty()) {
        const QFuture<bool> closed = showDialog(this, QStringLiteral("accessDeniedDialog"), s.common_error_title(),
                                                rules::accessDeniedText(blocked), false);
        co_await closed;
        co_return;
    }
    const QFuture<bool> answer =
        showDialog(this, QStringLiteral("migrationReportDialog"), s.order_folder_migration_report_title(),
                   rules::preflightText(plan, s.order_folder_migration_scope_label_all()), plan.readyCount > 0);
    const bool confirmed = co_await answer;
    if (!self || !confirmed)
        co_return;

    m_state->setMigrating(true);
    const OrderFolderMigrationService::Progress progress = progressInto(m_state);
    OrderFolderMigrationResult result;
    try {
        co_await format.save(database.settings());
        result = co_await service.migrate(plan, progress);
    } catch (...) {
        if (self)
            m_state->setMigrating(false);
        throw;
    }
    if (!self)
        co_return;
    m_state->setMigrating(false);
    const QFuture<bool> closed =
        showDialog(this, QStringLiteral("migrationSummaryDialog"), s.order_folder_migration_summary_title(),
                   rules::migrationSummary(result), false);
    co_await closed;
}

} // namespace quorvel::app
