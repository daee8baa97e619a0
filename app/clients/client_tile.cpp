#include "app/clients/client_tile.h"

#include "app/clients/client_list_rules.h"
#include "app/clients/client_rating_line.h"
#include "app/clients/client_visibility_toggle.h"
#include "app/clients/company_directory_link.h"
#include "app/clients/contract_checkbox.h"
#include "app/core/detached_task.h"
#include "app/core/error_only_logger.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/data/db/write_failure_text.h"
#include "app/data/stores/client_columns.h"
#include "app/l10n/s.h"
#include "app/orders/deadline_alert_service.h"
#include "app/shell/app_context.h"
#include "app/shell/drop_zone_manager.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/folder_drop/copy_only_drop.h"
#include "app/ui/folder_drop/file_conflict_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/toggle_switch.h"
#include "engine/time/clock.h"
#include "engine/time/timer_source.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {
constexpr int kNotesMaxLines = 5;
constexpr int kNotesPadding = 8;     // the field's padding above and below its text
constexpr qreal kSwitchScale = 0.65; // the switch at about half its usual size
constexpr int kFrameAlpha = 153;     // 60 %
constexpr int kTintAlpha = 26;       // 10 %

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// The rounded card of a tile, framed and tinted by whether the client has a contract.
class TileCard : public QWidget {
public:
    using QWidget::QWidget;
    void setContract(bool contract)
    {
        m_contract = contract;
        update();
    }
    static QColor fillOf(bool contract)
    {
        return contract ? AppColors::clientTileFill() : withAlpha(AppColors::contractMissing(), kTintAlpha);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor frame =
            m_contract ? AppColors::clientTileFrame() : withAlpha(AppColors::contractMissing(), kFrameAlpha);
        painter.setPen(QPen(frame, 1));
        painter.setBrush(fillOf(m_contract));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AppMetrics::kMediumRadius,
                                AppMetrics::kMediumRadius);
    }

private:
    bool m_contract = true;
};

// The tint over a tile while files are dragged over it; pointer input passes through it.
class HoverTint : public QWidget {
public:
    explicit HoverTint(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("dropHoverTint"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(AppColors::primary(), ClientTile::kHoverAlpha));
        painter.drawRoundedRect(rect(), AppMetrics::kMediumRadius, AppMetrics::kMediumRadius);
    }
};

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetHint()));
    return label;
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

// The conflict dialog as a task; a tile that went away meanwhile answers cancel.
QCoro::Task<FileConflictAnswer> askConflict(QPointer<QWidget> context, QString fileName)
{
    if (!context)
        co_return FileConflictAnswer();
    const QFuture<FileConflictAnswer> answer = askFileConflict(context, fileName);
    co_return co_await answer;
}
} // namespace

ClientTile::ClientTile(AppContext &context, DatabaseHelper &database, engine::TimerSource &timers,
                       const engine::Row &row, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), m_context(context), m_database(database), m_callbacks(std::move(callbacks)),
      m_clientId(row.value(client_columns::kId).toLongLong()), m_row(row), m_stored(row)
{
    setObjectName(QStringLiteral("clientTile"));
    ClientVisibilityToggle::Hooks hooks;
    hooks.fadeOut = [this] { fadeOut(); };
    hooks.store = [&database, id = m_clientId](bool hidden) {
        return database.clients().updateClientVisibility(id, hidden);
    };
    hooks.refreshAlerts = [&context] { return context.deadlineAlerts().refresh(); };
    hooks.reload = m_callbacks.reloadFromToggle;
    m_visibility = new ClientVisibilityToggle(ClientListRules::switchOn(row), hooks, timers, this);
    buildUi();
    fillFields();
    applyLooks();
    connect(m_visibility, &ClientVisibilityToggle::changed, this, [this] {
        m_switch->setChecked(m_visibility->switchOn());
        m_switch->setEnabled(!m_visibility->isToggling());
    });
}

ClientTile::~ClientTile() = default;

