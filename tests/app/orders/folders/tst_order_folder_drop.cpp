#include "app/core/local_files.h"
#include "app/core/native_path.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/orders/folders/order_folder_drop.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/folder_drop/drop_file_names.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/full_drive.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/orders_screen_parts.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

namespace {

const QDateTime kNow(QDate(2024, 3, 10), QTime(9, 0));
// The order folder of the tests inside the catalog, and its work folder.
const QString kOrderFolder = QStringLiteral("Orders/Acme/Acme.1");
const QString kWorkFolder = QStringLiteral("Orders/Acme/Acme.1/Ewa_10.00-01-03-2024");

struct Notice {
    QString title;
    QString message;
};

// Lays out entries below `root`: "a/b/" a folder, "a/b->target" a link, anything else a file holding its own path
// (or the text after "=").
void lay(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        if (entry.endsWith(u'/')) {
            QVERIFY(QDir().mkpath(root + u'/' + entry));
            continue;
        }
        if (entry.contains(QStringLiteral("->"))) {
            const QString link = root + u'/' + entry.section(QStringLiteral("->"), 0, 0);
            QVERIFY(QDir().mkpath(QFileInfo(link).path()));
            QVERIFY(QFile::link(entry.section(QStringLiteral("->"), 1), link));
            continue;
        }
        const QString path = root + u'/' + entry.section(u'=', 0, 0);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((entry.contains(u'=') ? entry.section(u'=', 1) : entry).toUtf8());
    }
}

// What lies below `folder`, relative to it and sorted: folders end in "/", links show where they point, files show
// what they hold.
QStringList contentsOf(const QString &folder)
{
    QStringList entries;
    QDirIterator walk(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo info(path);
        const QString relative = QDir(folder).relativeFilePath(path);
        if (info.isSymLink()) {
            entries << relative + QStringLiteral("->") + QFile::symLinkTarget(path).section(u'/', -1);
        } else if (info.isDir()) {
            entries << relative + u'/';
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            entries << relative + u'=' + QString::fromUtf8(file.readAll());
        }
    }
    entries.sort();
    return entries;
}

FileConflictAnswer answerOf(const QString &text)
{
    if (text == QLatin1String("replace"))
        return FileConflictAnswer{ConflictResolution::replace, DropFileNames::kDefaultPrefix};
    if (text.startsWith(QLatin1String("prefix:")))
        return FileConflictAnswer{ConflictResolution::prefix, text.mid(7)};
    return FileConflictAnswer{ConflictResolution::cancel, DropFileNames::kDefaultPrefix};
}

QCoro::Task<FileConflictAnswer> scripted(QStringList *asked, QStringList *answers, QString name)
{
    asked->append(name);
    co_return answerOf(answers->isEmpty() ? QStringLiteral("cancel") : answers->takeFirst());
}

// Tells when a batch has ended, so that a test waits for it with a time limit: a batch that hangs fails the test
// instead of holding it.
class BatchEnd : public QObject {
    Q_OBJECT
public:
    OrderFolderDrop::BatchOutcome outcome;
signals:
    void ended();
};

QCoro::Task<> reportEnd(QCoro::Task<OrderFolderDrop::BatchOutcome> batch, QPointer<BatchEnd> end)
{
    const OrderFolderDrop::BatchOutcome outcome = co_await std::move(batch);
    if (end) {
        end->outcome = outcome;
        emit end->ended();
    }
}

// A named pipe, or a Unix-domain socket bound at the path (the socket file stays once it is closed).
void makeSpecial(const QString &path, const QString &kind)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        return;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(native.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
}

void writeNative(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
}

} // namespace

