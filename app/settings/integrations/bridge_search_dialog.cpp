#include "app/settings/integrations/bridge_search_dialog.h"
#include "app/settings/directory_migration/directory_migration_rules.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/ui/dialog/file_dialog.h"
#include "app/ui/snack/scaffold_messenger.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/linear_progress_bar.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/time/one_shot_timer.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {

constexpr int kWidth = 400;
constexpr int kBridgeIconSize = 56;
constexpr std::chrono::milliseconds kStepDelays[] = {std::chrono::milliseconds(800), std::chrono::milliseconds(600),
                                                     std::chrono::milliseconds(400)};

QPushButton *dialogButton(const QString &objectName, bool filled, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    button->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold));
    button->setStyleSheet(
        filled ? QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                " padding: 0 16px; }")
                     .arg(AppColors::css(AppColors::primary()), AppColors::css(AppColors::textOnPrimary()))
                     .arg(AppMetrics::kMediumRadius)
               : QStringLiteral("QPushButton { background: transparent; color: %1; border: none; padding: 0 16px; }")
                     .arg(AppColors::css(AppColors::dialogText())));
    return button;
}

} // namespace

// The dialog's large symbol: a magnifier that turns once every two seconds while searching, then a check mark or an
// error sign.
class SearchIcon : public QWidget {
public:
    explicit SearchIcon(QWidget *parent) : QWidget(parent), m_turn(new QVariantAnimation(this))
    {
        setFixedSize(kBridgeIconSize, kBridgeIconSize);
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(360.0);
        m_turn->setDuration(2000);
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    void show(AppIcon icon, const QColor &color, bool turning)
    {
        m_icon = icon;
        m_color = color;
        if (turning)
            m_turn->start();
        else
            m_turn->stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(width() / 2.0, height() / 2.0);
        if (m_turn->state() == QAbstractAnimation::Running)
            painter.rotate(m_turn->currentValue().toReal());
        painter.drawPixmap(QPointF(-kBridgeIconSize / 2.0, -kBridgeIconSize / 2.0),
                           AppIcons::pixmap(m_icon, m_color, kBridgeIconSize, devicePixelRatioF()));
    }

private:
    QVariantAnimation *m_turn;
    AppIcon m_icon = AppIcon::Search;
    QColor m_color;
};

BridgeSearchDialog *BridgeSearchDialog::showFor(QWidget *context, Hooks hooks, std::function<void(QString)> onFound,
                                                std::function<void()> onSkip)
{
    auto *dialog = new BridgeSearchDialog(context, std::move(hooks), std::move(onFound), std::move(onSkip));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    dialog->startBridgeSearch();
    return dialog;
}

BridgeSearchDialog::BridgeSearchDialog(QWidget *context, Hooks hooks, std::function<void(QString)> onFound,
                                       std::function<void()> onSkip)
    : QuorvelDialog(context), m_hooks(std::move(hooks)), m_onFound(std::move(onFound)), m_onSkip(std::move(onSkip)),
      m_step(std::make_unique<engine::OneShotTimer>(m_hooks.timers))
{
    setObjectName(QStringLiteral("bridgeSearchDialog"));
    setBarrierDismissible(false);
    setContentInsets(QMargins(24, 20, 24, 20));
    setCardWidthRule([](int windowWidth) { return qMin(kWidth, windowWidth - 24); });
    const S s = S::current();
    if (!m_hooks.pickFile) {
        QPointer<QWidget> self(this);
        m_hooks.pickFile = [self]() -> QCoro::Task<std::optional<QString>> {
            QFuture<std::optional<QString>> answer =
                askForFile(self, S::current().bridge_search_select_dialog_title(), {QStringLiteral("*")});
            co_return co_await answer;
        };
    }
    if (!m_hooks.showError)
        m_hooks.showError = [](const QString &message) {
            if (ScaffoldMessenger *messenger = ScaffoldMessenger::root())
                messenger->showSnackBar(message, AppColors::snackbarError());
        };

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *title = new PlainLabel(s.bridge_search_title(), content);
    title->setFont(AppFonts::dmSans(AppFonts::kTitlePixels, QFont::Bold));
    title->setStyleSheet(AppStyleSheets::transparentText(AppColors::dialogText()));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    m_icon = new SearchIcon(content);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    const auto centred = [content, layout](const QString &objectName, int pixels, const QColor &color) {
        auto *label = new PlainLabel(content);
        label->setObjectName(objectName);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(AppFonts::dmSans(pixels));
        label->setStyleSheet(AppStyleSheets::transparentText(color));
        layout->addWidget(label);
        return label;
    };
    m_status = centred(QStringLiteral("bridgeStatus"), AppFonts::kBodyPixels, AppColors::dialogText());
    m_detail = centred(QStringLiteral("bridgeDetail"), AppFonts::kSmallPixels, AppColors::mutedTextOnDark());
    // The found file's name: two lines at most, cut with "…" and isolated as every name (ClampedLabel).
    auto *fileName = new ClampedLabel(2, content);
    fileName->setObjectName(QStringLiteral("bridgeFileName"));
    fileName->setAlignment(Qt::AlignCenter);
    fileName->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    layout->addWidget(fileName);
    m_fileName = fileName;
    m_fileName->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border-radius: %3px; padding: 8px;")
            .arg(AppColors::css(AppColors::primaryTextOn(AppColors::shade())), AppColors::css(AppColors::shade()))
            .arg(AppMetrics::kSmallRadius));
    m_hint = centred(QStringLiteral("bridgeHint"), AppFonts::kSmallPixels, AppColors::mutedTextOnDark());
    m_progress = new LinearProgressBar(content);
    m_progress->setIndeterminate(true);
    layout->addWidget(m_progress);
    m_buttons = new QWidget(content);
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 4, 0, 0);
    m_left = dialogButton(QStringLiteral("bridgeLeftButton"), false, m_buttons);
    m_right = dialogButton(QStringLiteral("bridgeRightButton"), true, m_buttons);
    row->addStretch();
    row->addWidget(m_left);
    row->addStretch();
    row->addWidget(m_right);
    row->addStretch();
    layout->addWidget(m_buttons);
    setContent(content);

    connect(m_left, &QPushButton::clicked, this, [this] {
        if (m_onSkip)
            m_onSkip();
        accept();
    });
    connect(m_right, &QPushButton::clicked, this, [this] {
        if (m_foundPath) {
            if (m_onFound)
                m_onFound(*m_foundPath);
            accept();
            return;
        }
        runDetached(selectBridgeManually());
    });
    refresh();
}