void ClientTile::buildUi()
{
    const S s = S::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, kGap);
    outer->setSpacing(0);
    auto *card = new TileCard(this);
    m_card = card;
    m_card->setObjectName(QStringLiteral("clientTileCard"));
    outer->addWidget(m_card);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(14, 4, 10, 4);
    column->setSpacing(6);

    // Header: the name and, in place of an expand arrow, the visibility switch.
    m_header = new QWidget(m_card);
    m_header->setObjectName(QStringLiteral("clientTileHeader"));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
    m_header->setMinimumHeight(40);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    // The client's name keeps to one line of the tile, cut with "…" (whole in its tool tip) and isolated.
    m_name = new ClampedLabel(1, m_header);
    m_name->setObjectName(QStringLiteral("clientName"));
    m_name->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold));
    m_name->setStyleSheet(AppStyleSheets::transparentText(AppColors::sheetText()));
    m_switch = new ToggleSwitch(kSwitchScale, m_header);
    m_switch->setObjectName(QStringLiteral("visibilitySwitch"));
    m_switch->setChecked(m_visibility->switchOn());
    headerRow->addWidget(m_name, 1);
    headerRow->addWidget(m_switch);
    column->addWidget(m_header);
    connect(m_switch, &ToggleSwitch::clicked, this, [this](bool on) {
        if (!m_visibility->flip(on))
            m_switch->setChecked(m_visibility->switchOn());
    });

    // Body, shown while expanded.
    m_body = new QWidget(m_card);
    m_body->setObjectName(QStringLiteral("clientTileBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 8);
    body->setSpacing(4);
    const QColor tileGround = AppColors::over(AppColors::clientTileFill(), AppColors::sheetBackground());
    const QPixmap linkIcon =
        AppIcons::pixmap(AppIcon::OpenInNew, AppColors::primaryMarkOn(tileGround), 18, devicePixelRatioF());

    m_fullName = new QLineEdit(m_body);
    m_fullName->setObjectName(QStringLiteral("fullNameField"));
    m_fullNameLink = m_fullName->addAction(QIcon(linkIcon), QLineEdit::TrailingPosition);
    m_fullNameLink->setObjectName(QStringLiteral("fullNameLink"));
    body->addWidget(caption(s.add_clientinputfull_name(), m_body));
    body->addWidget(m_fullName);

    m_address = new QLineEdit(m_body);
    m_address->setObjectName(QStringLiteral("addressField"));
    body->addWidget(caption(s.add_clientinputaddress(), m_body));
    body->addWidget(m_address);

    m_nip = new QLineEdit(m_body);
    m_nip->setObjectName(QStringLiteral("nipField"));
    m_nip->setInputMethodHints(Qt::ImhDigitsOnly);
    m_nipLink = m_nip->addAction(QIcon(linkIcon), QLineEdit::TrailingPosition);
    m_nipLink->setObjectName(QStringLiteral("nipLink"));
    body->addWidget(caption(s.add_clientinputnip(), m_body));
    body->addWidget(m_nip);

    m_notes = new QPlainTextEdit(m_body);
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_notes->setTabChangesFocus(true);
    body->addWidget(caption(s.add_clientinputnotes(), m_body));
    body->addWidget(m_notes);

    // The contract mark on the left, the rating on the right.
    auto *marks = new QHBoxLayout;
    marks->setContentsMargins(0, 6, 0, 0);
    m_contract = new ContractCheckbox(
        m_clientId,
        [this] {
            if (m_looks.polish && m_callbacks.showContractDialog)
                m_callbacks.showContractDialog();
        },
        m_body);
    m_rating = new ClientRatingLine(m_database.clients(), m_clientId, m_body);
    marks->addWidget(m_contract);
    marks->addStretch(1);
    marks->addWidget(m_rating);
    body->addLayout(marks);

    m_warning = new QWidget(m_body);
    m_warning->setObjectName(QStringLiteral("contractWarning"));
    auto *warningRow = new QHBoxLayout(m_warning);
    warningRow->setContentsMargins(0, 2, 0, 2);
    warningRow->setSpacing(6);
    auto *warningIcon = new PlainLabel(m_warning);
    warningIcon->setPixmap(AppIcons::pixmap(AppIcon::Warning, AppColors::contractMissing(), 16, devicePixelRatioF()));
    auto *warningText = new PlainLabel(s.add_clientcontractnot_signed(), m_warning);
    warningText->setStyleSheet(AppStyleSheets::transparentText(AppColors::contractMissing()));
    warningRow->addWidget(warningIcon);
    warningRow->addWidget(warningText, 1);
    body->addWidget(m_warning);

    m_saveButton = new QPushButton(s.add_clientbuttonupdate(), m_body);
    m_saveButton->setObjectName(QStringLiteral("saveChangesButton"));
    m_saveButton->setMinimumHeight(36);
    m_saveButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                               " border-radius: %3px; font-weight: 600; }")
                                    .arg(AppColors::primary().name(), AppColors::css(AppColors::textOnPrimary()))
                                    .arg(AppMetrics::kMediumRadius));
    body->addSpacing(4);
    body->addWidget(m_saveButton);
    column->addWidget(m_body);
    m_body->setVisible(false);

    for (QWidget *field : {static_cast<QWidget *>(m_fullName), static_cast<QWidget *>(m_address),
                           static_cast<QWidget *>(m_nip), static_cast<QWidget *>(m_notes)})
        field->setAcceptDrops(false); // dropped files are the tile's, never text for a field
    m_body->setStyleSheet(QStringLiteral("QLineEdit, QPlainTextEdit { color: %1; background: %2; border: 1px solid %3;"
                                         " border-radius: %4px; padding: 4px 6px; }"
                                         "QPlainTextEdit { padding: 2px 2px; }")
                              .arg(AppColors::css(AppColors::sheetText()), AppColors::css(AppColors::sheetBackground()),
                                   AppColors::css(AppColors::suggestionBorder()))
                              .arg(AppMetrics::kSmallRadius));

    m_hoverTint = new HoverTint(this);
    m_hoverTint->hide();

    connect(m_fullName, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_row.insert(client_columns::kFullName, text);
        updateLinkButtons();
    });
    connect(m_address, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_row.insert(client_columns::kAddress, text); });
    connect(m_nip, &QLineEdit::textChanged, this, [this](const QString &text) {
        const QString digits = digitsOf(text);
        if (digits != text) {
            // Typed or pasted: the digits stay, the cursor keeps its place among them.
            const int cursor = int(digitsOf(text.left(m_nip->cursorPosition())).size());
            m_nip->setText(digits);
            m_nip->setCursorPosition(cursor);
            return;
        }
        m_row.insert(client_columns::kNip, text);
        updateLinkButtons();
    });
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        m_row.insert(client_columns::kNotes, m_notes->toPlainText());
        growNotes();
    });
    connect(m_fullNameLink, &QAction::triggered, this,
            [this] { runDetached(openCompanyDirectory(m_fullName->text())); });
    connect(m_nipLink, &QAction::triggered, this, [this] { runDetached(openCompanyDirectory(m_nip->text())); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { runDetached(saveChanges()); });
}

