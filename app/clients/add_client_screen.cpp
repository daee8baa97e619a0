#include "app/clients/add_client_screen.h"

#include "app/clients/client_tile.h"
#include "app/clients/contract_templates.h"
#include "app/core/detached_task.h"
#include "app/core/error_only_logger.h"
#include "app/core/unicode_text.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/write_failure_text.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/path_guard.h"
#include "app/data/stores/client_columns.h"
#include "app/l10n/s.h"
#include "app/shell/app_context.h"
#include "app/shell/drop_zone_manager.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/snack/scaffold_messenger.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/list_fade.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/staggered_entry.h"
#include "app/ui/widgets/text_label.h"
#include "app/ui/widgets/text_limit.h"
#include "engine/platform/user_temp_folder.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"

#include <QChildEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
// The clients pages alive now: the page's drop zone leaves the stack with the last of them.
int g_liveScreens = 0;

// A heading with a help icon that explains it in its tooltip.
QWidget *withHelp(const QString &title, const QString &help, const QString &iconName, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(
        textLabel(title, row, AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold), AppColors::sheetText()));
    auto *icon = new PlainLabel(row);
    icon->setObjectName(iconName);
    icon->setPixmap(AppIcons::pixmap(AppIcon::HelpOutline, AppColors::sheetHint(), 16, row->devicePixelRatioF()));
    icon->setToolTip(help);
    layout->addWidget(icon);
    layout->addStretch();
    return row;
}

// The interface speaks Polish: the language of the current locale, which loading a language sets.
bool isPolishInterface()
{
    return ClientListRules::isPolish(QLocale().name());
}

// Why the client's row was not written, in the interface language (a read-only or full drive named as such). The
// error's own text goes to the error log.
QString notSavedMessage(const std::exception &error)
{
    ErrorOnlyLogger::instance().logError(QStringLiteral("[AddClient] The client was not saved"),
                                         QString::fromUtf8(error.what()));
    return S::current().add_client_save_failed(WriteFailureText::causeOf(error));
}
} // namespace

AddClientScreen::AddClientScreen(AppContext &context, DatabaseHelper &database, Hooks hooks,
                                 engine::TimerSource *timers, QWidget *parent)
    : QWidget(parent), m_context(context), m_database(database), m_hooks(std::move(hooks)),
      m_timers(timers ? *timers : engine::TimerSource::instance())
{
    setObjectName(QStringLiteral("addClientScreen"));
    if (!m_hooks.openUrl)
        m_hooks.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (!m_hooks.openFile)
        m_hooks.openFile = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    if (!m_hooks.closePage) {
        m_hooks.closePage = [self = QPointer<AddClientScreen>(this)] {
            if (BottomSheet *sheet = self ? BottomSheet::of(self) : nullptr)
                sheet->dismiss();
        };
    }
    if (!m_hooks.privateTempFolder)
        m_hooks.privateTempFolder = [] { return engine::UserTempFolder::path(); };
    m_messenger = new ScaffoldMessenger(this);
    buildUi();
    ++g_liveScreens;
    m_context.dropZones().setActive(DropZoneManager::kAddClient);
    runDetached(loadAllClients(false));
}

AddClientScreen::~AddClientScreen()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    if (--g_liveScreens == 0)
        m_context.dropZones().deactivate(DropZoneManager::kAddClient);
}

