#include "app/core/csv_writer.h"
#include "tests/support/test_environment.h"

using namespace quorvel::app;

namespace {
// The two dialects of our files: the statistics archive's and the folder-renaming report's.
const CsvWriter kSemicolons({QLatin1Char(';'), CsvWriter::Quoting::whenNeeded});
const CsvWriter kQuotedCommas({QLatin1Char(','), CsvWriter::Quoting::always, true});
} // namespace

class TestCsvWriter : public QObject {
    Q_OBJECT

private slots:
    void field_data()
    {
        QTest::addColumn<bool>("userText"); // else a value of the program's own
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("semicolons");
        QTest::addColumn<QString>("quotedCommas");

        // User text that a spreadsheet would run gets an apostrophe, inside the quotes when quoted.
        QTest::newRow("equals") << true << "=SUM(A1)"
                                << "'=SUM(A1)"
                                << "\"'=SUM(A1)\"";
        QTest::newRow("plus") << true << "+48 600"
                              << "'+48 600"
                              << "\"'+48 600\"";
        QTest::newRow("minus") << true << "-2+3"
                               << "'-2+3"
                               << "\"'-2+3\"";
        QTest::newRow("at") << true << "@cmd"
                            << "'@cmd"
                            << "\"'@cmd\"";
        QTest::newRow("after blanks") << true << "  =1+1"
                                      << "'  =1+1"
                                      << "\"'  =1+1\"";
        QTest::newRow("after a tab") << true << "\t=1+1"
                                     << "'\t=1+1"
                                     << "\"'\t=1+1\"";
        QTest::newRow("after a carriage return") << true << "\r=1+1"
                                                 << "\"'\r=1+1\""
                                                 << "\"'\r=1+1\"";
        QTest::newRow("after a line feed") << true << "\n=1+1"
                                           << "\"'\n=1+1\""
                                           << "\"' =1+1\"";
        QTest::newRow("formula with a separator and quotes") << true << "=HYPERLINK(\"x\";\"y\"),z"
                                                             << "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\"),z\""
                                                             << "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\"),z\"";
        // Everything else as before.
        QTest::newRow("plain") << true << "Acme"
                               << "Acme"
                               << "\"Acme\"";
        QTest::newRow("empty") << true << ""
                               << ""
                               << "\"\"";
        QTest::newRow("only blanks") << true << "  "
                                     << "  "
                                     << "\"  \"";
        QTest::newRow("sign inside") << true << "Studio = Kot - 2"
                                     << "Studio = Kot - 2"
                                     << "\"Studio = Kot - 2\"";
        QTest::newRow("apostrophe first") << true << "'t Hooft"
                                          << "'t Hooft"
                                          << "\"'t Hooft\"";
        QTest::newRow("semicolon") << true << "Acme; Ltd"
                                   << "\"Acme; Ltd\""
                                   << "\"Acme; Ltd\"";
        QTest::newRow("comma") << true << "Acme, Inc."
                               << "Acme, Inc."
                               << "\"Acme, Inc.\"";
        QTest::newRow("double quotes") << true << "Studio \"Kot\""
                                       << "\"Studio \"\"Kot\"\"\""
                                       << "\"Studio \"\"Kot\"\"\"";
        QTest::newRow("line feed") << true << "Acme\nLtd"
                                   << "\"Acme\nLtd\""
                                   << "\"Acme Ltd\"";
        QTest::newRow("carriage return") << true << "Acme\rLtd"
                                         << "\"Acme\rLtd\""
                                         << "\"Acme\rLtd\"";
        // The program's own values are never changed: a negative amount stays a number.
        QTest::newRow("negative number") << false << "-250"
                                         << "-250"
                                         << "\"-250\"";
        QTest::newRow("own label with a sign") << false << "+5%"
                                               << "+5%"
                                               << "\"+5%\"";
        QTest::newRow("own value with a separator") << false << "1;2"
                                                    << "\"1;2\""
                                                    << "\"1;2\"";
    }

    void field()
    {
        QFETCH(bool, userText);
        QFETCH(QString, text);
        QFETCH(QString, semicolons);
        QFETCH(QString, quotedCommas);

        const CsvCell cell = userText ? CsvCell::userText(text) : CsvCell::programValue(text);
        QCOMPARE(kSemicolons.field(cell), semicolons);
        QCOMPARE(kQuotedCommas.field(cell), quotedCommas);
    }

    void line_joinsTheFieldsAndEndsWithALineFeed()
    {
        const QList<CsvCell> cells{CsvCell::programValue("-3"), CsvCell::userText("-3"), CsvCell::userText("a;b"),
                                   CsvCell::userText(QString())};
        QCOMPARE(kSemicolons.line(cells), QStringLiteral("-3;'-3;\"a;b\";\n"));
        QCOMPARE(kQuotedCommas.line(cells), QStringLiteral("\"-3\",\"'-3\",\"a;b\",\"\"\n"));
        QCOMPARE(kSemicolons.line({}), QStringLiteral("\n"));
    }
};

QUORVEL_TEST_MAIN(TestCsvWriter)

#include "tst_csv_writer.moc"
