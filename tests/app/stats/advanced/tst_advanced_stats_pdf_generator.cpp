#include "app/statements/pdf/pdf_page_footer.h"
#include "app/statements/pdf/statement_fonts.h"
#include "app/stats/advanced/advanced_stats_pdf_generator.h"
#include "app/stats/advanced/advanced_stats_pdf_pages.h"
#include "app/stats/advanced/advanced_stats_rules.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/pdf_glyphs.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <stdexcept>

using namespace quorvel::app;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A report of `count` applications, App1 to App<count>, the first used 3725 s and every other one 60 s.
AdvancedStatsPdfDocument usageReport(int count)
{
    AdvancedStatsPdfDocument document;
    const QString fonts = quorvel::engine::FontLoader::bundledFontsFolder();
    document.regularFont = fileBytes(QDir(fonts).filePath(StatementFonts::kRegularFontFile));
    document.boldFont = fileBytes(QDir(fonts).filePath(StatementFonts::kBoldFontFile));
    document.logoSvg = fileBytes(PdfPageFooter::kProductLogo);
    document.appColumn = QStringLiteral("App");
    document.timeColumn = QStringLiteral("Time");
    document.shareColumn = QStringLiteral("Share");
    document.exportDateLabel = QStringLiteral("Date of export:");
    document.exportTime = QStringLiteral("13.12.2026 14:05");
    AdvancedStatsReport &report = document.report;
    report.title = QStringLiteral("Advanced statistics");
    report.rangeLabel = QStringLiteral("Range:");
    report.rangeText = QStringLiteral("01.12.2026 - 13.12.2026");
    report.clientLabel = QStringLiteral("Client:");
    report.clientText = QStringLiteral("All clients");
    for (int i = 1; i <= count; ++i)
        report.rows.append({QStringLiteral("App%1").arg(i), i == 1 ? 3725 : 60});
    return document;
}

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

// A word pdftotext found on a page, with the top and bottom of its box in points from the page's top.
struct PageWord {
    QString text;
    double top = 0.0;
    double bottom = 0.0;
};

QList<PageWord> pageWords(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    const QString boxes = tool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                                                             QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="([-\d.]+)">([^<]*)</word>)re"));
    QList<PageWord> words;
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
        const auto found = match.next();
        QString text = found.captured(3);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.append({text, found.captured(1).toDouble(), found.captured(2).toDouble()});
    }
    return words;
}

// Words of about `size` characters in all.
QString longText(int size)
{
    const QString words = QStringLiteral("Plakat festiwalowy, wersja z poprawkami klienta; ");
    return words.repeated(size / int(words.size()) + 1).left(size);
}

bool havePdfTools()
{
    for (const char *program : {"pdfinfo", "pdffonts", "pdftotext"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return false;
    }
    return true;
}

#define REQUIRE_PDF_TOOLS()                                                                                            \
    if (!havePdfTools())                                                                                               \
        QSKIP("poppler-utils (pdfinfo, pdffonts, pdftotext) is not installed; scripts/deps installs it");

} // namespace

