// A picture a drop carries as data: which type is taken, that asking whether a drop carries one reads none of it,
// and what its one decode makes of it under the bounds of every picture the program decodes.
#include "app/clients/dropped_picture.h"
#include "engine/platform/picture_file.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/foreign_picture_drop.h"
#include "tests/support/test_environment.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTest>

using quorvel::app::DroppedPicture;
using quorvel::tests::ForeignPictureDrop;
using Outcome = DroppedPicture::Outcome;

Q_DECLARE_METATYPE(DroppedPicture::Outcome)

namespace {

QImage picture(QSize size)
{
    QImage made(size, QImage::Format_RGB32);
    made.fill(Qt::darkCyan);
    return made;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class TestDroppedPicture : public QObject {
    Q_OBJECT

private slots:
    // The type taken: PNG when the drop offers it, else the first type a reader knows, else the picture object of
    // this process; a drop of text alone carries none.
    void typeOf_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("taken");
        QTest::newRow("PNG after JPEG") << QStringList{"image/jpeg", "image/png"} << "image/png";
        QTest::newRow("JPEG alone") << QStringList{"text/html", "image/jpeg"} << "image/jpeg";
        QTest::newRow("the picture object alone") << QStringList{"application/x-qt-image"} << "application/x-qt-image";
        QTest::newRow("encoded beside the object") << QStringList{"application/x-qt-image", "image/bmp"} << "image/bmp";
        QTest::newRow("text") << QStringList{"text/plain"} << "";
        QTest::newRow("a type no reader knows") << QStringList{"image/x-unknown-format"} << "";
    }
    void typeOf()
    {
        QFETCH(QStringList, offered);
        QFETCH(QString, taken);
        QMimeData mime;
        for (const QString &type : offered)
            mime.setData(type, QByteArray("x"));
        QCOMPARE(DroppedPicture::typeOf(mime), taken);
        QCOMPARE(DroppedPicture::isCarriedBy(mime), !taken.isEmpty());
    }

    // A drag asks at every target whether a picture is there: the answer comes from the list of types, and the
    // picture is neither fetched from the other program nor decoded. Taking it fetches the bytes once and decodes
    // nothing.
    void askingReadsNothing_takingFetchesOnce()
    {
        const QByteArray png = encoded(picture({64, 48}), "PNG");
        ForeignPictureDrop mime(png, QStringLiteral("image/png"));
        for (int target = 0; target < 5; ++target)
            QVERIFY(DroppedPicture::isCarriedBy(mime));
        QCOMPARE(mime.fetches(), 0);
        const std::optional<DroppedPicture> taken = DroppedPicture::takeFrom(mime);
        QVERIFY(taken);
        QCOMPARE(mime.byteFetches(), 1);
        QCOMPARE(mime.decodes(), 0);
        const DroppedPicture::Converted converted = taken->toPng();
        QCOMPARE(converted.outcome, Outcome::png);
        QCOMPARE(converted.png, png);
        QCOMPARE(mime.fetches(), 1);
    }

    // The one decode: PNG data that decodes is kept as it came, other data becomes PNG; what is no picture, and a
    // picture past the bounds of PictureFile (more than kMaxPixels, or past the readers' allocation limit, or data
    // longer than kMaxBytes), is refused without a picture.
    void toPng_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QSize>("size");
        QTest::newRow("PNG") << encoded(picture({40, 30}), "PNG") << "image/png" << Outcome::png << QSize(40, 30);
        QTest::newRow("JPEG becomes PNG")
            << encoded(picture({40, 30}), "JPEG") << "image/jpeg" << Outcome::png << QSize(40, 30);
        QTest::newRow("PNG offered as JPEG: the content tells")
            << encoded(picture({8, 6}), "PNG") << "image/jpeg" << Outcome::png << QSize(8, 6);
        QTest::newRow("not a picture") << QByteArray("<html>no picture</html>") << "image/png" << Outcome::notAPicture
                                       << QSize();
        QTest::newRow("empty") << QByteArray() << "image/png" << Outcome::notAPicture << QSize();
        QTest::newRow("8193 × 8192: past the pixels")
            << quorvel::tests::claimedSizePng(QSize(8193, 8192)) << "image/png" << Outcome::tooLarge << QSize();
        QTest::newRow("6000 × 6000: past the allocation limit")
            << quorvel::tests::claimedSizePng(QSize(6000, 6000)) << "image/png" << Outcome::tooLarge << QSize();
        QTest::newRow("longer than kMaxBytes") << QByteArray(quorvel::engine::PictureFile::kMaxBytes + 1, '\0')
                                               << "image/png" << Outcome::tooLarge << QSize();
    }
    void toPng()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        QFETCH(Outcome, outcome);
        QFETCH(QSize, size);
        const DroppedPicture::Converted converted = DroppedPicture(bytes, type).toPng();
        QCOMPARE(converted.outcome, outcome);
        if (outcome != Outcome::png) {
            QVERIFY(converted.png.isEmpty());
            return;
        }
        QVERIFY(converted.png.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(converted.png, "PNG").size(), size);
        if (type == QLatin1String("image/png") && bytes.startsWith("\x89PNG"))
            QCOMPARE(converted.png, bytes);
    }

    // A picture object handed over within this process is written as PNG.
    void pictureObject_becomesPng()
    {
        QMimeData mime;
        mime.setImageData(picture({4, 3}));
        const std::optional<DroppedPicture> taken = DroppedPicture::takeFrom(mime);
        QVERIFY(taken);
        const DroppedPicture::Converted converted = taken->toPng();
        QCOMPARE(converted.outcome, Outcome::png);
        QCOMPARE(QImage::fromData(converted.png, "PNG").size(), QSize(4, 3));
        QVERIFY(!DroppedPicture::takeFrom(QMimeData()));
    }
};

QUORVEL_TEST_MAIN(TestDroppedPicture)
#include "tst_dropped_picture.moc"