void ClientTile::fillFields()
{
    m_name->setText(ClientListRules::textOf(m_row, client_columns::kName));
    // The fields take the stored texts; their change handlers write the same values into the row copy.
    const engine::Row stored = m_row;
    m_fullName->setText(ClientListRules::textOf(stored, client_columns::kFullName));
    m_address->setText(ClientListRules::textOf(stored, client_columns::kAddress));
    m_nip->setText(ClientListRules::textOf(stored, client_columns::kNip));
    m_notes->setPlainText(ClientListRules::textOf(stored, client_columns::kNotes));
    m_row = stored;
    growNotes();
}

void ClientTile::rebuild(const engine::Row &row, const Looks &looks)
{
    if (row != m_stored) {
        m_stored = row;
        m_row = row;
        fillFields();
    }
    const bool highlightChanged = looks.highlighted != m_looks.highlighted;
    m_looks = looks;
    if (highlightChanged)
        setExpanded(looks.highlighted);
    if (!looks.routeActive && m_hovered)
        setHovered(false);
    applyLooks();
    m_rating->reload();
}

void ClientTile::setRouteActive(bool active)
{
    m_looks.routeActive = active;
    if (!active && m_hovered)
        setHovered(false);
    setAcceptDrops(active);
}

void ClientTile::applyLooks()
{
    static_cast<TileCard *>(m_card)->setContract(m_looks.contract);
    // The tile lies on the white list.
    m_switch->setGround(AppColors::over(TileCard::fillOf(m_looks.contract), AppColors::sheetBackground()));
    m_warning->setVisible(!m_looks.contract);
    setAcceptDrops(m_looks.routeActive);
    updateLinkButtons();
}

