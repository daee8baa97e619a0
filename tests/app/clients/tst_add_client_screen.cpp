#include "app/clients/add_client_screen.h"
#include "app/clients/client_rating_line.h"
#include "app/clients/client_tile.h"
#include "app/clients/client_visibility_toggle.h"
#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/shell/app_context.h"
#include "app/shell/drop_zone_manager.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/snack/scaffold_messenger.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/toggle_switch.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "engine/widgets/top_banner.h"
#include "tests/support/await.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/folder_tree.h"
#include "tests/support/foreign_picture_drop.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/platform_drop_data.h"
#include "tests/support/sqlite_full_disk.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;
using tests::await;

namespace {

// QTest types Latin-1 keys only: other characters come whole, as an input method hands them.
void typeInto(QLineEdit *field, const QString &text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; }))
        QTest::keyClicks(field, text);
    else
        field->insert(text);
}
// Every top notice shown over a window, as "title|message", in the order they appeared.
class NoticeLog : public QObject {
public:
    QStringList notices;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto *banner = qobject_cast<engine::TopBanner *>(static_cast<QChildEvent *>(event)->child()))
                if (auto *card = qobject_cast<CustomTopSnackBar *>(banner->content()))
                    notices.append(card->title() + u'|' + card->message());
        }
        return QObject::eventFilter(watched, event);
    }
};

QCoro::Task<QVariant> countDot(std::shared_ptr<int> dots, engine::MethodCall call)
{
    if (call.method == QLatin1String("setAlertDot"))
        ++*dots;
    co_return QVariant();
}

QStringList entriesOf(const QString &folder)
{
    QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.sort();
    return entries;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QStringList namesOf(const QList<ClientTile *> &tiles)
{
    QStringList names;
    for (const ClientTile *tile : tiles)
        names.append(tile->row().value(QStringLiteral("nazwa")).toString());
    return names;
}
} // namespace

class TestAddClientScreen : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_base;
    QString m_root;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<tests::ManualTimerSource> m_timers;
    std::unique_ptr<QWidget> m_window;
    QPointer<AddClientScreen> m_screen;
    NoticeLog m_log;
    QList<QUrl> m_urls;
    bool m_urlOpens = true;
    QStringList m_files;
    int m_closes = 0;
    QString m_privateFolder;
    std::shared_ptr<int> m_dots;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    std::shared_ptr<engine::Database> connection() { return await(db().database()); }
    QString docsOf(const QString &name) const { return m_root + QStringLiteral("/Orders/") + name + "/_Docs"; }

    // A client as the page makes one: its folder with "_Docs", then its row.
    qint64 addClient(const QString &name, bool hidden = false)
    {
        const QString folder = await(db().files().createClientDirectory(name));
        await(db().clients().insertClient(name, QString(), folder));
        const qint64 id = *await(db().clients().getClientIdByName(name));
        if (hidden)
            await(db().clients().updateClientVisibility(id, true));
        return id;
    }
    engine::Row storedClient(qint64 id)
    {
        return await(connection()->rawQuery(QStringLiteral("SELECT * FROM klient WHERE id = ?"), QVariantList() << id))
            .value(0);
    }
    QStringList storedNames()
    {
        QStringList names;
        for (const engine::Row &row : await(db().clients().getAllClients()))
            names.append(row.value(QStringLiteral("nazwa")).toString());
        return names;
    }

    AddClientScreen *shownScreen()
    {
        m_window = quorvel::tests::programWindow({428, 700});
        // The page's own sheet is white.
        QPalette sheet = m_window->palette();
        sheet.setColor(QPalette::Window, AppColors::sheetBackground());
        m_window->setPalette(sheet);
        m_window->setAutoFillBackground(true);
        m_window->installEventFilter(&m_log);
        AddClientScreen::Hooks hooks;
        hooks.openUrl = [this](const QUrl &url) {
            m_urls.append(url);
            return m_urlOpens;
        };
        hooks.openFile = [this](const QString &path) {
            m_files.append(path);
            return true;
        };
        hooks.closePage = [this] { ++m_closes; };
        hooks.privateTempFolder = [this] { return m_privateFolder; };
        m_screen = new AddClientScreen(*m_context, db(), hooks, m_timers.get());
        quorvel::tests::placeInRoot(m_window.get(), m_screen);
        if (!QTest::qWaitFor([this] { return m_screen->isLoaded(); }, 5000))
            qWarning("the clients did not load");
        return m_screen;
    }

    // Drags the data over the tile and drops it as the window would; answers whether the tile took the drop.
    bool dropOn(ClientTile *tile, const QMimeData &mime, bool *hovered = nullptr)
    {
        const QPoint at = tile->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &enter);
        if (hovered)
            *hovered = tile->isHovered();
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QApplication::sendEvent(tile, &drop);
        return drop.isAccepted();
    }
    bool dropOn(ClientTile *tile, const QStringList &paths, bool *hovered = nullptr)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        return dropOn(tile, mime, hovered);
    }
    QStringList sources(const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names) {
            const QString path = m_base + QStringLiteral("/desktop/") + name;
            if (name.endsWith(u'/'))
                QDir().mkpath(path);
            else
                writeFile(path, "new " + name.toUtf8());
            paths.append(path);
        }
        return paths;
    }
    QuorvelDialog *conflictDialog()
    {
        QuorvelDialog *dialog = nullptr;
        if (!QTest::qWaitFor([&] {
                return (dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("fileConflictDialog"))) &&
                       dialog->isVisible();
            }))
            return nullptr;
        return dialog;
    }
    void saveShot(QWidget *widget, const QString &name) { QVERIFY(widget->grab().save(quorvel::tests::pngPath(name))); }
    void settleAnimations()
    {
        // The entry of the tiles plays once; the shots wait for its end.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                for (QWidget *widget : m_screen->findChildren<QWidget *>())
                    if (widget->graphicsEffect() && widget->isVisible() &&
                        !widget->objectName().endsWith(QStringLiteral("Fade")))
                        return false;
                return true;
            }(),
            5000);
    }

