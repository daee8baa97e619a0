#include "app/ui/folder_drop/drop_file_names.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quorvel::app;

namespace {
void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

class TestDropFileNames : public QObject {
    Q_OBJECT
private slots:
    void uniqueFileName_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{} << QStringList{} << "copy_photo.jpg"
                              << "copy_photo.jpg";
        QTest::newRow("taken") << QStringList{"copy_photo.jpg"} << QStringList{} << "copy_photo.jpg"
                               << "copy_photo (1).jpg";
        QTest::newRow("taken twice") << QStringList{"copy_photo.jpg", "copy_photo (1).jpg"} << QStringList{}
                                     << "copy_photo.jpg"
                                     << "copy_photo (2).jpg";
        QTest::newRow("no extension") << QStringList{"copy_README"} << QStringList{} << "copy_README"
                                      << "copy_README (1)";
        QTest::newRow("last dot begins the extension") << QStringList{"a.tar.gz"} << QStringList{} << "a.tar.gz"
                                                       << "a.tar (1).gz";
        QTest::newRow("leading dot is no extension") << QStringList{".env"} << QStringList{} << ".env"
                                                     << ".env (1)";
        QTest::newRow("a folder does not take a name") << QStringList{} << QStringList{"copy_x.pdf"} << "copy_x.pdf"
                                                       << "copy_x.pdf";
    }
    void uniqueFileName()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        for (const QString &file : files)
            touch(folder.filePath(file));
        for (const QString &sub : folders)
            QVERIFY(QDir(folder.path()).mkdir(sub));
        QCOMPARE(DropFileNames::uniqueFileName(folder.path(), name), expected);
    }

    // The typed prefix can only ever add letters to the front of the name.
    void prefixedName_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as typed") << "v2_"
                                  << "v2_photo.jpg";
        QTest::newRow("spaces around dropped") << "  v2_ "
                                               << "v2_photo.jpg";
        QTest::newRow("empty") << ""
                               << "copy_photo.jpg";
        QTest::newRow("blank") << "   "
                               << "copy_photo.jpg";
        QTest::newRow("climbing out") << "../../"
                                      << "copy_photo.jpg";
        QTest::newRow("into a subfolder") << "sub/dir\\x_"
                                          << "subdirx_photo.jpg";
        QTest::newRow("dots kept when single") << "v.1_"
                                               << "v.1_photo.jpg";
        QTest::newRow("control characters") << "a\nb\t_"
                                            << "ab_photo.jpg";
        QTest::newRow("drive") << "C:"
                               << "Cphoto.jpg";
    }
    void prefixedName()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, expected);
        QCOMPARE(DropFileNames::prefixedName(prefix, QStringLiteral("photo.jpg")), expected);
    }

    void droppedFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unix path") << "/home/u/Desktop/brief.pdf"
                                   << "brief.pdf";
        QTest::newRow("windows path") << "C:\\Users\\u\\brief.pdf"
                                      << "brief.pdf";
        QTest::newRow("backslash inside a unix name") << "/tmp/a\\..\\b.txt"
                                                      << "b.txt";
        QTest::newRow("ends in a separator") << "/tmp/folder/"
                                             << "dropped_file_1700000000000";
        QTest::newRow("dot dot") << "/tmp/.."
                                 << "dropped_file_1700000000000";
        QTest::newRow("no path") << ""
                                 << "dropped_file_1700000000000";
        QTest::newRow("control characters") << "/tmp/a\nb.txt"
                                            << "ab.txt";
        QTest::newRow("carriage return and tab") << "/tmp/a\r\tb.txt"
                                                 << "ab.txt";
        QTest::newRow("terminal escape") << QStringLiteral("/tmp/\x1b[31mred.txt") << "[31mred.txt";
        QTest::newRow("right-to-left override") << QStringLiteral("/tmp/invoice\u202Egpj.exe") << "invoicegpj.exe";
        QTest::newRow("direction marks and isolates")
            << QStringLiteral("/tmp/\u200Fa\u2066b\u2069\u200E.txt") << "ab.txt";
        QTest::newRow("only controls") << QStringLiteral("/tmp/\u202E\n") << "dropped_file_1700000000000";
        QTest::newRow("letters of other scripts stay")
            << QStringLiteral("/tmp/Zażółć 数字 😀.png") << QStringLiteral("Zażółć 数字 😀.png");
        // A byte that is not UTF-8, as NativePath keeps it, is named with the replacement character.
        QTest::newRow("byte that is not UTF-8")
            << QStringLiteral("/tmp/caf") + QChar(0xDCFF) + QStringLiteral(".txt") << QStringLiteral("caf\uFFFD.txt");
    }
    void droppedFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(DropFileNames::droppedFileName(path, 1700000000000), expected);
    }

    void conflictTarget_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("expected"); // relative to the folder; empty: skipped
        QTest::newRow("replace") << int(ConflictResolution::replace) << ""
                                 << "a.txt";
        QTest::newRow("prefix, free") << int(ConflictResolution::prefix) << "new_"
                                      << "new_a.txt";
        QTest::newRow("prefix, taken") << int(ConflictResolution::prefix) << " copy_ "
                                       << "copy_a (1).txt";
        QTest::newRow("prefix climbing out") << int(ConflictResolution::prefix) << "../"
                                             << "copy_a (1).txt";
        QTest::newRow("cancel") << int(ConflictResolution::cancel) << "x_"
                                << "";
    }
    void conflictTarget()
    {
        QFETCH(int, resolution);
        QFETCH(QString, prefix);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        touch(folder.filePath(QStringLiteral("a.txt")));
        touch(folder.filePath(QStringLiteral("copy_a.txt")));
        const auto target = DropFileNames::conflictTarget(folder.path(), QStringLiteral("a.txt"),
                                                          FileConflictAnswer{ConflictResolution(resolution), prefix});
        if (expected.isEmpty()) {
            QVERIFY(!target);
            return;
        }
        QCOMPARE(target, std::optional<QString>(folder.filePath(expected)));
        QVERIFY(DropFileNames::isDirectChild(*target, folder.path()));
    }

    void isDirectChild_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("child");
        QTest::newRow("child") << "/docs/a.txt" << true;
        QTest::newRow("grandchild") << "/docs/sub/a.txt" << false;
        QTest::newRow("climbing out") << "/docs/../a.txt" << false;
        QTest::newRow("the folder itself") << "/docs" << false;
        QTest::newRow("sibling with the same start") << "/docs2/a.txt" << false;
    }
    void isDirectChild()
    {
        QFETCH(QString, path);
        QFETCH(bool, child);
        QCOMPARE(DropFileNames::isDirectChild(path, QStringLiteral("/docs")), child);
    }
};

QUORVEL_TEST_MAIN(TestDropFileNames)
#include "tst_drop_file_names.moc"
