#include "app/l10n/s.h"
#include "app/tools/text_cleaner/long_text_field.h"
#include "app/tools/text_cleaner/text_cleaner_page.h"
#include "app/tools/text_cleaner/typography_rules.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/toggle_switch.h"
#include "engine/platform/long_work.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPromise>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>

#include <chrono>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;

namespace {

// Stands in for the thread pool: each long text's run is held until the test ends it with the result it chooses.
struct HeldRuns {
    struct Run {
        QString text;
        typography_rules::Options options;
        TextCleanerPage::StopFlag stop;
        std::shared_ptr<QPromise<QString>> result;
        bool stopped() const { return stop->load(); }
        bool ended() const { return result->future().isFinished(); }
    };
    QList<Run> runs;

    // A run the test left open ends empty, so that nothing waits on it past the test.
    ~HeldRuns()
    {
        for (const Run &run : std::as_const(runs))
            end(run.text, QString());
    }
    TextCleanerPage::BackgroundCleaner cleaner()
    {
        return [this](const QString &text, typography_rules::Options options, TextCleanerPage::StopFlag stop) {
            auto result = std::make_shared<QPromise<QString>>();
            result->start();
            runs << Run{text, options, std::move(stop), result};
            return result->future();
        };
    }
    // Ends every run of `text` with `cleaned`.
    void end(const QString &text, const QString &cleaned)
    {
        for (const Run &run : std::as_const(runs)) {
            if (run.text == text && !run.result->future().isFinished()) {
                run.result->addResult(cleaned);
                run.result->finish();
            }
        }
    }
};

// Mime data that notes whether it was thrown away while a paste was reading it.
class TrackedMimeData : public QMimeData {
public:
    TrackedMimeData(const bool &pasting, bool &goneWhilePasting) : m_pasting(pasting), m_gone(goneWhilePasting) {}
    ~TrackedMimeData() override { m_gone = m_gone || m_pasting; }

private:
    const bool &m_pasting;
    bool &m_gone;
};

// A text long enough to be cleaned away from the UI thread.
QString longText(const QString &piece)
{
    return piece.repeated(TextCleanerPage::kBackgroundLength / piece.size() + 1);
}

// The page over a hand-moved timer source, with what it writes to the clipboard kept in order; long texts are cleaned
// through `cleaner` (the thread pool when none).
struct Fixture {
    tests::ManualTimerSource timers;
    QStringList clipboard;
    std::unique_ptr<TextCleanerPage> page;

    explicit Fixture(TextCleanerPage::BackgroundCleaner cleaner = {})
        : page(std::make_unique<TextCleanerPage>(
              &timers, [this](const QString &text) { clipboard << text; }, std::move(cleaner)))
    {
        page->resize(428, 640);
    }
    QPlainTextEdit *input() const { return page->findChild<QPlainTextEdit *>(QStringLiteral("textCleanerInput")); }
    QPlainTextEdit *output() const { return page->findChild<QPlainTextEdit *>(QStringLiteral("textCleanerOutput")); }
    // What the output shows, no-break spaces and all (its plain text turns them into spaces).
    QString shown() const { return output()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'); }
    ToggleSwitch *toggle(const char *name) const { return page->findChild<ToggleSwitch *>(QLatin1String(name)); }
    bool busy() const { return !page->findChild<QLabel *>(QStringLiteral("textCleanerBusy"))->isHidden(); }
    // The page cleans a changed text once the input is done with the change.
    void settle() const { QCoreApplication::sendPostedEvents(page.get(), QEvent::MetaCall); }
    // Pastes `text` from the clipboard, as the user does.
    void paste(const QString &text) const
    {
        auto *data = new QMimeData;
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        input()->paste();
        settle();
    }
    LongTextField *field(const char *name) const { return page->findChild<LongTextField *>(QLatin1String(name)); }
    // The note under a field that says it shows only part of its text; empty while hidden.
    QString cutNote(const char *name) const
    {
        auto *note = page->findChild<QLabel *>(QLatin1String(name));
        return note->isHidden() ? QString() : note->text();
    }
};

} // namespace

class TestTextCleanerPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }
    void init() { S::load(QStringLiteral("en")); }

    void pasteCleansCopiesThenEmptiesTheInput();
    void switchesChooseHowTheNextTextIsCleaned_data();
    void switchesChooseHowTheNextTextIsCleaned();
    void switchDoesNotCleanAgain();
    void whiteSpaceOnlyGivesAnEmptyClipboard();
    void clearingByHandStartsNothing();
    void everyKeyIsCleanedAndTheNewestResultEmptiesTheInput();
    void newerInputCancelsTheEarlierClear_data();
    void newerInputCancelsTheEarlierClear();
    void switchChangedWhileCleaningCleansAgain_data();
    void switchChangedWhileCleaningCleansAgain();
    void cursorAndSelectionStartNoCleaning_data();
    void cursorAndSelectionStartNoCleaning();
    void editingTheOutputCopiesNothing();
    void closingWithAWaitPendingIsQuiet();
    void longTextIsCleanedAwayWhileThePageSaysSo();
    void onlyTheNewestTextIsShown_data();
    void onlyTheNewestTextIsShown();
    void oneLongCleaningAtATime();
    void clearOrReplaceLeavesNoResult_data();
    void clearOrReplaceLeavesNoResult();
    void closingWithALongRunPendingIsQuiet();
    void pasteReadsTheClipboardToTheEnd();
    void laterPastesWhileALongTextIsCleaned_data();
    void laterPastesWhileALongTextIsCleaned();
    void renders_data();
    void renders();
};

