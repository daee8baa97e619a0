#include "app/tools/text_cleaner/text_cleaner_page.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/tools/text_cleaner/long_text_field.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/widgets/text_label.h"
#include "app/ui/widgets/toggle_switch.h"
#include "engine/platform/long_work.h"
#include "engine/time/one_shot_timer.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <chrono>
#include <climits>

namespace quorvel::app {

namespace {

constexpr int kVisibleLines = 10;
constexpr int kFieldPadding = 8;

// A field of several lines, at most ten of them visible.
LongTextField *textField(const QString &name, QWidget *parent)
{
    auto *field = new LongTextField(parent);
    field->setObjectName(name);
    field->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    field->setTabChangesFocus(true);
    const int line = QFontMetrics(field->font()).lineSpacing();
    field->setMinimumHeight(3 * line + 2 * kFieldPadding + 4);
    field->setMaximumHeight(kVisibleLines * line + 2 * kFieldPadding + 4);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return field;
}

// The line under a field that says how much of a long text it shows; hidden while it shows everything.
QLabel *cutNote(const QString &name, QWidget *parent)
{
    auto *note = textLabel(QString(), parent, AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::sheetHint());
    note->setObjectName(name);
    note->setWordWrap(true);
    note->hide();
    return note;
}

QFuture<QString> cleanOnTheLongWorkPool(const QString &text, typography_rules::Options options,
                                        TextCleanerPage::StopFlag stop)
{
    return QtConcurrent::run(engine::longWorkPool(), [text, options, stop = std::move(stop)] {
        return typography_rules::clean(text, options, stop.get());
    });
}

} // namespace

TextCleanerPage::TextCleanerPage(engine::TimerSource *timers, ClipboardWriter writeClipboard,
                                 BackgroundCleaner cleanInBackground, QWidget *parent)
    : QWidget(parent), m_writeClipboard(std::move(writeClipboard)), m_cleanInBackground(std::move(cleanInBackground)),
      m_clearWait(std::make_unique<engine::OneShotTimer>(timers))
{
    setObjectName(QStringLiteral("bottomSheetPage%1").arg(BottomSheetNotifier::kTextProcessor));
    if (!m_writeClipboard)
        m_writeClipboard = [](const QString &text) { QGuiApplication::clipboard()->setText(text); };
    if (!m_cleanInBackground)
        m_cleanInBackground = cleanOnTheLongWorkPool;
    buildUi();
    connect(m_input, &QPlainTextEdit::textChanged, this, &TextCleanerPage::handleInputChange);
    connect(m_input, &LongTextField::cutChanged, this, [this] { showCutNote(m_inputCut, m_input, true); });
    connect(m_output, &LongTextField::cutChanged, this, [this] { showCutNote(m_outputCut, m_output, false); });
}

TextCleanerPage::~TextCleanerPage()
{
    // The fields go before the waits: a wait never outlives the page, and no notice reaches a half-gone page.
    disconnect(m_input, nullptr, this, nullptr);
    m_clearWait->stop();
    stopCleaning();
}

void TextCleanerPage::buildUi()
{
    const S s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 16);
    layout->setSpacing(8);

    auto *title = textLabel(s.text_cleaner_title(), this, AppFonts::dmSans(26, QFont::Bold), AppColors::sheetText());
    title->setObjectName(QStringLiteral("textCleanerTitle"));
    auto *subtitle =
        textLabel(s.text_cleaner_subtitle(), this, AppFonts::dmSans(26, QFont::Bold), AppColors::sheetHint());
    subtitle->setObjectName(QStringLiteral("textCleanerSubtitle"));
    auto *instruction =
        textLabel(s.text_cleaner_instruction(), this, AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::sheetHint());
    instruction->setObjectName(QStringLiteral("textCleanerInstruction"));
    instruction->setWordWrap(true);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(0);
    heading->addWidget(title);
    heading->addWidget(subtitle);
    heading->addSpacing(4);
    heading->addWidget(instruction);
    layout->addLayout(heading);
    layout->addSpacing(6);

    const QFont captionFont = AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold);
    layout->addWidget(textLabel(s.text_cleaner_input_label(), this, captionFont, AppColors::sheetHint()));
    m_input = textField(QStringLiteral("textCleanerInput"), this);
    m_input->setPlaceholderText(s.text_cleaner_input_label());
    layout->addWidget(m_input, 1);
    m_inputCut = cutNote(QStringLiteral("textCleanerInputCut"), this);
    layout->addWidget(m_inputCut);

    auto *switches = new QHBoxLayout;
    switches->setSpacing(10);
    switches->addWidget(switchColumn(QStringLiteral("removeTabsSwitch"), s.text_cleaner_toggle_tabs(),
                                     m_options.removeTabs, &typography_rules::Options::removeTabs));
    switches->addWidget(switchColumn(QStringLiteral("removeLineBreaksSwitch"), s.text_cleaner_toggle_linebreaks(),
                                     m_options.removeLineBreaks, &typography_rules::Options::removeLineBreaks));
    switches->addWidget(switchColumn(QStringLiteral("htmlFormatSwitch"), s.text_cleaner_toggle_html(),
                                     m_options.htmlFormat, &typography_rules::Options::htmlFormat));
    layout->addSpacing(4);
    layout->addLayout(switches);
    layout->addSpacing(4);

    auto *outputCaption = new QHBoxLayout;
    outputCaption->addWidget(textLabel(s.text_cleaner_output_label(), this, captionFont, AppColors::sheetHint()));
    outputCaption->addStretch(1);
    m_busy =
        textLabel(s.text_cleaner_busy(), this, captionFont, AppColors::primaryTextOn(AppColors::sheetBackground()));
    m_busy->setObjectName(QStringLiteral("textCleanerBusy"));
    m_busy->hide();
    outputCaption->addWidget(m_busy);
    layout->addLayout(outputCaption);
    m_output = textField(QStringLiteral("textCleanerOutput"), this);
    m_output->setPlaceholderText(s.text_cleaner_output_label());
    layout->addWidget(m_output, 1);
    m_outputCut = cutNote(QStringLiteral("textCleanerOutputCut"), this);
    layout->addWidget(m_outputCut);
    layout->addStretch(0);

    setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                                 " border-radius: %4px; padding: %5px; }"
                                 "QPlainTextEdit:focus { border: 2px solid %6; }")
                      .arg(AppColors::css(AppColors::sheetBackground()), AppColors::css(AppColors::sheetText()),
                           AppColors::css(AppColors::suggestionBorder()))
                      .arg(AppMetrics::kMediumRadius)
                      .arg(kFieldPadding - 1)
                      .arg(AppColors::primaryMarkOn(AppColors::sheetBackground()).name()));
}