void ClientTile::setExpanded(bool expanded)
{
    if (m_expanded == expanded && m_body->isHidden() == !expanded)
        return;
    m_expanded = expanded;
    m_body->setVisible(expanded);
    emit expandedChanged(expanded);
}

void ClientTile::updateLinkButtons()
{
    m_fullNameLink->setVisible(m_looks.polish && !m_fullName->text().isEmpty());
    m_nipLink->setVisible(m_looks.polish && !m_nip->text().isEmpty());
}

void ClientTile::growNotes()
{
    // One to five lines, growing with the text.
    const int lines =
        std::clamp(int(m_notes->document()->documentLayout()->documentSize().height()), 1, kNotesMaxLines);
    const int frame = 2 * int(m_notes->document()->documentMargin()) + 2 * m_notes->frameWidth() + kNotesPadding;
    m_notes->setFixedHeight(lines * m_notes->fontMetrics().lineSpacing() + frame);
}

void ClientTile::setHovered(bool hovered)
{
    m_hovered = hovered;
    m_hoverTint->setGeometry(m_card->geometry());
    m_hoverTint->setVisible(hovered);
    m_hoverTint->raise();
}

void ClientTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_hoverTint->setGeometry(m_card->geometry());
}

void ClientTile::fadeOut()
{
    // Fades out and collapses to nothing, the gap below it included.
    m_fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_fade);
    auto *opacity = new QPropertyAnimation(m_fade, "opacity", this);
    opacity->setDuration(kCollapseMs);
    opacity->setStartValue(1.0);
    opacity->setEndValue(0.0);
    opacity->start(QAbstractAnimation::DeleteWhenStopped);
    auto *height = new QPropertyAnimation(this, "maximumHeight", this);
    height->setDuration(kCollapseMs);
    height->setEasingCurve(QEasingCurve::InOutCubic);
    height->setStartValue(this->height());
    height->setEndValue(0);
    height->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ClientTile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        setExpanded(!m_expanded);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ClientTile::acceptsDrops() const
{
    return m_looks.routeActive && m_context.dropZones().isActive(DropZoneManager::kAddClient);
}

void ClientTile::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the types the drop offers are looked at: its list of files, or a picture it carries, is read once, when it
    // is dropped.
    if (!acceptsDrops() || !ClientDocsDrop::carriesItems(*event->mimeData()) || !CopyOnlyDrop::accept(*event)) {
        event->ignore();
        return;
    }
    setHovered(true);
}

void ClientTile::dragMoveEvent(QDragMoveEvent *event)
{
    // Every answer to the source is a copy: the window would otherwise hand on the action the source proposes.
    if (!acceptsDrops() || !ClientDocsDrop::carriesItems(*event->mimeData()) || !CopyOnlyDrop::accept(*event))
        event->ignore();
}

void ClientTile::dragLeaveEvent(QDragLeaveEvent *event)
{
    if (m_hovered)
        setHovered(false);
    event->accept();
}

void ClientTile::dropEvent(QDropEvent *event)
{
    if (m_hovered)
        setHovered(false);
    if (!acceptsDrops() || m_processing) {
        event->ignore();
        return;
    }
    // What needs no data first: a client that cannot take files refuses before the list, which may be long, is read.
    if (const std::optional<QString> refusal = ClientDocsDrop::refusalOf(m_row)) {
        // Taken as a copy, as every drop the tile answers, and explained.
        if (CopyOnlyDrop::accept(*event))
            runDetached(ClientDocsDrop::refuse(*refusal, dropHooks()));
        else
            event->ignore();
        return;
    }
    DroppedItems items = DroppedItems::of(*event->mimeData());
    if (items.isEmpty() || !CopyOnlyDrop::accept(*event)) {
        event->ignore();
        return;
    }
    runDetached(runDrop(std::move(items)));
}