BridgeSearchDialog::~BridgeSearchDialog() = default;

void BridgeSearchDialog::startBridgeSearch()
{
    m_searchStep = 0;
    refresh();
    m_step->start(kStepDelays[0], [this] { nextStep(); });
}

void BridgeSearchDialog::nextStep()
{
    if (m_searchStep < 2) {
        ++m_searchStep;
        refresh();
        m_step->start(kStepDelays[m_searchStep], [this] { nextStep(); });
        return;
    }
    finishSearch();
}

void BridgeSearchDialog::finishSearch()
{
    m_foundPath = m_hooks.locate ? m_hooks.locate() : std::nullopt;
    m_searching = false;
    refresh();
}

QString BridgeSearchDialog::currentSearchStatus() const
{
    if (!m_searching)
        return QString();
    const S s = S::current();
    switch (m_searchStep) {
    case 0:
        return s.bridge_search_checking_applications();
    case 1:
        return s.bridge_search_checking_latest();
    default:
        return s.bridge_search_checking_cc();
    }
}

QString BridgeSearchDialog::resultStatus() const
{
    if (m_searching)
        return QString();
    const S s = S::current();
    return m_foundPath ? s.bridge_search_found() : s.bridge_search_not_found();
}

void BridgeSearchDialog::refresh()
{
    const S s = S::current();
    m_progress->setVisible(m_searching);
    m_buttons->setVisible(!m_searching);
    if (m_searching) {
        m_icon->show(AppIcon::Search, AppColors::primaryMarkOn(AppColors::dialogBackground()), true);
        m_status->setText(currentSearchStatus());
        m_detail->hide();
        m_fileName->hide();
        m_hint->hide();
        return;
    }
    m_status->setText(resultStatus());
    if (m_foundPath) {
        m_icon->show(AppIcon::CheckCircle, AppColors::primaryMarkOn(AppColors::dialogBackground()), false);
        m_detail->hide();
        m_fileName->setText(directory_migration_rules::lastComponent(*m_foundPath));
        m_fileName->show();
        m_hint->setText(s.bridge_search_will_open_in_bridge());
        m_left->setText(s.cancel());
        m_right->setText(s.bridge_search_use_bridge());
    } else {
        m_icon->show(AppIcon::Error, AppColors::storageWarning(), false);
        m_detail->setText(s.bridge_search_not_found_message());
        m_detail->show();
        m_fileName->hide();
        m_hint->setText(s.bridge_search_manual_or_skip());
        m_left->setText(s.bridge_search_skip());
        m_right->setText(s.bridge_search_select_manually());
    }
    m_hint->show();
}

QCoro::Task<> BridgeSearchDialog::selectBridgeManually()
{
    QPointer<BridgeSearchDialog> self(this);
    const auto pick = m_hooks.pickFile;
    const auto showError = m_hooks.showError;
    try {
        const std::optional<QString> chosen = co_await pick();
        if (!self || !chosen)
            co_return;
        if (chosen->isEmpty())
            throw std::runtime_error("no path");
        if (!chosen->toLower().contains(QStringLiteral("bridge"))) {
            showError(S::current().bridge_search_invalid_file());
            co_return;
        }
        if (m_onFound)
            m_onFound(*chosen);
        accept();
    } catch (const std::exception &error) {
        if (self)
            showError(S::current().bridge_search_error(QString::fromUtf8(error.what())));
    }
}

} // namespace quorvel::app