void AddClientScreen::buildUi()
{
    const S s = S::current();
    m_stack = new QStackedLayout(this);
    auto *loading = new LoadingRing(this);
    loading->setGround(AppColors::sheetBackground());
    m_stack->addWidget(loading);
    m_stack->widget(0)->setObjectName(QStringLiteral("clientsLoading"));
    auto *page = new QWidget(this);
    m_stack->addWidget(page);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 14, 24, 0);
    layout->setSpacing(8);

    auto *title = textLabel(s.add_clienttitle(), page, AppFonts::dmSans(26, QFont::Bold), AppColors::sheetText());
    auto *title2 = textLabel(s.add_clienttitle2(), page, AppFonts::dmSans(26, QFont::Bold), AppColors::sheetHint());
    auto *begin =
        textLabel(s.add_clientbegin(), page, AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::sheetHint());
    begin->setWordWrap(true);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(title);
    titles->addWidget(title2);
    titles->addSpacing(4);
    titles->addWidget(begin);
    layout->addLayout(titles);

    layout->addWidget(
        withHelp(s.add_clientinputname(), s.add_clientinputnametooltip(), QStringLiteral("nameHelp"), page));
    m_nameField = new QLineEdit(page);
    m_nameField->setObjectName(QStringLiteral("clientNameField"));
    TextLimit::attach(m_nameField, kNameLength);
    m_nameField->setPlaceholderText(s.add_clientinputname());
    m_nameField->setStyleSheet(
        QStringLiteral("QLineEdit { min-height: 30px; color: %1; }").arg(AppColors::css(AppColors::sheetText())));
    layout->addWidget(m_nameField);

    m_saveButton = new QPushButton(s.add_clientbuttonsave(), page);
    m_saveButton->setObjectName(QStringLiteral("saveClientButton"));
    m_saveButton->setMinimumHeight(40);
    m_saveButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                               " border-radius: %3px; font-weight: 600; }")
                                    .arg(AppColors::primary().name(), AppColors::css(AppColors::textOnPrimary()))
                                    .arg(AppMetrics::kMediumRadius));
    layout->addWidget(m_saveButton);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { runDetached(saveClient()); });
    // A double click is one save: its second click would find the name already saved and cleared.
    m_saveButton->installEventFilter(this);
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] { runDetached(saveClient()); });

    layout->addSpacing(6);
    layout->addWidget(
        withHelp(s.add_clientclient_listtitle(), s.add_clientclient_listtooltip(), QStringLiteral("listHelp"), page));

    // The list: the active tiles, then the inactive section with the hidden ones.
    m_list = new QScrollArea(page);
    m_list->setObjectName(QStringLiteral("clientList"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listBody = new QWidget;
    m_listBody->setObjectName(QStringLiteral("clientListBody"));
    auto *column = new QVBoxLayout(m_listBody);
    column->setContentsMargins(0, 4, 10, 16);
    column->setSpacing(0);
    m_activeLayout = new QVBoxLayout;
    m_activeLayout->setContentsMargins(0, 0, 0, 0);
    m_activeLayout->setSpacing(0);
    column->addLayout(m_activeLayout);

    m_inactiveHeader = new QWidget(m_listBody);
    m_inactiveHeader->setObjectName(QStringLiteral("inactiveSection"));
    m_inactiveHeader->setCursor(Qt::PointingHandCursor);
    m_inactiveHeader->setMinimumHeight(40);
    m_inactiveHeader->installEventFilter(this);
    auto *headerRow = new QHBoxLayout(m_inactiveHeader);
    headerRow->setContentsMargins(14, 0, 10, 0);
    auto *inactiveTitle = textLabel(s.add_clientclient_listinactive(), m_inactiveHeader,
                                    AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold), AppColors::sheetHint());
    inactiveTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_inactiveArrow = new PlainLabel(m_inactiveHeader);
    m_inactiveArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addWidget(inactiveTitle, 1);
    headerRow->addWidget(m_inactiveArrow);
    column->addWidget(m_inactiveHeader);

    m_inactiveBody = new QWidget(m_listBody);
    m_inactiveBody->setObjectName(QStringLiteral("inactiveBody"));
    m_hiddenLayout = new QVBoxLayout(m_inactiveBody);
    m_hiddenLayout->setContentsMargins(0, 4, 0, 0);
    m_hiddenLayout->setSpacing(0);
    column->addWidget(m_inactiveBody);
    column->addStretch(1);
    m_list->setWidget(m_listBody);
    layout->addWidget(m_list, 1);
    setInactiveExpanded(false);

    m_topFade = new ListFade(true, m_list);
    m_bottomFade = new ListFade(false, m_list);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &AddClientScreen::handleClientListScroll);
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &AddClientScreen::handleClientListScroll);
    m_list->installEventFilter(this);

    setStyleSheet(
        QStringLiteral("QScrollArea#clientList, QWidget#clientListBody { background: %1; }"
                       "QScrollArea#clientList QScrollBar:vertical { width: 6px; background: transparent;"
                       " margin: 0; }"
                       "QScrollArea#clientList QScrollBar::handle:vertical { background: %2;"
                       " border-radius: 3px; min-height: 24px; }"
                       "QScrollArea#clientList QScrollBar::add-line, QScrollArea#clientList"
                       " QScrollBar::sub-line { height: 0; }"
                       "QScrollArea#clientList QScrollBar::add-page, QScrollArea#clientList"
                       " QScrollBar::sub-page { background: transparent; }")
            .arg(AppColors::css(AppColors::sheetBackground()), AppColors::css(AppColors::suggestionBorder())));
}

// ----- Loading and building the lists -----