QCoro::Task<> ClientTile::runDrop(DroppedItems items)
{
    QPointer<ClientTile> self(this);
    m_processing = true;
    try {
        co_await handleClientDrop(std::move(items));
    } catch (...) {
        if (self)
            self->m_processing = false;
        throw;
    }
    if (self)
        self->m_processing = false;
}

QCoro::Task<> ClientTile::handleClientDrop(DroppedItems items)
{
    // Not a coroutine: the hooks are built here and handed over whole.
    return ClientDocsDrop::handle(m_row, std::move(items), dropHooks());
}

ClientDocsDrop::Hooks ClientTile::dropHooks()
{
    QPointer<ClientTile> self(this);
    DatabaseHelper &db = m_database;
    ClientDocsDrop::Hooks hooks;
    hooks.isShown = [self] { return !self.isNull(); };
    hooks.ensureStorageReady = [self, &db] { return ensureStorageReadyOrDialog(db.storageHealth(), self.data()); };
    hooks.configuredRoot = [&db] { return db.files().getConfiguredDirectoryPath(); };
    hooks.askConflict = [self](QString fileName) { return askConflict(self.data(), std::move(fileName)); };
    hooks.setConflictDialogOpen = m_callbacks.setConflictDialogOpen;
    hooks.showError = [self](const QString &message) {
        if (self)
            self->showError(message);
    };
    hooks.showSuccess = [self](const QString &title, const QString &message) {
        if (self)
            showCustomTopSnackBar(self, message, title, SnackBarType::success);
    };
    hooks.nowMs = [] { return engine::Clock::instance().now().toMSecsSinceEpoch(); };
    return hooks;
}

void ClientTile::showError(const QString &message)
{
    showCustomTopSnackBar(this, message, S::current().drop_files_error_title(), SnackBarType::error);
}

QCoro::Task<> ClientTile::saveChanges()
{
    QPointer<ClientTile> self(this);
    const Callbacks callbacks = m_callbacks;
    const engine::Row row = m_row;
    QString cause;
    try {
        co_await callbacks.save(row);
    } catch (const std::exception &error) {
        ErrorOnlyLogger::instance().logError(QStringLiteral("[ClientTile] The client's changes were not saved"),
                                             QString::fromUtf8(error.what()));
        cause = WriteFailureText::causeOf(error);
    }
    const S s = S::current();
    if (!self)
        co_return;
    if (!cause.isEmpty()) {
        // The tile keeps what was typed, to be saved again.
        TopSnackBarOptions options;
        options.duration = std::chrono::milliseconds(8000);
        showCustomTopSnackBar(self, s.save_failed_typed_kept(cause), s.common_error_title(), SnackBarType::error,
                              options);
        co_return;
    }
    showCustomTopSnackBar(self, s.add_client_save(), s.work_sessionsnackbarsuccesstitle(), SnackBarType::success);
    if (callbacks.closePage)
        callbacks.closePage();
}

QCoro::Task<> ClientTile::openCompanyDirectory(QString phrase)
{
    SettingsStore &settings = m_database.settings();
    const Callbacks callbacks = m_callbacks;
    std::optional<QString> host;
    try {
        host = co_await settings.getSettingSafe(settings_keys::kCompanyDirectoryHost);
    } catch (const std::exception &) {
        // An unreadable setting counts as none: the default directory is used.
    }
    const std::optional<QUrl> url = CompanyDirectoryLink::build(host, phrase);
    if (url && callbacks.openUrl && callbacks.openUrl(*url))
        co_return;
    if (callbacks.showPlainMessage)
        callbacks.showPlainMessage(S::current().add_client_link_open_error());
}

} // namespace quorvel::app
