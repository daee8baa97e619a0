#pragma once

#include "app/orders/thumbnail/thumbnail_decode_queue.h"
#include "app/tools/reference_board/reference_board_geometry.h"
#include "app/tools/reference_board/reference_image.h"
#include "engine/time/one_shot_timer.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quorvel::engine {
class PeriodicTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class ReferenceBoardStore;

// What the reference board page does, without its widgets: adding dropped files and captures to the store, the
// selection, moving and scaling by pointer, bringing to front, deleting by a long press and clearing. Every change is
// a change of the store's list; changed() asks for a redraw. The state lives as long as the page: additions still
// decoding when it goes add nothing, and held deletions stop (their pictures stay).
class ReferenceBoardState : public QObject {
    Q_OBJECT
public:
    // One deletion tick every kDeletionTick; the picture goes after kDeletionTicks of them.
    static constexpr std::chrono::milliseconds kDeletionTick{100};
    static constexpr int kDeletionTicks = 12;

    struct Hooks {
        // The warnings, shown while the page is open: a file that is no picture, a picture too large to decode.
        std::function<void(const QString &fileName)> showInvalidFileWarning;
        std::function<void(const QString &fileName)> showTooLargeWarning;
        std::function<void()> showImageLimitWarning;
        // Captures a region into the file at the path (by default ScreenshotService::takeRegionScreenshot).
        std::function<QCoro::Task<bool>(QString path)> takeRegionScreenshot;
        // Makes a new folder for a capture and answers its path, empty on failure (by default a uniquely named folder
        // in the system's temporary folder, which stays after the run).
        std::function<QString()> makeCaptureFolder;
        // The time in milliseconds since the epoch, for a capture's file name.
        std::function<qint64()> nowMs;
        // How long a press is held before it counts as a long press (by default the platform's delay).
        std::optional<std::chrono::milliseconds> longPressDelay;
        // How far the pointer may wander before a press no longer becomes a long press (by default the platform's
        // drag distance).
        std::optional<double> longPressSlop;
        // The device pixel ratio pictures are kept for.
        qreal devicePixelRatio = 1.0;
    };

    // Decodes through `queue` (by default the program's ThumbnailDecodeQueue) and times presses and deletions on
    // `timers`.
    ReferenceBoardState(ReferenceBoardStore &store, engine::TimerSource &timers, Hooks hooks,
                        ThumbnailDecodeQueue *queue = nullptr, QObject *parent = nullptr);
    ~ReferenceBoardState() override;

    QList<ReferenceImagePtr> &images();
    bool isAtImageLimit() const;
    // How many more pictures the board takes now: the limit less the pictures it holds and the additions under way.
    int roomLeft() const;

    // The window's size (the whole window's, not the page's): what new pictures are fitted to and kept for.
    void setWindowSize(QSizeF window);
    QSizeF windowSize() const { return m_window; }
    // Before a frame is drawn: pictures not yet fitted get their first fit.
    void prepareFrame();

    // Reads and decodes the file off the UI thread and puts the picture on top of the board at its top-left corner.
    // A board at the limit, a file that is not a picture, a picture too large to decode or a page closed meanwhile
    // add nothing.
    QCoro::Task<> addImage(QString path, bool isTemporary = false);
    // Starts an addition for each path, in order, without waiting: each lands when its own decode ends. Only as many
    // paths are taken as the board has room for (roomLeft()); when there are more, the limit's warning is shown once
    // and the rest are not looked at.
    void addDroppedFiles(const QStringList &paths);
    // Captures a region of the screen into a new temporary file and adds it; a cancelled or failed capture adds
    // nothing and says nothing.
    QCoro::Task<> takeScreenshot();
    // Empties the board, deleting the files of captures only. No question asked.
    void clearBoard();

    // Pointer input on the board, in board coordinates.
    void pointerDown(QPointF position);
    void pointerMove(QPointF position);
    void pointerUp();
    // A secondary click: the picture under the pointer goes on top and is selected.
    void secondaryClick(QPointF position);
    // A double click on a picture starts a capture; on the background it does nothing.
    void doubleClick(QPointF position);

    ReferenceImagePtr selectedImage() const { return m_selected.lock(); }
    // The topmost picture under the point, if any.
    ReferenceImagePtr imageAt(QPointF position) const;
    // The deletion progress of a picture being held (0 to 1), none otherwise.
    std::optional<double> deleteProgress(const ReferenceImage &image) const;
    std::optional<reference_board_geometry::EdgeDragConfig> activeEdgeDrag() const { return m_activeEdgeDrag; }

signals:
    void changed();

private:
    struct HandleDrag {
        std::weak_ptr<ReferenceImage> image;
        reference_board_geometry::Handle handle;
    };

    void select(const ReferenceImagePtr &image);
    void startDeletion(const ReferenceImagePtr &image);
    void cancelDeletion(quint64 id);
    void advanceDeletion(const std::weak_ptr<ReferenceImage> &image);
    void removeImage(const ReferenceImagePtr &image);
    void cancelAllDeletions();
    static void deleteCaptureFile(const ReferenceImage &image);

    ReferenceBoardStore &m_store;
    engine::TimerSource &m_timers;
    Hooks m_hooks;
    ThumbnailDecodeQueue::Batch m_decodes;
    // Additions started and not yet ended.
    int m_additionsUnderWay = 0;
    QSizeF m_window;

    std::weak_ptr<ReferenceImage> m_selected;
    std::optional<reference_board_geometry::EdgeDragConfig> m_activeEdgeDrag;
    // The picture whose own pointer handling follows the press, and the handle being dragged, if any.
    std::weak_ptr<ReferenceImage> m_pressed;
    std::optional<HandleDrag> m_handleDrag;
    QPointF m_pressPosition;
    QPointF m_lastPosition;
    bool m_pointerDown = false;
    engine::OneShotTimer m_longPress;
    // The picture whose deletion the current press started.
    std::weak_ptr<ReferenceImage> m_held;

    QHash<quint64, int> m_deleteTicks;
    std::map<quint64, std::unique_ptr<engine::PeriodicTimer>> m_deleteTimers;
};

} // namespace quorvel::app
