#include "app/statements/pdf/pdf_export_generator.h"
#include "app/statements/pdf/statement_columns.h"
#include "app/statements/pdf/statement_fonts.h"
#include "app/statements/pdf/statement_table.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/claimed_size_png.h"
#include "tests/support/pdf_glyphs.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>
#include <numeric>

#include <qcoro/qcorotask.h>

using namespace quorvel::app;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ColumnVisibility allColumns(bool preview = true)
{
    ColumnVisibility columns;
    for (const QString &key : statement_columns::keys())
        columns.append({key, key != statement_columns::kPreview || preview});
    return columns;
}

// A Polish statement of `count` orders, R1 to R<count>, each with a revision line, priced 10 each.
StatementDocument statement(int count)
{
    StatementDocument document;
    const QString fonts = quorvel::engine::FontLoader::bundledFontsFolder();
    document.regularFont = fileBytes(fonts + QStringLiteral("/dm-sans-400-normal.ttf"));
    document.boldFont = fileBytes(fonts + QStringLiteral("/dm-sans-700-normal.ttf"));
    document.productLogoSvg = fileBytes(QStringLiteral(":/assets/images/logo_quorvel_black.svg"));
    for (const QString &key : statement_columns::keys())
        document.headerLabels.insert(key, QStringLiteral("Head ") + key);
    document.columns = allColumns();
    document.generatedLabel = QStringLiteral("Wygenerowano");
    document.generatedDate = QStringLiteral("16.12.2026");
    document.title = QStringLiteral("Zestawienie Zleceń: Studio Nord, 01.02.2025 - 15.03.2025");
    document.noneText = QStringLiteral("Brak");
    document.totalLabel = QStringLiteral("Suma kosztów: ");
    document.currencySuffix = QStringLiteral(" zł");
    for (int i = 1; i <= count; ++i) {
        StatementRow row;
        row.orderNumber = QStringLiteral("R%1").arg(i);
        row.orderDate = QStringLiteral("01.02.2025");
        row.description = QStringLiteral("Plakat");
        row.ordererName = QStringLiteral("Ewa");
        row.revisionDescriptions = QStringLiteral("Kolory: 50;");
        row.totalCost = 10.0;
        document.rows.append(row);
        document.total += row.totalCost;
    }
    return document;
}

struct Export {
    std::optional<QByteArray> pdf;
    QList<double> progress;
    int workers = 0;
};

Export run(const StatementDocument &document)
{
    Export result;
    const int before = PdfExportGenerator::previewWorkersStarted();
    result.pdf = QCoro::waitFor(
        PdfExportGenerator::generatePdf(document, [&result](double value) { result.progress.append(value); }));
    result.workers = PdfExportGenerator::previewWorkersStarted() - before;
    return result;
}

// Writes `count` distinct pictures and answers their paths.
QStringList pictures(const QString &folder, int count, QSize size = QSize(1200, 900))
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        const QString path = QStringLiteral("%1/picture-%2.png").arg(folder).arg(i);
        image.save(path);
        paths.append(path);
    }
    return paths;
}

