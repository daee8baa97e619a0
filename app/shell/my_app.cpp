#include "app/shell/my_app.h"

#include "app/ui/widgets/plain_label.h"
#include "engine/channels/channel_names.h"

#include "app/core/detached_task.h"
#include "app/data/db/date_format_preferences.h"
#include "app/l10n/interface_language.h"
#include "app/l10n/s.h"
#include "app/platform/native_splash.h"
#include "app/platform/window_visibility_service.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/floating_buttons/button_state_notifier.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/shell/floating_buttons/floating_buttons_layer.h"
#include "app/shell/hide_popover_button.h"
#include "app/shell/root_notifier.h"
#include "app/shell/update_check_controller.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/folder_drop/copy_only_text_drops.h"
#include "app/ui/snack/scaffold_messenger.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/theme/theme_notifier.h"
#include "app/ui/widgets/focused_wheel_guard.h"
#include "app/ui/widgets/readable_focus_rims.h"
#include "app/ui/widgets/readable_placeholders.h"
#include "app/ui/window_drag/window_drag_overlay.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/prefs/preferences.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>

namespace quorvel::app {

namespace {

constexpr int kScaleWarningHeight = 24;
constexpr int kDragStripHeight = 72;

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

MyApp::MyApp(QWidget *home, std::optional<DatabaseRecoveryInfo> recovery, engine::BinaryMessenger &messenger,
             QWidget *parent)
    : QWidget(parent), m_home(home), m_recovery(std::move(recovery)), m_messenger(messenger)
{
    setObjectName(QStringLiteral("myApp"));
    setWindowTitle(kTitle);
    // The font and the style sheet first: every layer made after them takes them as it is made.
    installApplicationWide();
    m_builtPrimary = AppColors::primary().rgba();
    setStyleSheet(rootStyleSheet());
    if (m_home)
        m_home->setParent(this);

    m_scaleWarning = new PlainLabel(kScaleWarning, this);
    m_scaleWarning->setObjectName(QStringLiteral("scaleWarning"));
    m_scaleWarning->setAlignment(Qt::AlignCenter);
    m_scaleWarning->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2; font-size: 12pt;")
            .arg(AppColors::css(AppColors::scaleWarningBackground()), AppColors::css(AppColors::scaleWarningText())));
    m_scaleWarning->hide();

    m_dragOverlay = new WindowDragOverlay(
        [this] {
            // The request handles its own errors.
            requestWindowDrag();
        },
        this);
    m_dragOverlay->setLeftExclusion(0);
    m_dragOverlay->setRightExclusion(0);
    m_dragOverlay->setDragThreshold(WindowDragOverlay::kDefaultDragThreshold);
    m_hideHandle = new HidePopoverButton(m_messenger, this);
    if (AppContext *context = AppContext::current()) {
        m_floatingButtons = new FloatingButtonsLayer(context->buttonState(), context->dragButtonsVisibility(),
                                                     context->bottomSheet(), engine::Preferences::instance(), this);
        // Queued: the screen that asks is below the home that goes.
        connect(&context->root(), &RootNotifier::localeRequested, this, &MyApp::setLocale, Qt::QueuedConnection);
        connect(
            &context->root(), &RootNotifier::freshHomeRequested, this, [this] { restartHome(); }, Qt::QueuedConnection);
        // Queued too: the colour is chosen from a dialog over the options page that goes with the home.
        connect(&context->theme(), &ThemeNotifier::changed, this, &MyApp::followPrimaryColor, Qt::QueuedConnection);
    }
    m_updates = new UpdateCheckController(this);
    (new ScaffoldMessenger(this))->installAsRoot();