QCoro::Task<> AddClientScreen::loadAllClients(bool fromToggle)
{
    QPointer<AddClientScreen> self(this);
    ClientStore &clients = m_database.clients();
    const engine::Rows rows = co_await clients.getAllClients();
    if (!self)
        co_return;
    m_rows = rows;
    m_loaded = true;
    if (!fromToggle)
        ++m_listVersion;
    buildContent();
}

void AddClientScreen::buildContent()
{
    m_stack->setCurrentIndex(m_loaded ? 1 : 0);
    const ClientListRules::Split split = ClientListRules::split(m_rows);
    const bool replay = m_listVersion != m_builtVersion;
    m_builtVersion = m_listVersion;
    // The contract marks are read anew for every build.
    engine::Preferences &preferences = engine::Preferences::instance();
    for (const engine::Row &row : std::as_const(m_rows)) {
        const qint64 id = row.value(client_columns::kId).toLongLong();
        m_contracts.insert(id, preferences.getBool(ClientListRules::contractKey(id)).value_or(false));
    }
    placeTiles(split.active, m_activeTiles, m_activeOrder, m_activeLayout, false, int(split.active.size()), replay);
    placeTiles(split.hidden, m_hiddenTiles, m_hiddenOrder, m_hiddenLayout, true, int(split.active.size()), replay);
    if (replay)
        StaggeredEntry::play(m_inactiveHeader, int(split.active.size()));
    placeFadeOverlays();
    emit listBuilt();
}