void TestTextCleanerPage::pasteCleansCopiesThenEmptiesTheInput()
{
    Fixture f;
    f.paste(QStringLiteral("Koszt ok. 5 kg i 100 zł ( netto ) ."));
    const QString cleaned = QStringLiteral("Koszt ok.\u00A05\u00A0kg i\u00A0100\u00A0zł (netto).");
    QCOMPARE(f.shown(), cleaned);
    QCOMPARE(f.clipboard, QStringList{cleaned});
    QVERIFY(!f.input()->toPlainText().isEmpty());

    f.timers.advance(1999ms);
    QVERIFY(!f.input()->toPlainText().isEmpty());
    QVERIFY(!f.output()->textCursor().hasSelection());
    f.timers.advance(1ms);
    QCOMPARE(f.input()->toPlainText(), QString());
    const QTextCursor selection = f.output()->textCursor();
    QCOMPARE(selection.selectionStart(), 0);
    QCOMPARE(selection.selectionEnd(), cleaned.size());
    QCOMPARE(f.clipboard.size(), 1); // emptying the input cleaned nothing
}

void TestTextCleanerPage::switchesChooseHowTheNextTextIsCleaned_data()
{
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tabs kept") << QStringLiteral("removeTabsSwitch") << QStringLiteral("Kolumna\t\tdruga")
                               << QStringLiteral("Kolumna\tdruga");
    QTest::newRow("line breaks kept") << QStringLiteral("removeLineBreaksSwitch")
                                      << QStringLiteral("To jest tekst\nktory sie lamie")
                                      << QStringLiteral("To jest tekst\nktory sie lamie");
    QTest::newRow("html") << QStringLiteral("htmlFormatSwitch") << QStringLiteral("Ala ma kota")
                          << QStringLiteral("<p lang=\"pl\" style=\"text-align: justify; word-wrap: break-word; "
                                            "hyphens: auto;\">Ala <span style=\"white-space: nowrap;\">ma "
                                            "</span>kota</p>");
}

void TestTextCleanerPage::switchesChooseHowTheNextTextIsCleaned()
{
    QFETCH(QString, switchName);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Fixture f;
    ToggleSwitch *toggle = f.toggle(qPrintable(switchName));
    QVERIFY(toggle);
    toggle->click();
    f.paste(text);
    QCOMPARE(f.shown(), expected);
    QCOMPARE(f.clipboard.last(), expected);
}

