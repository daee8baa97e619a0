#include "app/core/unicode_text.h"
#include "app/data/backup/durable_files.h"
#include "app/data/storage/path_guard.h"
#include "app/statements/pdf/statement_file_name.h"
#include "tests/support/test_environment.h"

#include <QStringDecoder>
#include <QTest>

#include <algorithm>

using namespace quorvel::app;

namespace {

const QString kPrefix = QStringLiteral("Orders_");
const QString kEnding = QStringLiteral("_01.02.2025-15.03.2025.pdf");

// A character that would break the name or make it read as another: a control, a format control, a line or
// paragraph separator.
bool isControl(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

qsizetype utf8Bytes(const QString &text)
{
    return text.toUtf8().size();
}

} // namespace

// The name a statement is saved under, whatever its client is called: no character that would break it or make it
// read as another name, short enough to be written (under its temporary name first, then its own), cut only between
// the characters the user sees, and its dates and extension always kept.
class TestStatementFileName : public QObject {
    Q_OBJECT
private slots:
    void build_data()
    {
        QTest::addColumn<QString>("clientName");
        QTest::addColumn<QString>("clean"); // the client's name as the file may show it, before any cut
        QTest::newRow("direction override") << QStringLiteral("Evil\u202Efdp.exe") << QStringLiteral("Evilfdp.exe");
        QTest::newRow("marks and isolates")
            << QStringLiteral("\u2067Nord\u2069\u200E\u200F Studio") << QStringLiteral("Nord Studio");
        // A line break between two words leaves a blank, as the screens show the name.
        QTest::newRow("line breaks") << QStringLiteral("Studio\r\nNord\n") << QStringLiteral("Studio Nord");
        QTest::newRow("line and paragraph separators, NEL")
            << QStringLiteral("Alpha\u2028Omega\u2029break\u0085para") << QStringLiteral("Alpha Omega break para");
        QTest::newRow("tab and escape") << QStringLiteral("Studio\tNord\x1b") << QStringLiteral("StudioNord");
        QTest::newRow("300 ASCII letters") << QString(300, u'a') << QString(300, u'a');
        QTest::newRow("200 emoji") << QStringLiteral("😀").repeated(200) << QStringLiteral("😀").repeated(200);
        QTest::newRow("200 accented letters") << QStringLiteral("ż").repeated(200) << QStringLiteral("ż").repeated(200);
        // Three marks on each letter: most cuts by bytes fall between a letter and its marks.
        QTest::newRow("combining marks at the cut")
            << QStringLiteral("a\u0301\u0323\u0302").repeated(60) << QStringLiteral("a\u0301\u0323\u0302").repeated(60);
        QTest::newRow("flags at the cut") << QStringLiteral("x") + QStringLiteral("🇵🇱").repeated(40)
                                          << QStringLiteral("x") + QStringLiteral("🇵🇱").repeated(40);
        QTest::newRow("blanks and dots at the cut") << QString(200, u'a') + QStringLiteral(" . ").repeated(40)
                                                    << QString(200, u'a') + QStringLiteral(" . ").repeated(40);
        QTest::newRow("override in a long name")
            << QString(290, u'b') + QStringLiteral("\u202Efdp.exe") << QString(290, u'b') + QStringLiteral("fdp.exe");
    }
    void build()
    {
        QFETCH(QString, clientName);
        QFETCH(QString, clean);

        const QString name = StatementFileName::build(kPrefix, clientName, QStringLiteral("01.02.2025 - 15.03.2025"));

        QVERIFY2(name.startsWith(kPrefix) && name.endsWith(kEnding), qPrintable(name));
        QVERIFY2(utf8Bytes(name) <= PathGuard::kMaxNameBytes, qPrintable(name));
        QVERIFY2(utf8Bytes(DurableFiles::partialPath(name)) <= PathGuard::kMaxNameBytes, qPrintable(name));
        const QList<uint> characters = name.toUcs4();
        QVERIFY2(std::none_of(characters.cbegin(), characters.cend(), isControl), qPrintable(name));
        QVERIFY(name.isValidUtf16());
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(name.toUtf8());
        QVERIFY(!decoder.hasError());
        QCOMPARE(decoded, name);

        // The client's part is a start of the clean name, cut between two characters the user sees, and as long as
        // the name allows: one more character would not fit.
        const QString kept = name.mid(kPrefix.size(), name.size() - kPrefix.size() - kEnding.size());
        QVERIFY2(clean.startsWith(kept), qPrintable(kept));
        if (kept == clean)
            return;
        QVERIFY2(!kept.endsWith(u' ') && !kept.endsWith(u'.'), qPrintable(kept));
        const QList<qsizetype> boundaries = UnicodeText::graphemeBoundaries(clean);
        QVERIFY2(boundaries.contains(kept.size()), qPrintable(kept));
        const qsizetype next = boundaries.at(boundaries.indexOf(kept.size()) + 1);
        const QString longer = kPrefix + clean.left(next) + kEnding;
        QVERIFY2(utf8Bytes(DurableFiles::partialPath(longer)) > PathGuard::kMaxNameBytes ||
                     clean.at(kept.size()) == u' ' || clean.at(kept.size()) == u'.',
                 qPrintable(kept));
    }

    // The name a second statement is kept under: when it must be cut, the client's name gives way, never the date
    // range or the number (a 10 kB client's second statement lost ".2026" of its dates).
    void numbered_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expectedEnd");
        const QString dates = QStringLiteral("_07.12.2026-11.12.2026");
        QTest::newRow("short name") << kPrefix + QStringLiteral("Nord") + dates + QStringLiteral(".pdf")
                                    << kPrefix + QStringLiteral("Nord") + dates + QStringLiteral(" (2).pdf");
        QTest::newRow("10 kB client") << StatementFileName::build(kPrefix, QString(10240, u'K'),
                                                                  QStringLiteral("07.12.2026 - 11.12.2026"))
                                      << dates + QStringLiteral(" (2).pdf");
        // A name the user typed in the save dialog has no dates of ours: its end gives way.
        QTest::newRow("a name of the user's")
            << QString(300, u'u') + QStringLiteral(".pdf") << QStringLiteral("u (2).pdf");
    }
    void numbered()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, expectedEnd);

        const QString name = StatementFileName::numbered(fileName, 2, QStringLiteral("07.12.2026 - 11.12.2026"));

        QVERIFY2(name.endsWith(expectedEnd), qPrintable(name));
        QVERIFY2(utf8Bytes(DurableFiles::partialPath(name)) <= PathGuard::kMaxNameBytes, qPrintable(name));
        QVERIFY2(name.startsWith(fileName.chopped(4).left(100)), qPrintable(name));
    }
};

QUORVEL_TEST_MAIN(TestStatementFileName)
#include "tst_statement_file_name.moc"
