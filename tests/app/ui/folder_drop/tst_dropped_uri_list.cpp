#include "app/ui/folder_drop/dropped_uri_list.h"
#include "tests/support/platform_drop_data.h"
#include "tests/support/test_environment.h"

#include <QMimeData>
#include <QUrl>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// The local files as QMimeData::urls() gives them from a drop's bytes, at most `most`: what the list's own reading must
// agree with.
QStringList localFilesOfAllUrls(const QByteArray &uriList, qsizetype most)
{
    const tests::PlatformDropData mime(QStringLiteral("text/uri-list"), uriList);
    QStringList paths;
    for (const QUrl &url : mime.urls()) {
        if (paths.size() >= most)
            break;
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

// The local files of a drop read straight from its text/uri-list bytes, no further than asked.
class TestDroppedUriList : public QObject {
    Q_OBJECT
private slots:
    void localFiles_data()
    {
        QTest::addColumn<QByteArray>("uriList");
        QTest::addColumn<int>("most");
        QTest::addColumn<QStringList>("expected");
        const QStringList oneTwo{"/home/anna/one.png", "/home/anna/two.png"};
        QTest::newRow("CRLF lines") << QByteArray("file:///home/anna/one.png\r\nfile:///home/anna/two.png\r\n") << 10
                                    << oneTwo;
        QTest::newRow("LF lines, no line break at the end")
            << QByteArray("file:///home/anna/one.png\nfile:///home/anna/two.png") << 10 << oneTwo;
        QTest::newRow("comment and blank lines")
            << QByteArray("# from the file manager\r\nfile:///home/anna/one.png\r\n\r\n#file:///home/anna/no.png\r\n"
                          "file:///home/anna/two.png\r\n")
            << 10 << oneTwo;
        QTest::newRow("blanks around a line") << QByteArray(" \tfile:///home/anna/one.png \r\n  \r\n"
                                                            "file:///home/anna/two.png\t\n")
                                              << 10 << oneTwo;
        QTest::newRow("percent-encoded names")
            << QByteArray("file:///home/anna/zdj%C4%99cie%201.png\r\nfile:///home/anna/100%25%20%23a.png\r\n"
                          "file:///home/anna/%C5%81%C3%B3d%C5%BA.jpg\r\n")
            << 10
            << QStringList{QStringLiteral("/home/anna/zdjęcie 1.png"), "/home/anna/100% #a.png",
                           QStringLiteral("/home/anna/Łódź.jpg")};
        QTest::newRow("scheme in capitals, short form, other host")
            << QByteArray("FILE:///home/anna/one.png\r\nfile:/home/anna/two.png\r\nfile://server/share/x.png\r\n") << 10
            << QStringList{"/home/anna/one.png", "/home/anna/two.png", "//server/share/x.png"};
        QTest::newRow("other addresses passed over, not counted")
            << QByteArray("https://example.com/a.png\r\nfile:///home/anna/one.png\r\nftp://example.com/b.png\r\n"
                          "/home/anna/bare.png\r\n\xC2\xA0"
                          "file:///home/anna/spaced.png\r\nfile:///home/anna/two.png\r\n")
            << 2 << oneTwo;
        QTest::newRow("more lines than asked: the first ones")
            << QByteArray("file:///home/anna/one.png\r\nfile:///home/anna/two.png\r\nfile:///home/anna/3.png\r\n"
                          "file:///home/anna/4.png\r\n")
            << 2 << oneTwo;
        QTest::newRow("a null character at the end")
            << QByteArray("file:///home/anna/one.png\r\nfile:///home/anna/two.png").append('\0') << 10 << oneTwo;
        QTest::newRow("none asked") << QByteArray("file:///home/anna/one.png\r\n") << 0 << QStringList{};
        QTest::newRow("empty list") << QByteArray() << 10 << QStringList{};
        QTest::newRow("comments only") << QByteArray("# nothing\r\n#\r\n") << 10 << QStringList{};
    }
    void localFiles()
    {
        QFETCH(QByteArray, uriList);
        QFETCH(int, most);
        QFETCH(QStringList, expected);
        QCOMPARE(DroppedUriList::localFiles(uriList, most), expected);
        QCOMPARE(localFilesOfAllUrls(uriList, most), expected);

        const tests::PlatformDropData drop(DroppedUriList::kMimeType, uriList);
        QCOMPARE(DroppedUriList::localFiles(drop, most), expected);
    }

    // A drag from inside the program carries addresses, not bytes; a drop without a list of addresses names no file.
    void localFiles_ofDropData()
    {
        QMimeData addresses;
        addresses.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/anna/zdjęcie 1.png")),
                           QUrl(QStringLiteral("https://example.com/a.png")),
                           QUrl::fromLocalFile(QStringLiteral("/home/anna/100% #a.png"))});
        QCOMPARE(DroppedUriList::localFiles(addresses, 10),
                 QStringList({QStringLiteral("/home/anna/zdjęcie 1.png"), "/home/anna/100% #a.png"}));
        QCOMPARE(DroppedUriList::localFiles(addresses, 1), QStringList{QStringLiteral("/home/anna/zdjęcie 1.png")});

        QMimeData text;
        text.setText(QStringLiteral("file:///home/anna/one.png"));
        QCOMPARE(DroppedUriList::localFiles(text, 10), QStringList{});
    }
};

QUORVEL_TEST_MAIN(TestDroppedUriList)
#include "tst_dropped_uri_list.moc"