void TestTextCleanerPage::switchDoesNotCleanAgain()
{
    Fixture f;
    QVERIFY(f.toggle("removeTabsSwitch")->isChecked());
    QVERIFY(f.toggle("removeLineBreaksSwitch")->isChecked());
    QVERIFY(!f.toggle("htmlFormatSwitch")->isChecked());

    f.paste(QStringLiteral("Ala ma kota"));
    f.timers.advance(2s);
    f.toggle("htmlFormatSwitch")->click();
    f.toggle("removeTabsSwitch")->click();
    QCOMPARE(f.shown(), QStringLiteral("Ala ma\u00A0kota"));
    QCOMPARE(f.clipboard.size(), 1);
    QVERIFY(f.page->options().htmlFormat);
    QVERIFY(!f.page->options().removeTabs);

    f.paste(QStringLiteral("i psa"));
    QVERIFY(f.shown().startsWith(QStringLiteral("<p lang=\"pl\"")));
    QCOMPARE(f.clipboard.size(), 2);
}

void TestTextCleanerPage::whiteSpaceOnlyGivesAnEmptyClipboard()
{
    Fixture f;
    f.output()->setPlainText(QStringLiteral("earlier result"));
    f.paste(QStringLiteral(" \t\u00A0\n "));
    QCOMPARE(f.shown(), QString());
    QCOMPARE(f.clipboard, QStringList{QString()});
    f.timers.advance(2s);
    QCOMPARE(f.input()->toPlainText(), QString());
}

void TestTextCleanerPage::clearingByHandStartsNothing()
{
    Fixture f;
    f.paste(QStringLiteral("Tekst"));
    f.input()->clear();
    f.settle();
    QCOMPARE(f.clipboard.size(), 1);
    QCOMPARE(f.shown(), QStringLiteral("Tekst"));
}