// Dropped files and folders copied into an order's folder, on a catalog of the test's own: the batch with its
// conflicts and notices, where a card's drop lands, and the faults it refuses.
class TestOrderFolderDrop : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    quorvel::tests::ManualTimerSource m_timers;
    quorvel::tests::ManualClock m_clock{kNow};
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<DateFormatPreferences> m_formats;
    QString m_root;
    int m_count = 0;
    QStringList m_asked;
    QStringList m_answers;
    QList<Notice> m_notices;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    QString at(const QString &relative) const { return relative.isEmpty() ? m_root : m_root + u'/' + relative; }
    QStringList at(const QStringList &relative) const
    {
        QStringList paths;
        for (const QString &path : relative)
            paths << (path.isEmpty() ? path : at(path));
        return paths;
    }

    // A drop whose conflicts are answered from m_answers and whose notices are kept in m_notices.
    OrderFolderDrop scriptedDrop(OrderFolderAvailability *folders = nullptr)
    {
        OrderFolderDrop::Hooks hooks;
        hooks.askConflict = [this](QPointer<QWidget>, QString name) {
            return scripted(&m_asked, &m_answers, std::move(name));
        };
        hooks.notify = [this](QWidget *, QString title, QString message, SnackBarType) {
            m_notices.append(Notice{title, message});
        };
        return OrderFolderDrop({db().settings(), db().files(), db().storageHealth()}, folders, hooks);
    }
    QString lastNotice() const
    {
        return m_notices.isEmpty() ? QString() : m_notices.last().title + u'|' + m_notices.last().message;
    }

