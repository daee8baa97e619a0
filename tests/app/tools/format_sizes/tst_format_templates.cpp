#include "app/tools/format_sizes/format_size_table.h"
#include "app/tools/format_sizes/format_templates.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <stdexcept>

using namespace quorvel::app;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList allFormats()
{
    QStringList formats;
    for (const QString &series : FormatSizeTable::seriesNames())
        formats << FormatSizeTable::formatsOf(series);
    return formats;
}

// A Python interpreter that has Pillow, or an empty text.
QString pythonWithPillow()
{
    QStringList candidates{QStandardPaths::findExecutable(QStringLiteral("python3")),
                           QStringLiteral("/usr/bin/python3")};
    candidates.removeAll(QString());
    candidates.removeDuplicates();
    for (const QString &python : candidates) {
        QProcess probe;
        probe.setStandardOutputFile(QProcess::nullDevice());
        probe.setStandardErrorFile(QProcess::nullDevice());
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import PIL.Image")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return {};
}

} // namespace

class TestFormatTemplates : public QObject {
    Q_OBJECT
private slots:
    // Every format has its Photoshop template, of the format's pixel size, an RGB picture of 8 bits a channel whose
    // merged image is PackBits-compressed; the file is read as the format lays it out, not through the generator.
    void photoshopTemplatesHaveTheTablesPixels()
    {
        const QStringList formats = allFormats();
        QCOMPARE(formats.size(), 34);
        for (const QString &format : formats) {
            const QByteArray file = contentsOf(FormatTemplates::assetPath(format, QStringLiteral("psd")));
            QVERIFY2(file.startsWith("8BPS"), qPrintable(format));
            const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
            QCOMPARE(qFromBigEndian<quint16>(bytes + 4), quint16(1));  // version
            QCOMPARE(qFromBigEndian<quint16>(bytes + 12), quint16(3)); // channels
            const QSize pixels(int(qFromBigEndian<quint32>(bytes + 18)), int(qFromBigEndian<quint32>(bytes + 14)));
            QCOMPARE(pixels, FormatSizeTable::dimensions(format)->pixels);
            QCOMPARE(qFromBigEndian<quint16>(bytes + 22), quint16(8)); // bits a channel
            QCOMPARE(qFromBigEndian<quint16>(bytes + 24), quint16(3)); // RGB
            qsizetype at = 26;
            for (int section = 0; section < 3; ++section) // colour mode data, image resources, layers and masks
                at += 4 + qFromBigEndian<quint32>(bytes + at);
            QCOMPARE(qFromBigEndian<quint16>(bytes + at), quint16(1)); // PackBits
            QVERIFY2(file.size() < qsizetype(pixels.width()) * pixels.height() * 3 / 10, qPrintable(format));
        }
    }

    // The Illustrator templates are one-page PDF documents sized in points; the 6-metre billboard is larger than a
    // PDF page may be and has none. No Affinity template is made (the format is closed).
    void illustratorTemplatesAreSizedInPoints()
    {
        const QRegularExpression mediaBox(QStringLiteral(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])"));
        for (const QString &format : allFormats()) {
            const QSize millimetres = FormatSizeTable::dimensions(format)->millimetres;
            const bool fits = qMax(millimetres.width(), millimetres.height()) * 72 / 25.4 <= 14400;
            QCOMPARE(FormatTemplates::exists(format, QStringLiteral("ai")), fits);
            QVERIFY(!FormatTemplates::exists(format, QStringLiteral("af")));
            if (!fits)
                continue;
            const QString pdf =
                QString::fromLatin1(contentsOf(FormatTemplates::assetPath(format, QStringLiteral("ai"))));
            QVERIFY2(pdf.startsWith(QStringLiteral("%PDF-1.")), qPrintable(format));
            QCOMPARE(pdf.count(QStringLiteral("/Type /Page ")), 1);
            const QRegularExpressionMatch box = mediaBox.match(pdf);
            QVERIFY2(box.hasMatch(), qPrintable(format));
            QVERIFY(qAbs(box.captured(1).toDouble() - millimetres.width() * 72 / 25.4) < 0.01);
            QVERIFY(qAbs(box.captured(2).toDouble() - millimetres.height() * 72 / 25.4) < 0.01);
        }
        QVERIFY(!FormatTemplates::exists(QStringLiteral("BB18 600x300"), QStringLiteral("ai")));
    }

