#include "app/configurator/bootstrap_configurator.h"

#include "app/configurator/configurator_splash.h"
#include "app/configurator/configurator_texts.h"
#include "app/configurator/configurator_timeline.h"
#include "app/configurator/configurator_widgets.h"
#include "app/configurator/logo_refusal.h"
#include "app/core/detached_task.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/window_drag/window_drag_overlay.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/platform_exception.h"
#include "engine/time/clock.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kDragStripHeight = 88;
constexpr int kSupportMargin = 24;
constexpr int kCardWidth = 460;

// The busy ring shown until the saved progress has been asked for.
class BusyRing : public QWidget {
public:
    explicit BusyRing(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("configuratorLoading"));
        setFixedSize(40, 40);
        m_timer.setInterval(16);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 6) % 360;
            update();
        });
        m_timer.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        AppIcons::paintProgressRing(painter, QRectF(rect()).adjusted(4, 4, -4, -4), AppColors::configuratorAccent(),
                                    m_angle);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

// A round button with an icon of the icon font.
class RoundIconButton : public QWidget {
public:
    RoundIconButton(AppIcon icon, int size, int iconSize, std::function<void()> onPressed, QWidget *parent)
        : QWidget(parent), m_icon(icon), m_iconSize(iconSize), m_onPressed(std::move(onPressed))
    {
        setFixedSize(size, size);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::faintWhite(underMouse() ? 0.16 : 0.08));
        painter.drawEllipse(QRectF(rect()));
        const qreal inset = (width() - m_iconSize) / 2.0;
        AppIcons::paint(painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_icon,
                        AppColors::faintWhite(0.85));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onPressed)
            m_onPressed();
    }

private:
    AppIcon m_icon;
    int m_iconSize;
    std::function<void()> m_onPressed;
};

void print(const char *prefix, const std::exception &error)
{
    // The channel's exceptions say what they are themselves: "PlatformException(code, message)" or the missing
    // handler's message.
    qInfo("%s%s", prefix, error.what());
}

} // namespace

BootstrapConfigurator::BootstrapConfigurator(engine::BinaryMessenger &messenger, Hooks hooks, QWidget *parent)
    : QWidget(parent), m_host(messenger), m_hooks(std::move(hooks)),
      m_steps(m_answers, m_fields,
              ConfiguratorSteps::Actions{
                  [this] { nextStep(); },
                  [this] { redraw(); },
                  [this](const QString &text) { showError(text); },
                  [this] { runDetached(pickDirectory()); },
                  [this] { runDetached(pickLogo()); },
                  [this] { runDetached(completeSetup()); },
              },
              [this] { return m_hooks.now ? m_hooks.now() : engine::Clock::instance().now(); })
{
    setObjectName(QStringLiteral("bootstrapConfigurator"));
    if (!m_hooks.closeApp)
        m_hooks.closeApp = [] { QCoreApplication::exit(0); };
    if (!m_hooks.openUrl)
        m_hooks.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    setAttribute(Qt::WA_StyledBackground, false);
    setFont(AppFonts::dmSans(AppFonts::kBodyPixels));

    m_loadingRing = new BusyRing(this);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("configuratorBody"));
    auto *columns = new QHBoxLayout(m_body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    m_timeline = new ConfiguratorTimeline;
    columns->addWidget(m_timeline);
    m_content = new QScrollArea;
    m_content->setObjectName(QStringLiteral("configuratorContent"));
    m_content->setWidgetResizable(true);
    m_content->setFrameShape(QFrame::NoFrame);
    m_content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       "QScrollBar:vertical { background: transparent; width: 8px; margin: 4px 2px; }"
                       "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 32px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page"
                       " { background: none; height: 0; }")
            .arg(AppColors::css(AppColors::faintWhite(0.2))));
    columns->addWidget(m_content, 1);
    m_support = new RoundIconButton(
        AppIcon::HelpOutline, 36, 20, [this] { m_hooks.openUrl(kSupportPage); }, m_body);
    m_support->setObjectName(QStringLiteral("supportButton"));
    m_body->hide();

    m_drag = new WindowDragOverlay([this] { runDetached(requestWindowDrag()); }, this);
    m_close = new RoundIconButton(
        AppIcon::Close, 28, 18, [this] { closeApp(); }, this);
    m_close->setObjectName(QStringLiteral("closeButton"));

    m_splash = new ConfiguratorSplash(kTagline, this);

    m_error = new PlainLabel(this);
    m_error->setObjectName(QStringLiteral("configuratorError"));
    m_error->setWordWrap(true);
    m_error->setFont(AppFonts::dmSans(14));
    m_error->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; padding: 14px 20px; }")
            .arg(AppColors::css(AppColors::configuratorError()), AppColors::css(AppColors::textOnDark())));
    m_error->hide();
    m_errorTimer.setSingleShot(true);
    m_errorTimer.setInterval(kErrorMs);
    connect(&m_errorTimer, &QTimer::timeout, m_error, &QWidget::hide);

    redraw();
    loadSplashLogo();
    runDetached(loadProgress());
    startSplashTimer();
}