void AddClientScreen::placeTiles(const engine::Rows &rows, QHash<qint64, ClientTile *> &tiles,
                                 QList<ClientTile *> &order, QVBoxLayout *layout, bool hidden, int activeCount,
                                 bool replay)
{
    // A tile lives on while its client stays in the same list, keeping its switch, its expanded state and its drop.
    QHash<qint64, ClientTile *> kept;
    order.clear();
    const bool polish = isPolishInterface();
    for (int index = 0; index < rows.size(); ++index) {
        const engine::Row &row = rows.at(index);
        const qint64 id = row.value(client_columns::kId).toLongLong();
        ClientTile *tile = tiles.take(id);
        if (!tile)
            tile = makeTile(row, layout->parentWidget());
        ClientTile::Looks looks;
        looks.polish = polish;
        looks.contract = m_contracts.value(id, true);
        looks.routeActive = m_routeActive;
        looks.highlighted = m_highlightedClientId && *m_highlightedClientId == id;
        tile->rebuild(row, looks);
        layout->insertWidget(index, tile);
        tile->show();
        kept.insert(id, tile);
        order.append(tile);
        if (replay)
            StaggeredEntry::play(tile, ClientListRules::staggerPosition(hidden, index, activeCount));
    }
    for (ClientTile *gone : std::as_const(tiles)) {
        layout->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    tiles = kept;
}

ClientTile *AddClientScreen::makeTile(const engine::Row &row, QWidget *parent)
{
    ClientTile::Callbacks callbacks;
    callbacks.reloadFromToggle = [this] { return loadAllClients(true); };
    callbacks.save = [this](engine::Row changed) { return updateClient(std::move(changed)); };
    callbacks.showContractDialog = [this] { showContractDialog(); };
    callbacks.setConflictDialogOpen = [this](bool open) { setConflictDialogOpen(open); };
    callbacks.openUrl = m_hooks.openUrl;
    callbacks.showPlainMessage = [this](const QString &message) {
        m_messenger->showSnackBar(message, AppColors::snackbarPlain());
    };
    callbacks.closePage = m_hooks.closePage;
    return new ClientTile(m_context, m_database, m_timers, row, std::move(callbacks), parent);
}

ClientTile *AddClientScreen::tileOf(qint64 clientId) const
{
    if (ClientTile *tile = m_activeTiles.value(clientId))
        return tile;
    return m_hiddenTiles.value(clientId);
}

QCoro::Task<> AddClientScreen::updateClient(engine::Row row)
{
    QPointer<AddClientScreen> self(this);
    ClientStore &clients = m_database.clients();
    co_await clients.updateClient(row);
    if (self)
        runDetached(self->loadAllClients(false));
}

// ----- Saving a client -----

QCoro::Task<> AddClientScreen::saveClient()
{
    if (m_saving)
        co_return;
    m_saving = true;
    QPointer<AddClientScreen> self(this);
    DatabaseHelper &db = m_database;
    const S s = S::current();
    std::optional<QString> problem;
    bool duplicate = false;
    QString name;
    QString folder;
    try {
        const bool ready = co_await ensureStorageReadyOrDialog(db.storageHealth(), this);
        if (!self || !ready) {
            if (self)
                m_saving = false;
            co_return;
        }
        name = m_nameField->text();
        if (name.isEmpty()) {
            showMessage(s.add_client_snackbar2(), s.add_client_snackbar1(), true);
            m_saving = false;
            co_return;
        }
        // The name becomes the client's folder: one that cannot be a folder is said here, in the user's language.
        if (!PathGuard::isUsableComponent(name)) {
            showMessage(s.add_client_invalid_folder_name(UnicodeText::shownIsolated(name)), s.snackbarerrortitle(),
                        true);
            m_saving = false;
            co_return;
        }
        FileManager::ClientDirectory made;
        try {
            made = co_await db.files().makeClientDirectory(name);
            folder = made.folder;
        } catch (const FileSystemError &error) {
            problem = error.text();
        } catch (const std::exception &) {
            problem = s.add_client_directory_create_error();
        }
        if (!problem) {
            try {
                const bool inserted = co_await db.clients().insertClient(name, QString(), folder);
                duplicate = !inserted;
            } catch (const std::exception &error) {
                problem = notSavedMessage(error);
            }
            // No row points at the folders made for it: those this attempt made go again while they are empty.
            if (problem)
                co_await FileManager::removeFoldersIfEmpty(made.created);
        }
    } catch (...) {
        if (self)
            m_saving = false;
        throw;
    }
    if (!self)
        co_return;
    if (problem || duplicate) {
        m_saving = false;
        showMessage(problem ? *problem : s.add_clientbuttonsave_already(), s.snackbarerrortitle(), true);
        co_return;
    }
    // A name too long for a folder made the client's folder under a shortened name: the user is told.
    const bool shortened = !folder.isEmpty() && QFileInfo(folder).fileName() != PathGuard::sanitizeComponent(name);
    showMessage(shortened ? s.add_clientbuttonsave_success() + QLatin1Char('\n') + s.order_folder_name_shortened()
                          : s.add_clientbuttonsave_success(),
                s.snackbarsuccesstitle(), false);
    std::optional<qint64> id;
    try {
        id = co_await db.clients().getClientIdByName(name);
    } catch (...) {
        if (self)
            m_saving = false;
        throw;
    }
    if (!self)
        co_return;
    m_highlightedClientId = id;
    m_nameField->clear();
    m_saving = false;
    co_await loadAllClients(false);
}

void AddClientScreen::showMessage(const QString &message, const QString &title, bool error)
{
    showCustomTopSnackBar(this, message, title, error ? SnackBarType::error : SnackBarType::success);
}

// ----- The inactive section -----

void AddClientScreen::setInactiveExpanded(bool expanded)
{
    m_inactiveExpanded = expanded;
    m_inactiveBody->setVisible(expanded);
    QPixmap arrow = AppIcons::pixmap(AppIcon::ExpandMore, AppColors::sheetHint(), 22, devicePixelRatioF());
    if (expanded)
        arrow = arrow.transformed(QTransform().rotate(180));
    m_inactiveArrow->setPixmap(arrow);
    if (expanded)
        scrollToInactiveSection();
}

void AddClientScreen::scrollToInactiveSection()
{
    QTimer::singleShot(kScrollDelayMs, this, [this] {
        QScrollBar *bar = m_list->verticalScrollBar();
        const int target = std::clamp(m_inactiveHeader->y() - int(kScrollAlignment * m_list->viewport()->height()),
                                      bar->minimum(), bar->maximum());
        auto *scroll = new QPropertyAnimation(bar, "value", this);
        scroll->setDuration(kScrollMs);
        scroll->setEasingCurve(QEasingCurve::OutCubic);
        scroll->setStartValue(bar->value());
        scroll->setEndValue(target);
        scroll->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// ----- Fade edges of the list -----

void AddClientScreen::handleClientListScroll()
{
    const QScrollBar *bar = m_list->verticalScrollBar();
    const ClientListRules::Fades fades = ClientListRules::fades(bar->minimum(), bar->maximum(), bar->value());
    if (fades == m_fades)
        return;
    if (fades.top != m_fades.top)
        m_topFade->fadeTo(fades.top);
    if (fades.bottom != m_fades.bottom)
        m_bottomFade->fadeTo(fades.bottom);
    m_fades = fades;
}

void AddClientScreen::placeFadeOverlays()
{
    const QRect viewport = m_list->viewport()->geometry();
    m_topFade->setGeometry(viewport.left(), viewport.top(), viewport.width(), kFadeHeight);
    m_bottomFade->setGeometry(viewport.left(), viewport.bottom() + 1 - kFadeHeight, viewport.width(), kFadeHeight);
    m_topFade->raise();
    m_bottomFade->raise();
}

void AddClientScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFadeOverlays();
}

// ----- The contract templates -----

void AddClientScreen::showContractDialog()
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(this);
    dialog->setObjectName(QStringLiteral("contractTemplatesDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(s.add_client_contracts_title());
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const auto entry = [&](const QString &label, const QString &kind, const QString &objectName) {
        auto *line = new PlainLabel(label, content);
        line->setObjectName(objectName);
        line->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold));
        line->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
        line->setCursor(Qt::PointingHandCursor);
        line->installEventFilter(this);
        line->setProperty("contractKind", kind);
        column->addWidget(line);
    };
    entry(s.add_client_contract_work(), ContractTemplates::kWork, QStringLiteral("contractWork"));
    entry(s.add_client_contract_cooperation(), ContractTemplates::kCooperation, QStringLiteral("contractCooperation"));
    if (isPolishInterface()) {
        auto *disclaimer = new PlainLabel(s.add_client_contracts_disclaimer(), content);
        disclaimer->setObjectName(QStringLiteral("contractDisclaimer"));
        disclaimer->setWordWrap(true);
        disclaimer->setFont(AppFonts::dmSans(11, QFont::Light));
        disclaimer->setStyleSheet(AppStyleSheets::transparentText(AppColors::secondaryTextOnDark()));
        column->addSpacing(6);
        column->addWidget(disclaimer);
    }
    dialog->setContent(content);
    dialog->open();
}

void AddClientScreen::openContractFile(const QString &kind)
{
    try {
        const QString copy = ContractTemplates::preparedCopy(kind, m_hooks.privateTempFolder());
        m_hooks.openFile(copy); // whether it opened is not checked
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error opening contract file:" << error.what() << "\n(no stack trace)";
        showMessage(S::current().add_client_contract_open_error(), S::current().snackbarerrortitle(), true);
    }
}

// ----- The route: whether the page is the topmost thing in its window -----

void AddClientScreen::setConflictDialogOpen(bool open)
{
    m_conflictDialogOpen = open;
}

void AddClientScreen::updateRouteActive(bool active)
{
    if (m_routeActive == active)
        return;
    m_routeActive = active;
    // Only the tiles' drop targets follow: their rows and fields stay as they are.
    const QList<ClientTile *> tiles = m_activeOrder + m_hiddenOrder;
    for (ClientTile *tile : tiles)
        tile->setRouteActive(active);
}

void AddClientScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchWindow();
    refreshRouteActive();
    placeFadeOverlays();
}

void AddClientScreen::watchWindow()
{
    QWidget *top = window();
    if (top == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    top->installEventFilter(this);
    for (QObject *child : top->children())
        watchDialog(child);
}

void AddClientScreen::watchDialog(QObject *child)
{
    auto *dialog = qobject_cast<QDialog *>(child);
    if (!dialog || m_dialogs.contains(dialog))
        return;
    m_dialogs.append(dialog);
    dialog->installEventFilter(this);
}

void AddClientScreen::refreshRouteActive()
{
    // A dialog shown over the page's window covers the route; the conflict dialog of a tile's drop does not.
    bool covered = false;
    m_dialogs.removeAll(nullptr);
    for (const QPointer<QWidget> &dialog : std::as_const(m_dialogs))
        if (dialog && dialog->isVisible() && !dialog->isAncestorOf(this))
            covered = true;
    updateRouteActive(isVisible() && (!covered || m_conflictDialogOpen));
}

bool AddClientScreen::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_watchedWindow && type == QEvent::ChildAdded)
        watchDialog(static_cast<QChildEvent *>(event)->child());
    if ((type == QEvent::Show || type == QEvent::Hide) && qobject_cast<QDialog *>(watched))
        refreshRouteActive();
    if (watched == m_inactiveHeader && type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        setInactiveExpanded(!m_inactiveExpanded);
        return true;
    }
    if (watched == m_saveButton && type == QEvent::MouseButtonDblClick)
        return true;
    if (watched == m_list && type == QEvent::Resize)
        placeFadeOverlays();
    if (type == QEvent::MouseButtonRelease && watched->property("contractKind").isValid()) {
        // An entry of the contract templates dialog: the dialog closes, then the template opens.
        const QString kind = watched->property("contractKind").toString();
        for (QWidget *ancestor = static_cast<QWidget *>(watched); ancestor; ancestor = ancestor->parentWidget()) {
            if (auto *dialog = qobject_cast<QuorvelDialog *>(ancestor)) {
                dialog->accept();
                break;
            }
        }
        openContractFile(kind);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel::app