    // Every format that fits an InDesign page (at most 15,552 points a side: all but the 6-metre billboard) has its
    // InDesign template, an IDML package as readers find one: a ZIP archive whose first entry is "mimetype", stored
    // uncompressed and without extra fields, holding the package's media type. Read from the file's bytes.
    void indesignTemplatesStartAsIdmlPackages()
    {
        const QByteArray mediaType("application/vnd.adobe.indesign-idml-package");
        for (const QString &format : allFormats()) {
            const QSize millimetres = FormatSizeTable::dimensions(format)->millimetres;
            const bool fits = qMax(millimetres.width(), millimetres.height()) * 72 / 25.4 <= 15552;
            QCOMPARE(FormatTemplates::exists(format, QStringLiteral("idml")), fits);
            if (!fits)
                continue;
            const QByteArray file = contentsOf(FormatTemplates::assetPath(format, QStringLiteral("idml")));
            const auto *bytes = reinterpret_cast<const uchar *>(file.constData());
            QVERIFY2(file.startsWith("PK\x03\x04"), qPrintable(format));
            QCOMPARE(qFromLittleEndian<quint16>(bytes + 8), quint16(0));                 // stored
            QCOMPARE(qFromLittleEndian<quint32>(bytes + 18), quint32(mediaType.size())); // compressed size
            QCOMPARE(qFromLittleEndian<quint32>(bytes + 22), quint32(mediaType.size())); // size
            QCOMPARE(qFromLittleEndian<quint16>(bytes + 26), quint16(8));                // name's length
            QCOMPARE(qFromLittleEndian<quint16>(bytes + 28), quint16(0));                // no extra field
            QCOMPARE(file.mid(30, 8), QByteArray("mimetype"));
            QCOMPARE(file.mid(38, mediaType.size()), mediaType);
        }
        QVERIFY(!FormatTemplates::exists(QStringLiteral("BB18 600x300"), QStringLiteral("idml")));
    }

