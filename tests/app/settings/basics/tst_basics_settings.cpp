// The Basics card's state over a temporary database: the orders root choice, when a save is offered, what a save
// stores, and the logo.
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/data/storage/file_manager.h"
#include "app/settings/basics/basics_section.h"
#include "app/settings/basics/basics_settings.h"
#include "app/settings/basics/storage_status_tile.h"
#include "app/ui/widgets/clamped_label.h"
#include "tests/support/await.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/options_state_fixture.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

using quorvel::tests::SettingsScript;

Q_DECLARE_METATYPE(SettingsScript::Write)

using namespace quorvel::app;
using namespace quorvel;
using quorvel::tests::await;

namespace {

// The section in the window, laid out as the page lays it, with the status tile's lines shown.
BasicsSection *shownSection(BasicsSettings &basics, QWidget *window)
{
    auto *section = new BasicsSection(basics, window);
    section->show();
    section->refresh();
    const int height = section->heightForWidth(window->width());
    section->resize(window->width(), height > 0 ? height : section->sizeHint().height());
    return section;
}

} // namespace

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
            << "Error|Quorvel doesn't have permission to write to the selected directory. Choose another location."
            << false;
        QTest::newRow("write test fails") << "{new}" << SettingsScript::Write::throws
                                          << "Error|Error while choosing the path: the drive went away" << false;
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
        QCOMPARE(noticeTexts().last(), QStringLiteral("Success|Data saved."));
    }

    // Large amounts keep their cents through a save: a stored one from before the largest amount was set, unchanged,
    // and the largest a field takes, typed.
    void save_keepsLargeAmountsToTheCent()
    {
        store(settings_keys::kDefaultRate, QStringLiteral("9999999999999.99"));
        auto state = makeState();
        await(state->loadSettings());
        await(state->basics().loadUser());
        QCOMPARE(state->basics().rateText(), QStringLiteral("9999999999999.99"));
        state->basics().setGoalText(QStringLiteral("999999999,99"));
        state->basics().setFolderName(QStringLiteral("Zlecenia"));
        await(state->basics().saveUserData());
        QCOMPARE(setting(settings_keys::kDefaultRate), std::optional(QStringLiteral("9999999999999.99")));
        const QStringList rows = userRows();
        QCOMPARE(rows.size(), 1);
        QVERIFY2(rows.first().endsWith(QStringLiteral("|999999999.99")), qPrintable(rows.first()));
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
        QCOMPARE(m_script->snackbars, QStringList{QStringLiteral("The logo was optimized and saved.")});

        // A file that is no picture changes nothing and says why (logoRefused below has every kind).
        const QString text = m_world->base() + QStringLiteral("/notes.png");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
        file.close();
        await(state->basics().scaleImage(text));
        QCOMPARE(state->basics().logoPath(), std::optional(logo));
        QVERIFY(!QFile::exists(m_world->databaseFolder() + QStringLiteral("/logo_notes.png")));
        QCOMPARE(m_script->snackbars.size(), 1);
        QCOMPARE(noticeTexts().last(), QStringLiteral("Error|Cannot load notes.png. Only image files are supported."));

        // A cancelled choice says so.
        m_script->image.reset();
        await(state->basics().pickLogoFile());
        QCOMPARE(noticeTexts().last(), QStringLiteral("Info|No file was chosen."));
    }

    // A file that gives no logo leaves the logo as it was and says why, in the words the reference board uses: no
    // regular file and no picture alike, a picture too large to decode apart.
    void logoRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("notice");
        const QString invalid = QStringLiteral("Error|Cannot load %1. Only image files are supported.");
        const QString large = QStringLiteral("Error|Cannot load %1. The image is too large to open.");
        QTest::newRow("named pipe") << "pipe" << invalid.arg("pipe.png");
        QTest::newRow("socket") << "socket" << invalid.arg("socket.png");
        QTest::newRow("undecodable") << "broken" << invalid.arg("broken.png");
        QTest::newRow("header past the pixel bound") << "huge" << large.arg("huge.png");
        QTest::newRow("past the reader's allocation") << "allocation" << large.arg("allocation.png");
    }
    void logoRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, notice);
        const QString path = m_world->base() + QLatin1Char('/') + kind + QStringLiteral(".png");
        if (kind == QLatin1String("pipe")) {
            QVERIFY(!quorvel::tests::makeNamedPipe(path).isEmpty());
        } else if (kind == QLatin1String("socket")) {
            if (quorvel::tests::makeSocketEntry(path).isEmpty())
                QSKIP("the system made no socket entry");
        } else {
            QByteArray bytes("not a picture");
            if (kind == QLatin1String("huge"))
                bytes = quorvel::tests::claimedSizePng(QSize(9000, 9000));
            else if (kind == QLatin1String("allocation"))
                bytes = quorvel::tests::claimedSizePng(QSize(6000, 6000));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        auto state = makeState();
        await(state->basics().scaleImage(path));
        QCOMPARE(state->basics().logoPath(), std::nullopt);
        QCOMPARE(noticeTexts(), QStringList{notice});
        QCOMPARE(m_script->snackbars, QStringList());
    }

    // A long or strange folder name in the picked path keeps the storage tile inside the panel: the path wraps and is
    // cut with "…" after a few lines (whole in the tool tip), and an override in a folder's name turns only the path,
    // never the tile's words.
    void storageTile_keepsALongOrStrangePathInside_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("cut");
        QTest::newRow("250 characters") << QString(250, u'n') << true;
        QTest::newRow("250 characters, twice") << QString(250, u'n') + u'/' + QString(250, u'm') << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("an override, then a name") << QStringLiteral("App4 \u202Eevil") << false;
    }
    void storageTile_keepsALongOrStrangePathInside()
    {
        QFETCH(QString, folder);
        QFETCH(bool, cut);
        const QString picked = m_world->base() + u'/' + folder;
        QVERIFY(QDir().mkpath(picked));
        m_script->picked = picked;
        auto state = makeState();
        await(state->loadSettings());
        await(state->basics().selectDirectory());
        await(state->basics().refreshStorageStatus(true));
        auto window = quorvel::tests::programWindow(QSize(428, 700));
        BasicsSection *section = shownSection(state->basics(), window.get());
        auto *tile = section->findChild<StorageStatusTile *>();
        QVERIFY(tile && tile->isVisible());
        QVERIFY2(section->minimumSizeHint().width() <= 428,
                 qPrintable(QString::number(section->minimumSizeHint().width())));
        auto *path = tile->findChild<ClampedLabel *>(QStringLiteral("storagePath"));
        QVERIFY(path);
        QVERIFY(path->mapTo(window.get(), QPoint(path->width() - 1, 0)).x() < 428);
        const QString shown = path->shownText();
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        const QStringList lines = shown.split(u'\n');
        // The first line opens with the program's words, and an override in the path turns nothing.
        QVERIFY2(lines.first().startsWith(QStringLiteral("Selected path: ")), qPrintable(lines.first()));
        for (const QString &line : lines)
            QVERIFY2(quorvel::tests::readsAsItsFolder(line), qPrintable(line));
        QVERIFY2(tile->pathText().startsWith(QStringLiteral("Selected path: ")), qPrintable(tile->pathText()));
        QVERIFY(quorvel::tests::savePngIfAsked(
            section, QStringLiteral("basics_storage_path_%1.png")
                         .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').replace(u',', u'_'))));
    }

    // The orders folder itself, picked as the button's label invites, is taken as the orders folder: its parent is
    // stored, and the next client's and order's folders go into the one tree with the client folders already there.
    void selectDirectory_ordersFolderItself()
    {
        const qint64 acme = m_world->addClient(QStringLiteral("Acme"));
        m_world->addOrderWithFolder(acme, QStringLiteral("Acme"), 1);
        m_world->file().exec(QStringLiteral("UPDATE klient SET directory_path = %1")
                                 .arg(quorvel::tests::OrderFolderWorld::quoted(m_world->catalog() + "/Acme")));
        // The user moves the whole tree elsewhere and picks the orders folder in it.
        const QString moved = m_world->base() + QStringLiteral("/Work");
        QVERIFY(QDir().rename(m_world->root(), moved));
        m_script->picked = moved + QStringLiteral("/Orders");
        auto state = makeState();
        await(state->loadSettings());
        await(state->basics().selectDirectory());
        QCOMPARE(setting(settings_keys::kDirectoryPath), std::optional(moved));
        QCOMPARE(state->basics().ordersRoot(), std::optional(moved));
        QCOMPARE(state->basics().selectedPathValue(), moved + QStringLiteral("/Orders"));
        QTRY_COMPARE(state->basics().shownFolderExists(), std::optional(true));
        // The client's folder is at the new place: nothing to tell.
        QCOMPARE(noticeTexts(), QStringList());

        FileManager &files = DatabaseHelper::instance().files();
        QCOMPARE(await(files.createClientDirectory(QStringLiteral("Bolt"))), moved + QStringLiteral("/Orders/Bolt"));
        const QString work =
            await(files.createOrderDirectory(QStringLiteral("Acme"), QStringLiteral("2"), QStringLiteral("Ewa"),
                                             QStringLiteral("2024-03-18T10:00:00"), QString()));
        QVERIFY2(work.startsWith(moved + QStringLiteral("/Orders/Acme/")), qPrintable(work));
        QVERIFY(!QFileInfo::exists(moved + QStringLiteral("/Orders/Orders")));

        await(state->basics().refreshStorageStatus(true));
        auto window = quorvel::tests::programWindow(QSize(428, 700));
        BasicsSection *section = shownSection(state->basics(), window.get());
        auto *tile = section->findChild<StorageStatusTile *>();
        QCOMPARE(tile->statusText(), QStringLiteral("Status: Ok"));
        QCOMPARE(tile->pathText(), QStringLiteral("Selected path: %1/Orders").arg(moved));
        QVERIFY(quorvel::tests::savePngIfAsked(section, QStringLiteral("basics_orders_folder_picked.png")));
    }

    // A pick that sends new folders apart from the client folders says so, and the tile tells that the orders
    // folder there does not exist yet.
    void selectDirectory_apartFromTheClientsIsSaid_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown"); // the picked folder's name as the notice and the tile show it
        QTest::newRow("plain") << QStringLiteral("elsewhere") << QStringLiteral("elsewhere");
        // An override in a folder's name turns nothing: neither the path nor the sentence's words after it.
        QTest::newRow("an override in the folder's name") << QStringLiteral("Evil\u202Efdp") << QStringLiteral("Evilfdp");
    }
    void selectDirectory_apartFromTheClientsIsSaid()
    {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        m_world->addClient(QStringLiteral("Acme"));
        QVERIFY(QDir().mkpath(m_world->catalog() + QStringLiteral("/Acme/_Docs")));
        m_world->file().exec(QStringLiteral("UPDATE klient SET directory_path = %1")
                                 .arg(quorvel::tests::OrderFolderWorld::quoted(m_world->catalog() + "/Acme")));
        const QString elsewhere = m_world->base() + u'/' + folder;
        const QString shownOrders = QStringLiteral("%1/%2/Orders").arg(m_world->base(), shown);
        QVERIFY(QDir().mkpath(elsewhere));
        m_script->picked = elsewhere;
        auto state = makeState();
        await(state->loadSettings());
        // The probe answered for the orders folder in use before the pick.
        await(state->basics().refreshStorageStatus(true));
        await(state->basics().selectDirectory());
        QCOMPARE(setting(settings_keys::kDirectoryPath), std::optional(elsewhere));
        QCOMPARE(noticeTexts(),
                 QStringList{QStringLiteral("Info|New client and order folders will be made in %1, but your "
                                            "clients' folders are in %2. If you moved the orders folder, use "
                                            "\"Migrate Orders directory\" instead, so that each client's orders stay "
                                            "with its documents.")
                                 .arg(shownOrders, m_world->catalog())});
        QTRY_COMPARE(state->basics().shownFolderExists(), std::optional(false));

        // The tile does not call a folder that is not there "Ok".
        auto window = quorvel::tests::programWindow(QSize(428, 700));
        BasicsSection *section = shownSection(state->basics(), window.get());
        auto *tile = section->findChild<StorageStatusTile *>();
        QVERIFY(tile && tile->isVisible());
        QCOMPARE(tile->statusText(), QStringLiteral("Status: Folder not found"));
        QCOMPARE(tile->pathText(), QStringLiteral("Selected path: ") + shownOrders);
        QVERIFY(quorvel::tests::savePngIfAsked(
            section, QStringLiteral("basics_apart_from_clients_%1.png")
                         .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').replace(u'\'', u'_'))));
    }
};

QUORVEL_TEST_MAIN(TestBasicsSettings)
#include "tst_basics_settings.moc"