    start();
    rebuild();
}

MyApp::~MyApp()
{
    if (m_buttonVisibility)
        m_buttonVisibility->setMethodCallHandler(nullptr);
    if (m_paused)
        qApp->removeEventFilter(this);
}

void MyApp::installApplicationWide()
{
    AppFonts::applyAsDefault();
    FocusedWheelGuard::install();
    ReadablePlaceholders::install();
    ReadableFocusRims::install();
    CopyOnlyTextDrops::install();
}

QString MyApp::rootStyleSheet()
{
    return AppStyleSheets::root(AppColors::primary());
}

bool MyApp::exceedsDisplayRange(qreal devicePixelRatio)
{
    return devicePixelRatio * 96.0 > 288.0;
}

void MyApp::start()
{
    m_buttonVisibility = std::make_unique<engine::MethodChannel>(engine::channel_names::kButtonVisibility, m_messenger);
    QPointer<MyApp> self(this);
    m_buttonVisibility->setMethodCallHandler([self](engine::MethodCall call) -> QCoro::Task<QVariant> {
        if (!self)
            return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
        return self->answerButtonVisibility(call.method, call.arguments);
    });

    WindowVisibilityService &visibility = WindowVisibilityService::instance();
    visibility.initialize();
    connect(&visibility, &WindowVisibilityService::visibleChanged, this, &MyApp::setInterfaceActive);
    setInterfaceActive(visibility.visible());

    const QString language = InterfaceLanguage::fromPreferences(engine::Preferences::instance());
    if (language != m_locale)
        setLocale(language);
    else
        S::load(m_locale);
}

QCoro::Task<QVariant> MyApp::answerButtonVisibility(QString method, QVariant arguments)
{
    if (method != engine::channel_names::kUpdateButtonVisibility)
        co_return QVariant();
    if (arguments.typeId() != QMetaType::Bool)
        throw engine::PlatformException(QStringLiteral("INVALID_ARGUMENTS"), QStringLiteral("Expected a bool"));
    m_showHideHandle = !arguments.toBool();
    rebuild();
    co_return QVariant();
}

void MyApp::setLocale(const QString &language)
{
    m_locale = language;
    S::load(language);
    // The dialogs are children of the window: the whole window takes the language's day names and numbers.
    window()->setLocale(QLocale());
    restartHome(true);
    rebuild();
    emit localeChanged(language);
}

void MyApp::restartHome(bool reopenPage)
{
    if (!m_homeFactory)
        return;
    AppContext *context = AppContext::current();
    std::optional<int> openPage;
    if (context && context->bottomSheet().isOpen()) {
        if (reopenPage)
            openPage = context->bottomSheet().requestedIndex();
        context->bottomSheet().markClosed();
    }
    delete m_home.data();
    m_home = m_homeFactory(this);
    m_builtPrimary = AppColors::primary().rgba();
    m_home->setGeometry(rect());
    m_home->show();
    layoutLayers();
    if (openPage && context) {
        // The new main screen takes the sheet's requests from its next turn of the event loop on.
        BottomSheetNotifier *sheet = &context->bottomSheet();
        const int index = *openPage;
        QTimer::singleShot(0, this, [sheet, index] { sheet->openBottomSheetWithIndex(index); });
    }
}

void MyApp::followPrimaryColor()
{
    const QRgb primary = AppColors::primary().rgba();
    if (primary == m_builtPrimary)
        return;
    m_builtPrimary = primary;
    restartHome(true);
    rebuild();
}

void MyApp::rebuild()
{
    // Set again only when it changed: setting a style sheet polishes every widget below the root anew.
    const QString sheet = rootStyleSheet();
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    if (m_floatingButtons)
        m_floatingButtons->rebuild();
    layoutLayers();
}

void MyApp::layoutLayers()
{
    if (m_home)
        m_home->setGeometry(rect());
    const bool warn = exceedsDisplayRange(devicePixelRatioF());
    m_scaleWarning->setGeometry(0, 0, width(), kScaleWarningHeight);
    m_scaleWarning->setVisible(warn);
    // Bottom to top: the page, the scale warning, the drag strip, the hide handle, the floating buttons.
    if (warn)
        m_scaleWarning->raise();
    m_dragOverlay->setGeometry(0, 0, width(), kDragStripHeight);
    m_dragOverlay->raise();
    m_hideHandle->setVisible(m_showHideHandle);
    m_hideHandle->raise();
    if (m_floatingButtons) {
        m_floatingButtons->setGeometry(rect());
        m_floatingButtons->raise();
    }
}

void MyApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void MyApp::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstFrameDone)
        return;
    m_firstFrameDone = true;
    QTimer::singleShot(0, this, &MyApp::afterFirstFrame);
}

