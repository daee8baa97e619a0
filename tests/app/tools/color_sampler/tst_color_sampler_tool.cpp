// The colour sampler page over a preference file of its own and a fake host eyedropper: what it shows, what a pick,
// a click on the history and a copy do, and what it keeps in the preferences.
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/tools/color_sampler/color_history_entry.h"
#include "app/tools/color_sampler/color_sampler_state.h"
#include "app/tools/color_sampler/color_sampler_tool.h"
#include "app/tools/color_sampler/color_value_row.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/toggle_switch.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
namespace keys = quorvel::app::preference_keys;

namespace {

// An answer of the fake host that stands for its refusal (a session already runs) rather than a text.
const QString kAlreadyActive = QStringLiteral("<already_active>");

// The page over a fresh preference file, the host's eyedropper answering from a queue, and what it writes to the
// clipboard kept in order.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<engine::Preferences> preferences;
    engine::BinaryMessenger messenger;
    std::deque<QVariant> answers;
    int picks = 0;
    QStringList clipboard;
    std::unique_ptr<ColorSamplerTool> page;

    explicit Fixture(const QStringList &storedHistory = {}, std::optional<bool> withoutHash = {})
        : preferences(std::make_unique<engine::Preferences>(dir.filePath(QStringLiteral("preferences.ini"))))
    {
        if (!storedHistory.isEmpty())
            preferences->setStringList(keys::kColorSamplerHistory, storedHistory);
        if (withoutHash)
            preferences->setBool(keys::kColorSamplerCopyWithoutHash, *withoutHash);
        engine::MethodChannel(engine::channel_names::kEyedropper, messenger)
            .setMethodCallHandler([this](engine::MethodCall call) -> QCoro::Task<QVariant> {
                ++picks;
                if (call.method != engine::channel_names::kStartEyedropper || answers.empty())
                    throw engine::MethodNotImplementedException();
                const QVariant answer = answers.front();
                answers.pop_front();
                if (answer == kAlreadyActive)
                    throw engine::PlatformException(engine::channel_names::kEyedropperActiveError,
                                                    QStringLiteral("Eyedropper is already running."));
                co_return answer;
            });
        openPage();
    }
    // A new page, as when the sheet is opened again.
    void openPage()
    {
        page.reset();
        page = std::make_unique<ColorSamplerTool>(*preferences, messenger,
                                                  [this](const QString &text) { clipboard << text; });
        page->resize(428, 700);
    }
    void pick(const QVariant &answer)
    {
        answers.push_back(answer);
        await(page->pickFromSystem());
    }
    QString shownHex() const { return row("hexRow")->value(); }
    QString shownRgb() const { return row("rgbRow")->value(); }
    ColorValueRow *row(const char *name) const { return page->findChild<ColorValueRow *>(QLatin1String(name)); }
    QStringList shownHistory() const
    {
        QStringList hexes;
        for (const ColorHistoryEntry *entry : page->historyEntries())
            hexes << entry->hexLine()->text();
        return hexes;
    }
    // The entries ringed as current.
    QStringList ringed() const
    {
        QStringList hexes;
        for (const ColorHistoryEntry *entry : page->historyEntries())
            if (entry->isCurrent())
                hexes << entry->hexLine()->text();
        return hexes;
    }
    QStringList storedHistory() const
    {
        return preferences->getStringList(keys::kColorSamplerHistory).value_or(QStringList{QStringLiteral("<none>")});
    }
    ToggleSwitch *withoutHashSwitch() const
    {
        return page->findChild<ToggleSwitch *>(QStringLiteral("copyWithoutHashSwitch"));
    }
    CustomTopSnackBar *notice() const { return page->findChild<CustomTopSnackBar *>(); }
};

} // namespace