private slots:
    void initTestCase()
    {
        engine::Clock::setInstance(&m_clock);
        engine::FontLoader::loadBundledFonts();
    }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }

    void init()
    {
        m_database.open(QStringLiteral("drops"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_formats = std::make_unique<DateFormatPreferences>(&engine::Preferences::instance());
        m_root = quorvel::tests::TestEnvironment::current()->home() + QStringLiteral("/root%1").arg(++m_count);
        QVERIFY(QDir().mkpath(at(kWorkFolder)));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), m_root));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("catalog_name"), QStringLiteral("Orders")));
        db().storageHealth().resetForTests();
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Acme')"));
        m_asked.clear();
        m_answers.clear();
        m_notices.clear();
    }

    // One batch into the order folder: what is copied, what the conflicts ask, and the notice at the end.
    void copyIntoFolder_data()
    {
        QTest::addColumn<QStringList>("laid");    // the desktop and the order folder before the drop
        QTest::addColumn<QStringList>("dropped"); // paths below the root
        QTest::addColumn<QStringList>("answers"); // to the conflicts, in turn
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("after"); // the order folder afterwards
        QTest::addColumn<QString>("notice");
        const QString saved1 = QStringLiteral("Files attached|Saved in the order folder.");
        const QString failed = QStringLiteral("Unable to save|Saving the dropped files failed. Please try again.");
        const QString work = kWorkFolder.section(u'/', -1) + u'/';

        QTest::newRow("three files, one conflict cancelled: two copied, the counted notice")
            << QStringList{"Desktop/a.txt", "Desktop/b.txt", "Desktop/c.txt", kOrderFolder + "/b.txt=old"}
            << QStringList{"Desktop/a.txt", "Desktop/b.txt", "Desktop/c.txt"} << QStringList{"cancel"}
            << QStringList{"b.txt"} << QStringList{work, "a.txt=Desktop/a.txt", "b.txt=old", "c.txt=Desktop/c.txt"}
            << "Files attached|Saved 2 files in the order folder.";
        QTest::newRow("one file: the one-file notice")
            << QStringList{"Desktop/a.txt"} << QStringList{"Desktop/a.txt"} << QStringList() << QStringList()
            << QStringList{work, "a.txt=Desktop/a.txt"} << saved1;
        QTest::newRow("every conflict cancelled: upload cancelled")
            << QStringList{"Desktop/a.txt", kOrderFolder + "/a.txt=old"} << QStringList{"Desktop/a.txt"}
            << QStringList{"cancel"} << QStringList{"a.txt"} << QStringList{work, "a.txt=old"}
            << "Upload cancelled|File drop was cancelled.";
        QTest::newRow("items gone: the general error")
            << QStringList() << QStringList{"Desktop/gone.txt", "", "Desktop/gone/"} << QStringList() << QStringList()
            << QStringList{work} << failed;
        QTest::newRow("replace merges a folder: same names overwritten, the rest kept")
            << QStringList{"Desktop/Refs/a.png", "Desktop/Refs/deep/b.png", kOrderFolder + "/Refs/a.png=old",
                           kOrderFolder + "/Refs/keep.png=kept", kOrderFolder + "/Refs/deep/c.png=kept"}
            << QStringList{"Desktop/Refs"} << QStringList{"replace"} << QStringList{"Refs"}
            << QStringList{"Refs/",
                           "Refs/a.png=Desktop/Refs/a.png",
                           "Refs/deep/",
                           "Refs/deep/b.png=Desktop/Refs/deep/b.png",
                           "Refs/deep/c.png=kept",
                           "Refs/keep.png=kept",
                           work}
            << saved1;
        QTest::newRow("a file where a folder is, replaced: the batch ends, what came before stays")
            << QStringList{"Desktop/a.txt", "Desktop/clash", "Desktop/c.txt", kOrderFolder + "/clash/"}
            << QStringList{"Desktop/a.txt", "Desktop/clash", "Desktop/c.txt"} << QStringList{"replace"}
            << QStringList{"clash"} << QStringList{work, "a.txt=Desktop/a.txt", "clash/"} << failed;
        QTest::newRow("a folder where a file is, replaced: the batch ends")
            << QStringList{"Desktop/Refs/a.png", kOrderFolder + "/Refs=file"} << QStringList{"Desktop/Refs"}
            << QStringList{"replace"} << QStringList{"Refs"} << QStringList{work, "Refs=file"} << failed;
        QTest::newRow("prefix: copy_photo (1).jpg beside the prefixed name")
            << QStringList{"Desktop/photo.jpg", kOrderFolder + "/photo.jpg=old", kOrderFolder + "/copy_photo.jpg=old"}
            << QStringList{"Desktop/photo.jpg"} << QStringList{"prefix:copy_"} << QStringList{"photo.jpg"}
            << QStringList{"copy_photo (1).jpg=Desktop/photo.jpg", "copy_photo.jpg=old", "photo.jpg=old", work}
            << saved1;
        QTest::newRow("prefix emptied: copy_, then (2)")
            << QStringList{"Desktop/photo.jpg", kOrderFolder + "/photo.jpg=old", kOrderFolder + "/copy_photo.jpg=old",
                           kOrderFolder + "/copy_photo (1).jpg=old"}
            << QStringList{"Desktop/photo.jpg"} << QStringList{"prefix:"} << QStringList{"photo.jpg"}
            << QStringList{"copy_photo (1).jpg=old", "copy_photo (2).jpg=Desktop/photo.jpg", "copy_photo.jpg=old",
                           "photo.jpg=old", work}
            << saved1;
        QTest::newRow("prefix typed with spaces: trimmed")
            << QStringList{"Desktop/photo.jpg", kOrderFolder + "/photo.jpg=old"} << QStringList{"Desktop/photo.jpg"}
            << QStringList{"prefix:  v2_ "} << QStringList{"photo.jpg"}
            << QStringList{"photo.jpg=old", "v2_photo.jpg=Desktop/photo.jpg", work} << saved1;
        QTest::newRow("no extension: the number at the end")
            << QStringList{"Desktop/README", kOrderFolder + "/README=old", kOrderFolder + "/copy_README=old"}
            << QStringList{"Desktop/README"} << QStringList{"prefix:copy_"} << QStringList{"README"}
            << QStringList{"README=old", "copy_README (1)=Desktop/README", "copy_README=old", work} << saved1;
        QTest::newRow("a leading dot begins no extension")
            << QStringList{"Desktop/env", kOrderFolder + "/env=old", kOrderFolder + "/.env=old"}
            << QStringList{"Desktop/env"} << QStringList{"prefix:."} << QStringList{"env"}
            << QStringList{".env (1)=Desktop/env", ".env=old", "env=old", work} << saved1;
        QTest::newRow("a link inside a dropped folder stays a link")
            << QStringList{"Desktop/Refs/a.png", "Desktop/Refs/shortcut->a.png"} << QStringList{"Desktop/Refs"}
            << QStringList() << QStringList()
            << QStringList{"Refs/", "Refs/a.png=Desktop/Refs/a.png", "Refs/shortcut->a.png", work} << saved1;
    }
    void copyIntoFolder()
    {
        QFETCH(QStringList, laid);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, after);
        QFETCH(QString, notice);
        lay(m_root, laid);
        m_answers = answers;
        auto window = quorvel::tests::programWindow();

        await(scriptedDrop().copyIntoFolder(window.get(), at(kOrderFolder), at(dropped), QStringLiteral("5")));

        QCOMPARE(m_asked, asked);
        after.sort();
        QCOMPARE(contentsOf(at(kOrderFolder)), after);
        QCOMPARE(m_notices.size(), 1);
        QCOMPARE(lastNotice(), notice);
        // Dropped items are copied, never moved.
        for (const QString &item : dropped)
            if (!item.isEmpty() && laid.contains(item))
                QVERIFY(QFileInfo::exists(at(item)));
    }

    // A folder dropped where it would land inside itself would copy what it has just made, without end; one dropped
    // onto itself, or a file replaced by itself, is already there and must not be lost on the way.
    void copyIntoFolder_ontoItself_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("notice");
        const QString failed = QStringLiteral("Unable to save|Saving the dropped files failed. Please try again.");
        const QString saved = QStringLiteral("Files attached|Saved in the order folder.");
        QTest::newRow("the order folder onto its own card") << kOrderFolder << kOrderFolder << "cancel" << failed;
        QTest::newRow("the order folder into its own work folder") << kOrderFolder << kWorkFolder << "" << failed;
        QTest::newRow("a folder onto itself, replaced") << kWorkFolder << kOrderFolder << "replace" << saved;
        QTest::newRow("a file onto itself, replaced")
            << kWorkFolder + "/brief.pdf" << kWorkFolder << "replace" << saved;
    }
    void copyIntoFolder_ontoItself()
    {
        QFETCH(QString, item);
        QFETCH(QString, destination);
        QFETCH(QString, answer);
        QFETCH(QString, notice);
        lay(m_root, {kWorkFolder + "/brief.pdf=brief", kWorkFolder + "/Refs/a.png=a"});
        const QStringList before = contentsOf(at(kOrderFolder));
        m_answers = QStringList{answer};
        auto window = quorvel::tests::programWindow();

        await(scriptedDrop().copyIntoFolder(window.get(), at(destination), {at(item)}, QStringLiteral("5")));

        QCOMPARE(contentsOf(at(kOrderFolder)), before);
        QCOMPARE(lastNotice(), notice);
    }

    // Folder work stays inside the orders catalog: a destination elsewhere is refused, and a link standing where a
    // dropped folder goes is not followed out of it.
    void copyIntoFolder_staysInsideTheCatalog_data()
    {
        QTest::addColumn<QStringList>("laid");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("notice");
        const QString refused =
            QStringLiteral("Unable to save|Can't reach the order folder\u2014refresh access to the catalog.");
        QTest::newRow("a folder outside the catalog")
            << QStringList{"Elsewhere/"} << "Elsewhere" << QStringList() << refused;
        QTest::newRow("the catalog itself") << QStringList() << "Orders" << QStringList() << refused;
        QTest::newRow("a link in the order folder that leads out of the catalog")
            << QStringList{"Elsewhere/", kOrderFolder + "/out->" + "../../../Elsewhere"} << kOrderFolder + "/out"
            << QStringList() << refused;
        QTest::newRow("a link where the dropped folder goes, replaced")
            << QStringList{"Elsewhere/", kOrderFolder + "/Refs->" + "../../../Elsewhere"} << kOrderFolder
            << QStringList{"replace"}
            << QStringLiteral("Unable to save|Saving the dropped files failed. Please try again.");
    }
    void copyIntoFolder_staysInsideTheCatalog()
    {
        QFETCH(QStringList, laid);
        QFETCH(QString, destination);
        QFETCH(QStringList, answers);
        QFETCH(QString, notice);
        lay(m_root, laid);
        lay(m_root, {"Desktop/Refs/a.png"});
        m_answers = answers;
        auto window = quorvel::tests::programWindow();

        const OrderFolderDrop::BatchOutcome outcome = await(
            scriptedDrop().copyIntoFolder(window.get(), at(destination), {at("Desktop/Refs")}, QStringLiteral("5")));

        QCOMPARE(outcome.copied, 0);
        QCOMPARE(lastNotice(), notice);
        QCOMPARE(contentsOf(at("Elsewhere")), QStringList());
    }

    // The folder a card drop lands in: the order folder when the catalog's name is in the work folder's parent path.
    void determineDropTargetRoot_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("catalogName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("catalog name in the parent path: the order folder") << kWorkFolder << "Orders" << kOrderFolder;
        QTest::newRow("catalog name elsewhere: the work folder") << kWorkFolder << "Zlecenia" << kWorkFolder;
        QTest::newRow("no catalog name: the work folder") << kWorkFolder << "" << kWorkFolder;
        QTest::newRow("a file: its folder's rule") << kWorkFolder + "/brief.pdf"
                                                   << "Orders" << kOrderFolder;
        QTest::newRow("no folder there: as given") << kWorkFolder + "/gone"
                                                   << "Orders" << kWorkFolder + "/gone";
    }
    void determineDropTargetRoot()
    {
        QFETCH(QString, given);
        QFETCH(QString, catalogName);
        QFETCH(QString, expected);
        lay(m_root, {kWorkFolder + "/brief.pdf"});
        QCOMPARE(QDir::cleanPath(OrderFolderDrop::determineDropTargetRoot(at(given), catalogName)), at(expected));
    }

    void resolveDestinationRoot_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("accessible");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside the root: through the accessible root") << "/r"
                                                                      << "/r/Orders/A"
                                                                      << "/m"
                                                                      << "/m/Orders/A";
        QTest::newRow("the same root: the target") << "/r"
                                                   << "/r/Orders/A"
                                                   << "/r"
                                                   << "/r/Orders/A";
        QTest::newRow("outside the root: the target") << "/r"
                                                      << "/x/Orders/A"
                                                      << "/m"
                                                      << "/x/Orders/A";
        QTest::newRow("no root: the target") << ""
                                             << "/x/A"
                                             << "/x/A"
                                             << "/x/A";
    }
    void resolveDestinationRoot()
    {
        QFETCH(QString, root);
        QFETCH(QString, target);
        QFETCH(QString, accessible);
        QFETCH(QString, expected);
        QCOMPARE(OrderFolderDrop::resolveDestinationRoot(root, target, accessible), expected);
    }

    // A card's drop in each screen: where the batch lands, and what a screen says when the order's folder is not
    // there. The orders screen makes a lost work folder again when its order folder remains; the command center
    // takes the stored folder as it is.
    void handleCardDrop_data()
    {
        QTest::addColumn<bool>("ordersScreen");
        QTest::addColumn<QString>("stored");  // relative; "NULL" for none
        QTest::addColumn<QString>("landsIn"); // empty: nothing copied
        QTest::addColumn<QString>("notice");
        const QString saved = QStringLiteral("Files attached|Saved in the order folder.");
        QTest::newRow("orders screen: the order folder beside the work folder")
            << true << kWorkFolder << kOrderFolder << saved;
        QTest::newRow("command center: the order folder beside the work folder")
            << false << kWorkFolder << kOrderFolder << saved;
        QTest::newRow("orders screen: a lost work folder made again, the order folder takes the drop")
            << true << kOrderFolder + "/Old_x" << kOrderFolder << saved;
        QTest::newRow("command center: a lost work folder reported")
            << false << kOrderFolder + "/Old_x"
            << ""
            << "Unable to save|The order folder no longer exists in its original location.";
        QTest::newRow("command center: no folder stored")
            << false << "NULL"
            << ""
            << "Unable to save|This order lacks an assigned folder, so dropped files cannot be saved.";
    }
    void handleCardDrop()
    {
        QFETCH(bool, ordersScreen);
        QFETCH(QString, stored);
        QFETCH(QString, landsIn);
        QFETCH(QString, notice);
        // The order folder of the current format is Acme.1; a lost work folder lies in one of the old format.
        if (stored != QLatin1String("NULL") && stored != kWorkFolder)
            QVERIFY(QDir().rmdir(at(kWorkFolder)));
        m_database.file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                              "nazwisko_osoby_zamawiajacej, opis_zlecenia, sciezka_katalogu) "
                                              "VALUES (5, 1, 1, '2024-03-01T10:00:00.000', 'Ewa', 'Ulotka', %1)")
                                   .arg(stored == QLatin1String("NULL") ? stored : u'\'' + at(stored) + u'\''));
        lay(m_root, {"Desktop/brief.pdf"});
        quorvel::tests::OrdersScreenParts screen(db(), m_timers, m_messenger, *m_formats);
        QVERIFY(screen.load(1));
        OrderFolderAvailability::Options options;
        options.clients = [&screen] { return screen.state.clients(); };
        OrderFolderAvailability folders(db().orders(), db().settings(), db().files(), options);
        std::shared_ptr<OrderEntry> order = screen.shown(5);
        if (!ordersScreen) {
            order = std::make_shared<OrderEntry>();
            order->row = screen.shown(5)->row;
        }
        auto window = quorvel::tests::programWindow();

        const OrderFolderDrop::BatchOutcome outcome =
            await(scriptedDrop(ordersScreen ? &folders : nullptr)
                      .handleCardDrop(window.get(), order, {at(QStringLiteral("Desktop/brief.pdf"))}));

        QCOMPARE(outcome.copied, landsIn.isEmpty() ? 0 : 1);
        if (!landsIn.isEmpty())
            QVERIFY(QFileInfo(at(landsIn + QStringLiteral("/brief.pdf"))).isFile());
        QCOMPARE(lastNotice(), notice);
    }

    // The real dialog: it names the file, and its prefix answer saves the file under the unique prefixed name; the
    // notice comes as a top notice over the window.
    void conflictDialog_prefixAnswer()
    {
        lay(m_root, {"Desktop/photo.jpg", kOrderFolder + "/photo.jpg=old"});
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        OrderFolderDrop drop({db().settings(), db().files(), db().storageHealth()});

        QCoro::Task<OrderFolderDrop::BatchOutcome> batch =
            drop.copyIntoFolder(window.get(), at(kOrderFolder), {at(QStringLiteral("Desktop/photo.jpg"))});
        QuorvelDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QuorvelDialog *>(QStringLiteral("fileConflictDialog"))));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("conflictDescription"))->text(),
                 QStringLiteral("A file named \"photo.jpg\" already exists in this folder. Choose an action."));
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR")) {
            QTest::qWait(100);
            QVERIFY(window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                                        QStringLiteral("/drop_conflict_dialog.png")));
        }
        dialog->findChild<QLineEdit *>(QStringLiteral("conflictPrefix"))->setText(QStringLiteral(" final_ "));
        QTest::mouseClick(dialog->findChild<QuorvelDialogAction *>(QStringLiteral("conflictPrefixButton")),
                          Qt::LeftButton);

        QCOMPARE(await(std::move(batch)).copied, 1);
        QCOMPARE(contentsOf(at(kOrderFolder)), (QStringList{kWorkFolder.section(u'/', -1) + u'/',
                                                            "final_photo.jpg=Desktop/photo.jpg", "photo.jpg=old"}));
        CustomTopSnackBar *shown = nullptr;
        QTRY_VERIFY((shown = window->findChild<CustomTopSnackBar *>()));
        QCOMPARE(shown->title(), QStringLiteral("Files attached"));
        QCOMPARE(shown->message(), QStringLiteral("Saved in the order folder."));
    }

    // Only files and folders are copied: a named pipe, a socket or a link to one, dropped or inside a dropped
    // folder, is never opened (a pipe would hold the copy until someone writes to it) and is named in the notice.
    void copyIntoFolder_leavesOutWhatIsNeitherFileNorFolder_data()
    {
        QTest::addColumn<QStringList>("specials"); // "kind:path" below the root
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("copied");
        const QString work = kWorkFolder.section(u'/', -1) + u'/';
        const QString saved2 = QStringLiteral("Files attached|Saved 2 files in the order folder.\n");
        const QString skipped = QStringLiteral("Not copied, as neither a file nor a folder: ");
        QTest::newRow("a pipe, a file, a folder holding a pipe and a link to it, a socket")
            << QStringList{"pipe:Desktop/pipe", "pipe:Desktop/Refs/inner", "socket:Desktop/sock"}
            << QStringList{"Desktop/pipe", "Desktop/a.txt", "Desktop/Refs", "Desktop/sock"}
            << QStringList{work, "a.txt=Desktop/a.txt", "Refs/", "Refs/b.png=Desktop/Refs/b.png"}
            << saved2 + skipped + "pipe, Refs/inner, Refs/link-to-pipe, sock" << 2;
        QTest::newRow("only pipes: nothing copied, said as an error")
            << QStringList{"pipe:Desktop/pipe", "pipe:Desktop/other"} << QStringList{"Desktop/pipe", "Desktop/other"}
            << QStringList{work} << "Unable to save|" + skipped + "pipe, other" << 0;
        QTest::newRow("more than five named: the rest counted")
            << QStringList{"pipe:Desktop/p1", "pipe:Desktop/p2", "pipe:Desktop/p3", "pipe:Desktop/p4",
                           "pipe:Desktop/p5", "pipe:Desktop/p6", "pipe:Desktop/p7"}
            << QStringList{"Desktop/p1", "Desktop/p2", "Desktop/p3", "Desktop/p4",
                           "Desktop/p5", "Desktop/p6", "Desktop/p7", "Desktop/a.txt"}
            << QStringList{work, "a.txt=Desktop/a.txt"}
            << "Files attached|Saved in the order folder.\n" + skipped + "p1, p2, p3, p4, p5 and 2 more" << 1;
    }
    void copyIntoFolder_leavesOutWhatIsNeitherFileNorFolder()
    {
        QFETCH(QStringList, specials);
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, after);
        QFETCH(QString, notice);
        QFETCH(int, copied);
        lay(m_root, {"Desktop/a.txt", "Desktop/Refs/b.png", "Desktop/Refs/link-to-pipe->" + at("Desktop/pipe")});
        for (const QString &special : specials)
            makeSpecial(at(special.section(u':', 1)), special.section(u':', 0, 0));
        auto window = quorvel::tests::programWindow();

        BatchEnd end;
        QSignalSpy ended(&end, &BatchEnd::ended);
        QCoro::Task<> running =
            reportEnd(scriptedDrop().copyIntoFolder(window.get(), at(kOrderFolder), at(dropped)), &end);
        QVERIFY(ended.count() == 1 || ended.wait(30000));

        QCOMPARE(end.outcome.copied, copied);
        after.sort();
        QCOMPARE(contentsOf(at(kOrderFolder)), after);
        QCOMPARE(m_notices.size(), 1);
        QCOMPARE(lastNotice(), notice);
    }

    // Names dropped onto an order are cleaned as on a client's documents: no line breaks, no terminal codes, no
    // direction marks, in a dropped folder's tree as well.
    void copyIntoFolder_cleansNames_data()
    {
        QTest::addColumn<QString>("dropped"); // below Desktop/
        QTest::addColumn<QString>("copied");  // below the order folder
        QTest::newRow("line break") << QStringLiteral("a\nb.txt") << QStringLiteral("ab.txt");
        QTest::newRow("carriage return and tab") << QStringLiteral("a\r\tb.txt") << QStringLiteral("ab.txt");
        QTest::newRow("terminal escape") << QStringLiteral("\x1b[31mred.txt") << QStringLiteral("[31mred.txt");
        QTest::newRow("right-to-left override")
            << QStringLiteral("invoice\u202Egpj.exe") << QStringLiteral("invoicegpj.exe");
        QTest::newRow("direction marks") << QStringLiteral("\u200Fa\u200E.txt") << QStringLiteral("a.txt");
        QTest::newRow("letters and emoji stay") << QStringLiteral("Zażółć 😀.png") << QStringLiteral("Zażółć 😀.png");
        QTest::newRow("inside a dropped folder")
            << QStringLiteral("Refs\u202E/line\nbreak.png") << QStringLiteral("Refs/linebreak.png");
        QTest::newRow("two names that clean to one in a folder: both kept")
            << QStringLiteral("Pair/x.txt|Pair/x\n.txt") << QStringLiteral("Pair/x (1).txt|Pair/x.txt");
    }
    void copyIntoFolder_cleansNames()
    {
        QFETCH(QString, dropped);
        QFETCH(QString, copied);
        QStringList laid;
        for (const QString &path : dropped.split(u'|'))
            laid << QStringLiteral("Desktop/") + path + QStringLiteral("=content");
        lay(m_root, laid);
        const QString item = QStringLiteral("Desktop/") + dropped.section(u'|', 0, 0).section(u'/', 0, 0);
        auto window = quorvel::tests::programWindow();

        await(scriptedDrop().copyIntoFolder(window.get(), at(kOrderFolder), {at(item)}));

        QStringList expected{kWorkFolder.section(u'/', -1) + u'/'};
        for (const QString &path : copied.split(u'|')) {
            if (path.contains(u'/'))
                expected << path.section(u'/', 0, 0) + u'/';
            expected << path + QStringLiteral("=content");
        }
        expected.removeDuplicates();
        expected.sort();
        QCOMPARE(contentsOf(at(kOrderFolder)), expected);
        QCOMPARE(lastNotice(), QStringLiteral("Files attached|Saved in the order folder."));
    }

    // A name that is not UTF-8 (bytes like 0xFF, as other systems write them) is reached by its own bytes, dropped
    // by its file URL or found inside a dropped folder, and copied under a readable name.
    void copyIntoFolder_copiesNamesThatAreNotUtf8()
    {
        QVERIFY(QDir().mkpath(at("Desktop/Refs")));
        const QByteArray desktop = QFile::encodeName(at("Desktop"));
        writeNative(desktop + "/caf\xff.txt", "coffee");
        writeNative(desktop + "/Refs/r\xe9sum\xe9.png", "picture");
        QMimeData mime;
        mime.setUrls({QUrl::fromEncoded(QUrl::fromLocalFile(at("Desktop")).toEncoded() + "/caf%FF.txt"),
                      QUrl::fromLocalFile(at("Desktop/Refs"))});
        const QStringList paths = OrderFolderDrop::droppedPaths(mime);
        auto window = quorvel::tests::programWindow();

        const OrderFolderDrop::BatchOutcome outcome =
            await(scriptedDrop().copyIntoFolder(window.get(), at(kOrderFolder), paths));

        QCOMPARE(outcome.copied, 2);
        QCOMPARE(contentsOf(at(kOrderFolder)), (QStringList{kWorkFolder.section(u'/', -1) + u'/', "Refs/",
                                                            QStringLiteral("Refs/r\uFFFDsum\uFFFD.png=picture"),
                                                            QStringLiteral("caf\uFFFD.txt=coffee")}));
        // The dropped files stay where they were, by their own bytes.
        QVERIFY(LocalFiles::exists(NativePath::decode(desktop + "/caf\xff.txt")));
        QCOMPARE(::unlink(QByteArray(desktop + "/caf\xff.txt").constData()), 0);
        QCOMPARE(::unlink(QByteArray(desktop + "/Refs/r\xe9sum\xe9.png").constData()), 0);
        QCOMPARE(lastNotice(), QStringLiteral("Files attached|Saved 2 files in the order folder."));
    }

    // A drop the drive cannot hold (64 KiB left, a file of 200,000 bytes): nothing of it stays in the order folder,
    // under its name or any other, what was there stays, and the notice says why in the interface's language.
    void copyIntoFolder_onAFullDrive_leavesNothing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("laid");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("notice");
        const QString full = QStringLiteral("Unable to save|Saving the dropped files failed: the drive is full.");
        QTest::newRow("a file") << "en" << QStringList() << "Desktop/big.bin" << QStringList() << full;
        QTest::newRow("a file the user chose to replace: the old one stays")
            << "en" << QStringList{kOrderFolder + "/big.bin=old"} << "Desktop/big.bin" << QStringList{"replace"}
            << full;
        QTest::newRow("a folder: no part of it")
            << "en" << QStringList{"Desktop/Refs/a.txt"} << "Desktop/Refs" << QStringList() << full;
        QTest::newRow("Polish") << "pl" << QStringList() << "Desktop/big.bin" << QStringList()
                                << QStringLiteral(
                                       "Nie można zapisać|Nie udało się zapisać upuszczonych plików: dysk jest pełny.");
    }
    void copyIntoFolder_onAFullDrive_leavesNothing()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, laid);
        QFETCH(QString, dropped);
        QFETCH(QStringList, answers);
        QFETCH(QString, notice);
        lay(m_root, laid);
        for (const QString &big : {QStringLiteral("Desktop/big.bin"), QStringLiteral("Desktop/Refs/big.bin")}) {
            QVERIFY(QDir().mkpath(QFileInfo(at(big)).path()));
            QFile file(at(big));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(QByteArray(200000, 'b')), qint64(200000));
        }
        const QStringList before = contentsOf(at(kOrderFolder));
        m_answers = answers;
        S::load(language);
        auto window = quorvel::tests::programWindow();
        tests::FullDrive::fill(at(kOrderFolder), 64 * 1024);
        const auto emptied = qScopeGuard([] { tests::FullDrive::fill(QString()); });

        const OrderFolderDrop::BatchOutcome outcome =
            await(scriptedDrop().copyIntoFolder(window.get(), at(kOrderFolder), {at(dropped)}, QStringLiteral("5")));

        QVERIFY(outcome.failed);
        QVERIFY(tests::FullDrive::refusedWrites() > 0);
        QCOMPARE(contentsOf(at(kOrderFolder)), before);
        QCOMPARE(lastNotice(), notice);
    }

    // The file URLs of a drop, in their order; anything else it carries is not a dropped file.
    void droppedPaths()
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/d/a b.txt")), QUrl(QStringLiteral("https://x.org/y")),
                      QUrl::fromLocalFile(QStringLiteral("/d/Refs"))});
        QCOMPARE(OrderFolderDrop::droppedPaths(mime), (QStringList{"/d/a b.txt", "/d/Refs"}));
    }
};

QUORVEL_TEST_MAIN(TestOrderFolderDrop)
#include "tst_order_folder_drop.moc"
