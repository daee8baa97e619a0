#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/folders/correction_folders.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "tests/support/orders_screen_parts.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

Q_DECLARE_METATYPE(DateFormatOption)

namespace {
const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 7, 30));
} // namespace

class TestCorrectionFolders : public QObject {
    Q_OBJECT
    quorvel::tests::OrderScreenFixture m_fixture{kNow};

    QString root() const { return m_fixture.folder() + QStringLiteral("/root"); }
    QString orderFolder() const { return root() + QStringLiteral("/Orders/Atelier/1_Plakat"); }
    QString work() const { return orderFolder() + QStringLiteral("/Ewa_10.00-20-02-2026"); }

    // The order with its folders (made or not), the screen's parts over it, and the revision folders made for it.
    struct Setup {
        std::unique_ptr<tests::OrdersScreenParts> screen;
        std::unique_ptr<OrderFolderAvailability> folders;
        std::unique_ptr<CorrectionFolders> corrections;
    };
    Setup open(bool makeOrderFolder, bool makeWorkFolder)
    {
        await(m_fixture.db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), root()));
        QDir().mkpath(root() + QStringLiteral("/Orders"));
        if (makeWorkFolder)
            QDir().mkpath(work());
        else if (makeOrderFolder)
            QDir().mkpath(orderFolder());
        Setup setup;
        setup.screen =
            m_fixture.openScreen(QStringLiteral("nazwisko_osoby_zamawiajacej, opis_zlecenia, sciezka_katalogu"),
                                 QStringLiteral("'Ewa', 'Plakat', '%1'").arg(work()));
        OrderFolderAvailability::Options options;
        OrdersCardScreenState &state = setup.screen->state;
        options.clients = [&state] { return state.clients(); };
        options.synchronizeOrderField = [&state](qint64 id, const QString &column, const QVariant &value) {
            state.synchronizeOrderField(id, column, value);
        };
        setup.folders = std::make_unique<OrderFolderAvailability>(m_fixture.db().orders(), m_fixture.db().settings(),
                                                                  m_fixture.db().files(), options);
        setup.corrections =
            std::make_unique<CorrectionFolders>(*setup.folders, m_fixture.db().storageHealth(), m_fixture.formats());
        return setup;
    }

