#include "app/tools/reference_board/reference_board_screen.h"

#include "app/core/detached_task.h"
#include "app/core/unicode_text.h"
#include "app/l10n/s.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/tools/reference_board/reference_board_canvas.h"
#include "app/tools/reference_board/reference_board_state.h"
#include "app/tools/reference_board/reference_board_store.h"
#include "app/ui/folder_drop/copy_only_drop.h"
#include "app/ui/folder_drop/dropped_uri_list.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace quorvel::app {

namespace {

constexpr int kIconPixels = 22;
// The board pages alive now (one closing while the next opens): the drop zone leaves the stack with the last of them.
int g_liveScreens = 0;

} // namespace

ReferenceBoardScreen::ReferenceBoardScreen(DropZoneManager &dropZones, ReferenceBoardStore &store,
                                           engine::TimerSource &timers, QWidget *parent)
    : QWidget(parent), m_dropZones(dropZones)
{
    setObjectName(QStringLiteral("bottomSheetPage%1").arg(BottomSheetNotifier::kReferenceBoard));
    setAcceptDrops(true);

    QPointer<ReferenceBoardScreen> self(this);
    ReferenceBoardState::Hooks hooks;
    hooks.showInvalidFileWarning = [self](const QString &fileName) {
        if (self) {
            const S s = S::current();
            showCustomTopSnackBar(self, s.reference_board_invalid_file_message(UnicodeText::shownIsolated(fileName)),
                                  s.reference_board_invalid_file_title(), SnackBarType::error, {.compact = true});
        }
    };
    hooks.showTooLargeWarning = [self](const QString &fileName) {
        if (self) {
            const S s = S::current();
            showCustomTopSnackBar(self, s.reference_board_too_large_message(UnicodeText::shownIsolated(fileName)),
                                  s.reference_board_limit_title(), SnackBarType::error, {.compact = true});
        }
    };
    hooks.showImageLimitWarning = [self] {
        if (self) {
            const S s = S::current();
            showCustomTopSnackBar(self, s.reference_board_limit_message(ReferenceBoardStore::kImageLimit),
                                  s.reference_board_limit_title(), SnackBarType::info, {.compact = true});
        }
    };
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        hooks.devicePixelRatio = screen->devicePixelRatio();
    m_state = new ReferenceBoardState(store, timers, std::move(hooks), nullptr, this);

    m_canvas = new ReferenceBoardCanvas(*m_state, this);
    m_captureButton = roundButton(int(AppIcon::CameraAlt), QStringLiteral("referenceBoardCapture"));
    m_clearButton = roundButton(int(AppIcon::Refresh), QStringLiteral("referenceBoardClear"));
    connect(m_captureButton, &QPushButton::clicked, this, [this] { runDetached(m_state->takeScreenshot()); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { m_state->clearBoard(); });

    ++g_liveScreens;
    m_dropZones.setActive(DropZoneManager::kReferenceBoard);
}

ReferenceBoardScreen::~ReferenceBoardScreen()
{
    if (--g_liveScreens == 0)
        m_dropZones.deactivate(DropZoneManager::kReferenceBoard);
}

QPushButton *ReferenceBoardScreen::roundButton(int icon, const QString &name)
{
    auto *button = new QPushButton(this);
    button->setObjectName(name);
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(AppIcons::pixmap(AppIcon(icon), AppColors::textOnDark(), kIconPixels, devicePixelRatioF()));
    button->setIconSize(QSize(kIconPixels, kIconPixels));
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }")
                              .arg(AppColors::css(AppColors::referenceBoardButton()))
                              .arg(kButtonSize / 2));
    return button;
}

void ReferenceBoardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_state->setWindowSize(window()->size());
    m_canvas->setGeometry(rect());
    const int left = width() - kButtonMargin - kButtonSize;
    m_captureButton->move(left, kButtonMargin);
    m_clearButton->move(left, kButtonMargin + kButtonSize + kButtonGap);
    m_captureButton->raise();
    m_clearButton->raise();
}

bool ReferenceBoardScreen::takesDrops() const
{
    return m_dropZones.isActive(DropZoneManager::kReferenceBoard);
}

void ReferenceBoardScreen::dragEnterEvent(QDragEnterEvent *event)
{
    // Dropped pictures are copied onto the board, never moved away from where they were.
    if (!takesDrops() || !event->mimeData()->hasUrls() || !CopyOnlyDrop::accept(*event))
        event->ignore();
}

void ReferenceBoardScreen::dragMoveEvent(QDragMoveEvent *event)
{
    if (!takesDrops() || !CopyOnlyDrop::accept(*event))
        event->ignore();
}

void ReferenceBoardScreen::dropEvent(QDropEvent *event)
{
    if (!takesDrops() || !CopyOnlyDrop::accept(*event)) {
        event->ignore();
        return;
    }
    // One path more than the board takes, so that the board tells a drop that does not fit; the rest of the list is
    // never read.
    m_state->addDroppedFiles(DroppedUriList::localFiles(*event->mimeData(), m_state->roomLeft() + 1));
}

} // namespace quorvel::app