    // A copy of an InDesign template opens as an IDML package in a reader that is not ours (Python's zipfile and
    // XML parser): the mimetype entry first and stored, designmap.xml read back and parsed, every part it names
    // present and well-formed, its one spread with one page of the format's size in points, and the document's
    // preferences of the same size.
    void indesignCopyOpensAsAPackage_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("A4") << "A4";
        QTest::newRow("Letter") << "Letter";
        QTest::newRow("BB12 504x238") << "BB12 504x238";
        QTest::newRow("CL 118.5x175") << "CL 118.5x175";
    }
    void indesignCopyOpensAsAPackage()
    {
        QFETCH(QString, format);
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("No python3 (the build needs it too)");
        QTemporaryDir folder;
        const QString copy = FormatTemplates::writeCopy(format, QStringLiteral("idml"), folder.path());
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("Szablon_%1.idml").arg(format));
        QProcess reader;
        reader.start(
            python,
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile, xml.etree.ElementTree as ET\n"
                            "PKG = '{http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging}'\n"
                            "package = zipfile.ZipFile(sys.argv[1])\n"
                            "first = package.infolist()[0]\n"
                            "assert first.filename == 'mimetype' and first.compress_type == zipfile.ZIP_STORED\n"
                            "assert package.read('mimetype') == b'application/vnd.adobe.indesign-idml-package'\n"
                            "assert package.testzip() is None\n"
                            "container = ET.fromstring(package.read('META-INF/container.xml'))\n"
                            "root = container.find('.//{urn:oasis:names:tc:opendocument:xmlns:container}rootfile')\n"
                            "assert root.get('full-path') == 'designmap.xml'\n"
                            "design = ET.fromstring(package.read('designmap.xml'))\n"
                            "assert design.tag == 'Document'\n"
                            "parts = {child.tag[len(PKG):]: child.get('src') for child in design if "
                            "child.tag.startswith(PKG)}\n"
                            "for part in package.namelist():\n"
                            "    if part.endswith('.xml'): ET.fromstring(package.read(part))\n"
                            "for kind in ('Graphic', 'Fonts', 'Styles', 'Preferences', 'MasterSpread', 'Spread'):\n"
                            "    assert parts.get(kind) in package.namelist(), kind\n"
                            "spread = ET.fromstring(package.read(parts['Spread'])).find('Spread')\n"
                            "pages = spread.findall('Page')\n"
                            "assert len(pages) == 1 and spread.get('PageCount') == '1'\n"
                            "top, left, bottom, right = map(float, pages[0].get('GeometricBounds').split())\n"
                            "document = ET.fromstring(package.read(parts['Preferences'])).find('DocumentPreference')\n"
                            "assert float(document.get('PageWidth')) == right - left\n"
                            "assert float(document.get('PageHeight')) == bottom - top\n"
                            "print(right - left, bottom - top)\n"),
             copy});
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        const QStringList size = QString::fromUtf8(reader.readAllStandardOutput()).trimmed().split(u' ');
        QCOMPARE(size.size(), 2);
        const QSize millimetres = FormatSizeTable::dimensions(format)->millimetres;
        QVERIFY(qAbs(size.at(0).toDouble() - millimetres.width() * 72 / 25.4) < 0.01);
        QVERIFY(qAbs(size.at(1).toDouble() - millimetres.height() * 72 / 25.4) < 0.01);
    }

    // A copy is written anew each time: an earlier one, changed since, is replaced; a link standing at its name is
    // replaced too, and the file it points to stays as it was; a missing folder is made.
    void copyIsWrittenFresh()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("private/copies"));
        const QByteArray asset = contentsOf(FormatTemplates::assetPath(QStringLiteral("A4"), QStringLiteral("ai")));

        const QString copy = FormatTemplates::writeCopy(QStringLiteral("A4"), QStringLiteral("ai"), folder);
        QCOMPARE(copy, QDir(folder).filePath(QStringLiteral("Szablon_A4.ai")));
        QCOMPARE(contentsOf(copy), asset);

        {
            QFile edited(copy);
            QVERIFY(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
            edited.write("changed by the user");
        }
        QCOMPARE(FormatTemplates::writeCopy(QStringLiteral("A4"), QStringLiteral("ai"), folder), copy);
        QCOMPARE(contentsOf(copy), asset);

        const QString victim = root.filePath(QStringLiteral("victim.txt"));
        {
            QFile file(victim);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        QVERIFY(QFile::remove(copy));
        QVERIFY(QFile::link(victim, copy));
        QCOMPARE(FormatTemplates::writeCopy(QStringLiteral("A4"), QStringLiteral("ai"), folder), copy);
        QVERIFY(!QFileInfo(copy).isSymLink());
        QCOMPARE(contentsOf(copy), asset);
        QCOMPARE(contentsOf(victim), QByteArray("keep me"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"Szablon_A4.ai"});
    }

    void copyFails_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("withFolder");
        QTest::newRow("no such template") << "A4"
                                          << "af" << true;
        QTest::newRow("no such format") << "A9"
                                        << "psd" << true;
        QTest::newRow("no private folder") << "A4"
                                           << "psd" << false;
    }
    void copyFails()
    {
        QFETCH(QString, format);
        QFETCH(QString, extension);
        QFETCH(bool, withFolder);
        QTemporaryDir root;
        const QString folder = withFolder ? root.path() : QString();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, FormatTemplates::writeCopy(format, extension, folder));
        QVERIFY(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // A reader of the format that is not ours (Pillow) opens the copied Photoshop file and decodes every pixel.
    void photoshopCopyOpensInPillow_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("A4") << "A4";
        QTest::newRow("BB12 504x238") << "BB12 504x238";
        QTest::newRow("CL 118.5x175") << "CL 118.5x175";
    }
    void photoshopCopyOpensInPillow()
    {
        QFETCH(QString, format);
        const QString python = pythonWithPillow();
        if (python.isEmpty())
            QSKIP("No python3 with Pillow (Debian package python3-pil, which scripts/deps installs)");
        QTemporaryDir folder;
        const QString copy = FormatTemplates::writeCopy(format, QStringLiteral("psd"), folder.path());
        QProcess reader;
        reader.start(python, {QStringLiteral("-c"),
                              QStringLiteral("import sys\n"
                                             "from PIL import Image\n"
                                             "Image.MAX_IMAGE_PIXELS = None\n"
                                             "image = Image.open(sys.argv[1])\n"
                                             "image.load()\n"
                                             "w, h = image.size\n"
                                             "print(image.format, image.mode, w, h, image.getpixel((0, 0)),"
                                             " image.getpixel((w - 1, h - 1)), image.getextrema())\n"),
                              copy});
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        const QSize pixels = FormatSizeTable::dimensions(format)->pixels;
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(),
                 QStringLiteral("PSD RGB %1 %2 (255, 255, 255) (255, 255, 255) ((255, 255), (255, 255), (255, 255))")
                     .arg(pixels.width())
                     .arg(pixels.height()));
    }
};

QUORVEL_TEST_MAIN(TestFormatTemplates)
#include "tst_format_templates.moc"