class TestColorSamplerTool : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }
    void init() { S::load(QStringLiteral("en")); }

    // Nothing stored: the grey is current, shown as its RGB and HEX texts, the history says it is empty, the switch
    // is off, and opening the page writes nothing.
    void firstStart()
    {
        Fixture f;
        f.page->show();
        QCOMPARE(f.shownRgb(), QStringLiteral("138, 141, 147"));
        QCOMPARE(f.shownHex(), QStringLiteral("#8A8D93"));
        QCOMPARE(f.page->state().currentColor(), QRgb(0xFF8A8D93));
        QVERIFY(f.page->historyEntries().isEmpty());
        auto *empty = f.page->findChild<QLabel *>(QStringLiteral("colorHistoryEmpty"));
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), QStringLiteral("No saved colors yet. Start picking to build the history."));
        QVERIFY(!f.page->findChild<QWidget *>(QStringLiteral("colorHistoryGrid"))->isVisible());
        QVERIFY(!f.withoutHashSwitch()->isChecked());
        QVERIFY(f.preferences->keys().isEmpty());
    }

    // The stored history is read whole and in order, entries that are not hexadecimal dropped; its first colour is
    // current and ringed. The switch shows what is stored.
    void loadsStoredHistory_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("withoutHash");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("currentHex");
        QTest::newRow("green and blue") << QStringList{"ff00ff00", "ff0000ff"} << false
                                        << QStringList{"#00FF00", "#0000FF"} << "#00FF00";
        QTest::newRow("zz dropped") << QStringList{"zz", "ff00ff00", "zz", "ff0000ff"} << true
                                    << QStringList{"#00FF00", "#0000FF"} << "#00FF00";
        QTest::newRow("nothing readable") << QStringList{"zz"} << true << QStringList{} << "#8A8D93";
        QStringList fourteen;
        QStringList fourteenShown;
        for (int i = 1; i <= 14; ++i) {
            fourteen << QStringLiteral("ff0000%1").arg(i, 2, 16, QLatin1Char('0'));
            fourteenShown << QStringLiteral("#0000%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        }
        QTest::newRow("more than twelve shown whole") << fourteen << false << fourteenShown << "#000001";
    }
    void loadsStoredHistory()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, withoutHash);
        QFETCH(QStringList, shown);
        QFETCH(QString, currentHex);
        Fixture f(stored, withoutHash);
        QCOMPARE(f.shownHistory(), shown);
        QCOMPARE(f.shownHex(), currentHex);
        QCOMPARE(f.ringed(), shown.isEmpty() ? QStringList{} : QStringList{currentHex});
        QCOMPARE(f.withoutHashSwitch()->isChecked(), withoutHash);
        QCOMPARE(f.storedHistory(), stored); // reading rewrites nothing
    }

    // A pick becomes current and first; picking a stored colour again moves it to the front, without a second copy;
    // each pick rewrites the whole list.
    void pickMovesToFront()
    {
        Fixture f;
        f.pick(QStringLiteral("#112233"));
        f.pick(QStringLiteral("#445566"));
        f.pick(QStringLiteral("#778899"));
        QCOMPARE(f.storedHistory(), (QStringList{"ff778899", "ff445566", "ff112233"}));
        f.pick(QStringLiteral("#445566"));
        QCOMPARE(f.shownHistory(), (QStringList{"#445566", "#778899", "#112233"}));
        QCOMPARE(f.storedHistory(), (QStringList{"ff445566", "ff778899", "ff112233"}));
        QCOMPARE(f.shownHex(), QStringLiteral("#445566"));
        QCOMPARE(f.shownRgb(), QStringLiteral("68, 85, 102"));
        QCOMPARE(f.ringed(), QStringList{"#445566"});
        QCOMPARE(f.picks, 4);
    }

    // Thirteen picks keep the twelve newest, stored newest first as eight lower-case hexadecimal digits; the file
    // holds them after the page is gone, and the next page starts from the newest.
    void thirteenPicksKeepTwelve()
    {
        Fixture f;
        QStringList expected;
        for (int i = 1; i <= 13; ++i) {
            f.pick(QStringLiteral("#%1").arg(0xA0B0C0 + i, 6, 16, QLatin1Char('0')).toUpper());
            expected.prepend(QStringLiteral("ff%1").arg(0xA0B0C0 + i, 6, 16, QLatin1Char('0')));
        }
        expected = expected.mid(0, 12);
        QCOMPARE(f.storedHistory(), expected);
        QCOMPARE(f.storedHistory().last(), QStringLiteral("ffa0b0c2"));
        QCOMPARE(f.page->historyEntries().size(), 12);
        QCOMPARE(f.shownHistory().first(), QStringLiteral("#A0B0CD"));

        f.page.reset();
        QVERIFY(await(f.preferences->flush()));
        engine::Preferences reread(f.preferences->filePath());
        QCOMPARE(reread.getStringList(keys::kColorSamplerHistory), std::optional<QStringList>(expected));
        f.openPage();
        QCOMPARE(f.shownHex(), QStringLiteral("#A0B0CD"));
    }

    // The eyedropper button runs the host's eyedropper; its colour shows once the host answers.
    void eyedropperButtonPicks()
    {
        Fixture f;
        f.page->show();
        f.answers.push_back(QStringLiteral("#1a2b3c"));
        QTest::mouseClick(f.page->eyedropperButton(), Qt::LeftButton);
        QTRY_COMPARE(f.shownHex(), QStringLiteral("#1A2B3C"));
        QCOMPARE(f.picks, 1);
        QCOMPARE(f.storedHistory(), QStringList{"ff1a2b3c"});
        QVERIFY(!f.page->findChild<QLabel *>(QStringLiteral("colorHistoryEmpty"))->isVisible());
    }

    // Nothing picked (cancelled, refused, an answer that is no colour) changes nothing and writes nothing.
    void nothingPickedChangesNothing_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("cancelled") << QVariant();
        QTest::newRow("already running") << QVariant(kAlreadyActive);
        QTest::newRow("not a colour") << QVariant(QStringLiteral("#GG0000"));
        QTest::newRow("no number sign") << QVariant(QStringLiteral("1A2B3C"));
    }
    void nothingPickedChangesNothing()
    {
        QFETCH(QVariant, answer);
        Fixture f({QStringLiteral("ff00ff00"), QStringLiteral("ff0000ff")});
        f.page->state().setColor(0xFF0000FF, false); // an older colour current
        const QString before = f.preferences->getStringList(keys::kColorSamplerHistory)->join(u',');
        f.pick(answer);
        QCOMPARE(f.picks, 1);
        QCOMPARE(f.shownHex(), QStringLiteral("#0000FF"));
        QCOMPARE(f.shownHistory(), (QStringList{"#00FF00", "#0000FF"}));
        QCOMPARE(f.storedHistory().join(u','), before);
        QVERIFY(f.notice() == nullptr);
    }

    // A host without the eyedropper is a fault of the program, not a cancelled pick: the error reaches the caller
    // (the button's detached run logs it) and the page stays as it was.
    void missingEyedropperReachesTheCaller()
    {
        Fixture f;
        engine::MethodChannel(engine::channel_names::kEyedropper, f.messenger).setMethodCallHandler(nullptr);
        QVERIFY_THROWS_EXCEPTION(engine::MissingPluginException, await(f.page->pickFromSystem()));
        QCOMPARE(f.shownHex(), QStringLiteral("#8A8D93"));
        QVERIFY(f.preferences->keys().isEmpty());
    }

    // A click on an older entry makes it current and moves the ring, keeps the order and writes nothing; the next
    // page starts again from the first stored colour.
    void historyClickMakesCurrent()
    {
        Fixture f({QStringLiteral("ff00ff00"), QStringLiteral("ff0000ff"), QStringLiteral("ffff0000")});
        f.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
        ColorHistoryEntry *red = f.page->historyEntries().at(2);
        // Beside the texts: on the circle.
        QTest::mouseClick(red, Qt::LeftButton, {}, QPoint(ColorHistoryEntry::kCircleSize / 2 + 4, red->height() / 2));
        QCOMPARE(f.shownHex(), QStringLiteral("#FF0000"));
        QCOMPARE(f.ringed(), QStringList{"#FF0000"});
        QCOMPARE(f.shownHistory(), (QStringList{"#00FF00", "#0000FF", "#FF0000"}));
        QCOMPARE(f.storedHistory(), (QStringList{"ff00ff00", "ff0000ff", "ffff0000"}));
        QVERIFY(f.clipboard.isEmpty());
        f.openPage();
        QCOMPARE(f.shownHex(), QStringLiteral("#00FF00"));
    }

    // Each copy puts its text on the clipboard and says so; "Copy without #" takes the "#" off HEX copies only. A copy
    // changes nothing else: the page still shows "#", the current colour and the history stay, nothing is stored.
    void copies_data()
    {
        QTest::addColumn<bool>("withoutHash");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("label");
        QTest::newRow("card RGB") << false << "rgbRow"
                                  << "0, 0, 255"
                                  << "RGB";
        QTest::newRow("card HEX") << false << "hexRow"
                                  << "#0000FF"
                                  << "HEX";
        QTest::newRow("card HEX without #") << true << "hexRow"
                                            << "0000FF"
                                            << "HEX";
        QTest::newRow("card RGB, switch on") << true << "rgbRow"
                                             << "0, 0, 255"
                                             << "RGB";
        QTest::newRow("entry HEX") << false << "historyHex"
                                   << "#00FF00"
                                   << "HEX";
        QTest::newRow("entry HEX without #") << true << "historyHex"
                                             << "00FF00"
                                             << "HEX";
        QTest::newRow("entry RGB, switch on") << true << "historyRgb"
                                              << "0, 255, 0"
                                              << "RGB";
    }
    void copies()
    {
        QFETCH(bool, withoutHash);
        QFETCH(QString, target);
        QFETCH(QString, copied);
        QFETCH(QString, label);
        Fixture f({QStringLiteral("ff00ff00"), QStringLiteral("ff0000ff")});
        f.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
        f.page->state().setColor(0xFF0000FF, false);
        if (withoutHash) {
            QTest::mouseClick(f.withoutHashSwitch(), Qt::LeftButton);
            QCOMPARE(f.preferences->getBool(keys::kColorSamplerCopyWithoutHash), std::optional<bool>(true));
        }
        const QStringList keysBefore = f.preferences->keys();

        if (target.startsWith(QLatin1String("history"))) {
            auto *line = f.page->historyEntries().at(0)->findChild<QLabel *>(target);
            QTest::mouseClick(line, Qt::LeftButton);
        } else {
            QTest::mouseClick(f.row(target.toLatin1().constData())->copyButton(), Qt::LeftButton);
        }
        QCOMPARE(f.clipboard, QStringList{copied});
        QVERIFY(f.notice());
        QCOMPARE(f.notice()->title(), QStringLiteral("Color Sampler"));
        QCOMPARE(f.notice()->message(), label + QStringLiteral(" copied to clipboard"));
        QCOMPARE(f.notice()->kind(), SnackBarType::info);
        QVERIFY(f.notice()->isCompact());

        QCOMPARE(f.shownHex(), QStringLiteral("#0000FF"));
        QCOMPARE(f.page->historyEntries().at(0)->hexLine()->text(), QStringLiteral("#00FF00"));
        QCOMPARE(f.shownHistory(), (QStringList{"#00FF00", "#0000FF"}));
        QCOMPARE(f.storedHistory(), (QStringList{"ff00ff00", "ff0000ff"}));
        QCOMPARE(f.preferences->keys(), keysBefore);
    }

    // The switch is stored at each change and read by the next page.
    void switchIsStored()
    {
        Fixture f;
        f.page->show();
        QTest::mouseClick(f.withoutHashSwitch(), Qt::LeftButton);
        QCOMPARE(f.preferences->getBool(keys::kColorSamplerCopyWithoutHash), std::optional<bool>(true));
        f.openPage();
        QVERIFY(f.withoutHashSwitch()->isChecked());
        f.page->show();
        QTest::mouseClick(f.withoutHashSwitch(), Qt::LeftButton);
        QCOMPARE(f.preferences->getBool(keys::kColorSamplerCopyWithoutHash), std::optional<bool>(false));
        QVERIFY(!f.page->state().copyWithoutHash());
    }

    // The copy buttons' tool tips are the same Polish words in every language.
    void copyToolTips_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void copyToolTips()
    {
        QFETCH(QString, language);
        S::load(language);
        Fixture f;
        QCOMPARE(f.row("rgbRow")->copyButton()->toolTip(), QStringLiteral("Kopiuj RGB"));
        QCOMPARE(f.row("hexRow")->copyButton()->toolTip(), QStringLiteral("Kopiuj HEX"));
    }

    // A picture of the page with a history, in each language, for a person to look at.
    void picture_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void picture()
    {
        QFETCH(QString, language);
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        S::load(language);
        Fixture f({QStringLiteral("ff60827d"), QStringLiteral("ffe53935"), QStringLiteral("ff1e88e5"),
                   QStringLiteral("fffdd835"), QStringLiteral("ff000000"), QStringLiteral("ffffffff"),
                   QStringLiteral("ff8e24aa")},
                  true);
        f.page->state().setColor(0xFFE53935, false);
        f.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.page.get()));
        QVERIFY(tests::savePngIfAsked(f.page.get(), QStringLiteral("color_sampler_%1.png").arg(language), 50));
        Fixture empty;
        empty.page->show();
        QVERIFY(QTest::qWaitForWindowExposed(empty.page.get()));
        QVERIFY(
            tests::savePngIfAsked(empty.page.get(), QStringLiteral("color_sampler_empty_%1.png").arg(language), 50));
    }
};

QUORVEL_TEST_MAIN(TestColorSamplerTool)

#include "tst_color_sampler_tool.moc"