QWidget *TextCleanerPage::switchColumn(const QString &name, const QString &text, bool on,
                                       bool typography_rules::Options::*flag)
{
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *toggle = new ToggleSwitch(0.8, holder);
    toggle->setObjectName(name);
    toggle->setChecked(on);
    auto *label = textLabel(text, holder, AppFonts::dmSans(12), AppColors::sheetText());
    label->setObjectName(name + QStringLiteral("Label"));
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    row->addWidget(label, 1, Qt::AlignVCenter);
    // Only the flag changes: the text already shown is not cleaned again, one being cleaned is.
    connect(toggle, &ToggleSwitch::toggled, this, [this, flag](bool checked) {
        m_options.*flag = checked;
        followSwitches();
    });
    return holder;
}

void TextCleanerPage::handleInputChange()
{
    QString text = m_input->text();
    if (text == m_seenText)
        return;
    m_seenText = std::move(text);
    if (m_clearingItself)
        return;
    // Newer input: the clear that an earlier result started would throw it away.
    m_clearWait->stop();
    if (m_seenText.isEmpty()) {
        // Cleared: nothing under way is shown any more.
        m_waiting.reset();
        stopCleaning();
        m_busy->hide();
        return;
    }
    // The text is cleaned once the field is done with the change: a result writes the clipboard, which would throw
    // away the data that a paste into the field may still be reading.
    QMetaObject::invokeMethod(
        this, [this, text = m_seenText] { processText(text); }, Qt::QueuedConnection);
}

void TextCleanerPage::showCutNote(QLabel *note, const LongTextField *field, bool input)
{
    if (!field->isCut()) {
        note->hide();
        return;
    }
    const S s = S::current();
    const int shown = static_cast<int>(field->shownLength());
    const int whole = static_cast<int>(std::min<qsizetype>(field->wholeLength(), INT_MAX));
    note->setText(input ? s.text_cleaner_input_cut(shown, whole) : s.text_cleaner_output_cut(shown, whole));
    note->show();
}

void TextCleanerPage::processText(const QString &text)
{
    // A later change came before this one's turn: that one's own turn cleans it.
    if (text != m_seenText)
        return;
    stopCleaning();
    if (text.size() < kBackgroundLength) {
        m_waiting.reset();
        m_busy->hide();
        showCleaned(typography_rules::clean(text, m_options));
        return;
    }
    m_waiting = Waiting{text, m_options};
    m_busy->show();
    if (!m_cleaningAway)
        runDetached(cleanAway());
}

void TextCleanerPage::stopCleaning()
{
    if (m_stop)
        m_stop->store(true, std::memory_order_relaxed);
}

QCoro::Task<> TextCleanerPage::cleanAway()
{
    QPointer<TextCleanerPage> self(this);
    m_cleaningAway = true;
    while (m_waiting) {
        const Waiting run = std::move(*m_waiting);
        m_waiting.reset();
        auto stop = std::make_shared<std::atomic_bool>(false);
        m_stop = stop;
        m_runOptions = run.options;
        const QString cleaned = co_await m_cleanInBackground(run.text, run.options, stop);
        if (!self)
            co_return;
        // Stopped by a newer text or a clear, or no longer the input's text: the result is nobody's.
        if (stop->load(std::memory_order_relaxed) || run.text != m_seenText)
            continue;
        m_busy->hide();
        showCleaned(cleaned);
    }
    m_cleaningAway = false;
}

void TextCleanerPage::followSwitches()
{
    if (m_waiting) {
        m_waiting->options = m_options;
        return;
    }
    // The run under way cleans the input's text unless it was stopped; with other switches it is cleaned again.
    if (!m_cleaningAway || !m_stop || m_stop->load(std::memory_order_relaxed) || m_runOptions == m_options)
        return;
    stopCleaning();
    m_waiting = Waiting{m_seenText, m_options};
}

void TextCleanerPage::showCleaned(const QString &cleaned)
{
    m_output->setText(cleaned);
    // The cleaned text itself: the field's plain text would give its no-break spaces back as spaces.
    m_writeClipboard(cleaned);

    m_clearWait->start(std::chrono::milliseconds(kClearDelayMs), [this] { finishRun(); });
}

void TextCleanerPage::finishRun()
{
    m_clearingItself = true;
    m_input->clear();
    m_clearingItself = false;
    QTextCursor all(m_output->document());
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    m_output->setTextCursor(all);
}

} // namespace quorvel::app
