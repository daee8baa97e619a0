#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/platform/update_checker.h"
#include "app/shell/hide_popover_button.h"
#include "app/shell/my_app.h"
#include "app/shell/update_check_controller.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/theme/theme_notifier.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWindow>

using namespace quorvel;
using app::MyApp;
using quorvel::tests::await;

namespace {

QCoro::Task<QVariant> recordCall(QStringList *calls, engine::MethodCall call)
{
    calls->append(call.method);
    co_return QVariant();
}

QCoro::Task<QString> errorCodeOf(QCoro::Task<QVariant> call)
{
    try {
        co_await std::move(call);
    } catch (const engine::PlatformException &error) {
        co_return error.code();
    }
    co_return QString();
}

// Counts the events of one type that reach a widget while it lives.
class EventCounter : public QObject {
public:
    EventCounter(QObject *watched, QEvent::Type type, int *count) : m_type(type), m_count(count)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++*m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int *m_count;
};

} // namespace

class TestMyApp : public QObject {
    Q_OBJECT

private slots:
    void init() { engine::Preferences::instance().remove(app::preference_keys::kSelectedLanguage); }

    void locale_comesFromTheStoredLanguage_data()
    {
        QTest::addColumn<QString>("stored"); // null: absent
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::newRow("absent") << QString() << "en"
                                << "Database issue";
        QTest::newRow("empty") << ""
                               << "en"
                               << "Database issue";
        QTest::newRow("Polish") << "pl"
                                << "pl"
                                << "Problem z bazą danych";
    }

