#include "app/orders/files_panel/order_files_panel.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/orders/files_panel/order_breadcrumb_bar.h"
#include "app/orders/files_panel/order_directory_listing.h"
#include "app/orders/files_panel/order_file_list.h"
#include "app/orders/files_panel/order_files_panel_rules.h"
#include "app/ui/folder_drop/copy_only_drop.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"

#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
using Rules = OrderFilesPanelRules;
constexpr int kHeaderIcon = 20;
constexpr int kInset = 12;
constexpr int kHoverAlpha = 24;
constexpr double kVeilOpacity = 0.35;

// The tint over the listing while files are dragged over it, and the veil with its ring while a drop is copied.
class DropOverlay : public QWidget {
public:
    explicit DropOverlay(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("orderFilesDropOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_ring = new LoadingRing(this);
        m_ring->hide();
    }
    void setState(bool hover, bool busy)
    {
        m_hover = hover;
        m_busy = busy;
        m_ring->setVisible(busy);
        setVisible(hover || busy);
        raise();
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_ring->setGeometry(rect()); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_hover) {
            QColor tint = AppColors::primary();
            tint.setAlpha(kHoverAlpha);
            painter.fillRect(rect(), tint);
        }
        if (m_busy) {
            QColor veil = AppColors::shade();
            veil.setAlphaF(kVeilOpacity);
            painter.fillRect(rect(), veil);
        }
    }

private:
    LoadingRing *m_ring;
    bool m_hover = false;
    bool m_busy = false;
};

} // namespace

OrderFilesPanel::OrderFilesPanel(QString root, Actions actions, QWidget *parent)
    : QWidget(parent), m_root(QDir::cleanPath(root)), m_current(m_root), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("orderFilesPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, 4, kInset, kInset);
    column->setSpacing(8);
    column->addWidget(buildHeader());
    m_breadcrumbs = new OrderBreadcrumbBar(this);
    column->addWidget(m_breadcrumbs);
    column->addWidget(buildListingArea(), 1);
    connect(m_breadcrumbs, &OrderBreadcrumbBar::crumbTapped, this, [this](const QString &folder) {
        if (m_actions.openFolderInFileManager)
            m_actions.openFolderInFileManager(folder);
    });
    connect(m_breadcrumbs, &OrderBreadcrumbBar::crumbDoubleTapped, this, &OrderFilesPanel::setCurrentPath);
    connect(m_list, &OrderFileList::previewRequested, this, [this](const QString &path) {
        if (m_actions.togglePreview)
            m_actions.togglePreview(path);
    });
    connect(m_list, &OrderFileList::rowActivated, this, &OrderFilesPanel::openRow);
    refreshHeader();
    reload();
    QTimer::singleShot(0, this, &OrderFilesPanel::requestPanelFocus);
}

QWidget *OrderFilesPanel::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_up = new QToolButton(header);
    m_up->setObjectName(QStringLiteral("orderFilesUp"));
    m_up->setToolTip(QStringLiteral("Up"));
    m_up->setAutoRaise(true);
    m_up->setCursor(Qt::PointingHandCursor);
    m_up->setFocusPolicy(Qt::NoFocus);
    m_up->setIconSize(QSize(kHeaderIcon, kHeaderIcon));
    m_up->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_up, &QToolButton::clicked, this, &OrderFilesPanel::goUp);
    row->addWidget(m_up);
    auto *folder = new PlainLabel(header);
    folder->setPixmap(AppIcons::pixmap(AppIcon::Folder, AppColors::folderYellow(), kHeaderIcon, devicePixelRatioF()));
    row->addWidget(folder);
    QLabel *title = textLabel(S::current().order_files_panel_title(), header, AppFonts::dmSans(16, QFont::DemiBold),
                              AppColors::textOnDark());
    title->setObjectName(QStringLiteral("orderFilesTitle"));
    row->addWidget(title, 1);
    return header;
}