private slots:
    // SQLite's files go through a file layer that a test can make behave as on a full drive.
    void initTestCase() { tests::SqliteFullDisk::install(); }

    void init()
    {
        m_base = QDir::tempPath() + QStringLiteral("/clients%1").arg(++m_counter);
        m_root = m_base + QStringLiteral("/root");
        m_privateFolder = m_base + QStringLiteral("/private");
        m_preferences = std::make_unique<engine::Preferences>(m_base + QStringLiteral("/preferences.ini"));
        engine::Preferences::setInstanceForTests(m_preferences.get());
        db().resetForTests();
        db().setDatabasePath(m_base + QStringLiteral("/db"));
        db().storageHealth().resetForTests();
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), m_root));
        m_context = std::make_unique<AppContext>(db());
        m_timers = std::make_unique<tests::ManualTimerSource>();
        DropZoneManager::instance().resetForTests();
        m_log.notices.clear();
        m_urls.clear();
        m_urlOpens = true;
        m_files.clear();
        m_closes = 0;
        m_dots = std::make_shared<int>(0);
        engine::MethodChannel(engine::channel_names::kMenubar, engine::BinaryMessenger::instance())
            .setMethodCallHandler([dots = m_dots](engine::MethodCall call) { return countDot(dots, std::move(call)); });
        S::load(QStringLiteral("en"));
    }
    void cleanup()
    {
        tests::SqliteFullDisk::fill(QString());
        m_window.reset();
        m_context.reset();
        engine::MethodChannel(engine::channel_names::kMenubar, engine::BinaryMessenger::instance())
            .setMethodCallHandler(nullptr);
        engine::Preferences::setInstanceForTests(nullptr);
        S::load(QStringLiteral("en"));
    }

    // Saving a client: the name as typed (at most 20 characters) becomes the folder through the folder layer, which
    // refuses what cannot be one folder in the catalog; a name stored with exactly these letters is refused after
    // the folder step.
    void saveClient_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("folder"); // relative to the root; empty: none expected
        QTest::addColumn<QString>("notice");
        const QString added =
            QStringLiteral("Success|The client has been added. Now you can start adding new orders :)");
        QTest::newRow("20 characters taken of 23") << ""
                                                   << "ABCDEFGHIJKLMNOPQRSTUVW" << QStringList{"ABCDEFGHIJKLMNOPQRST"}
                                                   << "Orders/ABCDEFGHIJKLMNOPQRST/_Docs" << added;
        QTest::newRow("empty") << ""
                               << "" << QStringList{} << ""
                               << "Attention|Please enter your client name!";
        QTest::newRow("same letters: refused after the folder") << "Acme"
                                                                << "Acme" << QStringList{"Acme"} << "Orders/Acme/_Docs"
                                                                << "Error|A client with this name already exists.";
        QTest::newRow("other letter case: a new client")
            << "Acme"
            << "ACME" << QStringList{"Acme", "ACME"} << "Orders/ACME/_Docs" << added;
        QTest::newRow("separators become dashes")
            << ""
            << "Ala/Kot\\1" << QStringList{"Ala/Kot\\1"} << "Orders/Ala-Kot-1/_Docs" << added;
        const QString refused =
            QStringLiteral("Error|“%1” cannot be a client name: the client's folder needs a name that is not only dots "
                           "or blanks, nor a device name such as CON, NUL or COM1.");
        QTest::newRow("blanks only: refused as no folder name") << ""
                                                                << "   " << QStringList{} << "" << refused.arg("   ");
        QTest::newRow("parent folder refused") << ""
                                               << ".." << QStringList{} << "" << refused.arg("..");
        QTest::newRow("combining marks only: an invisible folder refused")
            << "" << QStringLiteral("\u0301\u0301") << QStringList{} << ""
            << refused.arg(QStringLiteral("\u0301\u0301"));
        QTest::newRow("Hangul fillers only: a blank-looking folder refused")
            << "" << QStringLiteral("\u3164\u3164") << QStringList{} << ""
            << refused.arg(QStringLiteral("\u3164\u3164"));
        QTest::newRow("Braille blanks only: a blank-looking folder refused")
            << "" << QStringLiteral("\u2800\u2800") << QStringList{} << ""
            << refused.arg(QStringLiteral("\u2800\u2800"));
        QTest::newRow("device name refused") << ""
                                             << "nul" << QStringList{} << "" << refused.arg("nul");
    }
    void saveClient()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        QFETCH(QString, folder);
        QFETCH(QString, notice);
        if (!existing.isEmpty())
            addClient(existing);
        AddClientScreen *screen = shownScreen();
        QVERIFY(screen->isLoaded());
        const int version = screen->listVersion();
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("clientNameField"));
        field->setFocus();
        typeInto(field, typed);
        await(screen->saveClient());

        QCOMPARE(m_log.notices.value(m_log.notices.size() - 1), notice);
        QCOMPARE(storedNames(), stored);
        if (!folder.isEmpty())
            QVERIFY2(QFileInfo(m_root + u'/' + folder).isDir(), qPrintable(folder));
        // Nothing was made outside the catalog, and no client folder when none was expected.
        QVERIFY(entriesOf(m_root).isEmpty() || entriesOf(m_root) == QStringList{"Orders"});
        QVERIFY(!entriesOf(m_base).contains(QStringLiteral("Orders")));
        if (folder.isEmpty())
            QCOMPARE(QDir(m_root + QStringLiteral("/Orders")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                     QStringList());

        const bool saved = notice.startsWith(QStringLiteral("Success"));
        QCOMPARE(field->text().isEmpty(), saved || typed.isEmpty());
        QCOMPARE(screen->listVersion(), saved ? version + 1 : version);
        if (saved) {
            // The new client is the first active tile, opened, with its folder in the row.
            const qint64 id = *await(db().clients().getClientIdByName(stored.last()));
            QCOMPARE(screen->highlightedClientId(), id);
            ClientTile *first = screen->activeTiles().value(0);
            QVERIFY(first && first->clientId() == id);
            QVERIFY(first->isExpanded());
            QCOMPARE(storedClient(id).value(QStringLiteral("directory_path")).toString(),
                     QFileInfo(m_root + u'/' + folder).absolutePath());
            for (ClientTile *other : screen->activeTiles().mid(1))
                QVERIFY(!other->isExpanded());
        }
    }

    // The client's row cannot be written (the database's drive is full, or the row is refused): a notice says why in
    // the interface language, naming the full drive, never in SQLite's words; no row is made, and the folders this
    // attempt made go again, while a client folder that was there before stays.
    void saveClient_rowNotWritten_saysWhyAndLeavesNoFolder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cause");      // "full": the database's drive is full; "read-only": the file or its
                                                 // drive cannot be written; else a trigger refuses the row
        QTest::addColumn<QStringList>("before"); // folders under the orders folder before the save
        QTest::addColumn<QString>("notice");
        const QString full = QStringLiteral("Error|The client could not be saved: the drive holding the database "
                                            "is full. Free some space on it, then try again.");
        QTest::newRow("drive full") << "en" << "full" << QStringList() << full;
        QTest::newRow("drive full, client folder there before")
            << "en" << "full" << QStringList{"Acme", "Acme/_Docs"} << full;
        QTest::newRow("drive full, only the client folder there before")
            << "en" << "full" << QStringList{"Acme"} << full;
        QTest::newRow("drive full, Polish")
            << "pl" << "full" << QStringList()
            << "Błąd|Nie udało się zapisać klienta: dysk z bazą danych jest pełny. Zwolnij na nim trochę miejsca, a "
               "potem spróbuj ponownie.";
        QTest::newRow("file read-only") << "en" << "read-only" << QStringList()
                                         << "Error|The client could not be saved: the database file or the drive "
                                            "holding it is read-only. Make it writable, then try again.";
        QTest::newRow("row refused") << "en" << "trigger" << QStringList()
                                     << "Error|The client could not be saved: the database did not accept the "
                                        "change. Please try again.";
    }
    void saveClient_rowNotWritten_saysWhyAndLeavesNoFolder()
    {
        QFETCH(QString, language);
        QFETCH(QString, cause);
        QFETCH(QStringList, before);
        QFETCH(QString, notice);
        const QString catalog = m_root + QStringLiteral("/Orders");
        QVERIFY(QDir().mkpath(catalog));
        for (const QString &folder : before)
            QVERIFY(QDir().mkpath(catalog + u'/' + folder));
        S::load(language);
        AddClientScreen *screen = shownScreen();
        const bool full = cause == QLatin1String("full");
        if (full) {
            tests::SqliteFullDisk::fill(m_base);
        } else if (cause == QLatin1String("read-only")) {
            // The connection may only read: every write is answered as for a file SQLite opened read-only.
            await(connection()->execute(QStringLiteral("PRAGMA query_only = ON")));
        } else {
            await(connection()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON klient BEGIN "
                                                       "SELECT RAISE(ABORT, 'refused by klient'); END")));
        }
        const int refusedBefore = tests::SqliteFullDisk::refusedWrites();
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("clientNameField"));
        field->setText(QStringLiteral("Acme"));
        await(screen->saveClient());

        QCOMPARE(m_log.notices, QStringList{notice});
        QCOMPARE(tests::SqliteFullDisk::refusedWrites() > refusedBefore, full);
        tests::SqliteFullDisk::fill(QString());
        if (cause == QLatin1String("read-only"))
            await(connection()->execute(QStringLiteral("PRAGMA query_only = OFF")));
        QCOMPARE(storedNames(), QStringList());
        QCOMPARE(tests::treeBelow(catalog), before);
        // The name stays typed for the next try, and the next try may come.
        QCOMPARE(field->text(), QStringLiteral("Acme"));
        if (cause == QLatin1String("trigger"))
            await(connection()->execute(QStringLiteral("DROP TRIGGER refuse")));
        await(screen->saveClient());
        QCOMPARE(storedNames(), QStringList{"Acme"});
        QVERIFY(QFileInfo(catalog + QStringLiteral("/Acme/_Docs")).isDir());
    }

    // A double click on Save Client saves the client once and says so once: its second click does not save the
    // field the first one cleared. The first save may end before the second click comes, as it does here.
    void saveClient_doubleClickSavesOnce()
    {
        AddClientScreen *screen = shownScreen();
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("clientNameField"));
        auto *save = screen->findChild<QPushButton *>(QStringLiteral("saveClientButton"));
        QVERIFY(field && save);
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Acme"));
        // A double click reaches the button as a press, a release, a double-click press and a release.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(storedNames(), QStringList{"Acme"});
        QTRY_VERIFY(field->text().isEmpty());
        QTest::mouseDClick(save, Qt::LeftButton);
        QTest::mouseRelease(save, Qt::LeftButton);
        QTest::qWait(200);
        QCOMPARE(m_log.notices,
                 QStringList{"Success|The client has been added. Now you can start adding new orders :)"});
        QCOMPARE(storedNames(), QStringList{"Acme"});

        // A later single click is a click of its own: the empty field is said.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(m_log.notices.size(), 2);
        QCOMPARE(m_log.notices.last(), QStringLiteral("Attention|Please enter your client name!"));
    }

    void nameField_takesTwentyCharacters()
    {
        AddClientScreen *screen = shownScreen();
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("clientNameField"));
        field->setFocus();
        QTest::keyClicks(field, QString(20, u'x'));
        QCOMPARE(field->text().size(), 20);
        QTest::keyClicks(field, QStringLiteral("y"));
        QCOMPARE(field->text(), QString(20, u'x'));

        // Twenty characters as the user sees them: a flag as the twentieth is kept whole, never half of it.
        field->clear();
        QTest::keyClicks(field, QString(19, u'x'));
        QInputMethodEvent flags;
        flags.setCommitString(QStringLiteral("🇵🇱🇩🇪"));
        QApplication::sendEvent(field, &flags);
        QCOMPARE(field->text(), QString(19, u'x') + QStringLiteral("🇵🇱"));
    }

    void lists_splitAndOrder()
    {
        addClient(QStringLiteral("Old"));
        addClient(QStringLiteral("Gone"), true);
        addClient(QStringLiteral("New"));
        await(
            connection()->rawInsert(QStringLiteral("INSERT INTO klient (nazwa, directory_path) VALUES ('Bare', '')")));
        await(connection()->rawUpdate(QStringLiteral("UPDATE klient SET is_hidden = NULL WHERE nazwa = 'Bare'")));
        AddClientScreen *screen = shownScreen();
        QCOMPARE(namesOf(screen->activeTiles()), (QStringList{"Bare", "New", "Old"}));
        QCOMPARE(namesOf(screen->hiddenTiles()), QStringList{"Gone"});
        // A row without is_hidden is active, with its switch off.
        QVERIFY(!screen->activeTiles().first()->findChild<ToggleSwitch *>()->isChecked());
        QVERIFY(screen->activeTiles().last()->findChild<ToggleSwitch *>()->isChecked());
        QVERIFY(!screen->isInactiveExpanded());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("inactiveBody"))->isVisible());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("inactiveSection"))->isVisible());
    }

    // A client's long or strange name keeps to its tile: cut with "…" on the tile's line (whole in the tool tip), the
    // page no wider than the panel, and an override in the name turns only the name.
    void tileName_keepsToItsTile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("Acme") << false;
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("10 kB") << QStringLiteral("Studio Nord ").repeated(850) << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("300 characters ending in an override")
            << QString(290, u'b') + QStringLiteral("\u202Efdp.exe") << true;
    }
    void tileName_keepsToItsTile()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        const qint64 id = addClient(name);
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(id);
        QVERIFY(tile);
        auto *label = tile->findChild<ClampedLabel *>(QStringLiteral("clientName"));
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
        settleAnimations();
        QCOMPARE(label->text(), name);
        QVERIFY2(screen->minimumSizeHint().width() <= 428,
                 qPrintable(QString::number(screen->minimumSizeHint().width())));
        QVERIFY(label->mapTo(m_window.get(), QPoint(label->width() - 1, 0)).x() < 428);
        const QString shown = label->shownText();
        QVERIFY2(!shown.contains(u'\n'), qPrintable(shown.left(60)));
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown.left(60)));
        if (!cut)
            QCOMPARE(shown, tests::withoutDirectionControls(name));
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("client_tile_name_%1.png")
                                                          .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                          .replace(u' ', u'_')));
    }

    // Hiding or showing a client: the switch moves at once and locks; the tile fades after 400 ms; 450 ms later the
    // row changes, the alert dot is checked and the client moves to the other list without the entry replaying. A
    // second flip inside that time changes nothing.
    void visibilityToggle_data()
    {
        QTest::addColumn<bool>("startHidden");
        QTest::addColumn<int>("secondFlipAt");
        QTest::newRow("hide; flip again at 100 ms") << false << 100;
        QTest::newRow("hide; flip again at 600 ms") << false << 600;
        QTest::newRow("show; flip again at 849 ms") << true << 849;
    }
    void visibilityToggle()
    {
        QFETCH(bool, startHidden);
        QFETCH(int, secondFlipAt);
        const qint64 acme = addClient(QStringLiteral("Acme"), startHidden);
        addClient(QStringLiteral("Beta"));
        AddClientScreen *screen = shownScreen();
        screen->setInactiveExpanded(true);
        const int version = screen->listVersion();
        ClientTile *tile = screen->tileOf(acme);
        QCOMPARE((startHidden ? screen->hiddenTiles() : screen->activeTiles()).contains(tile), true);
        auto *toggle = tile->findChild<ToggleSwitch *>(QStringLiteral("visibilitySwitch"));
        QCOMPARE(toggle->isChecked(), !startHidden);
        QTRY_VERIFY(toggle->isVisible());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(toggle->isChecked(), startHidden);
        QVERIFY(!toggle->isEnabled());
        const int dots = *m_dots;

        int now = 0;
        const auto advanceTo = [&](int ms) {
            m_timers->advance(std::chrono::milliseconds(ms - now));
            now = ms;
        };
        const auto flipAgain = [&] {
            advanceTo(secondFlipAt);
            QVERIFY(!tile->visibility().flip(!startHidden));
            QCOMPARE(toggle->isChecked(), startHidden);
        };
        if (secondFlipAt < 399)
            flipAgain();
        advanceTo(399);
        QVERIFY(!tile->visibility().hasFaded());
        QVERIFY(!tile->graphicsEffect() || !qobject_cast<QGraphicsOpacityEffect *>(tile->graphicsEffect()));
        advanceTo(400);
        QVERIFY(tile->visibility().hasFaded());
        QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(tile->graphicsEffect()));
        if (secondFlipAt >= 400)
            flipAgain();
        advanceTo(849);
        QCOMPARE(storedClient(acme).value(QStringLiteral("is_hidden")).toInt(), int(startHidden));
        advanceTo(850);
        QTRY_COMPARE(storedClient(acme).value(QStringLiteral("is_hidden")).toInt(), int(!startHidden));
        QTRY_COMPARE(*m_dots, dots + 1);
        QTRY_VERIFY((startHidden ? screen->activeTiles() : screen->hiddenTiles()).contains(screen->tileOf(acme)));
        QCOMPARE(screen->listVersion(), version);
        // The client lives on in the other list as a tile of its own, its switch where the row puts it.
        ClientTile *moved = screen->tileOf(acme);
        QVERIFY(moved != tile);
        QCOMPARE(moved->findChild<ToggleSwitch *>()->isChecked(), startHidden);
        QVERIFY(moved->findChild<ToggleSwitch *>()->isEnabled());
    }

    // Files dropped on a tile land in the client's _Docs folder, one by one, a taken name settled by the dialog.
    void drop_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("dropped"); // a name ending in "/" is a folder
        QTest::addColumn<QString>("answer");      // the conflict button, "prefix:<text>" types the prefix first
        QTest::addColumn<QStringList>("docs");
        QTest::addColumn<QStringList>("notices");
        const QString error = QStringLiteral("Unable to save|Saving the dropped files failed. Please try again.");
        QTest::newRow("two files") << QStringList{} << QStringList{"a.txt", "b.pdf"} << ""
                                   << QStringList{"a.txt", "b.pdf"}
                                   << QStringList{"Files attached|Saved 2 files in the client's _Docs folder."};
        QTest::newRow("one file") << QStringList{} << QStringList{"a.txt"} << "" << QStringList{"a.txt"}
                                  << QStringList{"Files attached|Saved in the client's _Docs folder."};
        QTest::newRow("second of three taken, cancelled")
            << QStringList{"b.txt"} << QStringList{"a.txt", "b.txt", "c.txt"} << "conflictCancel"
            << QStringList{"a.txt", "b.txt", "c.txt"}
            << QStringList{"Files attached|Saved 2 files in the client's _Docs folder."};
        QTest::newRow("taken, replaced") << QStringList{"a.txt"} << QStringList{"a.txt"} << "conflictReplace"
                                         << QStringList{"a.txt"}
                                         << QStringList{"Files attached|Saved in the client's _Docs folder."};
        QTest::newRow("taken, a prefix that climbs out stays in _Docs")
            << QStringList{"a.txt"} << QStringList{"a.txt"} << "prefix:../../" << QStringList{"a.txt", "copy_a.txt"}
            << QStringList{"Files attached|Saved in the client's _Docs folder."};
        QTest::newRow("every item cancelled: no notice") << QStringList{"a.txt"} << QStringList{"a.txt"}
                                                         << "conflictCancel" << QStringList{"a.txt"} << QStringList{};
        QTest::newRow("a folder stops the drop; what came before is reported")
            << QStringList{} << QStringList{"a.txt", "dir/", "c.txt"} << "" << QStringList{"a.txt"}
            << QStringList{error, "Files attached|Saved in the client's _Docs folder."};
    }
    void drop()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, dropped);
        QFETCH(QString, answer);
        QFETCH(QStringList, docs);
        QFETCH(QStringList, notices);
        const qint64 acme = addClient(QStringLiteral("Acme"));
        for (const QString &name : present)
            writeFile(docsOf(QStringLiteral("Acme")) + u'/' + name, "old");
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(acme);
        QVERIFY(screen->isRouteActive() && tile->acceptDrops());
        bool hovered = false;
        QVERIFY(dropOn(tile, sources(dropped), &hovered));
        QVERIFY(hovered);
        QVERIFY(!tile->isHovered());
        if (!answer.isEmpty()) {
            QuorvelDialog *dialog = conflictDialog();
            QVERIFY(dialog);
            // The dialog over the page does not cost the page its drops.
            QVERIFY(screen->isRouteActive());
            QString button = answer;
            if (answer.startsWith(QStringLiteral("prefix:"))) {
                dialog->findChild<QLineEdit *>(QStringLiteral("conflictPrefix"))->setText(answer.mid(7));
                button = QStringLiteral("conflictPrefixButton");
            }
            dialog->findChild<QAbstractButton *>(button)->click();
        }
        QTRY_VERIFY(!tile->isProcessing());
        QCOMPARE(entriesOf(docsOf(QStringLiteral("Acme"))), docs);
        QCOMPARE(m_log.notices, notices);
        if (answer == QStringLiteral("conflictReplace"))
            QCOMPARE(contentOf(docsOf(QStringLiteral("Acme")) + u'/' + docs.first()), QByteArray("new a.txt"));
        if (answer == QStringLiteral("conflictCancel"))
            QCOMPARE(contentOf(docsOf(QStringLiteral("Acme")) + u'/' + present.first()), QByteArray("old"));
        // Nothing was written beside the client's folder.
        QCOMPARE(entriesOf(m_root + QStringLiteral("/Orders/Acme")), QStringList{"_Docs"});
        QCOMPARE(entriesOf(m_root + QStringLiteral("/Orders")), QStringList{"Acme"});
        QVERIFY(screen->isRouteActive());
    }

    // Drops that save nothing: a client without its folders gets the message of what is missing, nothing is made;
    // a drop while another zone is on top, or while a dialog covers the page, is not taken at all. Either way the
    // drop's list of files, which may be long, is never read.
    void dropRefused_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("_Docs deleted")
            << "no docs" << true
            << QStringList{"Unable to save|This client has no _Docs folder. Create it yourself or check the folder "
                           "settings."};
        QTest::newRow("client folder deleted")
            << "no folder" << true
            << QStringList{"Unable to save|This order lacks an assigned folder, so dropped files cannot be saved."};
        QTest::newRow("no folder in the row")
            << "no path" << true
            << QStringList{"Unable to save|This client (Acme) has no folder path in the database."};
        QTest::newRow("another drop zone on top") << "other zone" << false << QStringList{};
        QTest::newRow("a dialog over the page") << "dialog" << false << QStringList{};
    }
    void dropRefused()
    {
        QFETCH(QString, situation);
        QFETCH(bool, taken);
        QFETCH(QStringList, notices);
        const qint64 acme = addClient(QStringLiteral("Acme"));
        const QString folder = m_root + QStringLiteral("/Orders/Acme");
        if (situation == QStringLiteral("no docs"))
            QVERIFY(QDir(docsOf(QStringLiteral("Acme"))).removeRecursively());
        if (situation == QStringLiteral("no folder"))
            QVERIFY(QDir(folder).removeRecursively());
        if (situation == QStringLiteral("no path"))
            await(connection()->rawUpdate(QStringLiteral("UPDATE klient SET directory_path = NULL")));
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(acme);
        if (situation == QStringLiteral("other zone"))
            DropZoneManager::instance().setActive(DropZoneManager::kOrdersCard);
        if (situation == QStringLiteral("dialog")) {
            auto *dialog = new QuorvelDialog(screen);
            dialog->setTitle(QStringLiteral("Above"));
            dialog->open();
            QVERIFY(!screen->isRouteActive());
            QVERIFY(!tile->acceptDrops());
        }
        bool hovered = true;
        const QByteArray uriList = QUrl::fromLocalFile(sources({QStringLiteral("a.txt")}).first()).toEncoded() +
                                   QByteArray("\r\nhttps://example.com/picture.png").repeated(100000);
        tests::PlatformDropData mime(QStringLiteral("text/uri-list"), uriList);
        QCOMPARE(dropOn(tile, mime, &hovered), taken);
        QCOMPARE(hovered, taken);
        QTRY_VERIFY(!tile->isProcessing());
        QTRY_COMPARE(m_log.notices, notices);
        QCOMPARE(mime.reads(), 0);
        // Nothing was made: the missing folders stay missing.
        QCOMPARE(QFileInfo(docsOf(QStringLiteral("Acme"))).isDir(), situation != "no docs" && situation != "no folder");
        if (QFileInfo(docsOf(QStringLiteral("Acme"))).isDir())
            QCOMPARE(entriesOf(docsOf(QStringLiteral("Acme"))), QStringList());
    }

    // An image dragged from a program that has no file for it is saved from the drop's own bytes.
    void drop_imageWithoutAFile_isSavedFromItsBytes()
    {
        tests::ManualClock clock(QDateTime::fromMSecsSinceEpoch(1700000000123));
        engine::Clock::setInstance(&clock);
        const auto restore = qScopeGuard([] { engine::Clock::setInstance(nullptr); });
        const qint64 acme = addClient(QStringLiteral("Acme"));
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(acme);
        QMimeData mime;
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        mime.setImageData(image);
        QVERIFY(dropOn(tile, mime));
        QTRY_VERIFY(!tile->isProcessing());
        const QString saved = docsOf(QStringLiteral("Acme")) + QStringLiteral("/dropped_file_1700000000123.png");
        QCOMPARE(entriesOf(docsOf(QStringLiteral("Acme"))), QStringList{"dropped_file_1700000000123.png"});
        QCOMPARE(QImage(saved, "PNG").size(), QSize(4, 3));
    }

    // A picture dragged in from another program as data crosses several tiles: each shows its hover at once, and
    // none of them fetches or decodes the picture. The drop fetches it once, Qt decodes none of it, and the one
    // decode (on the writer's worker, through PictureFile) saves it as PNG: as sent when it came as PNG.
    void drag_pictureDataAcrossTiles_readsItOnceAtTheDrop_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("PNG") << "image/png";
        QTest::newRow("JPEG") << "image/jpeg";
    }
    void drag_pictureDataAcrossTiles_readsItOnceAtTheDrop()
    {
        QFETCH(QString, type);
        tests::ManualClock clock(QDateTime::fromMSecsSinceEpoch(1700000000123));
        engine::Clock::setInstance(&clock);
        const auto restore = qScopeGuard([] { engine::Clock::setInstance(nullptr); });
        const QStringList names{"Acme", "Bolt", "Cyan", "Dune", "Echo"};
        QList<qint64> ids;
        for (const QString &name : names)
            ids.append(addClient(name));
        AddClientScreen *screen = shownScreen();
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QByteArray bytes = encoded(image, type == QLatin1String("image/png") ? "PNG" : "JPEG");
        tests::ForeignPictureDrop mime(bytes, type);

        for (const qint64 id : std::as_const(ids)) {
            ClientTile *tile = screen->tileOf(id);
            QDragEnterEvent enter(tile->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tile, &enter);
            QVERIFY(enter.isAccepted());
            QVERIFY(tile->isHovered());
            QDragLeaveEvent leave;
            QApplication::sendEvent(tile, &leave);
            QVERIFY(!tile->isHovered());
        }
        QCOMPARE(mime.fetches(), 0);

        ClientTile *last = screen->tileOf(ids.last());
        QVERIFY(dropOn(last, mime));
        QTRY_VERIFY(!last->isProcessing());
        QCOMPARE(mime.byteFetches(), 1);
        QCOMPARE(mime.decodes(), 0);
        const QString docs = docsOf(QStringLiteral("Echo"));
        QCOMPARE(entriesOf(docs), QStringList{"dropped_file_1700000000123.png"});
        const QByteArray saved = contentOf(docs + QStringLiteral("/dropped_file_1700000000123.png"));
        QCOMPARE(QImage::fromData(saved, "PNG").size(), QSize(640, 480));
        if (type == QLatin1String("image/png"))
            QCOMPARE(saved, bytes);
        QTRY_VERIFY(m_log.notices.contains(QStringLiteral("Files attached|Saved in the client's _Docs folder.")));
        for (const QString &other : names.first(4))
            QCOMPARE(entriesOf(docsOf(other)), QStringList());
    }

    // A long list of files dragged in from another program crosses several tiles: each shows its hover from the
    // types the drag offers, and none reads the list. The drop reads it once and copies the files it names.
    void drag_longFileListAcrossTiles_readsItOnceAtTheDrop()
    {
        const QStringList names{"Acme", "Bolt", "Cyan", "Dune", "Echo"};
        QList<qint64> ids;
        for (const QString &name : names)
            ids.append(addClient(name));
        AddClientScreen *screen = shownScreen();
        QByteArray uriList;
        for (const QString &path : sources({QStringLiteral("a.txt"), QStringLiteral("b.pdf")}))
            uriList += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        // Then a hundred thousand addresses that name no local file.
        uriList += QByteArray("https://example.com/picture.png\r\n").repeated(100000);
        tests::PlatformDropData mime(QStringLiteral("text/uri-list"), uriList);

        for (const qint64 id : std::as_const(ids)) {
            ClientTile *tile = screen->tileOf(id);
            QDragEnterEvent enter(tile->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tile, &enter);
            QVERIFY(enter.isAccepted());
            QVERIFY(tile->isHovered());
            QDragLeaveEvent leave;
            QApplication::sendEvent(tile, &leave);
        }
        QCOMPARE(mime.reads(), 0);

        ClientTile *last = screen->tileOf(ids.last());
        QVERIFY(dropOn(last, mime));
        QTRY_VERIFY(!last->isProcessing());
        QCOMPARE(mime.reads(), 1);
        QCOMPARE(entriesOf(docsOf(QStringLiteral("Echo"))), (QStringList{"a.txt", "b.pdf"}));
        QTRY_VERIFY(
            m_log.notices.contains(QStringLiteral("Files attached|Saved 2 files in the client's _Docs folder.")));
    }

    // A list that names no local file is no drop for a tile: nothing is asked or written.
    void drop_listWithoutLocalFiles_isNotTaken()
    {
        const qint64 acme = addClient(QStringLiteral("Acme"));
        AddClientScreen *screen = shownScreen();
        tests::PlatformDropData mime(QStringLiteral("text/uri-list"),
                                     QByteArray("https://example.com/picture.png\r\n# a comment\r\n"));
        QVERIFY(!dropOn(screen->tileOf(acme), mime));
        QVERIFY(!screen->tileOf(acme)->isProcessing());
        QCOMPARE(entriesOf(docsOf(QStringLiteral("Acme"))), QStringList());
        QVERIFY(m_log.notices.isEmpty());
    }

    // A picture dropped as data that the program does not decode is refused in the words every picture path uses,
    // and nothing is written.
    void drop_pictureDataRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("notice");
        const QString tooLarge = QStringLiteral(
            "Unable to save|Cannot load dropped_file_1700000000123.png. The image is too large to open.");
        QTest::newRow("more pixels than the program decodes") << tests::claimedSizePng(QSize(9000, 9000)) << tooLarge;
        QTest::newRow("past the readers' allocation limit") << tests::claimedSizePng(QSize(6000, 6000)) << tooLarge;
        QTest::newRow("no picture") << QByteArray("not a picture at all")
                                    << QStringLiteral("Unable to save|Cannot load dropped_file_1700000000123.png. Only "
                                                      "image files are supported.");
    }
    void drop_pictureDataRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, notice);
        tests::ManualClock clock(QDateTime::fromMSecsSinceEpoch(1700000000123));
        engine::Clock::setInstance(&clock);
        const auto restore = qScopeGuard([] { engine::Clock::setInstance(nullptr); });
        const qint64 acme = addClient(QStringLiteral("Acme"));
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(acme);
        tests::ForeignPictureDrop mime(bytes, QStringLiteral("image/png"));
        QVERIFY(dropOn(tile, mime));
        QTRY_VERIFY(!tile->isProcessing());
        QTRY_COMPARE(m_log.notices, QStringList{notice});
        QCOMPARE(entriesOf(docsOf(QStringLiteral("Acme"))), QStringList());
        QCOMPARE(mime.decodes(), 0);
    }

    // A name that cannot be the client's folder (blanks or dots only, a device name of Windows in any letter case,
    // with or without an extension) is refused in the interface's language, and nothing is stored or made.
    void refusedName_isSaidInPolish_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("parent folder") << "..";
        QTest::newRow("dots and blanks") << ". .";
        QTest::newRow("combining marks only") << QStringLiteral("\u0301\u0301");
        QTest::newRow("Hangul fillers only") << QStringLiteral("\u3164\u3164");
        QTest::newRow("CON") << "CON";
        QTest::newRow("nul") << "nul";
        QTest::newRow("COM1") << "COM1";
        QTest::newRow("LPT9 with an extension") << "Lpt9.txt";
        QTest::newRow("AUX with blanks around it") << " AUX ";
    }
    void refusedName_isSaidInPolish()
    {
        QFETCH(QString, typed);
        S::load(QStringLiteral("pl"));
        AddClientScreen *screen = shownScreen();
        QVERIFY(screen->isLoaded());
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("clientNameField"));
        field->setFocus();
        typeInto(field, typed);
        await(screen->saveClient());
        QCOMPARE(m_log.notices.value(m_log.notices.size() - 1),
                 QStringLiteral("Błąd|„%1” nie może być nazwą klienta: folder klienta potrzebuje nazwy, która nie "
                                "składa się z samych kropek lub spacji i nie jest nazwą urządzenia, taką jak CON, NUL "
                                "czy COM1.")
                     .arg(typed));
        QCOMPARE(storedNames(), QStringList());
        QCOMPARE(QDir(m_root + QStringLiteral("/Orders")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(field->text(), typed);
    }

    // When the dialog above the page closes, the page is the current one again and its tiles take drops; what was
    // typed into a tile meanwhile stays.
    void dialogAbove_coversTheRouteUntilItCloses()
    {
        S::load(QStringLiteral("pl"));
        const qint64 acme = addClient(QStringLiteral("Acme"));
        AddClientScreen *screen = shownScreen();
        QVERIFY(screen->isRouteActive());
        screen->tileOf(acme)->setExpanded(true);
        auto *address = screen->tileOf(acme)->findChild<QLineEdit *>(QStringLiteral("addressField"));
        address->setText(QStringLiteral("not saved yet"));
        screen->showContractDialog();
        auto *dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("contractTemplatesDialog"));
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!screen->isRouteActive());
        QVERIFY(!screen->tileOf(acme)->acceptDrops());
        dialog->reject();
        QTRY_VERIFY(screen->isRouteActive());
        QCOMPARE(address->text(), QStringLiteral("not saved yet"));
        QVERIFY(dropOn(screen->tileOf(acme), sources({QStringLiteral("a.txt")})));
        QTRY_COMPARE(entriesOf(docsOf(QStringLiteral("Acme"))), QStringList{"a.txt"});
    }

    void secondDrop_whileTheFirstRuns_isIgnored()
    {
        const qint64 acme = addClient(QStringLiteral("Acme"));
        writeFile(docsOf(QStringLiteral("Acme")) + QStringLiteral("/a.txt"), "old");
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(acme);
        QVERIFY(dropOn(tile, sources({QStringLiteral("a.txt")})));
        QuorvelDialog *dialog = conflictDialog();
        QVERIFY(dialog && tile->isProcessing());
        QVERIFY(!dropOn(tile, sources({QStringLiteral("b.txt")})));
        dialog->findChild<QAbstractButton *>(QStringLiteral("conflictCancel"))->click();
        QTRY_VERIFY(!tile->isProcessing());
        QCOMPARE(entriesOf(docsOf(QStringLiteral("Acme"))), QStringList{"a.txt"});
        QVERIFY(dropOn(tile, sources({QStringLiteral("b.txt")})));
        QTRY_COMPARE(entriesOf(docsOf(QStringLiteral("Acme"))), (QStringList{"a.txt", "b.txt"}));
    }

    // "Save Changes" writes the four fields as edited; the VAT number keeps digits only; the page then closes.
    void editsSaved()
    {
        const qint64 acme = addClient(QStringLiteral("Acme"));
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(acme);
        QTest::mouseClick(tile->findChild<QWidget *>(QStringLiteral("clientTileHeader")), Qt::LeftButton);
        QVERIFY(tile->isExpanded());
        tile->findChild<QLineEdit *>(QStringLiteral("fullNameField"))->setText(QStringLiteral("Acme Sp. z o.o."));
        tile->findChild<QLineEdit *>(QStringLiteral("addressField"))->setText(QStringLiteral("Długa 1, Kraków"));
        auto *nip = tile->findChild<QLineEdit *>(QStringLiteral("nipField"));
        nip->setFocus();
        QTest::keyClicks(nip, QStringLiteral("12a-3 4"));
        QCOMPARE(nip->text(), QStringLiteral("1234"));
        nip->insert(QStringLiteral("PL56"));
        QCOMPARE(nip->text(), QStringLiteral("123456"));
        tile->findChild<QPlainTextEdit *>(QStringLiteral("notesField"))->setPlainText(QStringLiteral("one\ntwo"));
        tile->findChild<QAbstractButton *>(QStringLiteral("saveChangesButton"))->click();
        QTRY_COMPARE(m_closes, 1);
        const engine::Row row = storedClient(acme);
        QCOMPARE(row.value("full_name").toString(), QStringLiteral("Acme Sp. z o.o."));
        QCOMPARE(row.value("address").toString(), QStringLiteral("Długa 1, Kraków"));
        QCOMPARE(row.value("nip").toString(), QStringLiteral("123456"));
        QCOMPARE(row.value("notes").toString(), QStringLiteral("one\ntwo"));
        QCOMPARE(row.value("nazwa").toString(), QStringLiteral("Acme"));
        QCOMPARE(m_log.notices, QStringList{"Success|Customer details have been updated"});
    }

    // The directory search of the Polish interface: a safe https address opened in the browser, or a plain message.
    void companyDirectory_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("setting"); // "<none>" for no setting
        QTest::addColumn<bool>("browserOpens");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::addColumn<QString>("message");
        QTest::newRow("default host") << "pl"
                                      << "<none>" << true
                                      << "https://aleo.com/pl/firmy?phrase=Acme%20%26%20Syn%20Sp.%20z%20o.o."
                                      << "";
        QTest::newRow("a host with a path is refused") << "pl"
                                                       << "evil.example/x?phrase=" << true << ""
                                                       << "Nie udało się otworzyć linku.";
        QTest::newRow("the browser refuses")
            << "pl"
            << "firmy.example" << false << "https://firmy.example/pl/firmy?phrase=Acme%20%26%20Syn%20Sp.%20z%20o.o."
            << "Nie udało się otworzyć linku.";
    }
    void companyDirectory()
    {
        QFETCH(QString, language);
        QFETCH(QString, setting);
        QFETCH(bool, browserOpens);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        S::load(language);
        if (setting != QStringLiteral("<none>"))
            await(db().settings().insertOrUpdateSetting(QStringLiteral("company_directory_host"), setting));
        m_urlOpens = browserOpens;
        const qint64 acme = addClient(QStringLiteral("Acme"));
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(acme);
        tile->setExpanded(true);
        auto *link = tile->findChild<QAction *>(QStringLiteral("fullNameLink"));
        QVERIFY(!link->isVisible());
        tile->findChild<QLineEdit *>(QStringLiteral("fullNameField"))->setText(QStringLiteral("Acme & Syn Sp. z o.o."));
        QVERIFY(link->isVisible());
        link->trigger();
        QTRY_VERIFY(!m_urls.isEmpty() || screen->messenger()->currentSnackBar());
        QCOMPARE(m_urls.isEmpty() ? QString() : m_urls.first().toString(QUrl::FullyEncoded), opened);
        QLabel *bar = screen->messenger()->currentSnackBar();
        QCOMPARE(bar ? bar->text() : QString(), message);
        // The VAT number searches by its digits.
        auto *nip = tile->findChild<QLineEdit *>(QStringLiteral("nipField"));
        auto *nipLink = tile->findChild<QAction *>(QStringLiteral("nipLink"));
        QVERIFY(!nipLink->isVisible());
        nip->setText(QStringLiteral("5260001246"));
        QVERIFY(nipLink->isVisible());
    }

    void companyDirectory_englishHasNoLinks()
    {
        const qint64 acme = addClient(QStringLiteral("Acme"));
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(acme);
        tile->setExpanded(true);
        tile->findChild<QLineEdit *>(QStringLiteral("fullNameField"))->setText(QStringLiteral("Acme"));
        tile->findChild<QLineEdit *>(QStringLiteral("nipField"))->setText(QStringLiteral("123"));
        QVERIFY(!tile->findChild<QAction *>(QStringLiteral("fullNameLink"))->isVisible());
        QVERIFY(!tile->findChild<QAction *>(QStringLiteral("nipLink"))->isVisible());
        // The word "Contract" opens nothing; the box still keeps its mark.
        QTest::mouseClick(tile->findChild<QLabel *>(QStringLiteral("contractWord")), Qt::LeftButton);
        QVERIFY(!m_window->findChild<QuorvelDialog *>(QStringLiteral("contractTemplatesDialog")));
        auto *box = tile->findChild<QAbstractButton *>(QStringLiteral("contractBox"));
        QVERIFY(!box->isChecked());
        box->click();
        QCOMPARE(m_preferences->getBool(QStringLiteral("umowa_%1").arg(acme)), std::optional<bool>(true));
    }

    // The contract mark colours the tile at the next build of the list: red frame and warning without it.
    void contractMark_showsAtTheNextBuild()
    {
        const qint64 acme = addClient(QStringLiteral("Acme"));
        m_preferences->setBool(QStringLiteral("umowa_%1").arg(acme), true);
        const qint64 beta = addClient(QStringLiteral("Beta"));
        AddClientScreen *screen = shownScreen();
        screen->tileOf(acme)->setExpanded(true);
        screen->tileOf(beta)->setExpanded(true);
        QVERIFY(screen->tileOf(acme)->looks().contract);
        QVERIFY(!screen->tileOf(acme)->findChild<QWidget *>(QStringLiteral("contractWarning"))->isVisible());
        QVERIFY(!screen->tileOf(beta)->looks().contract);
        QVERIFY(screen->tileOf(beta)->findChild<QWidget *>(QStringLiteral("contractWarning"))->isVisible());
        screen->tileOf(beta)->findChild<QAbstractButton *>(QStringLiteral("contractBox"))->click();
        QVERIFY(!screen->tileOf(beta)->looks().contract);
        await(screen->loadAllClients(true));
        QVERIFY(screen->tileOf(beta)->looks().contract);
        QVERIFY(!screen->tileOf(beta)->findChild<QWidget *>(QStringLiteral("contractWarning"))->isVisible());
    }

    // In Polish the word opens the templates; an entry opens the private copy, the same copy every time.
    void contractTemplates()
    {
        S::load(QStringLiteral("pl"));
        const qint64 acme = addClient(QStringLiteral("Acme"));
        AddClientScreen *screen = shownScreen();
        ClientTile *tile = screen->tileOf(acme);
        tile->setExpanded(true);
        settleAnimations();
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(tile->findChild<QLabel *>(QStringLiteral("contractWord")), Qt::LeftButton);
            auto *dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("contractTemplatesDialog"));
            QVERIFY(dialog && dialog->isVisible());
            QVERIFY(dialog->isBarrierDismissible());
            QVERIFY(dialog->actions().isEmpty());
            QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("contractDisclaimer")));
            if (round == 0)
                saveShot(m_window.get(), QStringLiteral("clients_contract_templates_pl.png"));
            QTest::mouseClick(dialog->findChild<QLabel *>(QStringLiteral("contractWork")), Qt::LeftButton);
            QTRY_VERIFY(!m_window->findChild<QuorvelDialog *>(QStringLiteral("contractTemplatesDialog")));
        }
        QCOMPARE(m_files,
                 (QStringList{m_privateFolder + "/umowa_o_dzielo.docx", m_privateFolder + "/umowa_o_dzielo.docx"}));
        QVERIFY(contentOf(m_files.first()).startsWith("PK"));
        QVERIFY(m_log.notices.isEmpty());

        // Without a private folder nothing is opened and the user is told.
        m_privateFolder.clear();
        screen->openContractFile(QStringLiteral("stała"));
        QCOMPARE(m_files.size(), 2);
        QCOMPARE(m_log.notices, QStringList{"Błąd|Nie udało się otworzyć wzoru umowy."});
    }

    // The page's drop zone is on top while it is open and leaves the stack with it; a second page made and gone
    // meanwhile does not take it away.
    void dropZone_followsThePage()
    {
        DropZoneManager::instance().setActive(DropZoneManager::kCommandCenter);
        shownScreen();
        QVERIFY(DropZoneManager::instance().isActive(DropZoneManager::kAddClient));
        delete new AddClientScreen(*m_context, db(), {}, m_timers.get());
        QVERIFY(DropZoneManager::instance().isActive(DropZoneManager::kAddClient));
        m_window.reset();
        QCOMPARE(DropZoneManager::instance().stack(), QStringList{DropZoneManager::kCommandCenter});
    }

    void render_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void render()
    {
        QFETCH(QString, language);
        S::load(language);
        const qint64 studio = addClient(QStringLiteral("Acme Studio"));
        m_preferences->setBool(QStringLiteral("umowa_%1").arg(studio), true);
        const qint64 print = addClient(QStringLiteral("Beta Print House"));
        addClient(QStringLiteral("Kowalski i Syn"));
        addClient(QStringLiteral("Gamma Archive"), true);
        addClient(QStringLiteral("Delta Old Client"), true);
        await(db().orders().insertOrder(print, "Anna", "Poster", "2026-01-01T10:00:00.000", 1, 0, "/x", std::nullopt));
        await(connection()->rawUpdate(QStringLiteral("UPDATE zlecenie SET ocena_zlecenia = 3.5")));
        await(connection()->rawUpdate(
            QStringLiteral(
                "UPDATE klient SET full_name = 'Beta Print House Sp. z o.o.', address = 'ul. Długa 12, "
                "31-147 Kraków', nip = '6762461234', notes = 'Invoices to the accounts office' WHERE id = ?"),
            QVariantList() << print));
        AddClientScreen *screen = shownScreen();
        screen->tileOf(print)->setExpanded(true);
        screen->setInactiveExpanded(true);
        settleAnimations();
        QTRY_VERIFY(!screen->tileOf(print)->findChild<ClientRatingLine *>()->isLoading());
        QTest::qWait(600); // the scroll to the inactive section
        saveShot(m_window.get(), QStringLiteral("clients_screen_%1.png").arg(language));
        // The list at its top, with the fades of a list that scrolls.
        screen->findChild<QScrollArea *>(QStringLiteral("clientList"))->verticalScrollBar()->setValue(0);
        QTest::qWait(300);
        QVERIFY(!screen->fades().top && screen->fades().bottom);
        saveShot(m_window.get(), QStringLiteral("clients_screen_top_%1.png").arg(language));
        if (language == QStringLiteral("en")) {
            // The conflict dialog over the page.
            writeFile(docsOf(QStringLiteral("Acme Studio")) + QStringLiteral("/brief.pdf"), "old");
            QVERIFY(dropOn(screen->tileOf(studio), sources({QStringLiteral("brief.pdf")})));
            QuorvelDialog *dialog = conflictDialog();
            QVERIFY(dialog);
            saveShot(m_window.get(), QStringLiteral("clients_file_conflict.png"));
            dialog->findChild<QAbstractButton *>(QStringLiteral("conflictCancel"))->click();
            QTRY_VERIFY(!screen->tileOf(studio)->isProcessing());
        }
    }
};

QUORVEL_TEST_MAIN(TestAddClientScreen)
#include "tst_add_client_screen.moc"