    void locale_comesFromTheStoredLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        QFETCH(QString, title);
        if (!stored.isNull())
            engine::Preferences::instance().setString(app::preference_keys::kSelectedLanguage, stored);
        engine::BinaryMessenger messenger;
        MyApp root(new QWidget, std::nullopt, messenger);
        QCOMPARE(root.locale(), locale);
        QCOMPARE(app::S::current().database_recovery_title_failed(), title);
    }

    void setLocale_switchesTheTextsAtOnce()
    {
        engine::BinaryMessenger messenger;
        MyApp root(new QWidget, std::nullopt, messenger);
        QSignalSpy changed(&root, &MyApp::localeChanged);
        root.setLocale(QStringLiteral("pl"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(app::S::current().database_recovery_dialog_action_restart(),
                 QStringLiteral("Uruchom ponownie aplikację"));
        root.setLocale(QStringLiteral("en"));
        QCOMPARE(app::S::current().database_recovery_dialog_action_restart(), QStringLiteral("Restart application"));
    }

    // The window's widgets, the dialogs laid over it too, take the chosen language's day names and numbers.
    void setLocale_reachesTheWholeWindow()
    {
        engine::BinaryMessenger messenger;
        QWidget window;
        auto *root = new MyApp(new QWidget, std::nullopt, messenger);
        root->setParent(&window);
        root->setLocale(QStringLiteral("de"));
        const QWidget dialog(&window);
        QCOMPARE(dialog.locale().language(), QLocale::German);
        QCOMPARE(dialog.locale().dayName(1, QLocale::NarrowFormat), QStringLiteral("M"));
        QCOMPARE(dialog.locale().dayName(2, QLocale::NarrowFormat), QStringLiteral("D"));
        root->setLocale(QStringLiteral("en"));
        QCOMPARE(dialog.locale().language(), QLocale::English);
    }

    void displayRange_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("exceeds");
        QTest::newRow("96 DPI") << 1.0 << false;
        QTest::newRow("288 DPI") << 3.0 << false;
        QTest::newRow("312 DPI") << 3.25 << true;
    }

    void displayRange()
    {
        QFETCH(qreal, ratio);
        QFETCH(bool, exceeds);
        QCOMPARE(MyApp::exceedsDisplayRange(ratio), exceeds);
    }

    // Every text of the panel is in the bundled DM Sans: pages whose widgets carry style sheets, their fields and
    // the dialogs shown over them, not only the root itself.
    void texts_useTheBundledTypeface()
    {
        engine::FontLoader::loadBundledFonts();
        if (!QFontDatabase::families().contains(app::AppFonts::kDmSans))
            QSKIP("the fonts have not been fetched (scripts/deps)");
        engine::BinaryMessenger messenger;
        auto *home = new QWidget;
        auto *label = new QLabel(QStringLiteral("Add New Order"), home);
        label->setStyleSheet(QStringLiteral("color: #1c1c1c; font-weight: 600;"));
        auto *field = new QLineEdit(home);
        MyApp root(home, std::nullopt, messenger);
        QLabel dialogText(QStringLiteral("Delete?"));
        for (const QWidget *widget : {static_cast<const QWidget *>(label), static_cast<const QWidget *>(field),
                                      static_cast<const QWidget *>(&dialogText)})
            QCOMPARE(QFontInfo(widget->font()).family(), app::AppFonts::kDmSans);
    }

    void buttonVisibility_placesOrRemovesTheHideHandle()
    {
        engine::BinaryMessenger messenger;
        MyApp root(new QWidget, std::nullopt, messenger);
        const engine::MethodChannel host(QStringLiteral("com.quorvel/buttonVisibility"), messenger);
        QVERIFY(root.showHideHandle());
        await(host.invokeMethod(QStringLiteral("updateButtonVisibility"), true));
        QVERIFY(!root.showHideHandle());
        await(host.invokeMethod(QStringLiteral("updateButtonVisibility"), false));
        QVERIFY(root.showHideHandle());
        QVERIFY(!await(host.invokeMethod(QStringLiteral("somethingElse"), 1)).isValid());
        QVERIFY(!await(errorCodeOf(host.invokeMethod(QStringLiteral("updateButtonVisibility"), 1))).isEmpty());
        QVERIFY(root.showHideHandle());
    }

    void hiddenWindow_pausesAnimationsAndIgnoresClicks()
    {
        engine::BinaryMessenger messenger;
        auto *home = new QWidget;
        auto *button = new QPushButton(QStringLiteral("Go"), home);
        button->setGeometry(10, 10, 80, 30);
        MyApp root(home, std::nullopt, messenger);
        root.resize(428, 700);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        auto *animation = new QPropertyAnimation(button, "pos", home);
        animation->setDuration(60000);
        animation->setEndValue(QPoint(200, 200));
        animation->start();
        QSignalSpy clicks(button, &QPushButton::clicked);

        root.setInterfaceActive(false);
        QCOMPARE(animation->state(), QAbstractAnimation::Paused);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 0);

        root.setInterfaceActive(true);
        QCOMPARE(animation->state(), QAbstractAnimation::Running);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
    }

    void hostVisibilityMessages_pauseTheRoot()
    {
        engine::BinaryMessenger messenger;
        auto *home = new QWidget;
        auto *button = new QPushButton(QStringLiteral("Go"), home);
        button->setGeometry(10, 10, 80, 30);
        MyApp root(home, std::nullopt, messenger);
        root.show();
        QSignalSpy clicks(button, &QPushButton::clicked);
        // The host sends visibility on the shared messenger, as the real host does.
        const engine::MethodChannel host(QStringLiteral("com.quorvel/windowVisibility"));
        await(host.invokeMethod(QStringLiteral("setVisible"), false));
        QVERIFY(root.isInterfacePaused());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 0);
        await(host.invokeMethod(QStringLiteral("setVisible"), true));
        QVERIFY(!root.isInterfacePaused());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks.size(), 1);
    }

    void recoveryTexts_data()
    {
        QTest::addColumn<bool>("restored");
        QTest::addColumn<QDateTime>("backupDate"); // invalid: no date
        QTest::addColumn<QString>("file");         // the backup restored; empty: none named
        QTest::addColumn<bool>("datedAfterNow");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::newRow("restored, dated") << true << QDateTime(QDate(2026, 3, 5), QTime(17, 0)) << "" << false
                                         << "Database restored"
                                         << "Database was missing or corrupted. Restored from backup dated 05.03.2026.";
        QTest::newRow("restored, no date") << true << QDateTime() << "" << false << "Database restored"
                                           << "Database was missing or corrupted. Restored from backup dated "
                                              "unknown date.";
        QTest::newRow("restored, its file named")
            << true << QDateTime(QDate(2026, 3, 5), QTime(0, 0)) << "/backups/Quorvel_DB_backup_20260305.db" << false
            << "Database restored"
            << "Database was missing or corrupted. Restored from backup dated 05.03.2026.\n\n"
               "Restored from the file /backups/Quorvel_DB_backup_20260305.db.";
        QTest::newRow("restored from a backup named for later than now")
            << true << QDateTime(QDate(2026, 3, 5), QTime(0, 0)) << "/backups/Quorvel_DB_backup_20260305.db" << true
            << "Database restored"
            << "Database was missing or corrupted. Restored from backup dated 05.03.2026.\n\n"
               "Restored from the file /backups/Quorvel_DB_backup_20260305.db. That backup's name carries a later "
               "date than this computer's clock: check the computer's date and time.";
        QTest::newRow("recreated empty")
            << false << QDateTime() << "" << false << "Database issue"
            << "Database was missing or corrupted and no working backup was found. A fresh database has been created.";
    }

    void recoveryTexts()
    {
        QFETCH(bool, restored);
        QFETCH(QDateTime, backupDate);
        QFETCH(QString, file);
        QFETCH(bool, datedAfterNow);
        QFETCH(QString, title);
        QFETCH(QString, content);
        app::S::load(QStringLiteral("en"));
        app::DatabaseRecoveryInfo info{restored, backupDate.isValid() ? std::optional(backupDate) : std::nullopt};
        if (!file.isEmpty())
            info.restoredFile = file;
        info.datedAfterNow = datedAfterNow;
        const MyApp::RecoveryTexts texts = MyApp::recoveryTexts(info);
        QCOMPARE(texts.title, title);
        QCOMPARE(texts.content, content);
    }

    void recoveryDialog_showsOnceAndRestartsOnRequest()
    {
        engine::BinaryMessenger messenger;
        engine::MethodChannel appChannel(QStringLiteral("com.quorvel/app"), messenger);
        QStringList calls;
        appChannel.setMethodCallHandler([&calls](engine::MethodCall call) { return recordCall(&calls, call); });
        MyApp root(new QWidget, app::DatabaseRecoveryInfo{false, std::nullopt}, messenger);
        root.resize(428, 700);
        root.show();
        QTRY_VERIFY(root.findChild<app::QuorvelDialog *>(QStringLiteral("recoveryDialog")));
        auto *dialog = root.findChild<app::QuorvelDialog *>(QStringLiteral("recoveryDialog"));
        QTRY_VERIFY(dialog->isVisible());
        dialog->grab().save(QDir::tempPath() + QStringLiteral("/recovery_dialog.png"));
        const auto actions = dialog->findChildren<app::QuorvelDialogAction *>();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("OK"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Restart application"));
        QVERIFY(actions.at(1)->isFilled());
        actions.at(1)->click();
        QTRY_COMPARE(calls, QStringList{QStringLiteral("restartApp")});
        QVERIFY(root.recoveryDialogShown());
        QTRY_VERIFY(!root.findChild<app::QuorvelDialog *>(QStringLiteral("recoveryDialog")));
    }

    void dragStrip_asksTheHostToMoveTheWindow()
    {
        engine::BinaryMessenger messenger;
        engine::MethodChannel windowDrag(QStringLiteral("com.quorvel/windowDrag"), messenger);
        QStringList calls;
        windowDrag.setMethodCallHandler([&calls](engine::MethodCall call) { return recordCall(&calls, call); });
        MyApp root(new QWidget, std::nullopt, messenger);
        root.resize(428, 700);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QWindow *window = root.windowHandle();
        const auto dragAcrossTheStrip = [window] {
            QTest::mousePress(window, Qt::LeftButton, {}, QPoint(100, 40));
            QTest::mouseMove(window, QPoint(110, 40));
            QTest::mouseMove(window, QPoint(160, 60));
            QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(160, 60));
        };
        dragAcrossTheStrip();
        QTRY_COMPARE(calls, QStringList{QStringLiteral("startDrag")});
        // While the host window is hidden the strip does nothing.
        root.setInterfaceActive(false);
        dragAcrossTheStrip();
        QCoreApplication::processEvents();
        QCOMPARE(calls.size(), 1);
        root.setInterfaceActive(true);
        // No host: the request fails quietly.
        windowDrag.setMethodCallHandler(nullptr);
        dragAcrossTheStrip();
        QCoreApplication::processEvents();
        QVERIFY(root.isVisible());
    }

    void hideHandle_followsTheButtonVisibilityMessage()
    {
        engine::BinaryMessenger messenger;
        MyApp root(new QWidget, std::nullopt, messenger);
        root.resize(428, 700);
        root.show();
        const engine::MethodChannel host(QStringLiteral("com.quorvel/buttonVisibility"), messenger);
        QVERIFY(root.hideHandle()->isVisible());
        QCOMPARE(root.hideHandle()->barRect(), QRectF(107, 686, 214, 7));
        await(host.invokeMethod(QStringLiteral("updateButtonVisibility"), true));
        QVERIFY(!root.hideHandle()->isVisible());
        await(host.invokeMethod(QStringLiteral("updateButtonVisibility"), false));
        QVERIFY(root.hideHandle()->isVisible());
        // Without the root's state holders there is no floating layer.
        QVERIFY(!root.floatingButtons());
    }

    // The root's layers are laid out again on every button-visibility message; its style sheet is set again only
    // when it changed, since setting it styles every widget below the root anew.
    void rebuild_leavesAnUnchangedStyleSheetAlone()
    {
        engine::BinaryMessenger messenger;
        auto *home = new QLabel(QStringLiteral("Add New Order"));
        MyApp root(home, std::nullopt, messenger);
        root.resize(428, 700);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        int styleChanges = 0;
        const EventCounter counter(home, QEvent::StyleChange, &styleChanges);
        const engine::MethodChannel host(QStringLiteral("com.quorvel/buttonVisibility"), messenger);
        await(host.invokeMethod(QStringLiteral("updateButtonVisibility"), true));
        QVERIFY(!root.hideHandle()->isVisible());
        QCOMPARE(styleChanges, 0);
    }

    // A root made without a home builds its first one from the factory, inside itself.
    void restartHome_buildsTheFirstHomeInsideTheRoot()
    {
        engine::BinaryMessenger messenger;
        MyApp root(nullptr, std::nullopt, messenger);
        root.resize(428, 700);
        root.show();
        QWidget *builtIn = nullptr;
        root.setHomeFactory([&builtIn](QWidget *parent) {
            builtIn = parent;
            return new QLabel(QStringLiteral("Add New Order"), parent);
        });
        root.restartHome();
        QCOMPARE(builtIn, &root);
        QVERIFY(root.home());
        QCOMPARE(root.home()->parentWidget(), &root);
        QVERIFY(root.home()->isVisible());
        QCOMPARE(root.home()->geometry(), root.rect());
        QVERIFY(root.hideHandle()->geometry().intersects(root.home()->geometry()));
        QVERIFY(root.children().indexOf(root.hideHandle()) > root.children().indexOf(root.home()));
    }

    // A new primary colour reaches every widget at once: the root's style sheet takes it, and the home is built anew
    // with it, so that whatever was drawn from the colour follows; the colour it was built with rebuilds nothing.
    void primaryColorChange_rebuildsTheHomeWithTheColour()
    {
        app::ThemeNotifier theme;
        theme.setPrimaryColor(QColor::fromRgba(0xFF60827D));
        app::AppColors::setThemeLookup([&theme] { return &theme; });
        const auto restore = qScopeGuard([] { app::AppColors::setThemeLookup({}); });
        engine::BinaryMessenger messenger;
        MyApp root(nullptr, std::nullopt, messenger);
        root.resize(428, 700);
        root.show();
        QList<QRgb> builtWith;
        root.setHomeFactory([&builtWith](QWidget *parent) {
            builtWith << app::AppColors::primary().rgba();
            return new QLabel(QStringLiteral("Add New Order"), parent);
        });
        root.restartHome();
        QCOMPARE(builtWith, QList<QRgb>{0xFF60827D});

        root.followPrimaryColor();
        QCOMPARE(builtWith.size(), 1); // still the colour it was built with

        theme.setPrimaryColor(QColor::fromRgba(0xFF1B2A49));
        root.followPrimaryColor();
        QCOMPARE(builtWith, (QList<QRgb>{0xFF60827D, 0xFF1B2A49}));
        QCOMPARE(root.styleSheet(), app::AppStyleSheets::root(QColor::fromRgba(0xFF1B2A49)));
        QVERIFY(root.home() && root.home()->isVisible());
    }

    void firstFrame_hidesTheHostSplash()
    {
        engine::BinaryMessenger messenger;
        engine::MethodChannel splash(QStringLiteral("com.quorvel/splash"), messenger);
        QStringList calls;
        splash.setMethodCallHandler([&calls](engine::MethodCall call) { return recordCall(&calls, call); });
        MyApp root(new QWidget, std::nullopt, messenger);
        root.show();
        QTRY_COMPARE(calls, QStringList{QStringLiteral("hideSplash")});
    }

    // After the first frame the update check runs and its twelve-hour rhythm starts; a build without an update
    // server makes the check without any request.
    void firstFrame_startsTheUpdateCheck()
    {
        if (!app::UpdateChecker::configuredServer().isEmpty())
            QSKIP("this build is configured with an update server");
        engine::BinaryMessenger messenger;
        MyApp root(new QWidget, std::nullopt, messenger);
        QVERIFY(!root.updates()->isTimerRunning());
        root.show();
        QTRY_VERIFY(root.updates()->checker());
        QVERIFY(root.updates()->isTimerRunning());
        QCOMPARE(root.updates()->checker()->manifestUrl(), std::nullopt);
    }
};

QUORVEL_TEST_MAIN(TestMyApp)
#include "tst_my_app.moc"