void TestTextCleanerPage::everyKeyIsCleanedAndTheNewestResultEmptiesTheInput()
{
    // Typing gives a run per key; each newer key cancels the earlier result's wait, and the newest result empties the
    // input two seconds after it was shown.
    Fixture f;
    QTest::keyClicks(f.input(), QStringLiteral("a"));
    f.settle();
    QTest::keyClicks(f.input(), QStringLiteral("b"));
    f.settle();
    QCOMPARE(f.clipboard, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
    f.timers.advance(2s);
    QCOMPARE(f.input()->toPlainText(), QString());
    QCOMPARE(f.output()->textCursor().selectedText(), QStringLiteral("ab"));
    f.timers.advance(1s);
    QCOMPARE(f.clipboard.size(), 2);

    // Two changes before the page's turn: only the newest text is cleaned.
    QTest::keyClicks(f.input(), QStringLiteral("cd"));
    f.settle();
    QCOMPARE(f.clipboard.last(), QStringLiteral("cd"));
    QCOMPARE(f.clipboard.size(), 3);
}

void TestTextCleanerPage::newerInputCancelsTheEarlierClear_data()
{
    QTest::addColumn<bool>("newerIsLong");
    QTest::addColumn<int>("afterMs");
    QTest::newRow("short text 1.5 s after a result") << false << 1500;
    QTest::newRow("long text 1.5 s after a result") << true << 1500;
    QTest::newRow("long text 1.9 s after a result") << true << 1900;
}

void TestTextCleanerPage::newerInputCancelsTheEarlierClear()
{
    // A text pasted while an earlier result waits to empty the input: that wait is cancelled, the newer text stays and
    // its cleaning goes on to its result, which empties the input two seconds after it was shown.
    QFETCH(bool, newerIsLong);
    QFETCH(int, afterMs);
    HeldRuns held;
    Fixture f(held.cleaner());
    f.paste(QStringLiteral("Ala ma kota"));
    f.timers.advance(std::chrono::milliseconds(afterMs));
    f.input()->selectAll();
    const QString newer = newerIsLong ? longText(QStringLiteral("Koszt ok. 5 kg. ")) : QStringLiteral("i psa");
    f.paste(newer);
    const auto pastTheEarlierClear = std::chrono::milliseconds(TextCleanerPage::kClearDelayMs - afterMs + 1);
    f.timers.advance(pastTheEarlierClear);
    QVERIFY(f.field("textCleanerInput")->text() == newer);

    QString cleaned = typography_rules::clean(newer);
    auto sinceShown = pastTheEarlierClear;
    if (newerIsLong) {
        QCOMPARE(held.runs.size(), 1);
        QVERIFY(!held.runs.first().stopped());
        QVERIFY(f.busy());
        cleaned = QStringLiteral("newer");
        held.end(newer, cleaned);
        QTRY_COMPARE(f.shown(), cleaned);
        sinceShown = 0ms;
    }
    QCOMPARE(f.shown(), cleaned);
    QCOMPARE(f.clipboard.last(), cleaned);
    f.timers.advance(std::chrono::milliseconds(TextCleanerPage::kClearDelayMs - 1) - sinceShown);
    QVERIFY(f.field("textCleanerInput")->text() == newer);
    f.timers.advance(1ms);
    QCOMPARE(f.input()->toPlainText(), QString());
    QCOMPARE(f.output()->textCursor().selectedText(), cleaned);
}

void TestTextCleanerPage::switchChangedWhileCleaningCleansAgain_data()
{
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<bool>("onThePool");
    QTest::newRow("html, held") << QStringLiteral("htmlFormatSwitch") << false;
    QTest::newRow("tabs, held") << QStringLiteral("removeTabsSwitch") << false;
    QTest::newRow("line breaks, held") << QStringLiteral("removeLineBreaksSwitch") << false;
    QTest::newRow("html, on the pool") << QStringLiteral("htmlFormatSwitch") << true;
}

void TestTextCleanerPage::switchChangedWhileCleaningCleansAgain()
{
    // A switch changed while a long text is cleaned: the older cleaning's result is never shown, the text is cleaned
    // again with the switches shown, and that result is what the output and the clipboard get.
    QFETCH(QString, switchName);
    QFETCH(bool, onThePool);
    HeldRuns held;
    Fixture f(onThePool ? TextCleanerPage::BackgroundCleaner() : held.cleaner());
    const QString text = longText(QStringLiteral("Ala ma\tkota i\npsa. "));
    f.paste(text);
    QVERIFY(f.busy());
    f.toggle(qPrintable(switchName))->click();
    const typography_rules::Options shownSwitches = f.page->options();
    QVERIFY(!(shownSwitches == typography_rules::Options()));
    QString expected = typography_rules::clean(text, shownSwitches);
    if (!onThePool) {
        QCOMPARE(held.runs.size(), 1);
        QVERIFY(held.runs.first().stopped());
        held.end(text, QStringLiteral("with the earlier switches"));
        QTRY_COMPARE(held.runs.size(), 2);
        QVERIFY(held.runs.last().options == shownSwitches);
        QVERIFY(!held.runs.last().stopped());
        QVERIFY(f.busy());
        QVERIFY(f.clipboard.isEmpty());
        expected = QStringLiteral("with the switches shown");
        held.end(text, expected);
    }
    QTRY_VERIFY(!f.busy());
    QCOMPARE(f.clipboard.size(), 1);
    QVERIFY(f.clipboard.first() == expected);
    QVERIFY(f.field("textCleanerOutput")->text() == LongTextField::asFieldText(expected));
}

void TestTextCleanerPage::cursorAndSelectionStartNoCleaning_data()
{
    QTest::addColumn<bool>("isLong");
    QTest::newRow("short text") << false;
    QTest::newRow("long text") << true;
}

void TestTextCleanerPage::cursorAndSelectionStartNoCleaning()
{
    // Arrows, Home, End, a selection by keys and select-all change no text: nothing is cleaned or copied again.
    QFETCH(bool, isLong);
    HeldRuns held;
    Fixture f(held.cleaner());
    const QString text = isLong ? longText(QStringLiteral("Koszt ok. 5 kg. ")) : QStringLiteral("Koszt ok. 5 kg");
    f.paste(text);
    if (isLong) {
        QCOMPARE(held.runs.size(), 1);
        held.end(text, QStringLiteral("cleaned"));
        QTRY_COMPARE(f.clipboard.size(), 1);
    }
    QCOMPARE(f.clipboard.size(), 1);
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(f.input(), Qt::Key_Left);
    QTest::keyClick(f.input(), Qt::Key_Home);
    QTest::keyClick(f.input(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(f.input(), Qt::Key_A, Qt::ControlModifier);
    f.input()->moveCursor(QTextCursor::Start);
    f.settle();
    QCoreApplication::processEvents();
    QCOMPARE(f.clipboard.size(), 1);
    QCOMPARE(held.runs.size(), isLong ? 1 : 0);
    QVERIFY(!f.busy());
}

void TestTextCleanerPage::editingTheOutputCopiesNothing()
{
    Fixture f;
    f.paste(QStringLiteral("Tekst"));
    f.output()->insertPlainText(QStringLiteral("  , inny"));
    QCOMPARE(f.clipboard.size(), 1);
    QVERIFY(f.shown().contains(QStringLiteral("  , inny")));
}

void TestTextCleanerPage::closingWithAWaitPendingIsQuiet()
{
    Fixture f;
    f.paste(QStringLiteral("Tekst"));
    QCOMPARE(f.timers.activeTimers(), 1);
    f.page.reset();
    QCOMPARE(f.timers.activeTimers(), 0);
    f.timers.advance(3s);
}

void TestTextCleanerPage::longTextIsCleanedAwayWhileThePageSaysSo()
{
    // On the real thread pool: the result comes through the event loop, so nothing is shown before the loop turns.
    Fixture f;
    QVERIFY(!f.busy());
    const QString text = longText(QStringLiteral("Koszt ok. 5 kg i 100 zł ( netto ) .\n"));
    f.paste(text);
    QVERIFY(f.busy());
    QVERIFY(tests::savePngIfAsked(f.page.get(), QStringLiteral("text_cleaner_busy.png")));
    QCOMPARE(f.shown(), QString());
    QVERIFY(f.clipboard.isEmpty());
    QCOMPARE(f.timers.activeTimers(), 0);

    QTRY_VERIFY(!f.busy());
    const QString cleaned = typography_rules::clean(text);
    QCOMPARE(f.clipboard.size(), 1);
    QVERIFY(f.clipboard.first() == cleaned);
    // Both fields show the text's beginning and say so; the whole text was cleaned and copied.
    const qsizetype shown = LongTextField::shownLengthOf(cleaned);
    const qsizetype inputShown = LongTextField::shownLengthOf(text);
    QVERIFY(cleaned.size() > shown);
    QVERIFY(f.shown() == cleaned.first(shown));
    QVERIFY(f.field("textCleanerOutput")->text() == LongTextField::asFieldText(cleaned));
    QVERIFY(f.field("textCleanerInput")->text() == text);
    const S s = S::current();
    QCOMPARE(f.cutNote("textCleanerInputCut"), s.text_cleaner_input_cut(inputShown, int(text.size())));
    QCOMPARE(f.cutNote("textCleanerOutputCut"), s.text_cleaner_output_cut(shown, int(cleaned.size())));
    QVERIFY(tests::savePngIfAsked(f.page.get(), QStringLiteral("text_cleaner_long.png")));

    f.timers.advance(2s);
    QCOMPARE(f.input()->toPlainText(), QString());
    QCOMPARE(f.cutNote("textCleanerInputCut"), QString());
    QCOMPARE(f.output()->textCursor().selectionEnd(), shown);
    // What is selected stands for the whole text: a copy of it gives all of it.
    f.output()->copy();
    QVERIFY(QGuiApplication::clipboard()->text() == LongTextField::asFieldText(cleaned));
}

void TestTextCleanerPage::onlyTheNewestTextIsShown_data()
{
    QTest::addColumn<bool>("newerIsLong");
    QTest::newRow("long after long") << true;
    QTest::newRow("short after long") << false;
}

void TestTextCleanerPage::onlyTheNewestTextIsShown()
{
    // The newer text stops the older one's cleaning: whatever the older run gives, it is never shown.
    QFETCH(bool, newerIsLong);
    HeldRuns held;
    Fixture f(held.cleaner());
    f.toggle("htmlFormatSwitch")->click();
    const QString older = longText(QStringLiteral("a"));
    f.paste(older);
    QCOMPARE(held.runs.size(), 1);
    QVERIFY(held.runs.first().text == older);
    QVERIFY(held.runs.first().options.htmlFormat);
    QVERIFY(!held.runs.first().stopped());
    QVERIFY(f.busy());

    const QString newer = newerIsLong ? longText(QStringLiteral("b")) : QStringLiteral("b");
    const QString newerCleaned =
        newerIsLong ? QStringLiteral("newer") : typography_rules::clean(newer, f.page->options());
    f.input()->setPlainText(newer);
    f.settle();
    QVERIFY(held.runs.first().stopped());
    QCOMPARE(f.busy(), newerIsLong);
    // The older run is still under way: the newer one waits for it to stop.
    QCOMPARE(held.runs.size(), 1);

    held.end(older, QStringLiteral("older"));
    QCoreApplication::processEvents();
    QCOMPARE(held.runs.size(), newerIsLong ? 2 : 1);
    if (newerIsLong) {
        QCOMPARE(f.shown(), QString());
        QVERIFY(f.busy());
        QVERIFY(held.runs.last().text == newer);
        held.end(newer, newerCleaned);
    }
    QTRY_COMPARE(f.shown(), newerCleaned);
    QVERIFY(!f.busy());
    QCOMPARE(f.clipboard, QStringList{newerCleaned});
}

void TestTextCleanerPage::oneLongCleaningAtATime()
{
    // Three long texts pasted while the first is cleaned: the second never starts, the third starts once the first
    // has stopped, and only the third is shown and copied.
    HeldRuns held;
    Fixture f(held.cleaner());
    const QString first = longText(QStringLiteral("a "));
    const QString second = longText(QStringLiteral("b "));
    const QString third = longText(QStringLiteral("c "));
    f.paste(first);
    f.input()->selectAll();
    f.paste(second);
    f.input()->selectAll();
    f.paste(third);
    QCOMPARE(held.runs.size(), 1);
    QVERIFY(held.runs.first().stopped());
    held.end(first, QStringLiteral("first"));
    QTRY_COMPARE(held.runs.size(), 2);
    QVERIFY(held.runs.last().text == third);
    QVERIFY(!held.runs.last().stopped());
    QVERIFY(f.clipboard.isEmpty());
    held.end(third, QStringLiteral("third"));
    QTRY_COMPARE(f.shown(), QStringLiteral("third"));
    QCOMPARE(f.clipboard, QStringList{QStringLiteral("third")});
    QCOMPARE(held.runs.size(), 2);
}

void TestTextCleanerPage::clearOrReplaceLeavesNoResult_data()
{
    QTest::addColumn<int>("pastes");
    QTest::addColumn<bool>("replacedByTyping");
    QTest::newRow("paste, clear") << 1 << false;
    QTest::newRow("paste, paste, clear") << 2 << false;
    QTest::newRow("paste, then a key typed over all of it") << 1 << true;
}

void TestTextCleanerPage::clearOrReplaceLeavesNoResult()
{
    // The input is cleared (or its text replaced) while its long text is cleaned: the old text's result never lands,
    // and the clipboard keeps what the user put there meanwhile.
    QFETCH(int, pastes);
    QFETCH(bool, replacedByTyping);
    HeldRuns held;
    Fixture f(held.cleaner());
    f.output()->setPlainText(QStringLiteral("earlier result"));
    QStringList texts;
    for (int i = 0; i < pastes; ++i) {
        texts << longText(QStringLiteral("%1 1.").arg(i));
        f.input()->selectAll();
        f.paste(texts.last());
    }
    f.input()->selectAll();
    if (replacedByTyping)
        QTest::keyClick(f.input(), Qt::Key_X);
    else
        QTest::keyClick(f.input(), Qt::Key_Delete);
    f.settle();
    QCOMPARE(f.busy(), false);
    QVERIFY(held.runs.first().stopped());
    for (const QString &text : std::as_const(texts)) {
        held.end(text, QStringLiteral("late"));
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    // No run was started for a text that was gone before its turn.
    QCOMPARE(held.runs.size(), 1);
    QCOMPARE(f.clipboard, replacedByTyping ? QStringList{QStringLiteral("x")} : QStringList());
    QCOMPARE(f.shown(), replacedByTyping ? QStringLiteral("x") : QStringLiteral("earlier result"));
    QVERIFY(!f.busy());
}

void TestTextCleanerPage::closingWithALongRunPendingIsQuiet()
{
    HeldRuns held;
    Fixture f(held.cleaner());
    const QString text = longText(QStringLiteral("a"));
    f.paste(text);
    f.page.reset();
    held.end(text, QStringLiteral("late"));
    QCoreApplication::processEvents();
    QVERIFY(f.clipboard.isEmpty());
    QCOMPARE(f.timers.activeTimers(), 0);
}

void TestTextCleanerPage::pasteReadsTheClipboardToTheEnd()
{
    // The page writes the system clipboard, which throws away what it held: never while a paste still reads it.
    tests::ManualTimerSource timers;
    TextCleanerPage page(&timers);
    auto *input = page.findChild<LongTextField *>(QStringLiteral("textCleanerInput"));
    bool pasting = false;
    bool gone = false;
    auto *data = new TrackedMimeData(pasting, gone);
    data->setText(QStringLiteral("Koszt ok. 5 kg"));
    QGuiApplication::clipboard()->setMimeData(data);
    pasting = true;
    input->paste();
    pasting = false;
    QVERIFY(!gone);
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Koszt ok.\u00A05\u00A0kg"));
}

void TestTextCleanerPage::laterPastesWhileALongTextIsCleaned_data()
{
    QTest::addColumn<int>("pastes");
    QTest::addColumn<bool>("clearedAfter");
    QTest::newRow("second paste") << 2 << false;
    QTest::newRow("third paste") << 3 << false;
    QTest::newRow("third paste, then the input cleared") << 3 << true;
    QTest::newRow("second paste, then the input cleared") << 2 << true;
}

void TestTextCleanerPage::laterPastesWhileALongTextIsCleaned()
{
    // Each paste lands while the runs before it are still cleaning on the pool; the newest text wins, and once the
    // input is cleared no text's result lands.
    QFETCH(int, pastes);
    QFETCH(bool, clearedAfter);
    Fixture f;
    for (int i = 0; i < pastes; ++i) {
        f.paste(QChar(u'A' + i) + QStringLiteral(" 1.").repeated(20000));
        QVERIFY(f.busy());
    }
    const QString newest = f.field("textCleanerInput")->text();
    QCOMPARE(newest.size(), pastes * 60001);
    if (clearedAfter) {
        f.input()->selectAll();
        QTest::keyClick(f.input(), Qt::Key_Delete);
        f.settle();
        QCOMPARE(f.field("textCleanerInput")->text(), QString());
    }
    if (clearedAfter) {
        QVERIFY(!f.busy());
        engine::longWorkPool()->waitForDone();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(f.field("textCleanerOutput")->text(), QString());
        QVERIFY(f.clipboard.isEmpty());
        return;
    }
    const QString cleaned = typography_rules::clean(newest);
    QTRY_VERIFY(!f.busy());
    QVERIFY(f.field("textCleanerOutput")->text() == LongTextField::asFieldText(cleaned));
    engine::longWorkPool()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(f.field("textCleanerOutput")->text() == LongTextField::asFieldText(cleaned));
    QCOMPARE(f.clipboard.size(), 1);
    QVERIFY(f.clipboard.last() == cleaned);
}

void TestTextCleanerPage::renders_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("pl") << QStringLiteral("pl");
}

void TestTextCleanerPage::renders()
{
    QFETCH(QString, language);
    S::load(language);
    Fixture f;
    f.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
    QCOMPARE(f.page->findChild<QLabel *>(QStringLiteral("textCleanerTitle"))->text(),
             S::current().text_cleaner_title());
    f.paste(QStringLiteral("Powiedzial \"tak\" i poszedl ... Koniec!!!\nTo jest tekst\nktory sie lamie\nw srodku."));
    QVERIFY(tests::savePngIfAsked(f.page.get(), QStringLiteral("text_cleaner_%1.png").arg(language), 50));
}

QUORVEL_TEST_MAIN(TestTextCleanerPage)
#include "tst_text_cleaner_page.moc"
