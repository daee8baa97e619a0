#include "app/configurator/bootstrap_configurator.h"
#include "app/configurator/configurator_texts.h"
#include "app/configurator/configurator_widgets.h"
#include "app/core/amount_text.h"
#include "app/core/unicode_text.h"
#include "app/l10n/s.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/amount_rows.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// The host's side of the configurator channel and the window drag: answers as scripted and records every call.
class FakeHost {
public:
    struct Call {
        QString method;
        QVariant arguments;
    };
    // An answer: a value, or an error thrown by the host ("error:<message>"), or no handler at all (missing).
    QHash<QString, QVariant> answers;
    QList<Call> calls;

    explicit FakeHost(engine::BinaryMessenger &messenger)
        : m_configurator(QStringLiteral("com.quorvel/configurator"), messenger),
          m_drag(QStringLiteral("com.quorvel/windowDrag"), messenger)
    {
        m_configurator.setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
        m_drag.setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
    }
    ~FakeHost()
    {
        m_configurator.setMethodCallHandler(nullptr);
        m_drag.setMethodCallHandler(nullptr);
    }

    QStringList methods() const
    {
        QStringList names;
        for (const Call &call : calls)
            names.append(call.method);
        return names;
    }
    QVariantMap lastArguments(const QString &method) const
    {
        for (auto call = calls.crbegin(); call != calls.crend(); ++call) {
            if (call->method == method)
                return call->arguments.toMap();
        }
        return {};
    }

private:
    QCoro::Task<QVariant> answer(engine::MethodCall call)
    {
        calls.append({call.method, call.arguments});
        const QVariant scripted = answers.value(call.method);
        if (scripted.typeId() == QMetaType::QString && scripted.toString().startsWith(QLatin1String("error:")))
            throw engine::PlatformException(QStringLiteral("failed"), scripted.toString().mid(6));
        // A picked logo the host did not take ("refuse:<reason>"), named "studio.png".
        if (scripted.typeId() == QMetaType::QString && scripted.toString().startsWith(QLatin1String("refuse:"))) {
            const QVariantMap details{{engine::channel_names::kLogoRefusalReason, scripted.toString().mid(7)},
                                      {engine::channel_names::kLogoRefusalFileName, QStringLiteral("studio.png")}};
            throw engine::PlatformException(engine::channel_names::kLogoRefusedError, QStringLiteral("refused"),
                                            details);
        }
        co_return scripted;
    }

    engine::MethodChannel m_configurator;
    engine::MethodChannel m_drag;
};