private slots:
    void init() { m_fixture.start(QStringLiteral("corrections")); }
    void cleanup() { m_fixture.stop(); }

    void folderName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<DateFormatOption>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << "en" << DateFormatOption::dmyDots << "_Revisions_05.03.2026_09-07";
        QTest::newRow("slashes become dashes") << "en" << DateFormatOption::dmySlashes << "_Revisions_05-03-2026_09-07";
        QTest::newRow("Polish") << "pl" << DateFormatOption::ymdDashes << "_Poprawki_2026-03-05_09-07";
        QTest::newRow("German") << "de_AT" << DateFormatOption::dmyDots << "_Korrekturen_05.03.2026_09-07";
        QTest::newRow("Spanish") << "es" << DateFormatOption::dmyDots << "_Revisiones_05.03.2026_09-07";
        QTest::newRow("French") << "fr" << DateFormatOption::mdySlashes << "_Corrections_03-05-2026_09-07";
        QTest::newRow("any other language") << "pt" << DateFormatOption::dmyDots << "_Revisions_05.03.2026_09-07";
    }
    void folderName()
    {
        QFETCH(QString, language);
        QFETCH(DateFormatOption, format);
        QFETCH(QString, name);
        await(m_fixture.formats().setFormat(format));
        Setup setup = open(false, false);
        QCOMPARE(setup.corrections->buildCorrectionFolderName(kNow, language), name);
        QCOMPARE(CorrectionFolders::sanitizeFolderSegment(QStringLiteral("a\\b/c:d\"e*f?g<h>i|j")),
                 QStringLiteral("a-b-c-d-e-f-g-h-i-j"));
    }

    // Three revisions within one minute: name, name_1, name_2, beside the work folder; a lost work folder is made
    // again first.
    void madeBesideTheWorkFolder_data()
    {
        QTest::addColumn<bool>("workFolderThere");
        QTest::newRow("work folder there") << true;
        QTest::newRow("work folder lost, order folder there") << false;
    }
    void madeBesideTheWorkFolder()
    {
        QFETCH(bool, workFolderThere);
        Setup setup = open(true, workFolderThere);
        auto window = tests::programWindow();
        QStringList made;
        for (int i = 0; i < 3; ++i) {
            const std::optional<QString> path =
                await(setup.corrections->ensureCorrectionFolderReady(setup.screen->shown(5), window.get()));
            QVERIFY(path);
            QVERIFY(QFileInfo(*path).isDir());
            QCOMPARE(QFileInfo(*path).path(), QFileInfo(m_fixture.stored(QStringLiteral("sciezka_katalogu"))).path());
            made << QFileInfo(*path).fileName();
        }
        QCOMPARE(made, (QStringList{"_Revisions_05.03.2026_09-07", "_Revisions_05.03.2026_09-07_1",
                                    "_Revisions_05.03.2026_09-07_2"}));
        QVERIFY(QFileInfo(m_fixture.stored(QStringLiteral("sciezka_katalogu"))).isDir());
        QVERIFY(!window->findChild<CustomTopSnackBar *>());
    }

    // Without its order folder the order gets the folder-missing notice, no dialog; storage that is not ready shows
    // its dialog and then the general notice.
    void refused()
    {
        Setup setup = open(false, false);
        auto window = tests::programWindow();
        QVERIFY(!await(setup.corrections->ensureCorrectionFolderReady(setup.screen->shown(5), window.get())));
        CustomTopSnackBar *notice = nullptr;
        QTRY_VERIFY((notice = window->findChild<CustomTopSnackBar *>()));
        QCOMPARE(notice->title(), QStringLiteral("Unable to save"));
        QCOMPARE(notice->message(), QStringLiteral("The order folder no longer exists in its original location."));
        QVERIFY(!window->findChild<QuorvelDialog *>());
        delete notice;

        QFile blocker(m_fixture.folder() + QStringLiteral("/a-file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        await(m_fixture.db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), blocker.fileName()));
        m_fixture.db().storageHealth().resetForTests();
        auto pending = setup.corrections->ensureCorrectionFolderReady(setup.screen->shown(5), window.get());
        QuorvelDialog *storage = nullptr;
        QTRY_VERIFY((storage = window->findChild<QuorvelDialog *>(QStringLiteral("storageIssueDialog"))));
        storage->reject();
        QVERIFY(!await(std::move(pending)));
        QTRY_VERIFY((notice = window->findChild<CustomTopSnackBar *>()));
        QCOMPARE(notice->message(), QStringLiteral("Saving the dropped files failed. Please try again."));
    }

    // A revision folder that the system will not make says so, with why, and nothing is made.
    void folderNotMade_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cause");
        QTest::newRow("access denied") << EACCES << "access was denied";
        QTest::newRow("read-only drive") << EROFS << "the drive is read-only";
        QTest::newRow("full drive") << ENOSPC << "the drive is full";
    }
    void folderNotMade()
    {
        QFETCH(int, code);
        QFETCH(QString, cause);
        Setup setup = open(true, true);
        auto disk = std::make_shared<tests::ScriptedDisk>();
        disk->refuseFoldersIn(orderFolder(), code);
        m_fixture.db().storageHealth().setFileSystem(disk);
        const auto realDisk = qScopeGuard([this] { m_fixture.db().storageHealth().setFileSystem(nullptr); });
        auto window = tests::programWindow();
        QVERIFY(!await(setup.corrections->ensureCorrectionFolderReady(setup.screen->shown(5), window.get())));
        CustomTopSnackBar *notice = tests::shownNotice(window.get(), 5000);
        QVERIFY(notice);
        QCOMPARE(notice->message(),
                 QStringLiteral("The revision was not added: its folder _Revisions_05.03.2026_09-07 could not be made "
                                "(%1).")
                     .arg(cause));
        QCOMPARE(QDir(orderFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Ewa_10.00-20-02-2026"});
    }
};

QUORVEL_TEST_MAIN(TestCorrectionFolders)
#include "tst_correction_folders.moc"
