#include "app/core/local_files.h"
#include "app/core/native_path.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quorvel::app;

namespace {
void writeBytes(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
}

QByteArray readBytes(const QByteArray &path)
{
    QByteArray content;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return "<none>";
    char buffer[256];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, got);
    ::close(fd);
    return content;
}
} // namespace

// Paths whose names are any bytes, as Linux has them, kept whole through text; and the calls that copy what a drop
// holds without ever opening a pipe, a socket or a device.
class TestNativePath : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readable");
        QTest::addColumn<bool>("raw");
        QTest::newRow("ASCII") << QByteArray("/tmp/a b.txt") << QStringLiteral("/tmp/a b.txt") << false;
        QTest::newRow("UTF-8 letters and emoji")
            << QByteArray("/tmp/Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xf0\x9f\x98\x80") << QStringLiteral("/tmp/Zażółć 😀")
            << false;
        QTest::newRow("a stray byte") << QByteArray("/tmp/caf\xff.txt") << QStringLiteral("/tmp/caf\uFFFD.txt") << true;
        QTest::newRow("Latin-1 e acute") << QByteArray("/tmp/caf\xe9") << QStringLiteral("/tmp/caf\uFFFD") << true;
        QTest::newRow("a cut sequence") << QByteArray("/tmp/\xe2\x82") << QStringLiteral("/tmp/\uFFFD\uFFFD") << true;
        QTest::newRow("an overlong slash")
            << QByteArray("/tmp/\xc0\xaf") << QStringLiteral("/tmp/\uFFFD\uFFFD") << true;
        QTest::newRow("an encoded surrogate")
            << QByteArray("/tmp/\xed\xb3\xbf") << QStringLiteral("/tmp/\uFFFD\uFFFD\uFFFD") << true;
        QTest::newRow("valid after invalid") << QByteArray("\xfe\xc5\xbc") << QStringLiteral("\uFFFDż") << true;
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readable);
        QFETCH(bool, raw);
        const QString text = NativePath::decode(bytes);
        QCOMPARE(NativePath::encode(text), bytes);
        QCOMPARE(NativePath::readable(text), readable);
        QCOMPARE(NativePath::hasRawBytes(text), raw);
        // A path in UTF-8 is the very text Qt gives.
        if (!raw)
            QCOMPARE(text, QString::fromUtf8(bytes));
    }

    void fromUrl_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QUrl::fromLocalFile(QStringLiteral("/d/a b.txt")) << QByteArray("/d/a b.txt");
        QTest::newRow("letters") << QUrl::fromLocalFile(QStringLiteral("/d/żółw"))
                                 << QByteArray("/d/\xc5\xbc\xc3\xb3\xc5\x82w");
        QTest::newRow("a byte that is not UTF-8")
            << QUrl::fromEncoded("file:///d/caf%FF.txt") << QByteArray("/d/caf\xff.txt");
        QTest::newRow("a percent sign in the name")
            << QUrl::fromEncoded("file:///d/100%25.txt") << QByteArray("/d/100%.txt");
        QTest::newRow("localhost") << QUrl::fromEncoded("file://localhost/d/x") << QByteArray("/d/x");
        QTest::newRow("not a file") << QUrl(QStringLiteral("https://x.org/y")) << QByteArray();
    }
    void fromUrl()
    {
        QFETCH(QUrl, url);
        QFETCH(QByteArray, bytes);
        QCOMPARE(NativePath::encode(NativePath::fromUrl(url)), bytes);
    }

    // What stands at a path, told without opening it; a regular file copied by its bytes' name; anything else
    // refused at once.
    void localFiles()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const QByteArray odd = root + "/caf\xff.txt";
        writeBytes(odd, "coffee");
        QVERIFY(::mkfifo(QByteArray(root + "/pipe").constData(), 0600) == 0);
        QVERIFY(::symlink("pipe", QByteArray(root + "/to-pipe").constData()) == 0);
        QVERIFY(::symlink("nothing", QByteArray(root + "/dangling").constData()) == 0);
        QVERIFY(::mkdir(QByteArray(root + "/folder").constData(), 0700) == 0);
        const QString rootText = NativePath::decode(root);

        QCOMPARE(LocalFiles::kindOf(NativePath::decode(odd)), LocalFiles::Kind::file);
        QCOMPARE(LocalFiles::kindOf(rootText + "/pipe"), LocalFiles::Kind::special);
        QCOMPARE(LocalFiles::kindOf(rootText + "/to-pipe"), LocalFiles::Kind::special);
        QCOMPARE(LocalFiles::kindOf(rootText + "/dangling"), LocalFiles::Kind::missing);
        QVERIFY(LocalFiles::exists(rootText + "/dangling"));
        QCOMPARE(LocalFiles::kindOf(rootText + "/folder"), LocalFiles::Kind::folder);
        QCOMPARE(LocalFiles::kindOf(rootText + "/none"), LocalFiles::Kind::missing);
        QCOMPARE(LocalFiles::entryNames(rootText),
                 (QStringList{NativePath::decode("caf\xff.txt"), "dangling", "folder", "pipe", "to-pipe"}));

        QVERIFY(
            !LocalFiles::copyFile(NativePath::decode(odd), rootText + "/folder/copy.txt", LocalFiles::AtTarget::keep));
        QCOMPARE(readBytes(root + "/folder/copy.txt"), QByteArray("coffee"));
        // A pipe handed in anyway is refused without waiting for a writer.
        QVERIFY(
            LocalFiles::copyFile(rootText + "/to-pipe", rootText + "/folder/pipe-copy", LocalFiles::AtTarget::keep));
        QVERIFY(!LocalFiles::exists(rootText + "/folder/pipe-copy"));
        // Gone by its own bytes, as Qt's removal of the folder would not find it.
        QCOMPARE(::unlink(odd.constData()), 0);
    }
};

QUORVEL_TEST_MAIN(TestNativePath)
#include "tst_native_path.moc"
