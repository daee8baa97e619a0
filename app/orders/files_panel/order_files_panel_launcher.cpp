#include "app/orders/files_panel/order_files_panel_launcher.h"

#include "app/core/detached_task.h"
#include "app/core/unicode_text.h"
#include "app/data/storage/file_manager.h"
#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/orders/files_panel/order_file_list.h"
#include "app/orders/files_panel/order_files_panel.h"
#include "app/orders/files_panel/order_files_panel_rules.h"
#include "app/platform/quick_look_service.h"
#include "app/shell/drop_zone_manager.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/folder_drop/drop_file_names.h"
#include "app/ui/folder_drop/file_conflict_dialog.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QTimer>
#include <QUrl>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {

// The dimmed window under the panel's sheet: a tap on it closes the sheet, and it follows the window's size.
class PanelBarrier : public QWidget {
public:
    explicit PanelBarrier(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("orderFilesBarrier"));
        setGeometry(window->rect());
        window->installEventFilter(this);
        show();
        raise();
    }
    void setSheet(BottomSheet *sheet) { m_sheet = sheet; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_sheet && !m_sheet->geometry().contains(event->position().toPoint()))
            m_sheet->dismiss();
        event->accept();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppColors::dialogBarrier());
    }

private:
    QPointer<BottomSheet> m_sheet;
};

// Settles when the sheet has closed, or is gone without closing.
QFuture<void> closedFuture(BottomSheet *sheet)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const auto settle = [promise] {
        if (!promise->future().isFinished())
            promise->finish();
    };
    QObject::connect(sheet, &BottomSheet::closed, sheet, settle);
    QObject::connect(sheet, &QObject::destroyed, settle);
    return promise->future();
}

void showError(QWidget *context, const QString &title, const QString &message)
{
    if (context)
        showCustomTopSnackBar(context, message, title, SnackBarType::error);
}

} // namespace

