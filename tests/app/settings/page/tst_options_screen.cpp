// The settings page as the user meets it: collapsed sections that open and close, the header's taps, the version
// badge, the storage tile, the subfolder dialog, and the page rendered with each section open in English and Polish.
#include "app/data/backup/backup_service.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/games/common/game_title_bar.h"
#include "app/games/menu/game_selection_screen.h"
#include "app/l10n/s.h"
#include "app/platform/eyedropper.h"
#include "app/settings/appearance/color_choice_dialog.h"
#include "app/settings/backups/backup_password_dialog.h"
#include "app/settings/basics/basics_section.h"
#include "app/settings/basics/storage_status_tile.h"
#include "app/settings/folders/custom_directories_dialog.h"
#include "app/settings/folders/folder_settings.h"
#include "app/settings/folders/folders_section.h"
#include "app/settings/order_folder_format/order_folder_format_section.h"
#include "app/settings/page/options_screen.h"
#include "app/settings/page/section_tile.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/widgets/clamped_label.h"
#include "engine/secure/memory_secure_store.h"
#include "engine/widgets/top_banner.h"
#include "tests/support/amount_rows.h"
#include "tests/support/await.h"
#include "tests/support/order_folder_world.h"
#include "tests/support/scripted_settings_platform.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quorvel::app;
using quorvel::tests::OrderFolderWorld;
using quorvel::tests::ScriptedSettingsPlatform;
using quorvel::tests::SettingsScript;
using Section = OptionsScreenState::Section;

class TestOptionsScreen : public QObject {
    Q_OBJECT
    int m_counter = 0;
    DragButtonsVisibilityNotifier m_floatingButtons;
    std::unique_ptr<OrderFolderWorld> m_world;
    std::shared_ptr<SettingsScript> m_script;
    std::unique_ptr<QWidget> m_window;
    quorvel::engine::MemorySecureStore m_keyring;

    OptionsScreen *showPage(const QString &version = QStringLiteral("3.1.0"))
    {
        m_window = quorvel::tests::programWindow(QSize(428, 700));
        auto *layout = new QVBoxLayout(quorvel::tests::programRoot(m_window.get()));
        layout->setContentsMargins(0, 0, 0, 0);
        OptionsScreen::Services services{DatabaseHelper::instance(),
                                         std::make_shared<ScriptedSettingsPlatform>(m_script),
                                         [version] { return version; }};
        services.floatingButtons = &m_floatingButtons;
        auto *page = new OptionsScreen(services);
        layout->addWidget(page);
        page->show();
        return page;
    }
    static void clickHeader(OptionsScreen *page, Section section)
    {
        QTest::mouseClick(page->section(section)->header(), Qt::LeftButton);
    }
    // Until no section's arrow or content moves.
    void settle() const
    {
        QVERIFY(QTest::qWaitFor([this] {
            for (SectionTile *tile : m_window->findChildren<SectionTile *>())
                if (tile->isAnimating())
                    return false;
            return true;
        }));
    }
    std::optional<double> storedRate() const
    {
        const QStringList rows =
            m_world->file().rows(QStringLiteral("SELECT value FROM settings WHERE key = 'default_rate'"));
        return rows.isEmpty() ? std::nullopt : std::optional(rows.first().toDouble());
    }
    std::optional<double> storedGoal() const
    {
        const QStringList rows = m_world->file().rows(QStringLiteral("SELECT monthly_revenue_goal FROM user"));
        return rows.isEmpty() ? std::nullopt : std::optional(rows.first().toDouble());
    }
    QString bannerText() const
    {
        QStringList texts;
        for (auto *banner : m_window->findChildren<quorvel::engine::TopBanner *>())
            for (QLabel *label : banner->findChildren<QLabel *>())
                texts << label->text();
        return texts.join(QLatin1Char('|'));
    }

private slots:
    void init()
    {
        S::load(QStringLiteral("en"));
        m_world = std::make_unique<OrderFolderWorld>(QDir::tempPath() + QStringLiteral("/page%1").arg(++m_counter));
        m_script = std::make_shared<SettingsScript>();
    }
    void cleanup()
    {
        m_window.reset();
        quorvel::engine::SecureStore::setInstance(nullptr);
    }