BootstrapConfigurator::~BootstrapConfigurator() = default;

QString BootstrapConfigurator::shownError() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void BootstrapConfigurator::nextStep()
{
    if (m_answers.step >= ConfiguratorAnswers::kStepCount - 1)
        return;
    ++m_answers.step;
    redraw();
    runDetached(saveProgress());
}

void BootstrapConfigurator::previousStep()
{
    if (m_answers.step <= 0)
        return;
    --m_answers.step;
    redraw();
    runDetached(saveProgress());
}

QCoro::Task<> BootstrapConfigurator::loadProgress()
{
    QPointer<BootstrapConfigurator> self(this);
    try {
        const std::optional<QVariantMap> progress = co_await m_host.loadProgress();
        if (!self)
            co_return;
        if (progress) {
            m_answers = ConfiguratorAnswers::fromProgress(*progress);
            m_fields.catalog = m_answers.catalogName;
            m_fields.hourly = m_answers.hourlyRate;
            m_fields.monthly = m_answers.monthlyGoal;
            m_fields.client = m_answers.clientName;
        }
    } catch (const std::exception &error) {
        print("Error loading progress: ", error);
    }
    if (!self)
        co_return;
    m_loading = false;
    redraw();
}

QCoro::Task<> BootstrapConfigurator::saveProgress()
{
    try {
        co_await m_host.saveProgress(m_answers.progressMessage());
    } catch (const std::exception &error) {
        print("Error saving progress: ", error);
    }
}

QCoro::Task<> BootstrapConfigurator::completeSetup()
{
    try {
        co_await m_host.completeSetup(m_answers.completionMessage());
        co_await m_host.restartApp();
    } catch (const std::exception &error) {
        print("Error completing setup: ", error);
    }
}

QCoro::Task<> BootstrapConfigurator::pickDirectory()
{
    QPointer<BootstrapConfigurator> self(this);
    try {
        const std::optional<QString> picked = co_await m_host.pickDirectory();
        if (!self || !picked)
            co_return;
        m_answers.directoryPath = picked->trimmed();
        redraw();
    } catch (const engine::PlatformException &error) {
        if (self)
            showError(error.message().isEmpty() ? kPickerFallbackError : error.message());
    }
    // Any other failure (no host) is the caller's: it ends as an unhandled asynchronous error.
}

QCoro::Task<> BootstrapConfigurator::pickLogo()
{
    QPointer<BootstrapConfigurator> self(this);
    try {
        const std::optional<QString> picked = co_await m_host.pickLogo();
        if (!self || !picked)
            co_return;
        m_answers.logoPath = *picked;
        redraw();
    } catch (const engine::PlatformException &error) {
        // A file the host did not take: the user is told why, and the logo chosen before (if any) stays.
        const QString refusal = error.code() == engine::channel_names::kLogoRefusedError
                                    ? logo_refusal::text(m_answers.language, error.details())
                                    : QString();
        if (self && !refusal.isEmpty())
            showError(refusal);
        else
            print("Error picking logo: ", error);
    } catch (const std::exception &error) {
        print("Error picking logo: ", error);
    }
}

QCoro::Task<> BootstrapConfigurator::requestWindowDrag()
{
    try {
        co_await m_host.startDrag();
    } catch (const std::exception &error) {
        print("Error requesting window drag: ", error);
    }
}

void BootstrapConfigurator::loadSplashLogo()
{
    QFile file(kSplashLogo);
    if (!file.open(QIODevice::ReadOnly)) {
        qInfo("Error loading splash logo: %s", qPrintable(file.errorString()));
        return;
    }
    m_splash->setLogo(file.readAll());
}

void BootstrapConfigurator::startSplashTimer()
{
    QTimer::singleShot(kSplashMs, this, [this] {
        m_splash->fadeOut(kFadeMs);
        QTimer::singleShot(kFadeMs, this, [this] {
            m_showSplash = false;
            m_splash->hide();
        });
    });
}