OrderFilesPanelLauncher::OrderFilesPanelLauncher(Services services, Variant variant, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_variant(variant)
{
    connect(&m_services.quickLook, &QuickLookService::previewClosed, this,
            &OrderFilesPanelLauncher::handlePreviewClosed);
}

OrderFilesPanelLauncher::~OrderFilesPanelLauncher()
{
    if (m_sheet)
        m_sheet->dismissNow();
}

OrderFilesPanel *OrderFilesPanelLauncher::panel() const
{
    return m_panel;
}

BottomSheet *OrderFilesPanelLauncher::sheet() const
{
    return m_sheet;
}

bool OrderFilesPanelLauncher::openWithDefaultApplication(const QString &path) const
{
    if (m_services.openWithDefaultApplication)
        return m_services.openWithDefaultApplication(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QCoro::Task<> OrderFilesPanelLauncher::openOrderFilesPanel(QWidget *context, std::shared_ptr<OrderEntry> order)
{
    if (!order)
        co_return;
    QPointer<QWidget> screen(context);
    QPointer<OrderFilesPanelLauncher> self(this);
    const S s = S::current();
    if (OrderFolderAvailability::isOrderArchived(order->row)) {
        const QString stored = order->row.value(order_columns::kFolderPath).toString();
        showError(screen, s.error_cannot_open_directory_title(),
                  stored.isEmpty() ? s.drop_files_order_folder_missing_message() : s.orderfoldernot_found(stored));
        co_return;
    }
    const QString title = s.error_cannot_open_directory_title();
    const std::optional<QString> workFolder = co_await m_services.folders.ensureOrderDirectoryOrShowDialog(
        context, order, OrderFolderAvailability::FolderUse::open, title);
    if (!workFolder || !self || !screen || !screen->window())
        co_return;

    BottomSheet *sheet = showPanel(screen->window(), order, OrderFilesPanelRules::panelRoot(*workFolder));
    QPointer<OrderFilesPanel> panelRef(m_panel);
    DropZoneManager &zones = m_services.dropZones;
    const QFuture<void> closed = closedFuture(sheet);
    co_await closed;
    zones.deactivate(DropZoneManager::kOrderFilesPanel);
    if (self && self->m_panel == panelRef)
        self->m_panel = nullptr;
}

BottomSheet *OrderFilesPanelLauncher::showPanel(QWidget *window, std::shared_ptr<OrderEntry> order, QString root)
{
    DropZoneManager &zones = m_services.dropZones;
    zones.setActive(DropZoneManager::kOrderFilesPanel);
    auto *barrier = new PanelBarrier(window);
    auto *panel = new OrderFilesPanel(root, OrderFilesPanel::Actions(), nullptr);
    auto *sheet = new BottomSheet(panel, barrier, kHeightFactor);
    sheet->setFill(AppColors::menuBackground());
    barrier->setSheet(sheet);
    connect(sheet, &BottomSheet::closed, barrier, &QObject::deleteLater);

    const QPointer<OrderFilesPanel> panelRef(panel);
    const QPointer<BottomSheet> sheetRef(sheet);
    OrderFilesPanel::Actions actions;
    actions.openFile = [this, panelRef](const QString &path) { openOrderFile(panelRef, path); };
    actions.togglePreview = [this, panelRef](const QString &path) { toggleOrderPreview(panelRef, path); };
    actions.openFolderInFileManager = [this, panelRef, order](const QString &folder) {
        runDetached(m_services.folders.openOrderDirectoryFromBreadcrumb(panelRef, order, folder));
    };
    actions.handleDrop = [this, panelRef, order](QList<DroppedItem> items, QString folder) {
        return handleOrderPanelDrop(QPointer<QWidget>(panelRef.data()), order, std::move(items), std::move(folder));
    };
    actions.isDropZoneActive = [&zones] { return zones.isActive(DropZoneManager::kOrderFilesPanel); };
    actions.close = [sheetRef] {
        if (sheetRef)
            sheetRef->dismiss();
    };
    panel->setActions(std::move(actions));
    m_panel = panel;
    m_sheet = sheet;
    emit panelOpened(panel);
    return sheet;
}

QCoro::Task<> OrderFilesPanelLauncher::handleOrderPanelDrop(QPointer<QWidget> panelContext,
                                                            std::shared_ptr<OrderEntry> order, QList<DroppedItem> batch,
                                                            QString folder)
{
    if (batch.isEmpty() || !panelContext || !order)
        co_return;
    const S s = S::current();
    // The stores live as long as the database; the launcher may not outlive the awaits.
    const OrderFolderDrop drop(m_services.stores);
    const bool ready = co_await ensureStorageReadyOrDialog(m_services.stores.storageHealth, panelContext);
    if (!ready || !panelContext)
        co_return;
    if (OrderFolderAvailability::isOrderArchived(order->row))
        co_return;
    if (!QFileInfo(folder).isDir()) {
        showError(panelContext, s.drop_files_error_title(), s.drop_files_order_folder_missing_message());
        co_return;
    }
    const std::optional<QString> destination = co_await drop.destinationFor(panelContext, folder);
    if (!destination || !panelContext)
        co_return;
    QStringList paths;
    for (const DroppedItem &item : std::as_const(batch))
        paths << item.path;
    qInfo().noquote() << "[DROP] Files panel:" << paths.size() << "items into" << *destination;
    co_await drop.copyIntoFolder(panelContext, *destination, paths);
}

void OrderFilesPanelLauncher::toggleOrderPreview(QWidget *context, const QString &path)
{
    if (m_previewOpen)
        runDetached(closeOrderPreview());
    else
        runDetached(openOrderPreview(context, path));
}

// Why a path that is no regular file opens nothing: gone, or there but a pipe, a socket or a device.
QString OrderFilesPanelLauncher::notAFileText(const QString &path)
{
    const S s = S::current();
    const QFileInfo info(path);
    // A link is followed: one to nothing is a file not found.
    if (!info.exists())
        return s.snackbarerrorfile_not_found();
    // The file's name opens the sentence: isolated, it cannot turn the program's words after it.
    return s.quick_look_not_a_file(UnicodeText::shownIsolated(info.fileName()));
}

QCoro::Task<> OrderFilesPanelLauncher::openOrderPreview(QWidget *context, QString path)
{
    QPointer<QWidget> where(context);
    if (!QFileInfo(path).isFile()) {
        showError(where, S::current().snackbarerrortitle(), notAFileText(path));
        co_return;
    }
    QPointer<OrderFilesPanelLauncher> self(this);
    const QuickLookService::PreviewResult result = co_await m_services.quickLook.previewFile(path);
    if (!self)
        co_return;
    if (result == QuickLookService::PreviewResult::shown)
        self->m_previewOpen = true;
    else
        self->openOrderFile(where, path);
}

QCoro::Task<> OrderFilesPanelLauncher::closeOrderPreview()
{
    QPointer<OrderFilesPanelLauncher> self(this);
    co_await m_services.quickLook.closePreview();
    if (!self)
        co_return;
    self->m_previewOpen = false;
    self->restorePanelFocus();
}

void OrderFilesPanelLauncher::openOrderFile(QWidget *context, const QString &path)
{
    const S s = S::current();
    if (!QFileInfo(path).isFile()) {
        showError(context, s.snackbarerrortitle(), notAFileText(path));
        return;
    }
    if (!openWithDefaultApplication(path))
        showError(context, s.snackbarerrortitle(),
                  s.order_file_open_failed(UnicodeText::shownIsolated(QFileInfo(path).fileName())));
}

void OrderFilesPanelLauncher::handlePreviewClosed()
{
    m_previewOpen = false;
    restorePanelFocus();
}

void OrderFilesPanelLauncher::restorePanelFocus()
{
    const QPointer<OrderFilesPanel> panel(m_panel);
    if (!panel || !panel->isVisible())
        return;
    const auto focus = [panel] {
        if (panel && panel->isVisible() && !panel->list()->hasFocus())
            panel->list()->setFocus(Qt::OtherFocusReason);
    };
    QTimer::singleShot(0, panel, focus);
    QTimer::singleShot(kFocusRetryMs, panel, focus);
}

} // namespace quorvel::app