void MyApp::afterFirstFrame()
{
    runDetached(hideNativeSplash(m_messenger));
    // Queued behind the host's message: the splash goes first, and what comes after the first frame (the notice,
    // the update check, the deep check of the database) does not keep it up.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_recovery)
                showRecoveryDialog();
            m_updates->start();
            emit firstFrameShown();
        },
        Qt::QueuedConnection);
}

MyApp::RecoveryTexts MyApp::recoveryTexts(const DatabaseRecoveryInfo &info)
{
    const S s = S::current();
    // Where the damaged file went, so that nothing it held is out of the user's reach.
    const QString setAside =
        info.setAsideAs ? QStringLiteral("\n\n") + s.database_recovery_set_aside(*info.setAsideAs) : QString();
    if (!info.restored)
        return {s.database_recovery_title_failed(), s.database_recovery_content_no_backup() + setAside};
    const QString date = info.backupDate
                             ? DateFormatPreferences::instance().format(*info.backupDate, DatePatternStyle::date)
                             : s.database_recovery_unknown_date();
    // Which file took the damaged one's place, so that the user can tell it from the others.
    QString source;
    if (info.restoredFile) {
        source = QStringLiteral("\n\n") + s.database_recovery_restored_from(*info.restoredFile);
        if (info.datedAfterNow)
            source += QLatin1Char(' ') + s.database_recovery_dated_after_now();
    }
    return {s.database_recovery_title_restored(), s.database_recovery_content_with_backup(date) + source + setAside};
}

void MyApp::showRecoveryDialog()
{
    if (m_recoveryDialogShown || !m_recovery)
        return;
    if (!isVisible()) {
        // No window to show it over yet: ask again after the next frame.
        QTimer::singleShot(0, this, &MyApp::showRecoveryDialog);
        return;
    }
    m_recoveryDialogShown = true;
    const RecoveryTexts texts = recoveryTexts(*m_recovery);
    const S s = S::current();
    auto *dialog = new QuorvelDialog(this);
    dialog->setObjectName(QStringLiteral("recoveryDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setBarrierDismissible(true);
    dialog->setTitle(texts.title);
    dialog->setContent(texts.content);
    QPointer<QuorvelDialog> guard(dialog);
    QPointer<MyApp> self(this);
    dialog->setActions({
        new QuorvelDialogAction(s.database_recovery_dialog_action_close(),
                                [guard] {
                                    if (guard)
                                        guard->accept();
                                }),
        new QuorvelDialogAction(
            s.database_recovery_dialog_action_restart(),
            [guard, self] {
                if (guard)
                    guard->accept();
                if (self)
                    self->requestRestart();
            },
            std::nullopt, true),
    });
    dialog->open();
}

void MyApp::setInterfaceActive(bool active)
{
    if (active == !m_paused)
        return;
    m_paused = !active;
    // The drag strip and the hide handle watch the window's input themselves.
    m_dragOverlay->setEnabled(active);
    m_hideHandle->setEnabled(active);
    if (m_paused) {
        qApp->installEventFilter(this);
        for (QAbstractAnimation *animation : findChildren<QAbstractAnimation *>()) {
            if (animation->state() == QAbstractAnimation::Running) {
                animation->pause();
                m_pausedAnimations.append(animation);
            }
        }
    } else {
        qApp->removeEventFilter(this);
        for (const QPointer<QAbstractAnimation> &animation : std::as_const(m_pausedAnimations)) {
            if (animation && animation->state() == QAbstractAnimation::Paused)
                animation->resume();
        }
        m_pausedAnimations.clear();
    }
}

bool MyApp::eventFilter(QObject *watched, QEvent *event)
{
    if (m_paused && isInputEvent(event->type())) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == this || isAncestorOf(widget)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> MyApp::requestWindowDrag()
{
    try {
        const engine::MethodChannel channel(engine::channel_names::kWindowDrag, m_messenger);
        co_await channel.invokeMethod(engine::channel_names::kStartDrag);
    } catch (const std::exception &error) {
        qInfo("Error requesting window drag: %s", error.what());
    }
}

QCoro::Task<> MyApp::requestRestart()
{
    try {
        const engine::MethodChannel channel(engine::channel_names::kApp, m_messenger);
        co_await channel.invokeMethod(engine::channel_names::kRestartApp);
    } catch (const std::exception &) {
        // No host to restart us: nothing to do.
    }
}

} // namespace quorvel::app
