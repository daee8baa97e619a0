#include "app/orders/files_panel/order_directory_listing.h"
#include "app/orders/files_panel/order_files_panel_rules.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace quorvel::app;
using Rules = OrderFilesPanelRules;

namespace {
constexpr int kNone = -1;

void writeFile(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}
} // namespace

// The files panel's rules without a widget: keys, pages, scrolling, sizes, the listing's order and the folders the
// panel may show.
class TestOrderFilesPanelRules : public QObject {
    Q_OBJECT

private slots:
    void keyTarget_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("selected"); // kNone: nothing selected
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visibleHeight");
        QTest::addColumn<int>("expected"); // after clamping; kNone: nothing happens
        QTest::newRow("down, nothing selected") << int(Qt::Key_Down) << kNone << 5 << 300 << 0;
        QTest::newRow("up, nothing selected") << int(Qt::Key_Up) << kNone << 5 << 300 << 4;
        QTest::newRow("down on the last row") << int(Qt::Key_Down) << 4 << 5 << 300 << 4;
        QTest::newRow("up on the first row") << int(Qt::Key_Up) << 0 << 5 << 300 << 0;
        QTest::newRow("home") << int(Qt::Key_Home) << 3 << 5 << 300 << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 1 << 5 << 300 << 4;
        // 400 / 55 = 7 whole rows.
        QTest::newRow("page down by 7 visible rows") << int(Qt::Key_PageDown) << 2 << 20 << 400 << 9;
        QTest::newRow("page down clamped to the last row") << int(Qt::Key_PageDown) << 2 << 8 << 400 << 7;
        QTest::newRow("page down, nothing selected") << int(Qt::Key_PageDown) << kNone << 20 << 400 << 7;
        QTest::newRow("page up clamped to the first row") << int(Qt::Key_PageUp) << 3 << 20 << 400 << 0;
        QTest::newRow("page before layout is 6") << int(Qt::Key_PageDown) << 0 << 20 << 0 << 6;
        QTest::newRow("page of a short view is 1") << int(Qt::Key_PageDown) << 0 << 20 << 30 << 1;
        QTest::newRow("empty listing") << int(Qt::Key_Down) << kNone << 0 << 300 << kNone;
        QTest::newRow("empty listing, end") << int(Qt::Key_End) << kNone << 0 << 300 << kNone;
        QTest::newRow("another key") << int(Qt::Key_A) << 1 << 5 << 300 << kNone;
    }
    void keyTarget()
    {
        QFETCH(int, key);
        QFETCH(int, selected);
        QFETCH(int, count);
        QFETCH(int, visibleHeight);
        QFETCH(int, expected);
        const std::optional<int> target = Rules::keyTarget(
            key, selected == kNone ? std::nullopt : std::optional<int>(selected), count, visibleHeight);
        QCOMPARE(target ? std::clamp(*target, 0, count - 1) : kNone, expected);
    }

    void scrollTarget_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("expected"); // kNone: no scroll
        // A view of 300 pixels over 30 rows (maximum offset 30 * 55 + 16 - 300 = 1366).
        QTest::newRow("row in view") << 2 << 0 << kNone;
        QTest::newRow("row below: its bottom 8 above the view's") << 6 << 0 << 6 * 55 + 8 + 54 - 300 + 8;
        QTest::newRow("row above: its top 8 below the view's") << 3 << 400 << 3 * 55 + 8 - 8;
        QTest::newRow("first row goes to the top") << 0 << 100 << 0;
        QTest::newRow("last row") << 29 << 0 << 29 * 55 + 8 + 54 - 300 + 8;
        QTest::newRow("beyond the rows: clamped to the range") << 40 << 0 << 1366;
    }
    void scrollTarget()
    {
        QFETCH(int, index);
        QFETCH(int, offset);
        QFETCH(int, expected);
        const std::optional<int> target = Rules::scrollTarget(index, offset, 300, 1366);
        QCOMPARE(target.value_or(kNone), expected);
    }

    void formatFileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << qint64(0) << QStringLiteral("0 B");
        QTest::newRow("below nothing") << qint64(-5) << QStringLiteral("0 B");
        QTest::newRow("bytes") << qint64(512) << QStringLiteral("512 B");
        QTest::newRow("most bytes") << qint64(1023) << QStringLiteral("1023 B");
        QTest::newRow("one KB has a decimal") << qint64(1024) << QStringLiteral("1.0 KB");
        QTest::newRow("a KB and a half") << qint64(1536) << QStringLiteral("1.5 KB");
        QTest::newRow("10 KB has none") << qint64(10240) << QStringLiteral("10 KB");
        QTest::newRow("megabytes") << qint64(2621440) << QStringLiteral("2.5 MB");
        QTest::newRow("gigabytes") << qint64(5) * 1024 * 1024 * 1024 << QStringLiteral("5.0 GB");
        QTest::newRow("thousands of TB stay in TB")
            << qint64(5000) * 1024 * 1024 * 1024 * 1024 << QStringLiteral("5000 TB");
    }
    void formatFileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(Rules::formatFileSize(bytes), expected);
    }

    void listing_foldersFirstThenNamesIgnoringCase()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("sub")));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Zeta")));
        writeFile(folder.filePath(QStringLiteral("beta.txt")), 3);
        writeFile(folder.filePath(QStringLiteral("Alpha.txt")), 1536);
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("sub")), folder.filePath(QStringLiteral("link"))));

        const OrderFileEntries entries = OrderDirectoryListing::listEntries(folder.path());
        QStringList names;
        for (const OrderFileEntry &entry : entries)
            names << entry.name + (entry.isDirectory ? QStringLiteral("/") : QStringLiteral(" %1").arg(entry.size));
        // A link to a folder is listed as a folder (its target is one), under its own name.
        QCOMPARE(names, (QStringList{QStringLiteral("link/"), QStringLiteral("sub/"), QStringLiteral("Zeta/"),
                                     QStringLiteral("Alpha.txt 1536"), QStringLiteral("beta.txt 3")}));
        QCOMPARE(OrderDirectoryListing::listEntries(folder.filePath(QStringLiteral("gone"))), OrderFileEntries());
    }

    void listing_unreadableFolderFails()
    {
        if (geteuid() == 0)
            QSKIP("permissions do not hold for root");
        QTemporaryDir folder;
        const QString locked = folder.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        QFile::setPermissions(locked, QFileDevice::Permissions());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, OrderDirectoryListing::listEntries(locked));
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void acceptedFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("the root") << QStringLiteral("/o/Acme.1") << QStringLiteral("/o/Acme.1");
        QTest::newRow("the root with a slash") << QStringLiteral("/o/Acme.1/") << QStringLiteral("/o/Acme.1");
        QTest::newRow("inside") << QStringLiteral("/o/Acme.1/work/a") << QStringLiteral("/o/Acme.1/work/a");
        QTest::newRow("inside, not normalised")
            << QStringLiteral("/o/Acme.1/work/../b//c") << QStringLiteral("/o/Acme.1/b/c");
        QTest::newRow("the parent") << QStringLiteral("/o") << QString();
        QTest::newRow("out through ..") << QStringLiteral("/o/Acme.1/../Other") << QString();
        QTest::newRow("a sibling sharing the prefix") << QStringLiteral("/o/Acme.10") << QString();
        QTest::newRow("elsewhere") << QStringLiteral("/etc") << QString();
        QTest::newRow("nothing") << QString() << QString();
    }
    void acceptedFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(Rules::acceptedFolder(folder, QStringLiteral("/o/Acme.1")).value_or(QString()), expected);
    }

    void breadcrumbs()
    {
        using Crumb = Rules::Crumb;
        QCOMPARE(Rules::breadcrumbs(QStringLiteral("/o/Acme.1"), QStringLiteral("/o/Acme.1")),
                 (QList<Crumb>{Crumb{QStringLiteral("Acme.1"), QStringLiteral("/o/Acme.1")}}));
        QCOMPARE(Rules::breadcrumbs(QStringLiteral("/o/Acme.1"), QStringLiteral("/o/Acme.1/work/pdf")),
                 (QList<Crumb>{Crumb{QStringLiteral("Acme.1"), QStringLiteral("/o/Acme.1")},
                               Crumb{QStringLiteral("work"), QStringLiteral("/o/Acme.1/work")},
                               Crumb{QStringLiteral("pdf"), QStringLiteral("/o/Acme.1/work/pdf")}}));
        QCOMPARE(Rules::breadcrumbs(QStringLiteral("/"), QStringLiteral("/")),
                 (QList<Crumb>{Crumb{QStringLiteral("/"), QStringLiteral("/")}}));
        QCOMPARE(Rules::panelRoot(QStringLiteral("/o/Acme.1/work")), QStringLiteral("/o/Acme.1"));
        QCOMPARE(Rules::panelRoot(QStringLiteral("/")), QStringLiteral("/"));
    }

    void pictureAndTile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDirectory");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("tile");
        QTest::newRow("folder") << QStringLiteral("pdf") << true << int(Rules::Picture::folder) << QString();
        QTest::newRow("picture, any case")
            << QStringLiteral("a.JPEG") << false << int(Rules::Picture::image) << QString();
        QTest::newRow("gif is a picture here")
            << QStringLiteral("a.gif") << false << int(Rules::Picture::image) << QString();
        QTest::newRow("other file") << QStringLiteral("offer.pdf") << false << int(Rules::Picture::tile)
                                    << QStringLiteral("PDF");
        QTest::newRow("no extension") << QStringLiteral("README") << false << int(Rules::Picture::tile)
                                      << QStringLiteral("FILE");
        QTest::newRow("dot file") << QStringLiteral(".hidden") << false << int(Rules::Picture::tile)
                                  << QStringLiteral("FILE");
    }
    void pictureAndTile()
    {
        QFETCH(QString, name);
        QFETCH(bool, isDirectory);
        QFETCH(int, picture);
        QFETCH(QString, tile);
        QCOMPARE(int(Rules::pictureOf(OrderFileEntry{QStringLiteral("/o/") + name, name, isDirectory, 0})), picture);
        if (!tile.isEmpty())
            QCOMPARE(Rules::tileLabel(name), tile);
    }
};

QUORVEL_TEST_MAIN(TestOrderFilesPanelRules)
#include "tst_order_files_panel_rules.moc"
