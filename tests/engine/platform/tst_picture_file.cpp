#include "engine/platform/picture_file.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using quorvel::engine::PictureFile;
using Status = PictureFile::Status;

Q_DECLARE_METATYPE(PictureFile::Status)

namespace {

QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QImage smallPicture()
{
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The one opening of picture files: only a regular file of at most kMaxBytes is opened (never a pipe, a socket, a
// device or a folder, whose reading could wait for ever), and what it decodes to is bounded.
class TestPictureFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;

    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Makes the entry a row names and answers its path.
    QString make(const QString &kind)
    {
        if (kind == "picture" || kind == "misnamed") {
            const QString made = path(kind + ".png");
            return writeBytes(made, encoded(smallPicture(), kind == "picture" ? "PNG" : "JPEG")) ? made : QString();
        }
        if (kind == "link to a picture") {
            const QString target = make(QStringLiteral("picture"));
            return QFile::link(target, path("link.png")) ? path("link.png") : QString();
        }
        if (kind == "pipe")
            return quorvel::tests::makeNamedPipe(path("pipe.png"));
        if (kind == "link to a pipe") {
            const QString target = quorvel::tests::makeNamedPipe(path("linked_pipe"));
            return QFile::link(target, path("pipe_link.png")) ? path("pipe_link.png") : QString();
        }
        if (kind == "socket")
            return quorvel::tests::makeSocketEntry(path("socket.png"));
        if (kind == "device")
            return QStringLiteral("/dev/zero");
        if (kind == "folder")
            return QDir().mkpath(path("folder.png")) ? path("folder.png") : QString();
        if (kind == "oversize") {
            // A PNG's header and then a hole: the length counts, not the bytes written.
            QFile file(path("oversize.png"));
            if (!file.open(QIODevice::WriteOnly) || file.write(encoded(smallPicture(), "PNG")) < 0 ||
                !file.resize(PictureFile::kMaxBytes + 1))
                return QString();
            return file.fileName();
        }
        if (kind == "at the bound") {
            QFile file(path("bound.png"));
            if (!file.open(QIODevice::WriteOnly) || file.write(encoded(smallPicture(), "PNG")) < 0 ||
                !file.resize(PictureFile::kMaxBytes))
                return QString();
            return file.fileName();
        }
        return path("missing.png");
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    void opensOnlyARegularFileOfAPicturesLength_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("PNG file") << "picture" << Status::opened << true;
        QTest::newRow("JPEG named .png: the content tells") << "misnamed" << Status::opened << true;
        QTest::newRow("link to a picture") << "link to a picture" << Status::opened << true;
        QTest::newRow("file of kMaxBytes") << "at the bound" << Status::opened << true;
        QTest::newRow("named pipe nobody writes to") << "pipe" << Status::notAFile << false;
        QTest::newRow("link to a named pipe") << "link to a pipe" << Status::notAFile << false;
        QTest::newRow("socket") << "socket" << Status::notAFile << false;
        QTest::newRow("/dev/zero") << "device" << Status::notAFile << false;
        QTest::newRow("folder") << "folder" << Status::notAFile << false;
        QTest::newRow("file one byte longer than kMaxBytes") << "oversize" << Status::tooLarge << false;
        QTest::newRow("nothing there") << "missing" << Status::missing << false;
    }
    void opensOnlyARegularFileOfAPicturesLength()
    {
        QFETCH(QString, kind);
        QFETCH(Status, status);
        QFETCH(bool, decodes);
        const QString made = make(kind);
        QVERIFY2(!made.isEmpty(), qPrintable(kind));

        PictureFile file(made);
        QCOMPARE(file.status(), status);
        QCOMPARE(file.isOpen(), status == Status::opened);
        QCOMPARE(file.reader().size().isValid(), decodes);
        const QImage picture = file.read();
        QCOMPARE(picture.isNull(), !decodes);
        if (decodes)
            QCOMPARE(picture.size(), QSize(24, 16));
        // The bytes as the file holds them, for a picture kept as data.
        if (status == Status::opened && kind != "at the bound") {
            QFile plain(made);
            QVERIFY(plain.open(QIODevice::ReadOnly));
            QCOMPARE(PictureFile(made).readAll(), plain.readAll());
        } else if (status != Status::opened) {
            QVERIFY(PictureFile(made).readAll().isEmpty());
        }
    }

    // What a picture file may cost once decoded: a header of more than kMaxPixels is not decoded at all, and a
    // decode the header lets through allocates no more than kAllocationLimitMiB (8192 × 8192 with alpha would take
    // 256 MiB). The files give a header and no pictures; the reader's refusal is the sign that it tried.
    void boundsWhatAPictureCosts_data()
    {
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<bool>("tried");
        QTest::newRow("8192 × 8192: tried, past the allocation limit") << QSize(8192, 8192) << true;
        QTest::newRow("8193 × 8192: refused from the header") << QSize(8193, 8192) << false;
        QTest::newRow("100000 × 100000: refused from the header") << QSize(100000, 100000) << false;
    }
    void boundsWhatAPictureCosts()
    {
        QFETCH(QSize, claimed);
        QFETCH(bool, tried);
        const QString made = path(QStringLiteral("claims_%1x%2.png").arg(claimed.width()).arg(claimed.height()));
        QVERIFY(writeBytes(made, quorvel::tests::claimedSizePng(claimed)));
        PictureFile file(made);
        QVERIFY(file.isOpen());
        QCOMPARE(QImageReader::allocationLimit(), PictureFile::kAllocationLimitMiB);
        QCOMPARE(file.reader().size(), claimed);
        const QRegularExpression refusal(QStringLiteral("exceeds the current allocation limit of 128 megabytes"));
        if (tried)
            QTest::ignoreMessage(QtWarningMsg, refusal);
        else
            QTest::failOnWarning(refusal);
        QVERIFY(file.read().isNull());
    }

    // The reader's own bound on a whole decode is the one pastAllocationLimit() gives: four bytes a pixel, whatever
    // the picture's kind, against kAllocationLimitMiB. The files give a header and no picture.
    void pastAllocationLimit_isTheReadersBound_data()
    {
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<bool>("past");
        QTest::newRow("5792 × 5792: within") << QSize(5792, 5792) << false;
        QTest::newRow("5793 × 5793: past") << QSize(5793, 5793) << true;
    }
    void pastAllocationLimit_isTheReadersBound()
    {
        QFETCH(QSize, claimed);
        QFETCH(bool, past);
        QCOMPARE(PictureFile::pastAllocationLimit(claimed), past);
        const QString made = path(QStringLiteral("claims_%1x%2.png").arg(claimed.width()).arg(claimed.height()));
        QVERIFY(writeBytes(made, quorvel::tests::claimedSizePng(claimed)));
        PictureFile file(made);
        QVERIFY(file.isOpen());
        const QRegularExpression refusal(QStringLiteral("exceeds the current allocation limit"));
        if (past)
            QTest::ignoreMessage(QtWarningMsg, refusal);
        else
            QTest::failOnWarning(refusal);
        QVERIFY(file.read().isNull());
    }

    // A picture held as data is read under the same bounds as a file: data longer than kMaxBytes is not read, a
    // header of more than kMaxPixels is not decoded, and refusedForSize() tells such a refusal from a broken picture.
    void dataInMemory_underTheSameBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<bool>("refusedForSize");
        QTest::newRow("PNG") << encoded(smallPicture(), "PNG") << Status::opened << QSize(24, 16) << false;
        QTest::newRow("JPEG") << encoded(smallPicture(), "JPEG") << Status::opened << QSize(24, 16) << false;
        QTest::newRow("no picture") << QByteArray("plain text") << Status::opened << QSize() << false;
        QTest::newRow("header of 8193 × 8192")
            << quorvel::tests::claimedSizePng(QSize(8193, 8192)) << Status::opened << QSize() << true;
        QTest::newRow("one byte longer than kMaxBytes")
            << QByteArray(PictureFile::kMaxBytes + 1, '\0') << Status::tooLarge << QSize() << false;
    }
    void dataInMemory_underTheSameBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Status, status);
        QFETCH(QSize, decoded);
        QFETCH(bool, refusedForSize);
        PictureFile picture(PictureFile::Data{bytes});
        QCOMPARE(picture.status(), status);
        const QSize header = picture.reader().size();
        const QImage read = picture.read();
        QCOMPARE(read.size(), decoded.isValid() ? decoded : QSize(0, 0));
        QCOMPARE(PictureFile::refusedForSize(header), refusedForSize);
        QCOMPARE(picture.readAll(), status == Status::opened ? bytes : QByteArray());
    }
};

QUORVEL_TEST_MAIN(TestPictureFile)
#include "tst_picture_file.moc"