void BootstrapConfigurator::showError(const QString &text)
{
    m_error->setText(text);
    m_error->show();
    m_error->raise();
    layoutLayers();
    m_errorTimer.start();
}

void BootstrapConfigurator::closeApp()
{
    m_hooks.closeApp();
}

void BootstrapConfigurator::redraw()
{
    const QString language = m_answers.language;
    const auto text = [&language](const char *key) { return ConfiguratorTexts::text(language, QLatin1String(key)); };
    m_timeline->setSteps({{text("stepLanguage"), AppIcon::Language},
                          {text("stepDirectory"), AppIcon::Folder},
                          {text("stepOrderFormat"), AppIcon::FolderCopy},
                          {text("stepHourly"), AppIcon::AttachMoney},
                          {text("stepMonthly"), AppIcon::TrackChanges},
                          {text("stepClient"), AppIcon::Person},
                          {text("stepLogo"), AppIcon::Image},
                          {text("stepFinish"), AppIcon::CheckCircle}},
                         m_answers.step, text("subtitle"));
    m_support->setToolTip(text("contactSupportTooltip"));
    delete m_content->takeWidget();
    m_content->setWidget(buildContent());
    focusFirstControl();
    m_loadingRing->setVisible(m_loading);
    m_body->setVisible(!m_loading);
    layoutLayers();
}

void BootstrapConfigurator::focusFirstControl()
{
    if (m_loading || !m_column)
        return;
    // The card's first field, else its first control: where typing or Space goes.
    QWidget *first = m_column->findChild<QLineEdit *>();
    if (!first) {
        for (QWidget *control : m_column->findChildren<QWidget *>()) {
            if (control->focusPolicy() & Qt::TabFocus) {
                first = control;
                break;
            }
        }
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

QWidget *BootstrapConfigurator::buildContent()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("configuratorPage"));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(40, 40, 40, 40);
    outer->setSpacing(0);
    outer->addStretch(1);
    auto *column = new QWidget;
    m_column = column;
    column->setMaximumWidth(kCardWidth);
    auto *inner = new QVBoxLayout(column);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(12);
    if (m_answers.step != 0) {
        auto *back = new RoundIconButton(
            AppIcon::ArrowBack, 36, 18, [this] { previousStep(); }, column);
        back->setObjectName(QStringLiteral("backButton"));
        inner->addWidget(back, 0, Qt::AlignLeft);
    }
    inner->addWidget(m_steps.build(m_answers.step));
    // Centred by stretches, not by an alignment: an aligned widget gets its plain size hint, too short for the
    // wrapped texts at the column's width.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(column, 100);
    centred->addStretch(1);
    outer->addLayout(centred);
    column->setMinimumWidth(qMin(kCardWidth, qMax(0, m_content->viewport()->width() - 80)));
    outer->addStretch(1);
    return page;
}

void BootstrapConfigurator::keyPressEvent(QKeyEvent *event)
{
    // Enter does what the step's continue button does, from a field as well (fields and buttons pass it on): the
    // set-up can be walked by keyboard.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_loading) {
        m_steps.pressEnter();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BootstrapConfigurator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void BootstrapConfigurator::layoutLayers()
{
    const QRect whole = rect();
    m_loadingRing->move(whole.center() - m_loadingRing->rect().center());
    m_body->setGeometry(whole);
    const QRect content = m_content->geometry().isValid() && m_content->width() > 0
                              ? m_content->geometry()
                              : QRect(m_timeline->width(), 0, width() - m_timeline->width(), height());
    m_support->move(content.right() + 1 - kSupportMargin - m_support->width(),
                    content.bottom() + 1 - kSupportMargin - m_support->height());
    m_support->raise();
    if (m_column)
        m_column->setMinimumWidth(qMin(kCardWidth, qMax(0, content.width() - 80)));
    m_drag->setGeometry(0, 0, width(), kDragStripHeight);
    m_close->move(width() - 20 - m_close->width(), 16);
    m_splash->setGeometry(whole);
    const int errorHeight = m_error->heightForWidth(width());
    m_error->setGeometry(0, height() - errorHeight, width(), errorHeight);
    m_drag->raise();
    m_close->raise();
    if (m_showSplash)
        m_splash->raise();
    if (!m_error->isHidden())
        m_error->raise();
}

void BootstrapConfigurator::paintEvent(QPaintEvent *)
{
    // The host's window is an opaque rectangle here (no compositor to show through rounded corners), so the frame
    // fills it whole: corners cut out of it would show the window's own background.
    QPainter(this).fillRect(rect(), AppColors::configuratorBackground());
}

} // namespace quorvel::app