    void sections_startCollapsedAndOpenOneByOne()
    {
        OptionsScreen *page = showPage();
        for (int i = 0; i < OptionsScreenState::kSectionCount; ++i) {
            QVERIFY(!page->section(Section(i))->isExpanded());
            QCOMPARE(page->section(Section(i))->arrowAngle(), -90.0);
            QVERIFY(!page->section(Section(i))->content()->isVisible());
        }
        clickHeader(page, Section::folders);
        settle();
        QVERIFY(page->section(Section::folders)->isExpanded());
        QTRY_COMPARE(page->section(Section::folders)->arrowAngle(), 0.0);
        QTRY_VERIFY(page->folders()->isVisible());
        QVERIFY(!page->basics()->isVisible());

        // The folder name format opens and closes below its row, the section staying open.
        auto *format = page->findChild<OrderFolderFormatSection *>();
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("orderFolderFormatHeader")), Qt::LeftButton);
        QVERIFY(format->isExpanded());
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("orderFolderFormatHeader")), Qt::LeftButton);
        QVERIFY(!format->isExpanded());
        QVERIFY(page->section(Section::folders)->isExpanded());

        clickHeader(page, Section::folders);
        settle();
        QVERIFY(!page->section(Section::folders)->isExpanded());
        QTRY_VERIFY(!page->folders()->isVisible());
        QTRY_COMPARE(page->section(Section::folders)->arrowAngle(), -90.0);
    }

    // Three clicks on the header at any pace open the game menu over the whole window, with the floating buttons
    // hidden until it closes; the count starts again after, and with a new page.
    void headerTaps_reachTheGameMenu()
    {
        OptionsScreen *page = showPage();
        QSignalSpy opened(page, &OptionsScreen::gameMenuRequested);
        QTest::mouseClick(page->header(), Qt::LeftButton);
        QTest::mouseClick(page->header(), Qt::LeftButton);
        QTest::qWait(300);
        QCOMPARE(opened.count(), 0);
        QVERIFY(!m_window->findChild<GameSelectionScreen *>());
        QTest::mouseClick(page->header(), Qt::LeftButton);
        QCOMPARE(opened.count(), 1);
        QPointer<GameSelectionScreen> menu = m_window->findChild<GameSelectionScreen *>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->geometry(), m_window->rect());
        QVERIFY(!m_floatingButtons.areVisible());
        QTest::keyClick(menu->body(), Qt::Key_Escape);
        QVERIFY(menu->isVisible());
        QTest::mouseClick(menu->titleBar(), Qt::LeftButton, {}, menu->titleBar()->backArea().center());
        QTRY_VERIFY(!menu);
        QVERIFY(m_floatingButtons.areVisible());
        QVERIFY(page->isVisible());
        QTest::mouseClick(page->header(), Qt::LeftButton);
        QTest::mouseClick(page->header(), Qt::LeftButton);
        QCOMPARE(opened.count(), 1);

        page = showPage();
        QSignalSpy again(page, &OptionsScreen::gameMenuRequested);
        QTest::mouseClick(page->header(), Qt::LeftButton);
        QTest::mouseClick(page->header(), Qt::LeftButton);
        QCOMPARE(again.count(), 0);
    }

    void versionBadge_showsTheVersionOrADash()
    {
        QCOMPARE(showPage()->versionBadgeText(), QStringLiteral("v3.1.0"));
        QCOMPARE(showPage(QString())->versionBadgeText(), QStringLiteral("—"));
    }

    void storageTile_saysOkAndFollowsTheFolderName()
    {
        OptionsScreen *page = showPage();
        clickHeader(page, Section::basics);
        StorageStatusTile *tile = page->basics()->storageTile();
        QTRY_VERIFY(tile->isVisible());
        QTRY_COMPARE(tile->statusText(), QStringLiteral("Status: Ok"));
        QTRY_COMPARE(page->basics()->folderNameField()->text(), QStringLiteral("Orders"));
        QCOMPARE(tile->pathText(), QStringLiteral("Selected path: ") + m_world->root() + QStringLiteral("/Orders"));
        page->basics()->folderNameField()->selectAll();
        QTest::keyClick(page->basics()->folderNameField(), Qt::Key_Delete);
        // Without a name new folders go under the default one: the tile names that folder.
        QCOMPARE(tile->pathText(), QStringLiteral("Selected path: ") + m_world->root() + QStringLiteral("/Orders"));

        // The refresh button is off while a probe it asked for runs.
        QTest::mouseClick(tile->refreshButton(), Qt::LeftButton);
        QVERIFY(!tile->refreshButton()->isEnabled());
        QTRY_VERIFY(tile->refreshButton()->isEnabled());
    }

    void subfolderDialog_addsRefusesAndReopens()
    {
        OptionsScreen *page = showPage();
        clickHeader(page, Section::folders);
        settle();
        QTest::mouseClick(page->folders()->subfoldersRow(), Qt::LeftButton);
        auto *dialog = m_window->findChild<CustomDirectoriesDialog *>();
        QVERIFY(dialog);
        QVERIFY(!dialog->addButton()->isEnabled());
        QTest::keyClicks(dialog->field(), QStringLiteral("   "));
        QVERIFY(!dialog->addButton()->isEnabled());
        dialog->field()->setText(QStringLiteral("Print/Final:A,old"));
        QVERIFY(dialog->addButton()->isEnabled());
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);

        QTRY_VERIFY((dialog = m_window->findChild<CustomDirectoriesDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->field()->text(), QString());
        QCOMPARE(dialog->findChildren<QToolButton *>(QStringLiteral("removeSubfolder")).size(), 1);
        QCOMPARE(page->state().folderSettings().customDirectories(), QStringList{QStringLiteral("Print_Final_A_old")});

        dialog->field()->setText(QStringLiteral(".."));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY(bannerText().contains(QStringLiteral("This name cannot be a folder name.")));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("options_subfolders_dialog.png"), 400));

        QTest::mouseClick(dialog->findChild<QToolButton *>(QStringLiteral("removeSubfolder")), Qt::LeftButton);
        QTRY_VERIFY((dialog = m_window->findChild<CustomDirectoriesDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->findChildren<QToolButton *>(QStringLiteral("removeSubfolder")).size(), 0);
        QCOMPARE(page->state().folderSettings().customDirectories(), QStringList());
    }

    void subfolderDialog_atTheLimit_tellsAndStays()
    {
        DatabaseHelper::instance().settings().clearCache();
        OptionsScreen *page = showPage();
        for (int i = 1; i <= 10; ++i)
            page->state().folderSettings().addDirectory(QStringLiteral("F%1").arg(i));
        CustomDirectoriesDialog *dialog =
            CustomDirectoriesDialog::showFor(m_window.get(), page->state().folderSettings());
        dialog->field()->setText(QStringLiteral("F11"));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->field()->text(), QStringLiteral("F11"));
        QCOMPARE(page->state().folderSettings().customDirectories().size(), 10);
        QTRY_VERIFY(bannerText().contains(QStringLiteral("You can add up to 10 subfolders.")));
        dialog->reject();
    }

    // A subfolder's long or strange name keeps to its row of the dialog: cut with "…" before its delete button (whole
    // in the tool tip), and an override in it turns only the name.
    void subfolderDialog_keepsLongAndStrangeNamesInTheRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("250 characters") << QString(250, u'n') << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("250 characters ending in an override")
            << QString(240, u'b') + QStringLiteral("\u202Efdp.exe") << true;
    }
    void subfolderDialog_keepsLongAndStrangeNamesInTheRow()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        DatabaseHelper::instance().settings().clearCache();
        OptionsScreen *page = showPage();
        page->state().folderSettings().addDirectory(name);
        QCOMPARE(page->state().folderSettings().customDirectories(), QStringList{name});
        CustomDirectoriesDialog *dialog =
            CustomDirectoriesDialog::showFor(m_window.get(), page->state().folderSettings());
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        QTRY_VERIFY(dialog->isVisible());
        auto *remove = dialog->findChild<QToolButton *>(QStringLiteral("removeSubfolder"));
        QVERIFY(remove);
        QTRY_VERIFY(remove->isVisible());
        QVERIFY2(remove->mapTo(m_window.get(), QPoint(remove->width() - 1, 0)).x() < m_window->width(),
                 qPrintable(QString::number(remove->mapTo(m_window.get(), QPoint(remove->width() - 1, 0)).x())));
        auto *label = remove->parentWidget()->findChild<ClampedLabel *>();
        QVERIFY(label);
        QCOMPARE(label->text(), name);
        const QString shown = label->shownText();
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        QVERIFY2(quorvel::tests::readsAsItsFolder(shown), qPrintable(shown));
        QVERIFY(
            quorvel::tests::savePngIfAsked(m_window.get(),
                                           QStringLiteral("options_subfolder_%1.png")
                                               .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')),
                                           400));
    }

    void switches_showAndStoreTheirSettings()
    {
        OptionsScreen *page = showPage();
        QTRY_VERIFY(page->folders()->openFolderBox()->isChecked());
        page->folders()->openFolderBox()->click();
        page->folders()->copyConfirmationBox()->click();
        QTRY_VERIFY(!quorvel::tests::await(DatabaseHelper::instance().settings().shouldOpenFolderAfterOrderCreation()));
        QTRY_VERIFY(quorvel::tests::await(DatabaseHelper::instance().settings().shouldCopyOrderConfirmationText()));
    }

    // The hourly rate and the monthly goal are money fields: shown as stored (95.50 is "95.5", not "95"), kept
    // unchanged by a save, and storing what they show once typed into.
    void basicsFigures_storeWhatTheyShow_data() { quorvel::tests::addTypedAmountRows(); }
    void basicsFigures_storeWhatTheyShow()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QVariant, amount);
        SettingsStore &settings = DatabaseHelper::instance().settings();
        quorvel::tests::await(settings.insertOrUpdateSetting(settings_keys::kCatalogName, QStringLiteral("Orders")));
        quorvel::tests::await(settings.insertOrUpdateSetting(settings_keys::kDefaultRate, QStringLiteral("95.50")));
        quorvel::tests::await(
            settings.insertOrUpdateUser(QStringLiteral("Studio"), QString(), QString(), QString(), 4800.75));
        OptionsScreen *page = showPage();
        clickHeader(page, Section::basics);
        settle();
        auto *rate = page->findChild<QLineEdit *>(QStringLiteral("hourlyRateField"));
        auto *goal = page->findChild<QLineEdit *>(QStringLiteral("monthlyGoalField"));
        auto *save = page->findChild<QPushButton *>(QStringLiteral("saveUserDataButton"));
        QTRY_COMPARE(rate->text(), QStringLiteral("95.5"));
        QTRY_COMPARE(goal->text(), QStringLiteral("4800.75"));

        // Saved as it stands, nothing is rounded.
        QTRY_VERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        const auto saves = [this] {
            return std::count_if(
                m_script->notices.cbegin(), m_script->notices.cend(),
                [](const SettingsScript::Notice &notice) { return notice.message == QStringLiteral("Data saved."); });
        };
        QTRY_COMPARE(saves(), 1);
        QCOMPARE(storedRate(), std::optional(95.5));
        QCOMPARE(storedGoal(), std::optional(4800.75));

        for (QLineEdit *field : {rate, goal}) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, keys);
            QCOMPARE(field->text(), shown);
        }
        if (!amount.isValid()) {
            QVERIFY(!save->isEnabled());
            return;
        }
        QVERIFY(save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(saves(), 2);
        QCOMPARE(storedRate(), std::optional(amount.toDouble()));
        QCOMPARE(storedGoal(), std::optional(amount.toDouble()));
    }

    void colorDialog_fieldsEyedropperPresetsAndOk()
    {
        OptionsScreen *page = showPage();
        std::optional<QColor> chosen;
        const auto choose = [&chosen](const QColor &color) { chosen = color; };
        const auto eyedropper = []() -> QCoro::Task<std::optional<QColor>> {
            co_return SystemColorPicker::colorFromAnswer(QStringLiteral("#1A2B3C"));
        };
        ColorChoiceDialog *dialog = ColorChoiceDialog::showFor(m_window.get(), QColor(10, 20, 30), choose, eyedropper);
        QLineEdit *red = dialog->componentField(0);
        QCOMPARE(red->text(), QStringLiteral("10"));
        // Pasted whole: out of range, nothing changes.
        red->setText(QStringLiteral("300"));
        emit red->textEdited(red->text());
        QCOMPARE(dialog->dialogColor(), QColor(10, 20, 30));
        red->clear();
        QTest::keyClicks(red, QStringLiteral("007"));
        QCOMPARE(dialog->dialogColor(), QColor(7, 20, 30));
        QCOMPARE(dialog->componentField(1)->text(), QStringLiteral("20"));
        QTest::keyClicks(red, QStringLiteral("x"));
        QCOMPARE(red->text(), QStringLiteral("007"));

        QTest::mouseClick(dialog->eyedropperButton(), Qt::LeftButton);
        QTRY_COMPARE(dialog->dialogColor(), QColor(26, 43, 60));
        QCOMPARE(dialog->componentField(0)->text(), QStringLiteral("26"));
        QCOMPARE(dialog->componentField(1)->text(), QStringLiteral("43"));
        QCOMPARE(dialog->componentField(2)->text(), QStringLiteral("60"));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("options_color_dialog.png"), 100));

        // A click beside the card closes it and changes nothing.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(chosen, std::nullopt);

        dialog = ColorChoiceDialog::showFor(m_window.get(), QColor(10, 20, 30), choose, eyedropper);
        QTest::mouseClick(dialog->presetButton(2), Qt::LeftButton);
        QCOMPARE(chosen, std::optional(QColor::fromRgba(0xFF60827D)));
        QVERIFY(!dialog->isVisible());

        dialog = ColorChoiceDialog::showFor(m_window.get(), QColor(10, 20, 30), choose, eyedropper);
        dialog->componentField(2)->clear();
        QTest::keyClicks(dialog->componentField(2), QStringLiteral("25"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QCOMPARE(chosen, std::optional(QColor(10, 20, 25)));
        Q_UNUSED(page);
    }

    void passwordDialog_refusesBlanksAndMismatchesAndTrims()
    {
        showPage();
        QFuture<std::optional<QString>> answer = BackupPasswordDialog::ask(m_window.get(), QStringLiteral("Save"), true,
                                                                           QStringLiteral("Set backup password"));
        auto *dialog = m_window->findChild<BackupPasswordDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->passwordField()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(dialog->eyeButton(), Qt::LeftButton);
        QCOMPARE(dialog->confirmationField()->echoMode(), QLineEdit::Normal);

        dialog->passwordField()->setText(QStringLiteral("   "));
        dialog->confirmationField()->setText(QStringLiteral("   "));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY(bannerText().contains(QStringLiteral("Password cannot be empty.")));

        dialog->passwordField()->setText(QStringLiteral(" secret "));
        dialog->confirmationField()->setText(QStringLiteral("other"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY(bannerText().contains(QStringLiteral("Passwords do not match.")));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("options_password_dialog.png"), 300));

        dialog->confirmationField()->setText(QStringLiteral("secret  "));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result(), std::optional(QStringLiteral("secret")));

        // Cancelled: nothing.
        QTRY_VERIFY(!m_window->findChild<BackupPasswordDialog *>());
        answer = BackupPasswordDialog::ask(m_window.get(), QStringLiteral("Import"), false,
                                           QStringLiteral("Enter backup password"));
        dialog = m_window->findChild<BackupPasswordDialog *>();
        QVERIFY(!dialog->confirmationField());
        dialog->passwordField()->setText(QStringLiteral("typed"));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(answer.isFinished());
        QCOMPARE(answer.result(), std::nullopt);
    }

    // A saved backup password is said to be kept where this desktop keeps it, in every language.
    void databaseCard_saysWhereThePasswordIsKept_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("status");
        QTest::newRow("en") << "en"
                            << "Password: set (saved in the desktop's keyring)";
        QTest::newRow("pl") << "pl"
                            << "Hasło: ustawione (zapisane w pęku kluczy pulpitu)";
        QTest::newRow("de") << "de"
                            << "Passwort: festgelegt (im Schlüsselbund des Desktops gespeichert)";
        QTest::newRow("fr") << "fr"
                            << "Mot de passe : défini (enregistré dans le trousseau du bureau)";
        QTest::newRow("es") << "es"
                            << "Contraseña: configurada (guardada en el llavero del escritorio)";
    }
    void databaseCard_saysWhereThePasswordIsKept()
    {
        QFETCH(QString, language);
        quorvel::engine::SecureStore::setInstance(&m_keyring);
        quorvel::tests::await(m_keyring.write(BackupService::kPasswordKey, QStringLiteral("secret")));
        S::load(language);
        OptionsScreen *page = showPage();
        clickHeader(page, Section::database);
        auto *label = page->findChild<QLabel *>(QStringLiteral("passwordStatus"));
        QVERIFY(label);
        QFETCH(QString, status);
        QTRY_COMPARE(label->text(), status);
    }

    // The Database card over a locked or unreadable keyring: the password line says so, never "not set"; "Forget"
    // stays while a password may be stored and the box shows what is stored; with encryption off an unreadable
    // keyring is no error on the page, also after the language changes.
    void databaseCard_keyringLockedOrUnreadable_data()
    {
        QTest::addColumn<bool>("locked"); // else unreadable
        QTest::addColumn<bool>("encryption");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("forget");
        QTest::addColumn<int>("errors");
        QTest::newRow("locked, encryption on")
            << true << true << "Password: the keyring is locked; the password cannot be read now" << true << 1;
        QTest::newRow("no keyring, encryption off")
            << false << false << "Password: unknown; the keyring cannot be read" << false << 0;
    }
    void databaseCard_keyringLockedOrUnreadable()
    {
        QFETCH(bool, locked);
        QFETCH(bool, encryption);
        QFETCH(QString, status);
        QFETCH(bool, forget);
        QFETCH(int, errors);
        quorvel::engine::SecureStore::setInstance(&m_keyring);
        quorvel::tests::await(m_keyring.write(BackupService::kPasswordKey, QStringLiteral("secret")));
        const auto unlock = qScopeGuard([this] {
            m_keyring.setLocked(false);
            m_keyring.failAlways(std::nullopt);
            DatabaseHelper::instance().backups().setBackupEncryptionEnabled(false);
        });
        DatabaseHelper::instance().backups().setBackupEncryptionEnabled(encryption);
        if (locked)
            m_keyring.setLocked(true);
        else
            m_keyring.failAlways(QStringLiteral("no keychain service is available"));
        const auto errorNotices = [this] {
            return std::count_if(
                m_script->notices.cbegin(), m_script->notices.cend(),
                [](const SettingsScript::Notice &notice) { return notice.kind == SnackBarType::error; });
        };

        OptionsScreen *page = showPage();
        clickHeader(page, Section::database);
        settle();
        auto *label = page->findChild<QLabel *>(QStringLiteral("passwordStatus"));
        auto *forgetButton = page->findChild<QPushButton *>(QStringLiteral("forgetPasswordButton"));
        auto *box = page->findChild<QCheckBox *>(QStringLiteral("encryptBackupsBox"));
        QVERIFY(label && forgetButton && box);
        QTRY_COMPARE(label->text(), status);
        QCOMPARE(forgetButton->isVisibleTo(page), forget);
        QCOMPARE(box->isChecked(), encryption);
        QCOMPARE(errorNotices(), errors);
        page->findChild<QScrollArea *>()->ensureWidgetVisible(forgetButton->parentWidget(), 0, 0);
        QVERIFY(quorvel::tests::savePngIfAsked(
            m_window.get(), QStringLiteral("options_keyring_%1.png").arg(locked ? "locked" : "unreadable"), 900));

        // Another language: the line in it, and no new error.
        S::load(QStringLiteral("pl"));
        page = showPage();
        clickHeader(page, Section::database);
        settle();
        label = page->findChild<QLabel *>(QStringLiteral("passwordStatus"));
        QTRY_COMPARE(label->text(), locked ? QStringLiteral("Hasło: pęk kluczy jest zablokowany; nie można teraz "
                                                            "odczytać hasła")
                                           : QStringLiteral("Hasło: nieznane; nie można odczytać pęku kluczy"));
        QCOMPARE(errorNotices(), 2 * errors);
        S::load(QStringLiteral("en"));
    }

    // The page with each section open, in both languages, for a person to look at.
    void rendered_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void rendered()
    {
        QFETCH(QString, language);
        S::load(language);
        OptionsScreen *page = showPage();
        QTest::qWait(900); // the cards' entry
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("options_%1_closed.png").arg(language)));
        auto *scroll = page->findChild<QScrollArea *>();
        for (int i = 0; i < OptionsScreenState::kSectionCount; ++i) {
            clickHeader(page, Section(i));
            settle();
            scroll->ensureWidgetVisible(page->section(Section(i)), 0, 0);
            QVERIFY(quorvel::tests::savePngIfAsked(
                m_window.get(), QStringLiteral("options_%1_section%2.png").arg(language).arg(i), 50));
            clickHeader(page, Section(i));
            settle();
        }
    }
};

QUORVEL_TEST_MAIN(TestOptionsScreen)

#include "tst_options_screen.moc"
