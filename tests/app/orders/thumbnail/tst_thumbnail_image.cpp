#include "app/orders/thumbnail/thumbnail_image.h"
#include "tests/support/claimed_size_bmp.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using Outcome = ThumbnailImage::Outcome;

// A picture file decoded for a thumbnail: refused from its header when too large, otherwise decoded at the size
// asked.
class TestThumbnailImage : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Only the header is read: a file that claims more pixels than the bound is refused without a decode (its body
    // would not decode, so a decode would have ended as unreadable); at the bound it is decoded (and fails).
    void decode_refusesATooLargePictureFromItsHeader_data()
    {
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<int>("outcome");
        QTest::newRow("30000 × 30000") << QSize(30000, 30000) << int(Outcome::tooLarge);
        QTest::newRow("one column past the bound") << QSize(8193, 8192) << int(Outcome::tooLarge);
        QTest::newRow("a very long strip") << QSize(1000000, 100) << int(Outcome::tooLarge);
        QTest::newRow("at the bound") << QSize(8192, 8192) << int(Outcome::unreadable);
    }
    void decode_refusesATooLargePictureFromItsHeader()
    {
        QFETCH(QSize, claimed);
        QFETCH(int, outcome);
        const QString path = write(QStringLiteral("poster.png"), tests::claimedSizePng(claimed));
        for (const bool crop : {false, true}) {
            const ThumbnailImage decoded = ThumbnailImage::decode(ThumbnailRequest{path, QSize(64, 64), crop});
            QCOMPARE(int(decoded.outcome), outcome);
            QCOMPARE(decoded.fullSize, claimed);
            QVERIFY(decoded.picture.isNull());
        }
    }

    // A picture that is decoded whole (its format cannot be decoded at a reduced size, or it is asked at its own size)
    // and that the reader refuses to allocate whole is too large, not unreadable. Decoded at a reduced size it is not
    // refused, and its body, which does not decode, makes it unreadable.
    void decode_refusedWholeForItsSize_isTooLarge_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("outcome");
        const QSize claimed(7000, 7000);
        QTest::newRow("BMP, shown small") << tests::claimedSizeBmp(claimed) << QSize(64, 64) << int(Outcome::tooLarge);
        QTest::newRow("PNG, at its own size") << tests::claimedSizePng(claimed) << claimed << int(Outcome::tooLarge);
        QTest::newRow("PNG, shown small")
            << tests::claimedSizePng(claimed) << QSize(64, 64) << int(Outcome::unreadable);
    }
    void decode_refusedWholeForItsSize_isTooLarge()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, box);
        QFETCH(int, outcome);
        const QString path = write(QStringLiteral("scan"), bytes);
        ThumbnailRequest request{path, box};
        request.fit = true;
        const QRegularExpression refusal(QStringLiteral("exceeds the current allocation limit"));
        if (outcome == int(Outcome::tooLarge))
            QTest::ignoreMessage(QtWarningMsg, refusal);
        else
            QTest::failOnWarning(refusal);
        const ThumbnailImage decoded = ThumbnailImage::decode(request);
        QCOMPARE(int(decoded.outcome), outcome);
        QCOMPARE(decoded.fullSize, QSize(7000, 7000));
        QVERIFY(decoded.picture.isNull());
    }

    // The picture covers the box keeping its aspect ratio, and is never made larger than the file; a cropped one is
    // exactly the box. The full size is the file's.
    void decode_atTheSizeAsked_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("full");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("crop");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("wide PNG, covering")
            << "PNG" << QSize(3000, 1000) << QSize(230, 230) << false << QSize(690, 230);
        QTest::newRow("tall JPEG, covering")
            << "JPEG" << QSize(1200, 2400) << QSize(230, 230) << false << QSize(230, 460);
        QTest::newRow("smaller than the box")
            << "PNG" << QSize(100, 300) << QSize(230, 230) << false << QSize(100, 300);
        QTest::newRow("wide PNG, cropped") << "PNG" << QSize(3000, 1000) << QSize(64, 64) << true << QSize(64, 64);
        QTest::newRow("JPEG, cropped") << "JPEG" << QSize(2000, 3000) << QSize(64, 64) << true << QSize(64, 64);
        QTest::newRow("small, cropped") << "PNG" << QSize(40, 20) << QSize(64, 64) << true << QSize(64, 64);
    }
    void decode_atTheSizeAsked()
    {
        QFETCH(QString, format);
        QFETCH(QSize, full);
        QFETCH(QSize, box);
        QFETCH(bool, crop);
        QFETCH(QSize, expected);
        // Red at the left, blue at the right: the middle kept by a crop is where they meet.
        QImage picture(full, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < full.height(); ++y)
            for (int x = full.width() / 2; x < full.width(); ++x)
                picture.setPixel(x, y, qRgb(0, 0, 255));
        const QString path = m_folder.filePath(QStringLiteral("picture.") + format.toLower());
        QVERIFY(picture.save(path, qPrintable(format)));

        const ThumbnailImage decoded = ThumbnailImage::decode(ThumbnailRequest{path, box, crop});
        QCOMPARE(decoded.outcome, Outcome::picture);
        QCOMPARE(decoded.fullSize, full);
        QCOMPARE(decoded.picture.size(), expected);
        const QColor left = decoded.picture.pixelColor(0, expected.height() / 2);
        const QColor right = decoded.picture.pixelColor(expected.width() - 1, expected.height() / 2);
        QVERIFY2(left.red() > 200 && left.blue() < 60, qPrintable(left.name()));
        QVERIFY2(right.blue() > 200 && right.red() < 60, qPrintable(right.name()));
    }

    // A fitted request keeps the whole picture inside the box, however long it is, and never enlarges it.
    void decode_fittedIntoTheBox_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("full");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("wide PNG") << "PNG" << QSize(3000, 1000) << QSize(230, 230) << QSize(230, 76);
        QTest::newRow("tall JPEG") << "JPEG" << QSize(1200, 2400) << QSize(856, 1400) << QSize(700, 1400);
        QTest::newRow("a strip one pixel wide") << "PNG" << QSize(1, 30000) << QSize(856, 1400) << QSize(1, 1400);
        QTest::newRow("smaller than the box") << "PNG" << QSize(100, 300) << QSize(856, 1400) << QSize(100, 300);
    }
    void decode_fittedIntoTheBox()
    {
        QFETCH(QString, format);
        QFETCH(QSize, full);
        QFETCH(QSize, box);
        QFETCH(QSize, expected);
        QImage picture(full, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = m_folder.filePath(QStringLiteral("fitted.") + format.toLower());
        QVERIFY(picture.save(path, qPrintable(format)));

        ThumbnailRequest request{path, box};
        request.fit = true;
        const ThumbnailImage decoded = ThumbnailImage::decode(request);
        QCOMPARE(decoded.outcome, Outcome::picture);
        QCOMPARE(decoded.fullSize, full);
        QCOMPARE(decoded.picture.size(), expected);
    }

    void decode_unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("not a picture");
    }
    void decode_unreadableFiles()
    {
        QFETCH(QByteArray, bytes);
        const QString path = bytes.isEmpty() ? m_folder.filePath(QStringLiteral("gone.png"))
                                             : write(QStringLiteral("broken.png"), bytes);
        const ThumbnailImage decoded = ThumbnailImage::decode(ThumbnailRequest{path, QSize(64, 64), true});
        QCOMPARE(decoded.outcome, Outcome::unreadable);
        QVERIFY(decoded.picture.isNull());
    }
};

QUORVEL_TEST_MAIN(TestThumbnailImage)
#include "tst_thumbnail_image.moc"
