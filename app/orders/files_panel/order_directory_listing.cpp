#include "app/orders/files_panel/order_directory_listing.h"

#include "app/core/disk_work.h"
#include "app/orders/files_panel/order_files_panel_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <stdexcept>

namespace quorvel::app {

namespace {

OrderDirectoryListing::Lister &testLister()
{
    static OrderDirectoryListing::Lister lister;
    return lister;
}

QFuture<OrderFileEntries> listLater(const QString &folder)
{
    OrderDirectoryListing::Lister lister = testLister();
    if (!lister)
        lister = &OrderDirectoryListing::listEntries;
    return QtConcurrent::run(diskWorkPool(), [folder, lister] { return lister(folder); });
}

} // namespace

OrderFileEntries OrderDirectoryListing::listEntries(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return OrderFileEntries();
    const QDir dir(folder);
    if (!dir.isReadable())
        throw std::runtime_error(QStringLiteral("Cannot list %1").arg(folder).toStdString());
    OrderFileEntries entries;
    const QFileInfoList found =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &entry : found) {
        // QFileInfo answers these through a link, about its target; a broken link is a file of no size.
        const bool isDirectory = entry.isDir();
        entries.append(OrderFileEntry{entry.filePath(), entry.fileName(), isDirectory,
                                      isDirectory || !entry.exists() ? 0 : entry.size()});
    }
    OrderFilesPanelRules::sortEntries(entries);
    return entries;
}

void OrderDirectoryListing::setListerForTests(Lister lister)
{
    testLister() = std::move(lister);
}

QCoro::Task<OrderFileEntries> OrderDirectoryListing::loadOrderDirectoryEntries(QString folder)
{
    const QFuture<OrderFileEntries> listing = listLater(folder);
    co_return co_await listing;
}

ThumbnailRequest OrderDirectoryListing::thumbnailRequest(const QString &path)
{
    return ThumbnailRequest{path, QSize(kDecodeSize, kDecodeSize), true};
}

} // namespace quorvel::app
