#include "app/tools/reference_board/reference_board_state.h"

#include "app/core/detached_task.h"
#include "app/platform/screenshot/screenshot_service.h"
#include "app/tools/reference_board/reference_board_store.h"
#include "engine/time/timer_source.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineF>
#include <QPointer>
#include <QStyleHints>
#include <QTemporaryDir>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <utility>

namespace quorvel::app {

namespace geometry = reference_board_geometry;

namespace {

// What pictures are kept for before the board has learnt its window's size: the panel's usual size.
constexpr QSizeF kPanelSize(428, 700);

QString newCaptureFolder()
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/reference_board_XXXXXX"));
    if (!folder.isValid())
        return QString();
    // The folder outlives the board: a capture's file stays until its picture leaves the board.
    folder.setAutoRemove(false);
    return folder.path();
}

// The name a warning shows: the file's or folder's own name, without the folder it is in.
QString shownName(const QString &path)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

ReferenceBoardState::ReferenceBoardState(ReferenceBoardStore &store, engine::TimerSource &timers, Hooks hooks,
                                         ThumbnailDecodeQueue *queue, QObject *parent)
    : QObject(parent), m_store(store), m_timers(timers), m_hooks(std::move(hooks)),
      m_decodes((queue ? *queue : ThumbnailDecodeQueue::shared()).newBatch()), m_longPress(&timers)
{
    if (!m_hooks.showInvalidFileWarning)
        m_hooks.showInvalidFileWarning = [](const QString &) {};
    if (!m_hooks.showImageLimitWarning)
        m_hooks.showImageLimitWarning = [] {};
    if (!m_hooks.showTooLargeWarning)
        m_hooks.showTooLargeWarning = [](const QString &) {};
    if (!m_hooks.takeRegionScreenshot)
        m_hooks.takeRegionScreenshot = &ScreenshotService::takeRegionScreenshot;
    if (!m_hooks.makeCaptureFolder)
        m_hooks.makeCaptureFolder = &newCaptureFolder;
    if (!m_hooks.nowMs)
        m_hooks.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!m_hooks.longPressDelay)
        m_hooks.longPressDelay = std::chrono::milliseconds(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    if (!m_hooks.longPressSlop)
        m_hooks.longPressSlop = double(QGuiApplication::styleHints()->startDragDistance());
}

ReferenceBoardState::~ReferenceBoardState()
{
    // Pictures being held stay on the board; additions still decoding are dropped with the batch.
    cancelAllDeletions();
}

QList<ReferenceImagePtr> &ReferenceBoardState::images()
{
    return m_store.images();
}

bool ReferenceBoardState::isAtImageLimit() const
{
    return m_store.images().size() >= ReferenceBoardStore::kImageLimit;
}

int ReferenceBoardState::roomLeft() const
{
    return std::max(0, ReferenceBoardStore::kImageLimit - int(m_store.images().size()) - m_additionsUnderWay);
}

void ReferenceBoardState::setWindowSize(QSizeF window)
{
    m_window = window;
}

void ReferenceBoardState::prepareFrame()
{
    for (const ReferenceImagePtr &image : m_store.images())
        geometry::fitIfUnfitted(*image, m_window);
}

QCoro::Task<> ReferenceBoardState::addImage(QString path, bool isTemporary)
{
    QPointer<ReferenceBoardState> self(this);
    if (isAtImageLimit()) {
        m_hooks.showImageLimitWarning();
        co_return;
    }
    ThumbnailRequest request;
    request.path = path;
    request.box = geometry::keptBox(m_window.isEmpty() ? kPanelSize : m_window, m_hooks.devicePixelRatio);
    request.fit = true;
    ++m_additionsUnderWay;
    const ThumbnailImage decoded = co_await m_decodes.decode(request);
    if (!self)
        co_return;
    --m_additionsUnderWay;
    if (decoded.outcome == ThumbnailImage::Outcome::dropped)
        co_return;
    if (decoded.outcome == ThumbnailImage::Outcome::tooLarge) {
        m_hooks.showTooLargeWarning(shownName(path));
        co_return;
    }
    if (decoded.outcome != ThumbnailImage::Outcome::picture) {
        m_hooks.showInvalidFileWarning(shownName(path));
        co_return;
    }
    if (!QFileInfo::exists(path))
        co_return;
    // The limit again, in the same step as the append: additions finishing side by side never pass it.
    if (isAtImageLimit()) {
        m_hooks.showImageLimitWarning();
        co_return;
    }
    auto image = std::make_shared<ReferenceImage>();
    image->id = m_store.nextId();
    image->image = decoded.picture;
    image->path = path;
    image->isTemporary = isTemporary;
    image->width = decoded.fullSize.width();
    image->height = decoded.fullSize.height();
    m_store.images().append(image);
    emit changed();
}

void ReferenceBoardState::addDroppedFiles(const QStringList &paths)
{
    // A drop of a million files starts the additions that can land and warns once, instead of starting a million
    // that each end in the warning.
    const qsizetype taken = std::min<qsizetype>(paths.size(), roomLeft());
    for (qsizetype i = 0; i < taken; ++i)
        runDetached(addImage(paths.at(i), false));
    if (taken < paths.size())
        m_hooks.showImageLimitWarning();
}

QCoro::Task<> ReferenceBoardState::takeScreenshot()
{
    QPointer<ReferenceBoardState> self(this);
    const QString folder = m_hooks.makeCaptureFolder();
    if (folder.isEmpty())
        co_return;
    const QString path =
        folder + QStringLiteral("/screenshot_") + QString::number(m_hooks.nowMs()) + QStringLiteral(".png");
    const bool captured = co_await m_hooks.takeRegionScreenshot(path);
    if (!self || !captured || !QFileInfo::exists(path))
        co_return;
    co_await addImage(path, true);
}

void ReferenceBoardState::clearBoard()
{
    QList<ReferenceImagePtr> &images = m_store.images();
    if (images.isEmpty())
        return;
    cancelAllDeletions();
    for (const ReferenceImagePtr &image : std::as_const(images))
        deleteCaptureFile(*image);
    images.clear();
    m_selected.reset();
    m_pressed.reset();
    m_handleDrag.reset();
    m_activeEdgeDrag.reset();
    emit changed();
}

ReferenceImagePtr ReferenceBoardState::imageAt(QPointF position) const
{
    const QList<ReferenceImagePtr> &images = m_store.images();
    for (auto it = images.crbegin(); it != images.crend(); ++it)
        if ((*it)->rect().contains(position))
            return *it;
    return nullptr;
}

void ReferenceBoardState::select(const ReferenceImagePtr &image)
{
    m_selected = image;
}

void ReferenceBoardState::pointerDown(QPointF position)
{
    prepareFrame();
    m_pointerDown = true;
    m_pressPosition = position;
    m_lastPosition = position;
    m_handleDrag.reset();
    m_pressed.reset();
    m_activeEdgeDrag.reset();

    // The selected picture's handles lie partly outside it, and over any picture drawn above it.
    if (const ReferenceImagePtr selected = selectedImage()) {
        for (const geometry::Handle &handle : geometry::handlesOf(selected->rect())) {
            if (handle.grabArea().contains(position)) {
                m_handleDrag = HandleDrag{selected, handle};
                break;
            }
        }
    }
    // The picture's own pointer handling sees the press too, also one on a handle that lies over the picture.
    ReferenceImagePtr image;
    if (m_handleDrag) {
        const ReferenceImagePtr selected = selectedImage();
        if (selected->rect().contains(position))
            image = selected;
    } else {
        image = imageAt(position);
    }

    if (image) {
        select(image);
        m_pressed = image;
        m_activeEdgeDrag = geometry::edgeConfigForPosition(image->drawnSize(), position - image->position);
        m_longPress.start(*m_hooks.longPressDelay, [this, weak = std::weak_ptr<ReferenceImage>(image)] {
            if (const ReferenceImagePtr held = weak.lock())
                startDeletion(held);
        });
    } else if (!m_handleDrag) {
        m_selected.reset();
    }
    emit changed();
}

void ReferenceBoardState::pointerMove(QPointF position)
{
    if (!m_pointerDown)
        return;
    const QPointF delta = position - m_lastPosition;
    m_lastPosition = position;
    if (m_longPress.isActive() && QLineF(m_pressPosition, position).length() > *m_hooks.longPressSlop)
        m_longPress.stop();

    bool moved = false;
    if (m_handleDrag) {
        if (const ReferenceImagePtr image = m_handleDrag->image.lock()) {
            const geometry::Handle &handle = m_handleDrag->handle;
            const double scale = handle.edge ? geometry::edgeDragScale(image->scale, *handle.edge, delta)
                                             : geometry::cornerDragScale(image->scale, handle.cornerSigns, delta);
            geometry::applyScale(*image, scale);
            moved = true;
        }
    }
    if (const ReferenceImagePtr image = m_pressed.lock()) {
        if (selectedImage() == image && m_activeEdgeDrag)
            geometry::applyScale(*image, geometry::edgeDragScale(image->scale, *m_activeEdgeDrag, delta));
        else
            image->position += delta;
        moved = true;
    }
    if (moved)
        emit changed();
}

void ReferenceBoardState::pointerUp()
{
    m_pointerDown = false;
    m_longPress.stop();
    m_activeEdgeDrag.reset();
    m_handleDrag.reset();
    m_pressed.reset();
    // A long press released before its bar is full keeps the picture.
    if (const ReferenceImagePtr held = m_held.lock()) {
        m_held.reset();
        if (m_deleteTimers.count(held->id)) {
            cancelDeletion(held->id);
            emit changed();
        }
    }
}

void ReferenceBoardState::secondaryClick(QPointF position)
{
    prepareFrame();
    const ReferenceImagePtr image = imageAt(position);
    if (!image)
        return;
    QList<ReferenceImagePtr> &images = m_store.images();
    images.removeOne(image);
    images.append(image);
    select(image);
    emit changed();
}

void ReferenceBoardState::doubleClick(QPointF position)
{
    prepareFrame();
    if (imageAt(position))
        runDetached(takeScreenshot());
}

std::optional<double> ReferenceBoardState::deleteProgress(const ReferenceImage &image) const
{
    const auto it = m_deleteTicks.constFind(image.id);
    if (it == m_deleteTicks.constEnd())
        return std::nullopt;
    return std::min(1.0, double(*it) / kDeletionTicks);
}

void ReferenceBoardState::startDeletion(const ReferenceImagePtr &image)
{
    cancelDeletion(image->id);
    m_held = image;
    m_deleteTicks.insert(image->id, 0);
    m_deleteTimers[image->id] = m_timers.startPeriodic(
        kDeletionTick, [this, weak = std::weak_ptr<ReferenceImage>(image)] { advanceDeletion(weak); });
    emit changed();
}

void ReferenceBoardState::advanceDeletion(const std::weak_ptr<ReferenceImage> &weak)
{
    const ReferenceImagePtr image = weak.lock();
    if (!image)
        return;
    const int ticks = m_deleteTicks.value(image->id) + 1;
    if (ticks < kDeletionTicks) {
        m_deleteTicks.insert(image->id, ticks);
        emit changed();
        return;
    }
    // Full: the timer goes (from inside its own tick), and the picture with it.
    cancelDeletion(image->id);
    deleteCaptureFile(*image);
    removeImage(image);
    emit changed();
}

void ReferenceBoardState::cancelDeletion(quint64 id)
{
    m_deleteTicks.remove(id);
    m_deleteTimers.erase(id);
}

void ReferenceBoardState::cancelAllDeletions()
{
    m_deleteTicks.clear();
    m_deleteTimers.clear();
}

void ReferenceBoardState::removeImage(const ReferenceImagePtr &image)
{
    m_store.images().removeOne(image);
    if (selectedImage() == image)
        m_selected.reset();
    if (m_pressed.lock() == image) {
        m_pressed.reset();
        m_activeEdgeDrag.reset();
    }
    if (m_handleDrag && m_handleDrag->image.lock() == image)
        m_handleDrag.reset();
}

void ReferenceBoardState::deleteCaptureFile(const ReferenceImage &image)
{
    // Only captures belong to the board; a file that is gone already is no matter.
    if (image.isTemporary)
        QFile::remove(image.path);
}

} // namespace quorvel::app
