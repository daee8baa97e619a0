// The Basics card's state over a temporary database: the orders root choice, when a save is offered, what a save
// stores, and the logo.
#include "app/data/db/settings_keys.h"
#include "app/settings/basics/basics_settings.h"
#include "tests/support/await.h"
#include "tests/support/options_state_fixture.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

using quorvel::tests::SettingsScript;

Q_DECLARE_METATYPE(SettingsScript::Write)

using namespace quorvel::app;
using namespace quorvel;
using quorvel::tests::await;

class TestBasicsSettings : public quorvel::tests::OptionsStateFixture {
    Q_OBJECT
private slots:
    void init() { freshWorld(); }

    void selectDirectory_data()
    {
        QTest::addColumn<QString>("picked"); // null: cancelled
        QTest::addColumn<SettingsScript::Write>("write");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("stored");
        QTest::newRow("cancelled") << QString() << SettingsScript::Write::passes << QString() << false;
        QTest::newRow("write refused")
            << "{new}" << SettingsScript::Write::refused
            << "Błąd|Quorvel doesn't have permission to write to the selected directory. Choose another location."
            << false;
        QTest::newRow("write test fails") << "{new}" << SettingsScript::Write::throws
                                          << "Błąd|Błąd podczas wybierania ścieżki: the drive went away" << false;
        QTest::newRow("chosen") << "{new}" << SettingsScript::Write::passes << QString() << true;
    }
    void selectDirectory()
    {
        QFETCH(QString, picked);
        QFETCH(SettingsScript::Write, write);
        QFETCH(QString, notice);
        QFETCH(bool, stored);
        const QString folder = m_world->base() + QStringLiteral("/elsewhere");
        if (!picked.isNull())
            m_script->picked = folder;
        m_script->write = write;
        auto state = makeState();
        await(state->loadSettings());
        await(state->basics().selectDirectory());
        QCOMPARE(m_script->pickTitles, QStringList{QStringLiteral("Select path to Orders directory")});
        QCOMPARE(noticeTexts(), notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(setting(settings_keys::kDirectoryPath), std::optional(stored ? folder : m_world->root()));
        QCOMPARE(state->basics().ordersRoot(), std::optional(stored ? folder : m_world->root()));
        QTRY_COMPARE(m_script->bookmarked, stored ? QStringList{folder} : QStringList());
    }

    // Save is offered only with a root folder, a folder name, a rate and a goal that read as amounts.
    void saveEnabled_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("complete") << "/r"
                                  << "Orders"
                                  << "120"
                                  << "0" << true;
        QTest::newRow("no root") << ""
                                 << "Orders"
                                 << "120"
                                 << "5000" << false;
        QTest::newRow("no folder name") << "/r"
                                        << ""
                                        << "120"
                                        << "5000" << false;
        QTest::newRow("no rate") << "/r"
                                 << "Orders"
                                 << ""
                                 << "5000" << false;
        QTest::newRow("no goal") << "/r"
                                 << "Orders"
                                 << "120"
                                 << "" << false;
        QTest::newRow("a rate of 20 digits") << "/r"
                                             << "Orders"
                                             << "12345678901234567890"
                                             << "5000" << false;
        QTest::newRow("a goal of 20 digits") << "/r"
                                             << "Orders"
                                             << "120"
                                             << "12345678901234567890" << false;
        QTest::newRow("amounts with decimals") << "/r"
                                               << "Orders"
                                               << "95,50"
                                               << "7500.5" << true;
        QTest::newRow("letters are dropped") << "/r"
                                             << "Orders"
                                             << "12a0"
                                             << "5k" << true;
    }
    void saveEnabled()
    {
        QFETCH(QString, root);
        QFETCH(QString, folder);
        QFETCH(QString, rate);
        QFETCH(QString, goal);
        QFETCH(bool, enabled);
        store(settings_keys::kDirectoryPath, root);
        auto state = makeState();
        await(state->loadSettings());
        state->basics().setFolderName(folder);
        state->basics().setRateText(rate);
        state->basics().setGoalText(goal);
        QCOMPARE(state->basics().isSaveEnabled(), enabled);
    }