// Runs one of the PDF reading tools on the file; its standard output.
QString tool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pageText(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    return tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                              QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int pageCount(const QString &pdf)
{
    const auto match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(tool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool havePdfTools()
{
    for (const char *program : {"pdfinfo", "pdffonts", "pdftotext", "pdfimages"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return false;
    }
    return true;
}

// The document's first page as a picture for a person to look at, only when QUORVEL_PNG_DIR names a folder for
// pictures: named after the prefix and the test row.
void savePageOneIfAsked(const QString &pdf, const QString &prefix, int resolution)
{
    const QString pngFolder = qEnvironmentVariable("QUORVEL_PNG_DIR");
    if (pngFolder.isEmpty())
        return;
    QDir().mkpath(pngFolder);
    tool(QStringLiteral("pdftoppm"),
         {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-f"),
          QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
          QDir(pngFolder).filePath(prefix + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'))});
}

#define REQUIRE_PDF_TOOLS()                                                                                            \
    if (!havePdfTools())                                                                                               \
        QSKIP("poppler-utils (pdfinfo, pdffonts, pdftotext, pdfimages) is not installed; scripts/deps installs it");

} // namespace

// The statement's PDF document: its pages, table, total and footer read back from the file, its progress, and the
// preview pictures prepared off the UI thread and kept between statements.
class TestPdfExportGenerator : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString save(const QByteArray &pdf, const QString &name)
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".pdf"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(pdf);
        return path;
    }

private slots:
    void init() { PdfExportGenerator::clearCache(); }

    void progress_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("previews");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("one block, no previews") << 3 << 0 << QList<double>{0.0, 0.1, 0.4, 0.5, 0.9, 1.0};
        QTest::newRow("150 rows are one block") << 150 << 0 << QList<double>{0.0, 0.1, 0.4, 0.5, 0.9, 1.0};
        QTest::newRow("151 rows are two blocks") << 151 << 0 << QList<double>{0.0, 0.1, 0.4, 0.5, 0.7, 0.9, 1.0};
        QTest::newRow("25 previews in three batches")
            << 25 << 25 << QList<double>{0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.9, 1.0};
        QTest::newRow("no rows") << 0 << 0 << QList<double>{0.0, 0.1, 0.4, 0.5, 0.9, 1.0};
    }
    void progress()
    {
        QFETCH(int, rows);
        QFETCH(int, previews);
        QFETCH(QList<double>, expected);
        StatementDocument document = statement(rows);
        const QStringList paths = pictures(m_dir.path(), previews, QSize(40, 30));
        for (int i = 0; i < previews; ++i)
            document.rows[i].previewPath = paths.at(i);

        const Export exported = run(document);
        QVERIFY(exported.pdf.has_value());
        QCOMPARE(exported.progress.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QVERIFY2(qAbs(exported.progress.at(i) - expected.at(i)) < 1e-9,
                     qPrintable(QStringLiteral("value %1 is %2").arg(i).arg(exported.progress.at(i))));
        }
        QCOMPARE(exported.workers, previews);
    }

    void previewWorkers()
    {
        const QStringList paths = pictures(m_dir.path(), 2);
        StatementDocument document = statement(3);
        document.rows[0].previewPath = paths.at(0);
        document.rows[1].previewPath = paths.at(1);
        document.rows[2].previewPath = paths.at(0); // the same picture as the first row
        // The pictures are prepared whether or not their column is printed.
        document.columns = allColumns(false);

        const Export first = run(document);
        QVERIFY(first.pdf.has_value());
        QCOMPARE(first.workers, 2);

        // The statement made again while the cache is kept starts no worker.
        document.columns = allColumns(true);
        const Export second = run(document);
        QVERIFY(second.pdf.has_value());
        QCOMPARE(second.workers, 0);

        QTest::ignoreMessage(QtInfoMsg, "Image cache cleared");
        PdfExportGenerator::clearCache();
        const Export third = run(document);
        QCOMPARE(third.workers, 2);
    }

    void previewCells_data()
    {
        QTest::addColumn<QString>("preview"); // which file the row's preview path names
        QTest::addColumn<bool>("printsPicture");
        QTest::newRow("a picture") << "picture" << true;
        QTest::newRow("a missing file") << "missing" << false;
        QTest::newRow("a file that is no picture") << "text" << false;
        QTest::newRow("no preview path") << "" << false;
        QTest::newRow("a picture too large to decode") << "huge" << false;
    }
    void previewCells()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, preview);
        QFETCH(bool, printsPicture);
        StatementDocument document = statement(1);
        document.noneText = QStringLiteral("NoPicture");
        if (preview == QLatin1String("picture")) {
            document.rows[0].previewPath = pictures(m_dir.path(), 1).first();
        } else if (preview == QLatin1String("missing")) {
            document.rows[0].previewPath = m_dir.filePath(QStringLiteral("gone/prev.png"));
        } else if (preview == QLatin1String("huge")) {
            // Its header claims 30000 × 30000 pixels: it is refused before anything is decoded.
            document.rows[0].previewPath = m_dir.filePath(QStringLiteral("huge.png"));
            QFile file(document.rows[0].previewPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(quorvel::tests::claimedSizePng(QSize(30000, 30000)));
        } else if (preview == QLatin1String("text")) {
            document.rows[0].previewPath = m_dir.filePath(QStringLiteral("text.png"));
            QFile file(document.rows[0].previewPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        const Export exported = run(document);
        QVERIFY(exported.pdf.has_value());
        const QString pdf = save(*exported.pdf, QStringLiteral("preview"));
        QCOMPARE(pageText(pdf, 1).contains(QLatin1String("NoPicture")), !printsPicture);
        const QStringList images = tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                       .mid(2); // two heading lines
        QCOMPARE(images.size(), printsPicture ? 1 : 0);
    }

    void userLogo_data()
    {
        QTest::addColumn<bool>("withLogo");
        QTest::newRow("with a logo") << true;
        QTest::newRow("without a logo") << false;
    }
    void userLogo()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(bool, withLogo);
        StatementDocument document = statement(1);
        if (withLogo)
            document.userLogo = fileBytes(pictures(m_dir.path(), 1, QSize(800, 200)).first());
        const Export exported = run(document);
        QVERIFY(exported.pdf.has_value());
        const QString pdf = save(*exported.pdf, QStringLiteral("logo"));
        const QStringList images = tool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                       .mid(2);
        QCOMPARE(images.size(), withLogo ? 1 : 0);
        QVERIFY(pageText(pdf, 1).contains(document.title));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("reason");
        QTest::newRow("regular font") << "regular"
                                      << "The regular font cannot be read";
        QTest::newRow("bold font") << "bold"
                                   << "The bold font cannot be read";
        QTest::newRow("product logo") << "svg"
                                      << "The product logo is not a valid SVG drawing";
        QTest::newRow("user logo") << "logo"
                                   << "The user logo is not a picture";
    }
    void failures()
    {
        QFETCH(QString, broken);
        QFETCH(QString, reason);
        StatementDocument document = statement(2);
        const QByteArray junk("not what it should be");
        if (broken == QLatin1String("regular"))
            document.regularFont = junk;
        else if (broken == QLatin1String("bold"))
            document.boldFont = junk;
        else if (broken == QLatin1String("svg"))
            document.productLogoSvg = junk;
        else
            document.userLogo = junk;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("PDF generation error: ") + reason));
        const Export exported = run(document);
        QVERIFY(!exported.pdf.has_value());
        QVERIFY(!exported.progress.contains(1.0));
    }

    void wholeAmounts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("down") << 1234.4 << "1234";
        QTest::newRow("up") << 99.6 << "100";
        QTest::newRow("halfway away from zero") << 2.5 << "3";
        QTest::newRow("a small loss") << -0.4 << "0";
        QTest::newRow("a loss") << -12.6 << "-13";
        QTest::newRow("not a number") << qQNaN() << "";
        QTest::newRow("infinite") << qInf() << "";
    }
    void wholeAmounts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(StatementTable::wholeAmount(value), text);
    }

    // A price above the bound the program keeps now, stored by an older version, prints every digit in its cell:
    // set smaller, then wrapped, never cut with "…". The total is another figure, so the digits found are the cell's.
    void hugePrices_printEveryDigit_data()
    {
        QTest::addColumn<double>("price");
        QTest::newRow("ten digits") << 1234567890.0;
        QTest::newRow("twenty-two digits") << 1.0e21;
        QTest::newRow("the largest amount") << std::numeric_limits<double>::max();
    }
    void hugePrices_printEveryDigit()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(double, price);
        StatementDocument document = statement(2);
        document.rows[0].totalCost = price;
        document.total = 20.0;
        const Export exported = run(document);
        QVERIFY(exported.pdf.has_value());
        const QString pdf = save(*exported.pdf, QStringLiteral("huge-price"));
        const QString text = tool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        QString compact = text;
        compact.remove(QRegularExpression(QStringLiteral("\\s")));
        const QString digits = StatementTable::wholeAmount(price);
        QVERIFY2(compact.contains(digits), qPrintable(text.left(3000)));
        QVERIFY2(!compact.contains(QChar(0x2026)), qPrintable(text.left(3000)));
        savePageOneIfAsked(pdf, QStringLiteral("statement-price-"), 110);
    }

    void columnWidths_data()
    {
        namespace c = statement_columns;
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QList<double>>("weights");
        QTest::newRow("all") << QStringList() << c::keys() << QList<double>{1.1, 1.1, 2.4, 1.6, 1.6, 1.8, 1.0, 1.2};
        // The weights follow the position, not the column.
        QTest::newRow("without the number")
            << QStringList{c::kNumber}
            << QStringList{c::kDate,  c::kDescription, c::kOrderer, c::kRevisionCount, c::kRevisionDescription,
                           c::kPrice, c::kPreview}
            << QList<double>{1.1, 1.1, 2.4, 1.6, 1.6, 1.8, 1.0};
        QTest::newRow("price and preview only") << QStringList{c::kNumber,  c::kDate,          c::kDescription,
                                                               c::kOrderer, c::kRevisionCount, c::kRevisionDescription}
                                                << QStringList{c::kPrice, c::kPreview} << QList<double>{1.1, 1.1};
    }
    void columnWidths()
    {
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, columns);
        QFETCH(QList<double>, weights);
        StatementDocument document = statement(1);
        document.columns.clear();
        // A column absent from the map is hidden as one marked false.
        for (const QString &key : statement_columns::keys()) {
            if (!hidden.contains(key) || key == statement_columns::kDate)
                document.columns.append({key, !hidden.contains(key)});
        }
        const StatementFonts fonts(document.regularFont, document.boldFont);
        const StatementTable table(document, fonts, {}, 700.0);
        QCOMPARE(table.columns(), columns);
        double sum = 0.0;
        for (double weight : weights)
            sum += weight;
        QCOMPARE(table.columnWidths().size(), weights.size());
        for (qsizetype i = 0; i < weights.size(); ++i)
            QVERIFY(qAbs(table.columnWidths().at(i) - 700.0 * weights.at(i) / sum) < 1e-9);
    }

    void blocks()
    {
        REQUIRE_PDF_TOOLS();
        StatementDocument document = statement(151);
        const Export exported = run(document);
        QVERIFY(exported.pdf.has_value());
        const QString pdf = save(*exported.pdf, QStringLiteral("blocks"));
        const int pages = pageCount(pdf);
        QVERIFY(pages >= 2);
        const QString header = QStringLiteral("Head Numer");
        QVERIFY(pageText(pdf, 1).contains(header));
        QVERIFY(pageText(pdf, 1).contains(QStringLiteral("Zestawienie Zleceń")));
        // Row 150 ends the first block; row 151 opens a page of its own, without the header row, and the total
        // follows it.
        const QString last = pageText(pdf, pages);
        QVERIFY2(last.contains(QRegularExpression(QStringLiteral("\\bR151\\b"))), qPrintable(last));
        QVERIFY(!last.contains(QRegularExpression(QStringLiteral("\\bR150\\b"))));
        QVERIFY(!last.contains(header));
        QVERIFY(last.contains(QStringLiteral("Suma kosztów: 1510 zł")));
        QVERIFY(pageText(pdf, pages - 1).contains(QRegularExpression(QStringLiteral("\\bR150\\b"))));
        for (int page = 2; page <= pages; ++page)
            QVERIFY(!pageText(pdf, page).contains(header));
        QVERIFY(!pageText(pdf, pages - 1).contains(QStringLiteral("Suma kosztów")));
    }

    void pagesAndFonts()
    {
        REQUIRE_PDF_TOOLS();
        StatementDocument document = statement(60);
        document.rows[0].totalCost = 99.6;
        document.total = 1234.4;
        const Export exported = run(document);
        QVERIFY(exported.pdf.has_value());
        const QString pdf = save(*exported.pdf, QStringLiteral("pages"));

        const QString info = tool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                              QStringLiteral("-l"), QStringLiteral("3"), pdf});
        QCOMPARE(pageCount(pdf), 3);
        const auto sizes =
            QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts")).globalMatch(info);
        int measured = 0;
        for (auto it = sizes; it.hasNext(); ++measured) {
            const auto size = it.next();
            QCOMPARE(qRound(size.captured(1).toDouble()), 842);
            QCOMPARE(qRound(size.captured(2).toDouble()), 595);
        }
        QCOMPARE(measured, 3);

        // Exactly the two faces, embedded.
        const QStringList fonts =
            tool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QCOMPARE(fonts.size(), 2);
        for (const QString &font : fonts) {
            QVERIFY2(font.contains(QLatin1String("DMSans")) || font.contains(QLatin1String("DM Sans")),
                     qPrintable(font));
            QVERIFY2(font.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+yes\\b"))),
                     qPrintable(font));
        }

        for (int page = 1; page <= 3; ++page) {
            const QString text = pageText(pdf, page);
            QVERIFY2(text.contains(QStringLiteral("%1/3").arg(page)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Wygenerowano 16.12.2026")));
            QVERIFY(text.contains(QStringLiteral("quorvel.app")));
        }
        // Every row is printed once, whole, on one page.
        QList<int> printed;
        for (int page = 1; page <= 3; ++page) {
            auto rows = QRegularExpression(QStringLiteral("\\bR(\\d+)\\b")).globalMatch(pageText(pdf, page));
            while (rows.hasNext())
                printed.append(rows.next().captured(1).toInt());
        }
        std::sort(printed.begin(), printed.end());
        QList<int> all(60);
        std::iota(all.begin(), all.end(), 1);
        QCOMPARE(printed, all);

        const QString first = pageText(pdf, 1);
        QVERIFY(first.contains(QRegularExpression(QStringLiteral("\\bR1\\s.*\\b100\\s"))));
        QVERIFY(pageText(pdf, 3).contains(QStringLiteral("Suma kosztów: 1234 zł")));
    }

    // Emoji in a description or a name are drawn in the pictures face, embedded beside the statement's own two, or
    // in the system's face that has them; letters of other scripts in a face of the system that draws them; a
    // character no installed face draws shows as a stand-in. Never an empty box, never a character left out unseen.
    // (Qt's PDF writer maps no text to glyphs beyond the first 65,536 characters: a reader's copy finds "❤" but
    // not "😀".)
    void charactersTheOwnFacesLack_areDrawn_data()
    {
        QTest::addColumn<bool>("picturesFace");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("orderer");
        QTest::addColumn<QString>("printedDescription");
        QTest::addColumn<QString>("printedOrderer");
        QTest::addColumn<QString>("embeddedFace");
        QTest::newRow("emoji, pictures face") << true << "Plakat 😀 ❤ final"
                                              << "Ewa 🎨"
                                              << "Plakat ❤ final"
                                              << "Ewa"
                                              << "Symbola";
        QTest::newRow("emoji, the system's face") << false << "Plakat 😀 ❤ final"
                                                  << "Ewa 🎨"
                                                  << "Plakat ❤ final"
                                                  << "Ewa"
                                                  << "Symbola";
        QTest::newRow("Japanese, and characters no face draws")
            << false << QStringLiteral("Studio 東京 日本語 \U00020BB7 \U0001FAE8 final") << QStringLiteral("Anna 漢字")
            << QStringLiteral("Studio 東京 日本語 ? ? final") << QStringLiteral("Anna 漢字") << "WenQuanYi";
    }
    void charactersTheOwnFacesLack_areDrawn()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(bool, picturesFace);
        QFETCH(QString, description);
        QFETCH(QString, orderer);
        QFETCH(QString, printedDescription);
        QFETCH(QString, printedOrderer);
        QFETCH(QString, embeddedFace);
        StatementDocument document = statement(2);
        document.rows[0].description = description;
        document.rows[0].ordererName = orderer;
        if (picturesFace)
            document.picturesFont = StatementFonts::installedPicturesFace();
        const Export exported = run(document);
        QVERIFY(exported.pdf.has_value());
        QCOMPARE(quorvel::tests::missingGlyphsDrawn(*exported.pdf), 0);
        const QString pdf = save(*exported.pdf, QStringLiteral("faces"));
        const QString pngFolder = qEnvironmentVariable("QUORVEL_PNG_DIR");
        if (!pngFolder.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            QDir().mkpath(pngFolder);
            tool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), pdf,
                  QDir(pngFolder).filePath(QStringLiteral("statement-faces-%1").arg(QTest::currentDataTag()))});
        }
        const QString fonts = tool(QStringLiteral("pdffonts"), {pdf});
        QVERIFY2(fonts.contains(embeddedFace), qPrintable(fonts));
        const QString text = pageText(pdf, 1);
        QVERIFY2(
            text.contains(QRegularExpression(
                QRegularExpression::escape(printedDescription).replace(QStringLiteral("\\ "), QStringLiteral("\\s+")))),
            qPrintable(text));
        QVERIFY2(text.contains(printedOrderer), qPrintable(text));
    }

    // Every letter survives a reader's copy of the text, the capital A too (the merged font files draw it with a
    // copy of its glyph).
    void languages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("totalLabel");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("totalText");
        QTest::newRow("Polish") << "pl"
                                << "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ"
                                << "Suma kosztów: "
                                << " zł" << 1234.4 << "Suma kosztów: 1234 zł";
        QTest::newRow("German") << "de"
                                << "Änderungen für Größe ÄÖÜß äöü"
                                << "Gesamtkosten: "
                                << "" << 99.6 << "Gesamtkosten: 100";
        QTest::newRow("French") << "fr"
                                << "Aperçu élève à côté éèàç"
                                << "Coût total : "
                                << "" << 4321.0 << "Coût total : 4321";
        QTest::newRow("Spanish") << "es"
                                 << "¿Año? ¡Sí! Ángel, niño ñ¿¡"
                                 << "Costo total: "
                                 << "" << 7.0 << "Costo total: 7";
    }
    void languages()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, language);
        QFETCH(QString, letters);
        QFETCH(QString, totalLabel);
        QFETCH(QString, suffix);
        QFETCH(double, total);
        QFETCH(QString, totalText);
        StatementDocument document = statement(4);
        document.title = letters;
        document.rows[1].description = letters;
        document.rows[2].previewPath = pictures(m_dir.path(), 1).first();
        document.totalLabel = totalLabel;
        document.currencySuffix = suffix;
        document.total = total;
        document.headerLabels.insert(statement_columns::kRevisionDescription, QStringLiteral("Opis\npoprawek"));
        const Export exported = run(document);
        QVERIFY(exported.pdf.has_value());
        const QString pdf = save(*exported.pdf, language);
        // A look at the page for a person: QUORVEL_PNG_DIR=<folder> keeps each language's document and a picture of
        // its page.
        const QString pngFolder = qEnvironmentVariable("QUORVEL_PNG_DIR");
        if (!pngFolder.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            QDir().mkpath(pngFolder);
            QFile::remove(QDir(pngFolder).filePath(QStringLiteral("statement-") + language + QStringLiteral(".pdf")));
            QFile::copy(pdf,
                        QDir(pngFolder).filePath(QStringLiteral("statement-") + language + QStringLiteral(".pdf")));
            tool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), pdf,
                                              QDir(pngFolder).filePath(QStringLiteral("statement-") + language)});
        }
        const QString text = pageText(pdf, 1);
        QVERIFY2(text.contains(letters), qPrintable(text));
        QVERIFY2(text.contains(totalText), qPrintable(text));
        QCOMPARE(tool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4);
    }

    // Long and unusual names keep the first page in order: the title takes at most three lines, cut with "…" before
    // its dates, so the table starts on page 1; a cell too long for its two lines ends in "…"; NEL in a cell starts a
    // line as any line break does, never printed as a box or joining the words around it.
    void longNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("10 kB without blanks") << QString(10240, u'K');
        QTest::newRow("10 kB of words") << QStringLiteral("Kowalski ").repeated(1138);
        QTest::newRow("300 characters with an override")
            << QStringLiteral("Evil\u202E") + QStringLiteral("fdp").repeated(100);
    }
    void longNames()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, name);
        StatementDocument document = statement(3);
        const QString dates = QStringLiteral("07.12.2026 - 11.12.2026");
        document.titleEnd = QStringLiteral(", ") + dates;
        document.title = QStringLiteral("Zestawienie Zleceń: ") + name + document.titleEnd;
        document.rows[0].ordererName = QStringLiteral("Nowak ").repeated(50);
        document.rows[1].description = QStringLiteral("break\u0085para");
        const Export exported = run(document);
        QVERIFY(exported.pdf.has_value());
        const QString pdf = save(*exported.pdf, QStringLiteral("long-names"));

        const QString text = pageText(pdf, 1);
        QVERIFY2(text.contains(dates), qPrintable(text.left(2000)));
        QVERIFY2(text.contains(QStringLiteral("Head ") + statement_columns::kNumber), qPrintable(text.left(2000)));
        const QStringList lines = text.split(u'\n');
        const qsizetype header =
            std::find_if(lines.cbegin(), lines.cend(),
                         [](const QString &line) { return line.contains(QStringLiteral("Head ")); }) -
            lines.cbegin();
        const qsizetype titleLines = std::count_if(lines.cbegin(), lines.cbegin() + header,
                                                   [](const QString &line) { return !line.trimmed().isEmpty(); });
        QVERIFY2(titleLines >= 1 && titleLines <= 3, qPrintable(text.left(2000)));
        QVERIFY2(lines.at(header - 1).contains(QChar(0x2026)) || titleLines < 3, qPrintable(text.left(2000)));
        // The orderer's cell: two lines, the second ending in "…".
        QVERIFY2(text.contains(QStringLiteral("Nowak\u2026")) || text.contains(QStringLiteral("Nowak \u2026")) ||
                     text.contains(QStringLiteral("Nowa\u2026")),
                 qPrintable(text));
        for (const QString word : {QStringLiteral("break"), QStringLiteral("para")})
            QVERIFY2(text.contains(word), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("breakpara")), qPrintable(text));
        savePageOneIfAsked(pdf, QStringLiteral("statement-"), 80);
    }
};

QUORVEL_TEST_MAIN(TestPdfExportGenerator)
#include "tst_pdf_export_generator.moc"