QWidget *OrderFilesPanel::buildListingArea()
{
    m_listingArea = new QWidget(this);
    m_listingArea->setObjectName(QStringLiteral("orderFilesListing"));
    m_listingArea->setAcceptDrops(true);
    m_listingArea->installEventFilter(this);
    m_states = new QStackedLayout(m_listingArea);
    m_progress = new LoadingRing(m_listingArea, 20);
    m_message = textLabel(QString(), m_listingArea, AppFonts::dmSans(13), AppColors::mutedTextOnDark());
    m_message->setObjectName(QStringLiteral("orderFilesMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_list = new OrderFileList(m_listingArea);
    m_states->addWidget(m_progress);
    m_states->addWidget(m_message);
    m_states->addWidget(m_list);
    m_overlay = new DropOverlay(m_listingArea);
    m_overlay->hide();
    return m_listingArea;
}

const OrderFileEntries &OrderFilesPanel::lastListing() const
{
    return m_list->entries();
}

std::optional<int> OrderFilesPanel::selectedIndex() const
{
    return m_list->selectedIndex();
}

std::optional<QString> OrderFilesPanel::selectedFile() const
{
    return m_list->selectedFile();
}

QString OrderFilesPanel::statusText() const
{
    return m_states->currentWidget() == m_message ? m_message->text() : QString();
}

void OrderFilesPanel::refreshHeader()
{
    const bool atRoot = m_current == m_root;
    m_up->setIcon(
        QIcon(AppIcons::pixmap(AppIcon::ArrowBack, atRoot ? AppColors::mutedTextOnDark() : AppColors::textOnDark(),
                               kHeaderIcon, devicePixelRatioF())));
    m_breadcrumbs->setCrumbs(Rules::breadcrumbs(m_root, m_current));
}

void OrderFilesPanel::setCurrentPath(const QString &folder)
{
    const std::optional<QString> accepted = Rules::acceptedFolder(folder, m_root);
    if (!accepted)
        return;
    m_current = *accepted;
    m_list->clearSelection();
    m_list->setEntries(OrderFileEntries());
    refreshHeader();
    reload();
}

void OrderFilesPanel::setSelection(int index)
{
    m_list->setSelection(index);
}

void OrderFilesPanel::goUp()
{
    if (m_current == m_root) {
        if (m_actions.close)
            m_actions.close();
        return;
    }
    setCurrentPath(QFileInfo(m_current).path());
}

void OrderFilesPanel::openRow(int index)
{
    const OrderFileEntries &entries = m_list->entries();
    if (index < 0 || index >= entries.size())
        return;
    const OrderFileEntry entry = entries.at(index);
    if (entry.isDirectory)
        setCurrentPath(entry.path);
    else if (m_actions.openFile)
        m_actions.openFile(entry.path);
}

void OrderFilesPanel::reload()
{
    m_loading = true;
    m_states->setCurrentWidget(m_progress);
    m_thumbnails = ThumbnailDecodeQueue::shared().newBatch();
    runDetached(loadListing(m_current, ++m_generation));
}

QCoro::Task<> OrderFilesPanel::loadListing(QString folder, int generation)
{
    QPointer<OrderFilesPanel> self(this);
    std::optional<OrderFileEntries> entries;
    try {
        entries = co_await OrderDirectoryListing::loadOrderDirectoryEntries(folder);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrderFilesPanel] Cannot list" << folder << ":" << error.what();
    }
    if (!self || generation != self->m_generation)
        co_return; // a later listing has taken its place
    self->m_loading = false;
    self->m_failed = !entries;
    if (!entries) {
        // The folder could not be read: the listing says so, the panel stays usable.
        self->m_message->setText(S::current().error_cannot_open_directory_message());
        self->m_states->setCurrentWidget(self->m_message);
        emit self->listingShown();
        co_return;
    }
    self->m_list->setEntries(*entries);
    if (entries->isEmpty()) {
        self->m_message->setText(S::current().slogan8());
        self->m_states->setCurrentWidget(self->m_message);
    } else {
        self->m_states->setCurrentWidget(self->m_list);
    }
    QStringList pictures;
    for (const OrderFileEntry &entry : std::as_const(*entries))
        if (Rules::pictureOf(entry) == Rules::Picture::image)
            pictures << entry.path;
    self->loadThumbnails(pictures, generation);
    emit self->listingShown();
}

void OrderFilesPanel::loadThumbnails(const QStringList &paths, int generation)
{
    // Each picture is shown as soon as it is decoded, whatever the others take.
    for (const QString &path : paths)
        m_thumbnails.decode(OrderDirectoryListing::thumbnailRequest(path))
            .then(this, [this, path, generation](const ThumbnailImage &picture) {
                if (generation == m_generation)
                    m_list->setThumbnail(path, picture);
            });
}

void OrderFilesPanel::requestPanelFocus()
{
    m_focusAsked = true;
    if (!m_list->hasFocus())
        m_list->setFocus(Qt::OtherFocusReason);
}

void OrderFilesPanel::setDropHover(bool hover)
{
    m_dropHover = hover;
    static_cast<DropOverlay *>(m_overlay)->setState(m_dropHover, m_dropBusy);
}

void OrderFilesPanel::setDropBusy(bool busy)
{
    m_dropBusy = busy;
    static_cast<DropOverlay *>(m_overlay)->setState(m_dropHover, m_dropBusy);
}

bool OrderFilesPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_listingArea)
        return QWidget::eventFilter(watched, event);
    const auto zoneActive = [this] { return !m_actions.isDropZoneActive || m_actions.isDropZoneActive(); };
    switch (event->type()) {
    case QEvent::Resize:
        m_overlay->setGeometry(m_listingArea->rect());
        break;
    case QEvent::DragEnter:
        if (zoneActive()) {
            // Dropped files are copied, never moved away from where they were.
            setDropHover(CopyOnlyDrop::accept(*static_cast<QDragEnterEvent *>(event)));
            return true;
        }
        break;
    case QEvent::DragMove:
        if (zoneActive()) {
            CopyOnlyDrop::accept(*static_cast<QDragMoveEvent *>(event));
            return true;
        }
        break;
    case QEvent::DragLeave:
        if (zoneActive())
            setDropHover(false);
        return true;
    case QEvent::Drop:
        if (zoneActive()) {
            auto *drop = static_cast<QDropEvent *>(event);
            setDropHover(false);
            if (CopyOnlyDrop::accept(*drop))
                handlePanelDrop(ClientDocsDrop::itemsOf(*drop->mimeData()));
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OrderFilesPanel::handlePanelDrop(QList<DroppedItem> items)
{
    if (m_actions.isDropZoneActive && !m_actions.isDropZoneActive())
        return;
    setDropHover(false);
    if (m_dropBusy || !m_actions.handleDrop)
        return;
    runDetached(runDrop(std::move(items)));
}

QCoro::Task<> OrderFilesPanel::runDrop(QList<DroppedItem> items)
{
    QPointer<OrderFilesPanel> self(this);
    setDropBusy(true);
    const QString folder = m_current;
    try {
        co_await m_actions.handleDrop(std::move(items), folder);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrderFilesPanel] The drop failed:" << error.what();
    }
    if (!self)
        co_return;
    self->setDropBusy(false);
    self->reload();
}

void OrderFilesPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::menuBackground());
}

} // namespace quorvel::app