    void save_storesEverythingOnceAndStartsAfresh()
    {
        store(settings_keys::kDefaultRate, QStringLiteral("85.5"));
        auto state = makeState();
        await(state->loadSettings());
        await(state->basics().loadUser());
        // The rate shown unrounded and saved unchanged, the goal typed with a decimal comma.
        QCOMPARE(state->basics().rateText(), QStringLiteral("85.5"));
        state->basics().setGoalText(QStringLiteral("9000,25"));
        state->basics().setFolderName(QStringLiteral("Zlecenia"));
        QSignalSpy freshHome(&m_root, &RootNotifier::freshHomeRequested);
        await(state->basics().saveUserData());
        await(state->basics().saveUserData());
        QCOMPARE(freshHome.count(), 2);
        QCOMPARE(userRows().size(), 1);
        QVERIFY2(userRows().first().endsWith(QStringLiteral("|9000.25")), qPrintable(userRows().first()));
        QCOMPARE(setting(settings_keys::kDefaultRate), std::optional(QStringLiteral("85.5")));
        QCOMPARE(setting(settings_keys::kCatalogName), std::optional(QStringLiteral("Zlecenia")));
        QCOMPARE(noticeTexts().last(), QStringLiteral("Sukces|Dane zapisane pomyślnie."));
    }

    // The largest amounts keep their cents through a save, unchanged or typed.
    void save_keepsLargeAmountsToTheCent()
    {
        store(settings_keys::kDefaultRate, QStringLiteral("9999999999999.99"));
        auto state = makeState();
        await(state->loadSettings());
        await(state->basics().loadUser());
        QCOMPARE(state->basics().rateText(), QStringLiteral("9999999999999.99"));
        state->basics().setGoalText(QStringLiteral("1234567890123,45"));
        state->basics().setFolderName(QStringLiteral("Zlecenia"));
        await(state->basics().saveUserData());
        QCOMPARE(setting(settings_keys::kDefaultRate), std::optional(QStringLiteral("9999999999999.99")));
        QVERIFY2(userRows().first().endsWith(QStringLiteral("|1234567890123.45")), qPrintable(userRows().first()));
    }

    void logo_isStoredBesideTheDatabaseAsA800PixelPng()
    {
        const QString picture = m_world->base() + QStringLiteral("/photo.jpeg");
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(picture, "JPEG"));
        auto state = makeState();
        state->basics().setGoalText(QStringLiteral("100"));
        m_script->image = picture;
        await(state->basics().pickLogoFile());
        const QString logo = m_world->databaseFolder() + QStringLiteral("/logo_photo.jpeg");
        QCOMPARE(state->basics().logoPath(), std::optional(logo));
        QImageReader reader(logo);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(800, 600));
        QVERIFY2(userRows() == QStringList{QStringLiteral("|") + logo + QStringLiteral("|100.0")},
                 qPrintable(userRows().join(QLatin1Char(';'))));
        QCOMPARE(m_script->snackbars,
                 QStringList{QStringLiteral("Logo zostało zoptymalizowane i zapisane pomyślnie.")});

        // A file that is no picture changes nothing and says nothing.
        const QString text = m_world->base() + QStringLiteral("/notes.png");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
        file.close();
        await(state->basics().scaleImage(text));
        QCOMPARE(state->basics().logoPath(), std::optional(logo));
        QVERIFY(!QFile::exists(m_world->databaseFolder() + QStringLiteral("/logo_notes.png")));
        QCOMPARE(m_script->snackbars.size(), 1);

        // A cancelled choice says so.
        m_script->image.reset();
        await(state->basics().pickLogoFile());
        QCOMPARE(noticeTexts().last(), QStringLiteral("Info|Wybór pliku został anulowany."));
    }
};

QUORVEL_TEST_MAIN(TestBasicsSettings)
#include "tst_basics_settings.moc"