template <typename T = QWidget> T *child(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

QStringList labelTexts(QWidget *root)
{
    QStringList texts;
    for (auto *label : root->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

void press(QWidget *widget)
{
    QVERIFY(widget);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->click();
        return;
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QPushButton *buttonLabelled(QWidget *root, const QString &label)
{
    for (auto *button : root->findChildren<QPushButton *>()) {
        if (button->text() == label && button->isVisibleTo(root))
            return button;
    }
    return nullptr;
}

ChoiceRow *rowLabelled(QWidget *root, const QString &label)
{
    for (auto *row : root->findChildren<ChoiceRow *>()) {
        if (row->accessibleName() == label)
            return row;
    }
    return nullptr;
}

void type(QWidget *root, const QString &field, const QString &text)
{
    auto *edit = child<QLineEdit>(root, field);
    QVERIFY2(edit, qPrintable(field));
    edit->setFocus();
    edit->selectAll();
    // QTest types Latin-1 keys only: other characters come whole, as an input method hands them.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; }))
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

QString en(const char *key)
{
    return ConfiguratorTexts::text(QStringLiteral("en"), QLatin1String(key));
}

} // namespace

class TestBootstrapConfigurator : public QObject {
    Q_OBJECT

    std::unique_ptr<engine::BinaryMessenger> m_messenger;
    std::unique_ptr<FakeHost> m_host;
    int m_closed = 0;
    QList<QUrl> m_opened;

    // A configurator over the fake host, shown at the size the host gives it, with the saved progress asked for.
    std::unique_ptr<BootstrapConfigurator> open(const QVariant &progress = QVariant())
    {
        if (m_host)
            m_host->answers.insert(QStringLiteral("loadProgress"), progress);
        BootstrapConfigurator::Hooks hooks;
        hooks.closeApp = [this] { ++m_closed; };
        hooks.openUrl = [this](const QUrl &url) { m_opened.append(url); };
        hooks.now = [] { return QDateTime(QDate(2025, 3, 5), QTime(10, 0)); };
        auto screen = std::make_unique<BootstrapConfigurator>(*m_messenger, hooks);
        screen->resize(900, 1100);
        screen->show();
        [[maybe_unused]] const bool loaded = QTest::qWaitFor([&screen] { return !screen->isLoading(); });
        return screen;
    }

    void goTo(BootstrapConfigurator &screen, int step)
    {
        while (screen.step() < step)
            screen.nextStep();
    }

    void saveShot(QWidget *screen, const QString &name)
    {
        const QString folder = qEnvironmentVariable("QUORVEL_PNG_DIR");
        if (folder.isEmpty())
            return;
        // The steps themselves, without the start's cover over them.
        QWidget *splash =
            name == QLatin1String("splash") ? nullptr : child(screen, QStringLiteral("configuratorSplash"));
        if (splash)
            splash->hide();
        screen->grab().save(folder + QStringLiteral("/configurator_") + name + QStringLiteral(".png"));
        if (splash)
            splash->show();
    }

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void init()
    {
        m_messenger = std::make_unique<engine::BinaryMessenger>();
        m_host = std::make_unique<FakeHost>(*m_messenger);
        m_closed = 0;
        m_opened.clear();
    }

    void cleanup()
    {
        // Saves still on their way reach this test's host, not the next one's.
        QTest::qWait(20);
        m_host.reset();
        m_messenger.reset();
    }

    void firstRun_startsAtTheLanguageStepWithDefaults()
    {
        auto screen = open();
        QCOMPARE(screen->step(), 0);
        QCOMPARE(screen->answers().language, QStringLiteral("en"));
        QCOMPARE(screen->answers().dateFormat, DateFormatOption::dmyDots);
        QCOMPARE(screen->answers().catalogName, QStringLiteral("Orders"));
        QVERIFY(screen->fields().catalog.isEmpty() && screen->fields().hourly.isEmpty());
        QVERIFY(!child(screen.get(), QStringLiteral("backButton")));
        QVERIFY(child(screen.get(), QStringLiteral("languageStep")));
        QCOMPARE(m_host->methods(), QStringList{QStringLiteral("loadProgress")});
        saveShot(screen.get(), QStringLiteral("0_language"));
    }

    void restoredProgress_data()
    {
        QTest::addColumn<QVariantMap>("progress");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("language");
        QTest::addColumn<DateFormatOption>("dateFormat");
        QTest::addColumn<QString>("catalogField");

        QTest::newRow("step and language only")
            << QVariantMap{{"step", 3}, {"language", "de"}} << 3 << "de" << DateFormatOption::dmyDots << "Orders";
        QTest::newRow("unknown date format") << QVariantMap{{"dateFormat", "ddmmyy"}, {"catalogName", "Projekty"}} << 0
                                             << "en" << DateFormatOption::dmyDots << "Projekty";
        QTest::newRow("known date format, nulls") << QVariantMap{{"dateFormat", "ymdDashes"}, {"language", QVariant()}}
                                                  << 0 << "en" << DateFormatOption::ymdDashes << "Orders";
    }

    void restoredProgress()
    {
        QFETCH(QVariantMap, progress);
        QFETCH(int, step);
        QFETCH(QString, language);
        QFETCH(DateFormatOption, dateFormat);
        QFETCH(QString, catalogField);
        auto screen = open(progress);
        QCOMPARE(screen->step(), step);
        QCOMPARE(screen->answers().language, language);
        QCOMPARE(screen->answers().dateFormat, dateFormat);
        QCOMPARE(screen->fields().catalog, catalogField);
        // Every text of the screen is in the restored language at once.
        QVERIFY(labelTexts(screen.get())
                    .join(QLatin1Char('\n'))
                    .contains(ConfiguratorTexts::text(language, step == 3 ? QStringLiteral("hourlyTitle")
                                                                          : QStringLiteral("languageTitle"))));
    }

    void unreadableProgress_keepsTheDefaults()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Error loading progress: .*step")));
        auto screen = open(QVariantMap{{"step", "three"}, {"language", "pl"}});
        QCOMPARE(screen->step(), 0);
        QCOMPARE(screen->answers().language, QStringLiteral("en"));
    }

    void stepOutsideTheList_showsAnEmptyCardWithTheBackArrow()
    {
        auto screen = open(QVariantMap{{"step", 9}});
        QVERIFY(child(screen.get(), QStringLiteral("backButton")));
        QVERIFY(!screen->findChild<StepCard *>());
        press(child(screen.get(), QStringLiteral("backButton")));
        QCOMPARE(screen->step(), 8);
    }

    void stepChanges_saveEveryAnswer()
    {
        auto screen = open();
        press(rowLabelled(screen.get(), QStringLiteral("Deutsch")));
        press(rowLabelled(screen.get(), QStringLiteral("MM/DD/YYYY")));
        // The choice redraws the screen at once but reaches the host only with the next step change.
        QCOMPARE(buttonLabelled(screen.get(), QStringLiteral("Weiter"))->text(), QStringLiteral("Weiter"));
        QCOMPARE(m_host->methods(), QStringList{QStringLiteral("loadProgress")});

        press(buttonLabelled(screen.get(), QStringLiteral("Weiter")));
        QTRY_COMPARE(m_host->methods().count(QStringLiteral("saveProgress")), 1);
        const QVariantMap saved = m_host->lastArguments(QStringLiteral("saveProgress"));
        QCOMPARE(saved.keys().size(), 10);
        QCOMPARE(saved.value("step"), QVariant(1));
        QCOMPARE(saved.value("language"), QVariant("de"));
        QCOMPARE(saved.value("dateFormat"), QVariant("mdySlashes"));
        QCOMPARE(saved.value("catalogName"), QVariant("Orders"));
        QVERIFY(saved.contains("logoPath") && saved.value("logoPath").isNull());

        press(child(screen.get(), QStringLiteral("backButton")));
        QCOMPARE(screen->step(), 0);
        QTRY_COMPARE(m_host->lastArguments(QStringLiteral("saveProgress")).value("step"), QVariant(0));

        goTo(*screen, 7);
        QTRY_COMPARE(m_host->methods().count(QStringLiteral("saveProgress")), 9);
        const int saves = 9;
        screen->nextStep();
        QCOMPARE(screen->step(), 7);
        QTest::qWait(0);
        QCOMPARE(m_host->methods().count(QStringLiteral("saveProgress")), saves);
    }

    void directoryStep_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("folder");

        QTest::newRow("neither folder nor name") << false << "" << en("directoryError") << "";
        QTest::newRow("folder, no name") << true << "   " << en("catalogError") << "";
        QTest::newRow("name with blanks") << true << "  Projects  "
                                          << ""
                                          << "Projects";
        QTest::newRow("separators stay in one folder") << true << "../escape"
                                                       << ""
                                                       << "..-escape";
        QTest::newRow("dots only") << true << ".." << en("directoryCreateError") << "";
    }

    void directoryStep()
    {
        QFETCH(bool, picked);
        QFETCH(QString, name);
        QFETCH(QString, error);
        QFETCH(QString, folder);
        QTemporaryDir root;
        m_host->answers.insert(QStringLiteral("pickDirectory"), root.path() + QStringLiteral("  "));
        auto screen = open();
        goTo(*screen, 1);
        if (picked) {
            press(child(screen.get(), QStringLiteral("pickDirectoryButton")));
            QTRY_COMPARE(screen->answers().directoryPath, root.path());
        }
        type(screen.get(), QStringLiteral("catalogField"), name);
        if (picked && !name.trimmed().isEmpty()) {
            QCOMPARE(child<ElidedLabel>(screen.get(), QStringLiteral("directoryTarget"))->text(),
                     QDir::toNativeSeparators(root.path()) + QDir::separator() + name.trimmed());
        }
        saveShot(screen.get(), QStringLiteral("1_directory"));
        for (int attempt = 0; attempt < 2 && error.isEmpty(); ++attempt) {
            // A second pass over the same folder finds it there.
            if (attempt == 1) {
                screen->previousStep();
                QCOMPARE(screen->fields().catalog, name);
            }
            press(buttonLabelled(screen.get(), en("continue")));
            QCOMPARE(screen->step(), 2);
            QCOMPARE(screen->answers().catalogName, name.trimmed());
            QVERIFY(QFileInfo(root.filePath(folder)).isDir());
        }
        if (!error.isEmpty()) {
            press(buttonLabelled(screen.get(), en("continue")));
            QCOMPARE(screen->shownError(), error);
            QCOMPARE(screen->step(), 1);
            QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        }
    }

    void directoryStep_folderThatCannotBeMade()
    {
        QTemporaryDir root;
        QFile blocker(root.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_host->answers.insert(QStringLiteral("pickDirectory"), blocker.fileName());
        auto screen = open(QVariantMap{{"step", 1}});
        press(child(screen.get(), QStringLiteral("pickDirectoryButton")));
        QTRY_COMPARE(screen->answers().directoryPath, blocker.fileName());
        type(screen.get(), QStringLiteral("catalogField"), QStringLiteral("Orders"));
        press(buttonLabelled(screen.get(), en("continue")));
        QCOMPARE(screen->shownError(), en("directoryCreateError"));
        QCOMPARE(screen->step(), 1);
    }

    void pickerErrors_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cancelled") << QVariant() << "";
        QTest::newRow("host error with a message") << QVariant("error:Drive gone") << "Drive gone";
        QTest::newRow("host error without one") << QVariant("error:") << "Błąd wyboru katalogu";
    }

    void pickerErrors()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, shown);
        m_host->answers.insert(QStringLiteral("pickDirectory"), answer);
        auto screen = open(QVariantMap{{"step", 1}, {"directoryPath", "/media/orders"}});
        press(child(screen.get(), QStringLiteral("pickDirectoryButton")));
        QTRY_VERIFY(m_host->methods().contains(QStringLiteral("pickDirectory")));
        QTRY_COMPARE(screen->shownError(), shown);
        QCOMPARE(screen->answers().directoryPath, QStringLiteral("/media/orders"));
    }

    void amountInput_keepsOneDecimalSeparator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("dot") << "12.50"
                             << "12.50";
        QTest::newRow("comma becomes dot") << "12,5"
                                           << "12.5";
        QTest::newRow("blanks and currency dropped") << "1 250 zł"
                                                     << "1250";
        QTest::newRow("second separator dropped") << "1.2.3"
                                                  << "1.23";
        QTest::newRow("two decimals at most") << "9.999"
                                              << "9.99";
        QTest::newRow("letters only") << "abc"
                                      << "";
    }

    void amountInput_keepsOneDecimalSeparator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(amount_text::typed(typed), kept);
    }

    // The hourly rate and the monthly goal keep what their fields show, the one rule of every money field.
    void amountFieldsKeepWhatTheyShow_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        for (const int step : {3, 4}) {
            for (const tests::TypedAmount &typed : tests::typedAmounts())
                QTest::addRow("%s, %s", step == 3 ? "hourly rate" : "monthly goal", typed.name)
                    << step << typed.keys << typed.shown;
        }
    }
    void amountFieldsKeepWhatTheyShow()
    {
        QFETCH(int, step);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        auto screen = open(QVariantMap{{"step", step}});
        const QString field = step == 3 ? QStringLiteral("hourlyField") : QStringLiteral("monthlyField");
        type(screen.get(), field, keys);
        QCOMPARE(child<QLineEdit>(screen.get(), field)->text(), shown);
        QCOMPARE(step == 3 ? screen->answers().hourlyRate : screen->answers().monthlyGoal, shown);
    }

    void amountSteps_keepTheDecimalsAndRefuseAnEmptyField()
    {
        auto screen = open(QVariantMap{{"step", 3}});
        press(buttonLabelled(screen.get(), en("continue")));
        QCOMPARE(screen->shownError(), en("hourlyError"));
        QCOMPARE(screen->step(), 3);
        type(screen.get(), QStringLiteral("hourlyField"), QStringLiteral("12.50"));
        QCOMPARE(child<QLineEdit>(screen.get(), QStringLiteral("hourlyField"))->text(), QStringLiteral("12.50"));
        saveShot(screen.get(), QStringLiteral("3_hourly"));
        press(buttonLabelled(screen.get(), en("continue")));
        QCOMPARE(screen->answers().hourlyRate, QStringLiteral("12.50"));

        QCOMPARE(screen->step(), 4);
        press(buttonLabelled(screen.get(), en("continue")));
        QCOMPARE(screen->shownError(), en("monthlyError"));
        type(screen.get(), QStringLiteral("monthlyField"), QStringLiteral("2500,5"));
        saveShot(screen.get(), QStringLiteral("4_monthly"));
        press(buttonLabelled(screen.get(), en("continue")));
        QCOMPARE(screen->answers().monthlyGoal, QStringLiteral("2500.5"));
        QCOMPARE(screen->step(), 5);
    }

    void clientStep_skipClearsTheClient_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::newRow("continue") << false;
        QTest::newRow("skip") << true;
    }

    void clientStep_skipClearsTheClient()
    {
        QFETCH(bool, skip);
        auto screen = open(QVariantMap{
            {"step", 5}, {"directoryPath", "/media/orders"}, {"hourlyRate", "120"}, {"monthlyGoal", "9000"}});
        press(buttonLabelled(screen.get(), en("continue")));
        QCOMPARE(screen->shownError(), en("clientError"));
        type(screen.get(), QStringLiteral("clientField"), QStringLiteral("  Studio Anna  "));
        saveShot(screen.get(), QStringLiteral("5_client"));
        press(buttonLabelled(screen.get(), en(skip ? "skip" : "continue")));
        QCOMPARE(screen->answers().clientName, skip ? QString() : QStringLiteral("Studio Anna"));
        QCOMPARE(screen->fields().client, QStringLiteral("  Studio Anna  "));

        // The preview of the folder-name step names the client folder, or the hint when there is none.
        while (screen->step() > 2)
            screen->previousStep();
        QStringList preview;
        for (auto *row : screen->findChildren<ElidedLabel *>())
            preview.append(row->text());
        QVERIFY2(preview.contains(skip ? en("clientHint") : QStringLiteral("Studio Anna")),
                 qPrintable(preview.join('|')));

        goTo(*screen, 7);
        QCOMPARE(screen->findChildren<SummaryRow *>().size(), skip ? 4 : 5);
        QCOMPARE(QFontInfo(screen->findChild<SummaryRow *>()->font()).family(), AppFonts::kDmSans);
        saveShot(screen.get(), QStringLiteral("7_finish"));
    }

    // A client name that gives no folder name is refused in the set-up's language, as the clients page refuses it.
    void clientStep_refusesANameThatMakesNoFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("combining marks only") << QStringLiteral("\u0301\u0301");
        QTest::newRow("Hangul fillers only") << QStringLiteral("\u3164\u3164");
        QTest::newRow("Braille blanks only") << QStringLiteral("\u2800\u2800");
        QTest::newRow("dots only") << QStringLiteral("..");
        QTest::newRow("a device name") << QStringLiteral("CON");
    }
    void clientStep_refusesANameThatMakesNoFolder()
    {
        QFETCH(QString, name);
        auto screen = open(QVariantMap{
            {"step", 5}, {"directoryPath", "/media/orders"}, {"hourlyRate", "120"}, {"monthlyGoal", "9000"}});
        type(screen.get(), QStringLiteral("clientField"), name);
        press(buttonLabelled(screen.get(), en("continue")));
        QCOMPARE(screen->shownError(), en("clientInvalid"));
        QCOMPARE(screen->step(), 5);
    }

    // Names with a direction override show on the summary as their folders are named, the register keeps them as
    // typed, and the folder name the set-up previews carries no control character.
    void finishSummary_isolatesTheNames()
    {
        auto screen = open(QVariantMap{{"step", 5},
                                       {"directoryPath", "/media/orders"},
                                       {"catalogName", QStringLiteral("Studio\u202Egpj.exe")},
                                       {"hourlyRate", "120"},
                                       {"monthlyGoal", "9000"}});
        type(screen.get(), QStringLiteral("clientField"), QStringLiteral("Anna\u202Egpj.exe"));
        press(buttonLabelled(screen.get(), en("continue")));
        QCOMPARE(screen->answers().clientName, QStringLiteral("Anna\u202Egpj.exe"));
        goTo(*screen, 7);
        QStringList shownNames;
        for (const SummaryRow *row : screen->findChildren<SummaryRow *>()) {
            const QString shown = row->findChild<ElidedLabel *>(QStringLiteral("summaryValue"))->text();
            QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown));
            if (shown.contains(QStringLiteral("gpj")))
                shownNames << shown;
        }
        // Each name reads as its folder is named, never turned round into "…exe.jpg".
        shownNames.sort();
        QCOMPARE(shownNames, QStringList({QStringLiteral("Annagpj.exe"), QStringLiteral("Studiogpj.exe")}));
        saveShot(screen.get(), QStringLiteral("7_finish_override"));
        const QString preview = previewForPreset(0, screen->answers().clientName, QStringLiteral("1"),
                                                 QDateTime(QDate(2025, 3, 5), QTime(9, 0)), DateFormatOption::dmyDots);
        QCOMPARE(preview, QStringLiteral("Annagpj.exe.1"));
    }

    void presetPreview_followsTheDateFormat_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<DateFormatOption>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("client and number") << 0 << DateFormatOption::dmyDots << "Client name.1";
        QTest::newRow("with date, dots") << 1 << DateFormatOption::dmyDots << "Client name.1_05.03.2025";
        QTest::newRow("with date, slashes") << 1 << DateFormatOption::dmySlashes << "Client name.1_05-03-2025";
        QTest::newRow("month first") << 1 << DateFormatOption::mdySlashes << "Client name.1_03-05-2025";
        QTest::newRow("number only") << 2 << DateFormatOption::dmyDots << "1";
        QTest::newRow("unknown preset") << 7 << DateFormatOption::dmyDots << "Client name.1";
    }

    void presetPreview_followsTheDateFormat()
    {
        QFETCH(int, preset);
        QFETCH(DateFormatOption, format);
        QFETCH(QString, name);
        QCOMPARE(previewForPreset(preset, en("clientHint"), QStringLiteral("1"),
                                  QDateTime(QDate(2025, 3, 5), QTime(10, 0)), format),
                 name);
    }

    void presetStep_choosesAndPreviews()
    {
        auto screen = open(QVariantMap{{"step", 2}, {"dateFormat", "mdySlashes"}});
        press(rowLabelled(screen.get(), en("orderFormatPreset2Title")));
        QCOMPARE(screen->answers().orderFormatPreset, 1);
        QStringList preview;
        for (auto *row : screen->findChildren<ElidedLabel *>())
            preview.append(row->text());
        QVERIFY(preview.contains(QStringLiteral("Client name.3_03-05-2025")));
        QVERIFY(preview.contains(en("orderFormatDiskPlaceholder")));
        saveShot(screen.get(), QStringLiteral("2_preset"));
    }

    void logoStep()
    {
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("logo_studio.png"));
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(copy));
        m_host->answers.insert(QStringLiteral("pickLogo"), copy);
        auto screen = open(QVariantMap{{"step", 6}});
        QVERIFY(buttonLabelled(screen.get(), en("skip")));
        QCOMPARE(child<ElidedLabel>(screen.get(), QStringLiteral("logoName"))->text(), en("logoNone"));
        press(child(screen.get(), QStringLiteral("chooseLogoButton")));
        QTRY_COMPARE(screen->answers().logoPath, std::optional<QString>(copy));
        QCOMPARE(child<ElidedLabel>(screen.get(), QStringLiteral("logoName"))->text(),
                 QStringLiteral("logo_studio.png"));
        QVERIFY(child(screen.get(), QStringLiteral("logoPicture")));
        saveShot(screen.get(), QStringLiteral("6_logo"));
        press(buttonLabelled(screen.get(), en("continue")));
        QCOMPARE(screen->step(), 7);

        // A failed logo dialog shows nothing.
        m_host->answers.insert(QStringLiteral("pickLogo"), QStringLiteral("error:no dialog"));
        screen->previousStep();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Error picking logo: ")));
        press(child(screen.get(), QStringLiteral("chooseLogoButton")));
        QTRY_COMPARE(m_host->methods().count(QStringLiteral("pickLogo")), 2);
        QTest::qWait(0);
        QCOMPARE(screen->shownError(), QString());
        QCOMPARE(screen->answers().logoPath, std::optional<QString>(copy));
    }

    // A file the host did not take as the logo is told with its reason, in the set-up's language, and the logo
    // chosen before stays.
    void logoRefused_saysWhy_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("shown");
        const QString name = UnicodeText::shownIsolated(QStringLiteral("studio.png"));
        QTest::newRow("named pipe") << "en"
                                    << "notAFile"
                                    << name + " is not a file but a folder, a pipe or a device, so it cannot be the "
                                              "logo. Choose a picture file.";
        QTest::newRow("large file") << "en"
                                    << "tooLarge"
                                    << name + " is larger than 256 MB, too large for a logo. Choose a smaller picture.";
        QTest::newRow("picture bomb") << "en"
                                      << "tooManyPixels"
                                      << name + " has more pixels than Quorvel opens, too large for a logo. Choose a "
                                                "smaller picture.";
        QTest::newRow("truncated PNG, in Polish")
            << "pl"
            << "notAPicture"
            << name + " nie jest obrazem, który Quorvel potrafi odczytać, albo jest uszkodzony lub niekompletny. "
                      "Wybierz inny plik.";
        QTest::newRow("gone, in German") << "de"
                                         << "missing"
                                         << name + " konnte nicht geöffnet werden und wurde deshalb nicht als Logo "
                                                   "übernommen. Wähle eine andere Datei.";
    }
    void logoRefused_saysWhy()
    {
        QFETCH(QString, language);
        QFETCH(QString, reason);
        QFETCH(QString, shown);
        const auto english = qScopeGuard([] { S::load(QStringLiteral("en")); });
        m_host->answers.insert(QStringLiteral("pickLogo"), QStringLiteral("refuse:") + reason);
        auto screen = open(QVariantMap{{"step", 6}, {"language", language}, {"logoPath", "/home/ala/logo_old.png"}});
        press(child(screen.get(), QStringLiteral("chooseLogoButton")));
        QTRY_COMPARE(screen->shownError(), shown);
        QCOMPARE(screen->answers().logoPath, std::optional<QString>(QStringLiteral("/home/ala/logo_old.png")));
        saveShot(screen.get(), QStringLiteral("6_logo_refused_") + reason);
    }

    void launch_handsOverTheAnswersThenRestarts_data()
    {
        QTest::addColumn<QVariant>("completeAnswer");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("host takes them") << QVariant() << QStringList{"completeSetup", "restartApp"};
        QTest::newRow("host fails") << QVariant("error:registry") << QStringList{"completeSetup"};
    }

    void launch_handsOverTheAnswersThenRestarts()
    {
        QFETCH(QVariant, completeAnswer);
        QFETCH(QStringList, calls);
        m_host->answers.insert(QStringLiteral("completeSetup"), completeAnswer);
        auto screen = open(QVariantMap{{"step", 7},
                                       {"directoryPath", "/media/orders"},
                                       {"catalogName", "Orders"},
                                       {"hourlyRate", "12.50"},
                                       {"monthlyGoal", "9000"},
                                       {"language", "pl"},
                                       {"orderFormatPreset", 2}});
        if (!completeAnswer.isNull())
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Error completing setup: ")));
        m_host->calls.clear();
        press(child(screen.get(), QStringLiteral("launchButton")));
        QTRY_COMPARE(m_host->methods().size(), calls.size());
        QTest::qWait(0);
        QCOMPARE(m_host->methods(), calls);
        const QVariantMap answers = m_host->lastArguments(QStringLiteral("completeSetup"));
        QCOMPARE(answers.keys(), (QStringList{"catalogName", "clientName", "dateFormat", "directoryPath", "hourlyRate",
                                              "language", "logoPath", "monthlyGoal", "orderFormatPreset"}));
        QCOMPARE(answers.value("hourlyRate"), QVariant("12.50"));
        QCOMPARE(answers.value("orderFormatPreset"), QVariant(2));
        QCOMPARE(screen->step(), 7);
    }

    // The whole set-up by keyboard: Space picks the focused row, typing goes to the step's field, Enter goes on.
    void keyboard_walksEveryStep()
    {
        QTemporaryDir root;
        m_host->answers.insert(QStringLiteral("pickDirectory"), root.path());
        auto screen = open();
        screen->activateWindow();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // the first row: Polski
        QCOMPARE(screen->answers().language, QStringLiteral("pl"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(screen->step(), 1);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Zlecenia"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // the folder picker
        QTRY_COMPARE(screen->answers().directoryPath, root.path());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(screen->step(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12,50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2500"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Studio Anna"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(screen->step(), 6);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // no logo
        QCOMPARE(screen->step(), 7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(m_host->methods().endsWith(QStringLiteral("restartApp")));
        QVERIFY(m_host->methods().contains(QStringLiteral("completeSetup")));
        const QVariantMap answers = m_host->lastArguments(QStringLiteral("completeSetup"));
        QCOMPARE(answers.value("catalogName"), QVariant("Zlecenia"));
        QCOMPARE(answers.value("hourlyRate"), QVariant("12.50"));
        QCOMPARE(answers.value("clientName"), QVariant("Studio Anna"));
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("Zlecenia"))).isDir());
    }

    void noHost_runsWithoutProgress()
    {
        m_host.reset();
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Error loading progress: ")));
        auto screen = open();
        QCOMPARE(screen->step(), 0);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Error saving progress: ")));
        // The save fails off the step change; wait for its line, however busy the machine.
        static bool saveFailed = false;
        static QtMessageHandler forward = nullptr;
        saveFailed = false;
        forward = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text.startsWith(QLatin1String("Error saving progress: ")))
                saveFailed = true;
            forward(type, context, text);
        });
        screen->nextStep();
        QTRY_VERIFY(saveFailed);
        qInstallMessageHandler(forward);
        QCOMPARE(screen->step(), 1);
    }

    void dragStrip_asksTheHostToMoveTheWindow()
    {
        auto screen = open();
        m_host->calls.clear();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QWindow *window = screen->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(400, 40));
        QTest::mouseMove(window, QPoint(440, 44));
        QTRY_COMPARE(m_host->methods(), QStringList{QStringLiteral("startDrag")});
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(440, 44));
    }

    void closeAndHelp()
    {
        auto screen = open();
        m_host->calls.clear();
        press(child(screen.get(), QStringLiteral("supportButton")));
        QCOMPARE(m_opened, QList<QUrl>{BootstrapConfigurator::kSupportPage});
        QCOMPARE(child(screen.get(), QStringLiteral("supportButton"))->toolTip(), en("contactSupportTooltip"));
        press(child(screen.get(), QStringLiteral("closeButton")));
        QCOMPARE(m_closed, 1);
        QTest::qWait(0);
        QVERIFY(m_host->calls.isEmpty());
    }

    void splash_fadesAwayAfterTwoSeconds()
    {
        auto screen = open();
        QVERIFY(screen->isSplashShown());
        QVERIFY(child(screen.get(), QStringLiteral("configuratorSplash"))->isVisible());
        saveShot(screen.get(), QStringLiteral("splash"));
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isSplashShown(), 4000);
        QVERIFY(!child(screen.get(), QStringLiteral("configuratorSplash"))->isVisible());
    }
};

QUORVEL_TEST_MAIN(TestBootstrapConfigurator)
#include "tst_bootstrap_configurator.moc"