// The app-usage report's PDF document, read back from the file: its opening lines, its table over several pages and
// the footer of every page.
class TestAdvancedStatsPdfGenerator : public QObject {
    Q_OBJECT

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
    // A table longer than a page goes on over the next one, with its header again and the same footer; every
    // application is printed once, whole, with its time and share.
    void longTable()
    {
        REQUIRE_PDF_TOOLS();
        const AdvancedStatsPdfDocument document = usageReport(45);
        const QString pdf = save(AdvancedStatsPdfGenerator::generatePdf(document), QStringLiteral("long"));

        QCOMPARE(pageCount(pdf), 2);
        const QString info = tool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                              QStringLiteral("-l"), QStringLiteral("2"), pdf});
        auto sizes =
            QRegularExpression(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts")).globalMatch(info);
        int portraitPages = 0;
        while (sizes.hasNext()) {
            const auto size = sizes.next();
            QCOMPARE(qRound(size.captured(1).toDouble()), 595);
            QCOMPARE(qRound(size.captured(2).toDouble()), 842);
            ++portraitPages;
        }
        QCOMPARE(portraitPages, 2);
        const QStringList fonts =
            tool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QCOMPARE(fonts.size(), 2);
        for (const QString &font : fonts)
            QVERIFY2(font.contains(QLatin1String("DMSans")) || font.contains(QLatin1String("DM Sans")),
                     qPrintable(font));

        QList<int> printed;
        for (int page = 1; page <= 2; ++page) {
            const QString text = pageText(pdf, page);
            QVERIFY2(text.contains(
                         QRegularExpression(QStringLiteral("Date of export: 13.12.2026 14:05\\s+%1/2\\s+").arg(page))),
                     qPrintable(text));
            QVERIFY(text.contains(QLatin1String(PdfPageFooter::kMakerWebAddress)));
            QVERIFY(text.contains(QRegularExpression(QStringLiteral("App\\s+Time\\s+Share"))));
            QCOMPARE(text.contains(QStringLiteral("Advanced statistics")), page == 1);
            auto rows = QRegularExpression(QStringLiteral("\\bApp(\\d+)\\b")).globalMatch(text);
            while (rows.hasNext())
                printed.append(rows.next().captured(1).toInt());
        }
        std::sort(printed.begin(), printed.end());
        QList<int> all(45);
        std::iota(all.begin(), all.end(), 1);
        QCOMPARE(printed, all);

        // 3725 s of 3725 + 44 × 60 s.
        const QString first = pageText(pdf, 1);
        QVERIFY2(first.contains(QRegularExpression(QStringLiteral("App1\\s+1h 2m 5s\\s+59%"))), qPrintable(first));
        QVERIFY(first.contains(QRegularExpression(QStringLiteral("App2\\s+1m 0s\\s+1%"))));
    }

    // The range and the client always; the order only when the page gives both its label and its text.
    void labelledLines_data()
    {
        QTest::addColumn<QString>("orderLabel"); // "-": none
        QTest::addColumn<QString>("orderText");  // "-": none
        QTest::addColumn<bool>("orderLine");
        QTest::newRow("no client chosen") << "-"
                                          << "-" << false;
        QTest::newRow("a client, all its orders") << "Order:"
                                                  << "All client orders" << true;
        QTest::newRow("a label without a text") << "Order:"
                                                << "-" << false;
    }
    void labelledLines()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, orderLabel);
        QFETCH(QString, orderText);
        QFETCH(bool, orderLine);
        AdvancedStatsPdfDocument document = usageReport(2);
        document.report.clientText = QStringLiteral("Studio Nord");
        if (orderLabel != QLatin1String("-"))
            document.report.orderLabel = orderLabel;
        if (orderText != QLatin1String("-"))
            document.report.orderText = orderText;
        const QString text =
            pageText(save(AdvancedStatsPdfGenerator::generatePdf(document), QStringLiteral("lines")), 1);
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Range:\\s+01.12.2026 - 13.12.2026"))),
                 qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Client:\\s+Studio Nord"))));
        QCOMPARE(text.contains(QRegularExpression(QStringLiteral("Order:\\s+All client orders"))), orderLine);
        QCOMPARE(text.contains(QStringLiteral("Order:")), orderLine);
    }

    // A long name wraps inside its column without pushing the other columns away; the columns share the width
    // 3.2 : 1.6 : 1.0.
    void columns()
    {
        const double width = AdvancedStatsPdfPages::kPageWidth - 2 * AdvancedStatsPdfPages::kMargin;
        const QList<double> expected{width * 3.2 / 5.8, width * 1.6 / 5.8, width * 1.0 / 5.8};
        const QList<double> widths = AdvancedStatsPdfPages::columnWidths();
        QCOMPARE(widths.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(qAbs(widths.at(i) - expected.at(i)) < 1e-9);

        REQUIRE_PDF_TOOLS();
        AdvancedStatsPdfDocument document = usageReport(2);
        document.report.rows[1].displayName = QStringLiteral("A very long application name ").repeated(6).trimmed();
        const QString pdf = save(AdvancedStatsPdfGenerator::generatePdf(document), QStringLiteral("wrapped"));
        QCOMPARE(pageCount(pdf), 1);
        const QString text = pageText(pdf, 1);
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("A very long application name.*\\s1m 0s\\s+2%"))),
                 qPrintable(text));
        QVERIFY(text.count(QStringLiteral("A very long")) == 6);
    }

    // However long the texts, the opening lines and every row stay within the pages: each row's time and share are
    // printed, in the order given, and nothing but the footer reaches below the footer's line. A text too long for
    // its place ends in "…".
    void contentStaysWithinPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("clientText");
        QTest::addColumn<QString>("orderText"); // empty: no order line
        QTest::addColumn<int>("namedRow");      // -1: every application keeps its short name
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        const QString none;
        QTest::newRow("ordinary report") << 3 << "Studio Nord"
                                         << "#12 Plakat" << -1 << none << false;
        QTest::newRow("10 kB order text") << 3 << "Studio Nord" << longText(10240) << -1 << none << true;
        QTest::newRow("10 kB client text") << 3 << longText(10240) << none << -1 << none << true;
        QTest::newRow("10 kB application name") << 40 << "Studio Nord" << none << 1 << longText(10240) << true;
        QTest::newRow("10 kB name of one word") << 3 << "Studio Nord" << none << 0 << QString(10240, u'W') << true;
        QTest::newRow("a name of many lines")
            << 3 << "Studio Nord" << none << 2 << QStringLiteral("Photoshop\n").repeated(1000) << true;
        QTest::newRow("many rows over pages") << 150 << "Studio Nord" << none << -1 << none << false;
    }
    void contentStaysWithinPages()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(int, rows);
        QFETCH(QString, clientText);
        QFETCH(QString, orderText);
        QFETCH(int, namedRow);
        QFETCH(QString, name);
        QFETCH(bool, cut);
        AdvancedStatsPdfDocument document = usageReport(rows);
        AdvancedStatsReport &report = document.report;
        report.clientText = clientText;
        if (!orderText.isEmpty()) {
            report.orderLabel = QStringLiteral("Order:");
            report.orderText = orderText;
        }
        if (namedRow >= 0)
            report.rows[namedRow].displayName = name;
        // Every row's time differs from the others', so the order they are printed in shows.
        qint64 total = 0;
        for (int i = 0; i < rows; ++i) {
            report.rows[i].seconds = 61 * (rows - i) + (i == 0 ? 3600 : 0);
            total += report.rows.at(i).seconds;
        }
        const QString pdf = save(AdvancedStatsPdfGenerator::generatePdf(document), QStringLiteral("bounded"));
        const int pages = pageCount(pdf);
        QVERIFY(pages >= 1);

        QString text;
        const double footerLine =
            AdvancedStatsPdfPages::kPageHeight - AdvancedStatsPdfPages::kMargin - AdvancedStatsPdfPages::kFooterHeight;
        for (int page = 1; page <= pages; ++page) {
            text += pageText(pdf, page);
            QStringList belowLine;
            for (const PageWord &word : pageWords(pdf, page)) {
                if (word.bottom > footerLine)
                    belowLine.append(word.text);
                else
                    QVERIFY2(word.top >= 0.0, qPrintable(word.text));
            }
            QStringList footer{QStringLiteral("Date"),
                               QStringLiteral("of"),
                               QStringLiteral("export:"),
                               QStringLiteral("13.12.2026"),
                               QStringLiteral("14:05"),
                               QStringLiteral("%1/%2").arg(page).arg(pages),
                               QString::fromLatin1(PdfPageFooter::kMakerWebAddress)};
            belowLine.sort();
            footer.sort();
            QCOMPARE(belowLine, footer);
        }

        qsizetype from = 0;
        for (int i = 0; i < rows; ++i) {
            const qint64 seconds = report.rows.at(i).seconds;
            const QRegularExpression figures(
                QStringLiteral("\\b%1\\s+%2")
                    .arg(QRegularExpression::escape(advanced_stats_rules::formatDuration(seconds)),
                         QRegularExpression::escape(advanced_stats_rules::shareText(seconds, total))));
            const auto match = figures.match(text, from);
            QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("row %1: %2").arg(i + 1).arg(figures.pattern())));
            from = match.capturedEnd();
        }
        QVERIFY(text.contains(QStringLiteral("Client:")));
        QCOMPARE(text.contains(QStringLiteral("Order:")), !orderText.isEmpty());
        QCOMPARE(text.contains(QChar(0x2026)), cut);
    }

    // A cut name with a direction override keeps the override to itself: the "…" is set after the name's isolate, at
    // the end of its line, never drawn at the start of the reversed run.
    void ellipsisAfterAnOverriddenName()
    {
        REQUIRE_PDF_TOOLS();
        AdvancedStatsPdfDocument document = usageReport(3);
        document.report.rows[0].displayName = QStringLiteral("App4 \u202E") + QStringLiteral("evil").repeated(300);
        document.report.clientText = QStringLiteral("Nord \u202E") + QStringLiteral("dron").repeated(3000);
        const QString pdf = save(AdvancedStatsPdfGenerator::generatePdf(document), QStringLiteral("override"));
        const QList<PageWord> words = pageWords(pdf, 1);
        int ellipses = 0;
        for (const PageWord &word : words) {
            if (!word.text.contains(QChar(0x2026)))
                continue;
            ++ellipses;
            QVERIFY2(word.text.endsWith(QChar(0x2026)), qPrintable(word.text.left(40)));
        }
        QCOMPARE(ellipses, 2);
    }

    // Emoji in a client's, an order's or an application's name are drawn in the pictures face, never as the empty
    // boxes of a face that lacks them nor left out; the rest of each name reads back as typed.
    void emojiPrintWithoutBoxes()
    {
        REQUIRE_PDF_TOOLS();
        AdvancedStatsPdfDocument document = usageReport(2);
        document.report.clientText = QStringLiteral("Studio 😀 Nord");
        document.report.orderLabel = QStringLiteral("Order:");
        document.report.orderText = QStringLiteral("#7 Plakat ❤️");
        document.report.rows[1].displayName = QStringLiteral("Figma 🎨👍🏽");
        document.picturesFont = StatementFonts::installedPicturesFace();

        const QByteArray bytes = AdvancedStatsPdfGenerator::generatePdf(document);

        QVERIFY(!quorvel::tests::drawnGlyphs(bytes).isEmpty());
        QCOMPARE(quorvel::tests::missingGlyphsDrawn(bytes), 0);
        const QString text = pageText(save(bytes, QStringLiteral("emoji")), 1);
        // The pictures are drawn in the pictures face, embedded with the others. Qt's PDF writer maps no text to a
        // glyph beyond the first 65,536 characters, so a text reader finds "❤" but not "😀".
        QVERIFY(bytes.contains("/FontName /Symbola") || bytes.contains("Symbola"));
        for (const QString &line : {QStringLiteral("Client:\\s+Studio\\s+Nord *\\n"),
                                    QStringLiteral("Order:\\s+#7 Plakat ❤ *\\n"), QStringLiteral("Figma\\s+1m 0s")})
            QVERIFY2(text.contains(QRegularExpression(line)), qPrintable(line + QStringLiteral(" not in:\n") + text));
        QVERIFY2(!text.contains(QChar::ReplacementCharacter), qPrintable(text));
    }

    // A client's name in Japanese is drawn in the system's CJK face, embedded with the others; a character that no
    // installed face draws prints as "?", never as an empty box.
    void namesInOtherScripts_printWithoutBoxes()
    {
        REQUIRE_PDF_TOOLS();
        AdvancedStatsPdfDocument document = usageReport(2);
        document.report.clientText = QStringLiteral("Studio 東京");
        document.report.rows[1].displayName = QStringLiteral("日本語 \U00020BB7 \U0001FAE8 Figma");
        document.picturesFont = StatementFonts::installedPicturesFace();
        const QByteArray bytes = AdvancedStatsPdfGenerator::generatePdf(document);
        QCOMPARE(quorvel::tests::missingGlyphsDrawn(bytes), 0);
        const QString pdf = save(bytes, QStringLiteral("scripts"));
        QVERIFY(tool(QStringLiteral("pdffonts"), {pdf}).contains(QLatin1String("WenQuanYi")));
        const QString text = pageText(pdf, 1);
        for (const QString &line : {QStringLiteral("Client:\\s+Studio 東京"), QStringLiteral("日本語 \\? \\? Figma")})
            QVERIFY2(text.contains(QRegularExpression(line)), qPrintable(line + QStringLiteral(" not in:\n") + text));
        const QString folder = qEnvironmentVariable("QUORVEL_PNG_DIR");
        if (!folder.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            tool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), pdf,
                                              QDir(folder).filePath(QStringLiteral("advanced-stats-scripts"))});
    }

    void failures_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("reason");
        QTest::newRow("regular face") << "regular"
                                      << "The regular font cannot be read";
        QTest::newRow("bold face") << "bold"
                                   << "The bold font cannot be read";
        QTest::newRow("logo") << "logo"
                              << "The product logo is not a valid SVG drawing";
    }
    void failures()
    {
        QFETCH(QString, broken);
        QFETCH(QString, reason);
        AdvancedStatsPdfDocument document = usageReport(1);
        const QByteArray junk("not what it should be");
        if (broken == QLatin1String("regular"))
            document.regularFont = junk;
        else if (broken == QLatin1String("bold"))
            document.boldFont = junk;
        else
            document.logoSvg = junk;
        try {
            AdvancedStatsPdfGenerator::generatePdf(document);
            QFAIL("a report was made");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()), reason);
        }
    }

    // A look at the pages for a person: QUORVEL_PNG_DIR=<folder> keeps the document and a picture of each page.
    void pictures()
    {
        const QString folder = qEnvironmentVariable("QUORVEL_PNG_DIR");
        if (folder.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures, or pdftoppm is missing");
        AdvancedStatsPdfDocument document = usageReport(40);
        document.report.clientText = QStringLiteral("Studio Nord – Zażółć gęślą jaźń");
        document.report.orderLabel = QStringLiteral("Order:");
        document.report.orderText = QStringLiteral("#12 Plakat na festiwal, wersja druga z poprawkami klienta");
        document.report.rows[1].displayName = QStringLiteral("Adobe Illustrator 2026 (a long name that wraps "
                                                             "over two lines in its column)");
        document.report.rows[2].displayName = QStringLiteral("Other");
        QDir().mkpath(folder);
        const QString pdf = QDir(folder).filePath(QStringLiteral("advanced-stats-report.pdf"));
        QFile::remove(pdf);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(AdvancedStatsPdfGenerator::generatePdf(document));
        file.close();
        tool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), pdf,
                                          QDir(folder).filePath(QStringLiteral("advanced-stats-report"))});
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("advanced-stats-report-1.png"))));
    }
};

QUORVEL_TEST_MAIN(TestAdvancedStatsPdfGenerator)
#include "tst_advanced_stats_pdf_generator.moc"
