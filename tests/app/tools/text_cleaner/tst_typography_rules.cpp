#include "app/tools/text_cleaner/typography_rules.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace quorvel::app;
using typography_rules::Options;

Q_DECLARE_METATYPE(Options)

namespace {

// The options in a table row's words: the cleaner's defaults unless a row says otherwise.
Options options(bool removeTabs = true, bool removeLineBreaks = true, bool htmlFormat = false)
{
    return Options{removeTabs, removeLineBreaks, htmlFormat};
}

const Options kDefaults = options();
const Options kKeepBreaks = options(true, false);
const Options kKeepTabs = options(false);
const Options kHtml = options(true, true, true);
const Options kHtmlKeepingBreaks = options(true, false, true);

const QString kParagraph =
    QStringLiteral("<p lang=\"pl\" style=\"text-align: justify; word-wrap: break-word; hyphens: auto;\">");
const QString kSpan = QStringLiteral("<span style=\"white-space: nowrap;\">");

// Where two texts first differ, in a few words: a failed comparison of megabytes prints no megabytes.
QByteArray firstDifference(const QString &actual, const QString &expected)
{
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return QStringLiteral("lengths %1 and %2, first difference at %3: \"%4\" instead of \"%5\"")
        .arg(actual.size())
        .arg(expected.size())
        .arg(at)
        .arg(actual.mid(at, 20), expected.mid(at, 20))
        .toUtf8();
}

} // namespace

class TestTypographyRules : public QObject {
    Q_OBJECT

private slots:
    void listsHaveTheirEntries();
    void cleansTheWayPolishTypographyWants_data();
    void cleansTheWayPolishTypographyWants();
    void keepsLineBreaksWhileTheSwitchIsOff_data();
    void keepsLineBreaksWhileTheSwitchIsOff();
    void everyLineBreakStaysBetweenTheSameWords();
    void closingQuoteEndsThePair_data();
    void closingQuoteEndsThePair();
    void closingQuoteTypedToOpenOpensThePair_data();
    void closingQuoteTypedToOpenOpensThePair();
    void openingQuoteTypedOpensThePair_data();
    void openingQuoteTypedOpensThePair();
    void webAddressEndsWhereTheAddressEnds_data();
    void webAddressEndsWhereTheAddressEnds();
    void addressesAndFileNamesKeepTheirDots_data();
    void addressesAndFileNamesKeepTheirDots();
    void pathsLinksAndFileNamesStayAsTyped_data();
    void pathsLinksAndFileNamesStayAsTyped();
    void stopFlagEndsTheCleaning();
    void cleaningsShareTheirBuffersSafely();
    void whiteSpaceMeansEveryUnicodeBlank_data();
    void whiteSpaceMeansEveryUnicodeBlank();
    void wordAndDigitClassesStayAscii_data();
    void wordAndDigitClassesStayAscii();
    void shortWordsGlueAsInListOrder();
    void datesAndAddressesComeBackInPlace();
    void datesAndAddressesSetAsideComeBackNormalised_data();
    void datesAndAddressesSetAsideComeBackNormalised();
    void longTextsCostTheirLengthOnce();
    void longRunsOfOneTokenCleanAsShortOnes_data();
    void longRunsOfOneTokenCleanAsShortOnes();
};

void TestTypographyRules::listsHaveTheirEntries()
{
    QCOMPARE(typography_rules::shortWords().size(), 72);
    QCOMPARE(typography_rules::units().size(), 23);
    QCOMPARE(typography_rules::shortWords().first(), QStringLiteral("a"));
    QCOMPARE(typography_rules::shortWords().last(), QStringLiteral("Prof."));
    QCOMPARE(typography_rules::units().at(17), QStringLiteral("z\u2265"));
    QCOMPARE(typography_rules::units().last(), QStringLiteral("\u2014"));
}

void TestTypographyRules::cleansTheWayPolishTypographyWants_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("expected");

    QTest::newRow("units and brackets") << QStringLiteral("Koszt ok. 5 kg i 100 zł ( netto ) .") << kDefaults
                                        << QStringLiteral("Koszt ok.\u00A05\u00A0kg i\u00A0100\u00A0zł (netto).");
    QTest::newRow("quotes, ellipsis, marks")
        << QStringLiteral("Powiedzial \"tak\" i poszedl ... Koniec!!!") << kDefaults
        << QStringLiteral("Powiedzial \u201Etak\u201D i\u00A0poszedl \u2026 Koniec!");
    QTest::newRow("broken lines joined") << QStringLiteral("To jest tekst\nktory sie lamie\nw srodku.\nNowy akapit")
                                         << kDefaults
                                         << QStringLiteral("To jest tekst ktory sie lamie w\u00A0srodku.\nNowy akapit");
    QTest::newRow("broken lines kept") << QStringLiteral("To jest tekst\nktory sie lamie\nw srodku.\nNowy akapit")
                                       << kKeepBreaks
                                       << QStringLiteral("To jest tekst\nktory sie lamie\nw srodku.\nNowy akapit");
    QTest::newRow("date ranges") << QStringLiteral("Termin 01.02.2024 - 05.02.2024 oraz 3.04 - 7.04") << kDefaults
                                 << QStringLiteral("Termin 01.02.2024\u201305.02.2024 oraz 3.04\u20137.04");
    QTest::newRow("time and number ranges")
        << QStringLiteral("Godziny 9:00 - 17:00, spotkanie 10 - 12 maja") << kDefaults
        << QStringLiteral("Godziny 9:00\u201317:00, spotkanie 10\u201312\u00A0maja");
    QTest::newRow("numbers and versions") << QStringLiteral("Wynik 3 , 5 oraz 2.5 i wersja v.2") << kDefaults
                                          << QStringLiteral("Wynik 3,5\u00A0oraz 2.5\u00A0i\u00A0wersja v. 2");
    QTest::newRow("degrees and telephone")
        << QStringLiteral("Temperatura 5 - 10 stopni, tel. +48 600-100-200") << kDefaults
        << QStringLiteral("Temperatura 5\u201310\u00A0stopni, tel. +48 600 100 200");
    QTest::newRow("question and exclamation")
        << QStringLiteral("Co ?Nie wiem!Dobrze") << kDefaults << QStringLiteral("Co? Nie wiem! Dobrze");
    QTest::newRow("ampersand and equals") << QStringLiteral("x = 1 & y") << kDefaults << QStringLiteral("x= 1& y");
    QTest::newRow("web address typed with blanks")
        << QStringLiteral("Strona http : // www . example . com jest nowa") << kDefaults
        << QStringLiteral("Strona http://www.example.com jest nowa");
    QTest::newRow("tabs removed") << QStringLiteral("Kolumna\t\tdruga") << kDefaults << QStringLiteral("Kolumnadruga");
    QTest::newRow("tabs kept") << QStringLiteral("Kolumna\t\tdruga") << kKeepTabs << QStringLiteral("Kolumna\tdruga");
    QTest::newRow("html paragraph") << QStringLiteral("Ala ma kota i psa") << kHtml
                                    << kParagraph + QStringLiteral("Ala ") + kSpan + QStringLiteral("ma </span>kota ") +
                                           kSpan + QStringLiteral("i </span>psa</p>");
    QTest::newRow("html, word after an ascii letter")
        << QStringLiteral("Wiem, że jeże to ssaki") << kHtml
        << kParagraph + QStringLiteral("Wiem, że\u00A0je") + kSpan + QStringLiteral("że </span>") + kSpan +
               QStringLiteral("to </span>ssaki</p>");
    QTest::newRow("unit with a dot matches any character") << QStringLiteral("Idziemy we dwoje do kina") << kDefaults
                                                           << QStringLiteral("Idziemy\u00A0we\u00A0dwoje do\u00A0kina");
    QTest::newRow("short word needs its dot")
        << QStringLiteral("Jest ok, dzieki") << kDefaults << QStringLiteral("Jest ok, dzieki");
    QTest::newRow("html, short word with any character for its dot")
        << QStringLiteral("Jest ok, dzieki") << kHtml
        << kParagraph + QStringLiteral("Jest ") + kSpan + QStringLiteral("ok, </span>dzieki</p>");
    QTest::newRow("dates kept aside") << QStringLiteral("Od 1.2.2024 do 3.4.2024 r.") << kDefaults
                                      << QStringLiteral("Od 1.2.2024 do\u00A03.4.2024\u00A0r.");
    QTest::newRow("no-break spaces become spaces first")
        << QStringLiteral("A\u00A0\u00A0b ,c") << kDefaults << QStringLiteral("A b, c");
    // A comma or dot between digits is closed up only where a blank stands before it; a list keeps its blanks.
    QTest::newRow("list of prices and sizes")
        << QStringLiteral("Ceny: 10, 20 i 30 zł, wymiary 5, 8 cm.") << kDefaults
        << QStringLiteral("Ceny: 10, 20\u00A0i\u00A030\u00A0zł, wymiary 5, 8\u00A0cm.");
    QTest::newRow("colour components") << QStringLiteral("Kolor rgb(255, 87, 51) na tle") << kDefaults
                                       << QStringLiteral("Kolor rgb(255, 87, 51) na\u00A0tle");
    QTest::newRow("number typed with a blank before its comma")
        << QStringLiteral("Wynik 3 ,5 i 2,5 kg") << kDefaults << QStringLiteral("Wynik 3,5\u00A0i\u00A02,5\u00A0kg");
    QTest::newRow("list typed closed up")
        << QStringLiteral("Rozmiary 10,20,30") << kDefaults << QStringLiteral("Rozmiary 10,20,30");
    // No space after a ":" between digits or between a host and its port; times keep their rules.
    QTest::newRow("ratio") << QStringLiteral("Proporcje 16:9 i 4:3") << kDefaults
                           << QStringLiteral("Proporcje 16:9\u00A0i\u00A04:3");
    QTest::newRow("host and port") << QStringLiteral("Serwer localhost:8080 i studio.local:3000 dziala") << kDefaults
                                   << QStringLiteral("Serwer localhost:8080\u00A0i\u00A0studio.local:3000\u00A0dziala");
    QTest::newRow("time typed with a blank") << QStringLiteral("Start o 9: 30, koniec o 17:00") << kDefaults
                                             << QStringLiteral("Start o\u00A09:30, koniec o\u00A017:00");
    QTest::newRow("colon before a number in a sentence")
        << QStringLiteral("Uwaga:5 osob") << kDefaults << QStringLiteral("Uwaga: 5\u00A0osob");
    // An address typed with blanks is joined, across a lone carriage return too; no character moves across a blank.
    QTest::newRow("address typed with blanks across a lone carriage return")
        << QStringLiteral("Zobacz http:/ \r /localhost/panel teraz") << kDefaults
        << QStringLiteral("Zobacz http://localhost/panel teraz");
    QTest::newRow("address of an unknown ending typed with blanks")
        << QStringLiteral("Strona http:/ /studio.xyz/oferta jest nowa") << kDefaults
        << QStringLiteral("Strona http://studio.xyz/oferta jest nowa");
    QTest::newRow("address typed with blanks across a lone carriage return, line breaks kept")
        << QStringLiteral("Zobacz http:/ \r /example.com teraz") << kKeepBreaks
        << QStringLiteral("Zobacz http:/\r/example.com teraz");
}

void TestTypographyRules::cleansTheWayPolishTypographyWants()
{
    QFETCH(QString, text);
    QFETCH(Options, options);
    QFETCH(QString, expected);
    QCOMPARE(typography_rules::clean(text, options), expected);
}

void TestTypographyRules::keepsLineBreaksWhileTheSwitchIsOff_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("list with en dashes") << QStringLiteral("Lista:\n\u2013 jeden\n\u2013 dwa")
                                         << QStringLiteral("Lista:\n\u2013 jeden\n\u2013 dwa");
    QTest::newRow("list with hyphens") << QStringLiteral("Lista:\n- jeden\n- dwa")
                                       << QStringLiteral("Lista:\n\u2013 jeden\n\u2013 dwa");
    QTest::newRow("line ending in a number")
        << QStringLiteral("Rok 2024\nnowy plan\nrazem 5\nkg") << QStringLiteral("Rok 2024\nnowy plan\nrazem 5\nkg");
    QTest::newRow("line ending in a question") << QStringLiteral("Kiedy?\nJutro.") << QStringLiteral("Kiedy?\nJutro.");
    QTest::newRow("quote at a line's edge")
        << QStringLiteral("Powiedzial:\n\"Tak\"\nKoniec") << QStringLiteral("Powiedzial:\n\u201ETak\u201D\nKoniec");
    // The rules that take the white space before a mark or a closing bracket, or after an opening one.
    QTest::newRow("break before a dot") << QStringLiteral("Koniec zdania\n. Dalej")
                                        << QStringLiteral("Koniec zdania\n. Dalej");
    QTest::newRow("break before a question mark")
        << QStringLiteral("Naprawde\n? Tak") << QStringLiteral("Naprawde\n? Tak");
    QTest::newRow("break before a comma") << QStringLiteral("Jablka\n, gruszki") << QStringLiteral("Jablka\n, gruszki");
    QTest::newRow("break before a closing bracket")
        << QStringLiteral("(uwaga\n) dalej") << QStringLiteral("(uwaga\n) dalej");
    QTest::newRow("break between a bracket and a dot")
        << QStringLiteral("(uwaga)\n. Dalej") << QStringLiteral("(uwaga)\n. Dalej");
    QTest::newRow("break after an opening bracket")
        << QStringLiteral("Dalej (\nuwaga)") << QStringLiteral("Dalej (\nuwaga)");
    QTest::newRow("breaks around a slash") << QStringLiteral("i\n/\nlub") << QStringLiteral("i\n/\nlub");
    QTest::newRow("break before an ampersand") << QStringLiteral("x\n& y") << QStringLiteral("x\n& y");
    // Quotes typed the wrong way round, and breaks on either side of a quote.
    QTest::newRow("closing quote typed to open a line")
        << QStringLiteral("Napis\n\u201DMamy 3 pudla\"") << QStringLiteral("Napis\n\u201EMamy 3\u00A0pudla\u201D");
    QTest::newRow("closing quote opening a line, alone")
        << QStringLiteral("Tak\n\u201D koniec") << QStringLiteral("Tak\n\u201D koniec");
    QTest::newRow("straight quote ending a line")
        << QStringLiteral("Mowi \"\ntak\" i") << QStringLiteral("Mowi \u201E\ntak\u201D i");
    QTest::newRow("straight quote opening a line")
        << QStringLiteral("\"tak\n\" powiedzial") << QStringLiteral("\u201Etak\n\u201D powiedzial");
    QTest::newRow("closing quote after a colon and a break")
        << QStringLiteral("Napis:\n\u201D tak") << QStringLiteral("Napis:\n\u201Etak");
    // Numbers, dashes, dates, times and addresses.
    QTest::newRow("break inside a number range")
        << QStringLiteral("Od 10 -\n12 maja") << QStringLiteral("Od 10\u2013\n12\u00A0maja");
    QTest::newRow("break before a comma of a number")
        << QStringLiteral("Rok 3\n, 5 kg") << QStringLiteral("Rok 3\n,5\u00A0kg");
    QTest::newRow("numbered lines") << QStringLiteral("Punkt 1.\n2. Punkt") << QStringLiteral("Punkt 1.\n2. Punkt");
    QTest::newRow("break inside a date range")
        << QStringLiteral("Od 01.02.2024 -\n05.02.2024") << QStringLiteral("Od 01.02.2024\u2013\n05.02.2024");
    QTest::newRow("break inside a time") << QStringLiteral("Godz. 12:\n30") << QStringLiteral("Godz. 12:\n30");
    QTest::newRow("no break added after a time")
        << QStringLiteral("O 12:30. 5 osob") << QStringLiteral("O 12:30. 5\u00A0osob");
    QTest::newRow("break inside a telephone number")
        << QStringLiteral("Tel. +48\n600 100 200") << QStringLiteral("Tel. +48\n600 100 200");
    QTest::newRow("break before degrees") << QStringLiteral("Jest 5\n\u00B0C") << QStringLiteral("Jest 5\n\u00B0C");
    QTest::newRow("e-mail address across a break")
        << QStringLiteral("Pisz: jan @\nfirma.pl") << QStringLiteral("Pisz: jan@\nfirma.pl");
    QTest::newRow("sentence's end, a line break, then an e-mail")
        << QStringLiteral("Pozdrawiam.\nanna@studio.pl") << QStringLiteral("Pozdrawiam.\nanna@studio.pl");
    QTest::newRow("abbreviation, a line break, then an e-mail")
        << QStringLiteral("Pisz np.\njan@firma.pl") << QStringLiteral("Pisz np.\njan@firma.pl");
    QTest::newRow("web address across a break")
        << QStringLiteral("Strona www.firma.\npl dzis") << QStringLiteral("Strona www. firma.\npl dzis");
    QTest::newRow("html, short word at a line's end")
        << QStringLiteral("Ala ma\nkota")
        << kParagraph + QStringLiteral("Ala ") + kSpan + QStringLiteral("ma\n</span>kota</p>");
}

void TestTypographyRules::keepsLineBreaksWhileTheSwitchIsOff()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const bool html = expected.startsWith(kParagraph);
    QCOMPARE(typography_rules::clean(text, html ? kHtmlKeepingBreaks : kKeepBreaks), expected);
}

void TestTypographyRules::everyLineBreakStaysBetweenTheSameWords()
{
    // Texts made of what the rules work on: words (short ones among them), quotes of every kind typed anywhere,
    // dashes, numbers with units and ranges, marks and brackets, some of them right after a line break. With the
    // switch off, the cleaned text has as many line breaks as the text and each between the same words: each line
    // keeps its words (the marks, blanks and quotes around them may change), also in an HTML paragraph.
    const QStringList words = {QStringLiteral("Ala"),   QStringLiteral("kota"), QStringLiteral("tekst"),
                               QStringLiteral("pudla"), QStringLiteral("żółw"), QStringLiteral("Mamy"),
                               QStringLiteral("i"),     QStringLiteral("w"),    QStringLiteral("na"),
                               QStringLiteral("do"),    QStringLiteral("ok."),  QStringLiteral("np.")};
    const QStringList others = {
        QStringLiteral("\""),      QStringLiteral("\""),         QStringLiteral("\u201D"),  QStringLiteral("\u201C"),
        QStringLiteral("\u201E"),  QStringLiteral("-"),          QStringLiteral("\u2013"),  QStringLiteral("\u2014"),
        QStringLiteral("5 kg"),    QStringLiteral("12 cm"),      QStringLiteral("3 , 5 m"), QStringLiteral("2.5 l"),
        QStringLiteral("10 - 12"), QStringLiteral("15 z\u0142"), QStringLiteral("7"),       QStringLiteral("20 proc."),
        QStringLiteral("."),       QStringLiteral(","),          QStringLiteral("?"),       QStringLiteral("!"),
        QStringLiteral(":"),       QStringLiteral(";"),          QStringLiteral("..."),     QStringLiteral("("),
        QStringLiteral(")"),       QStringLiteral("["),          QStringLiteral("]"),       QStringLiteral("/")};
    const QStringList breaks = {QStringLiteral("\n"), QStringLiteral(" \n"), QStringLiteral("\n "),
                                QStringLiteral("\r\n")};
    const QStringList blanks = {QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(""), QStringLiteral("  ")};
    quint32 seed = 2024;
    const auto next = [&seed](int bound) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(bound));
    };
    // The words of each line, the lines split at every line break (CR LF is one).
    const auto wordsByLine = [](const QString &text) {
        QList<QStringList> lines(1);
        QString word;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const QChar c = i < text.size() ? text[i] : QChar(u' ');
            if (c.isLetterOrNumber()) {
                word += c;
                continue;
            }
            if (!word.isEmpty())
                lines.last() << word;
            word.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                continue;
            if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029))
                lines.append(QStringList());
        }
        return lines;
    };
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (int sample = 0; sample < 600; ++sample) {
        QString text = words.at(next(words.size()));
        bool lineHasWord = true;
        for (int i = 0, count = 4 + next(20); i < count; ++i) {
            // A line break only after a word, so that no line is blank and every break stands between words.
            if (lineHasWord && next(4) == 0) {
                text += breaks.at(next(breaks.size()));
                lineHasWord = false;
            } else {
                text += blanks.at(next(blanks.size()));
            }
            const bool word = next(2) == 0;
            text += word ? words.at(next(words.size())) : others.at(next(others.size()));
            lineHasWord = lineHasWord || word;
        }
        for (const Options &options : {kKeepBreaks, kHtmlKeepingBreaks}) {
            QString cleaned = typography_rules::clean(text, options);
            if (options.htmlFormat)
                cleaned.remove(tag);
            QVERIFY2(wordsByLine(cleaned) == wordsByLine(text),
                     qPrintable(QStringLiteral("\"%1\" became \"%2\"")
                                    .arg(QString(text).replace(u'\n', QStringLiteral("\\n")),
                                         QString(cleaned).replace(u'\n', QStringLiteral("\\n")))));
        }
    }
}

void TestTypographyRules::closingQuoteEndsThePair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("curly pair, then straight")
        << QStringLiteral("\u201Ca\u201D \"b\"") << QStringLiteral("\u201Ea\u201D \u201Eb\u201D");
    QTest::newRow("closing quote alone, then straight")
        << QStringLiteral("x\u201D oraz \"b\" i \"c\"")
        << QStringLiteral("x\u201D oraz \u201Eb\u201D i\u00A0\u201Ec\u201D");
    QTest::newRow("straight pairs") << QStringLiteral("\"a\" \"b\"") << QStringLiteral("\u201Ea\u201D \u201Eb\u201D");
}

void TestTypographyRules::closingQuoteEndsThePair()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(typography_rules::clean(text), expected);
}

void TestTypographyRules::closingQuoteTypedToOpenOpensThePair_data()
{
    // A closing quote after a blank or at the text's start and right before a word stands where an opening one
    // belongs: it opens the pair, and the straight quote after it closes. Anywhere else it closes the pair, so the
    // next straight quote opens again.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("expected");

    QTest::newRow("opening, at the start of a text")
        << QStringLiteral("\u201DMamy 3 pudla\"") << kDefaults << QStringLiteral("\u201EMamy 3\u00A0pudla\u201D");
    QTest::newRow("opening, after a space") << QStringLiteral("Napis \u201DMamy 3 pudla\" na boku") << kDefaults
                                            << QStringLiteral("Napis \u201EMamy 3\u00A0pudla\u201D na\u00A0boku");
    QTest::newRow("opening, after a line break") << QStringLiteral("Napis\n\u201DMamy 3 pudla\"") << kKeepBreaks
                                                 << QStringLiteral("Napis\n\u201EMamy 3\u00A0pudla\u201D");
    QTest::newRow("opening, after a line break the switch joins")
        << QStringLiteral("Napis\n\u201DMamy 3 pudla\"") << kDefaults
        << QStringLiteral("Napis \u201EMamy 3\u00A0pudla\u201D");
    QTest::newRow("opening, then closing after a word") << QStringLiteral("\u201DTak\u201D i \"nie\"") << kDefaults
                                                        << QStringLiteral("\u201ETak\u201D i\u00A0\u201Enie\u201D");
    QTest::newRow("opening, before a date") << QStringLiteral("Termin \u201D01.02.2024\" minal") << kDefaults
                                            << QStringLiteral("Termin \u201E01.02.2024\u201D minal");
    QTest::newRow("closing, at the start of a text")
        << QStringLiteral("\u201D i \"tak\"") << kDefaults << QStringLiteral("\u201D i\u00A0\u201Etak\u201D");
    QTest::newRow("closing, after a space") << QStringLiteral("Koniec \u201D i \"tak\"") << kDefaults
                                            << QStringLiteral("Koniec\u201D i\u00A0\u201Etak\u201D");
    QTest::newRow("closing, after a line break") << QStringLiteral("Koniec\n\u201D i \"tak\"") << kKeepBreaks
                                                 << QStringLiteral("Koniec\n\u201D i\u00A0\u201Etak\u201D");
    QTest::newRow("closing, typed right after a mark and before a word")
        << QStringLiteral("\"Tak?\u201Di \"nie\"") << kDefaults
        << QStringLiteral("\u201ETak?\u201D i\u00A0\u201Enie\u201D");
    // An opening bracket is an opening quote's place too.
    QTest::newRow("opening, after a bracket") << QStringLiteral("(\u201DTak\") i \"drugi\"") << kDefaults
                                              << QStringLiteral("(\u201ETak\u201D) i\u00A0\u201Edrugi\u201D");
    QTest::newRow("opening, after a bracket, breaks kept")
        << QStringLiteral("(\u201DTak\")\ni \"drugi\"") << kKeepBreaks
        << QStringLiteral("(\u201ETak\u201D)\ni \u201Edrugi\u201D");
    QTest::newRow("opening, after a bracket, breaks joined")
        << QStringLiteral("(\u201DTak\")\ni \"drugi\"") << kDefaults
        << QStringLiteral("(\u201ETak\u201D) i\u00A0\u201Edrugi\u201D");
    QTest::newRow("opening, after a square bracket") << QStringLiteral("[\u201DTak\"] i \"drugi\"") << kKeepBreaks
                                                     << QStringLiteral("[\u201ETak\u201D] i\u00A0\u201Edrugi\u201D");
    QTest::newRow("closing, after a space and before a comma")
        << QStringLiteral("\"Tak \u201D, rzekl \"Ala\"") << kDefaults
        << QStringLiteral("\u201ETak\u201D, rzekl \u201EAla\u201D");
}

void TestTypographyRules::openingQuoteTypedOpensThePair_data()
{
    // A typed opening quote opens the pair: the straight quote after it closes, and the next one opens again.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("expected");

    const QString text = QStringLiteral("Napis \u201EMamy 3 pud\u0142a\" na boku i \"drugi\" cytat");
    const QString expected =
        QStringLiteral("Napis \u201EMamy 3\u00A0pud\u0142a\u201D na\u00A0boku i\u00A0\u201Edrugi\u201D cytat");
    QTest::newRow("then straight quotes") << text << kDefaults << expected;
    QTest::newRow("then straight quotes, breaks kept") << text << kKeepBreaks << expected;
    const QString broken = QStringLiteral("Napis\n\u201EMamy 3 pud\u0142a\"\nna boku i \"drugi\" cytat");
    QTest::newRow("across line breaks, breaks kept")
        << broken << kKeepBreaks
        << QStringLiteral("Napis\n\u201EMamy 3\u00A0pud\u0142a\u201D\nna boku i\u00A0\u201Edrugi\u201D cytat");
    QTest::newRow("across line breaks, breaks joined")
        << broken << kDefaults
        << QStringLiteral("Napis \u201EMamy 3\u00A0pud\u0142a\u201D na\u00A0boku i\u00A0\u201Edrugi\u201D cytat");
    QTest::newRow("closed by a curly quote") << QStringLiteral("\u201ETak\u201D i \"nie\"") << kDefaults
                                             << QStringLiteral("\u201ETak\u201D i\u00A0\u201Enie\u201D");
    QTest::newRow("closed by a typographic quote of another kind")
        << QStringLiteral("\u201ETak\u201C i \"nie\"") << kDefaults
        << QStringLiteral("\u201ETak\u201D i\u00A0\u201Enie\u201D");
}

void TestTypographyRules::openingQuoteTypedOpensThePair()
{
    QFETCH(QString, text);
    QFETCH(Options, options);
    QFETCH(QString, expected);
    QCOMPARE(typography_rules::clean(text, options), expected);
}

void TestTypographyRules::closingQuoteTypedToOpenOpensThePair()
{
    QFETCH(QString, text);
    QFETCH(Options, options);
    QFETCH(QString, expected);
    QCOMPARE(typography_rules::clean(text, options), expected);
}

void TestTypographyRules::webAddressEndsWhereTheAddressEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // An address with an ending the rules do not know is spaced like prose, but nothing after it is lost.
    QTest::newRow("address with another ending")
        << QStringLiteral("Zobacz www.example.xyz i napisz do firmy na stronie firma.pl")
        << QStringLiteral("Zobacz www. example. xyz i\u00A0napisz do\u00A0firmy na\u00A0stronie firma.pl");
    QTest::newRow("address with another ending, led by a scheme")
        << QStringLiteral("Zobacz https://example.xyz i napisz do firmy na stronie firma.pl")
        << QStringLiteral("Zobacz https://example.xyz i\u00A0napisz do\u00A0firmy na\u00A0stronie firma.pl");
    QTest::newRow("http in prose") << QStringLiteral("Protokol http jest stary, a strona to onet.pl")
                                   << QStringLiteral("Protokol http jest stary, a\u00A0strona to\u00A0onet.pl");
    QTest::newRow("www in prose") << QStringLiteral("Strony www sa na serwerze kowalski.com")
                                  << QStringLiteral("Strony www sa na\u00A0serwerze kowalski.com");
    QTest::newRow("address, then prose") << QStringLiteral("Wejdz na www.sklep.pl/oferta i kup")
                                         << QStringLiteral("Wejdz na\u00A0www.sklep.pl/oferta i\u00A0kup");
    QTest::newRow("second-level ending") << QStringLiteral("Patrz http://bbc.co.uk teraz")
                                         << QStringLiteral("Patrz http://bbc.co.uk teraz");
    QTest::newRow("blanks after the colon and slashes")
        << QStringLiteral("Strona http: / / sklep.pl dzis") << QStringLiteral("Strona http://sklep.pl dzis");
    QTest::newRow("capitals") << QStringLiteral("Strona WWW.Sklep.PL dzis")
                              << QStringLiteral("Strona WWW.Sklep.PL dzis");
    QTest::newRow("first listed ending that stands as a word")
        << QStringLiteral("Strona www.sklep.pl.com.xyz dzis") << QStringLiteral("Strona www.sklep.pl.com. xyz dzis");
}

void TestTypographyRules::webAddressEndsWhereTheAddressEnds()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(typography_rules::clean(text), expected);
}

void TestTypographyRules::addressesAndFileNamesKeepTheirDots_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("e-mail with a dotted name") << QStringLiteral("Pisz na jan.kowalski@firma.pl dzis")
                                               << QStringLiteral("Pisz na\u00A0jan.kowalski@firma.pl dzis");
    QTest::newRow("e-mail typed with blanks") << QStringLiteral("Pisz na jan . kowalski @ firma.pl dzis")
                                              << QStringLiteral("Pisz na\u00A0jan.kowalski@firma.pl dzis");
    QTest::newRow("e-mail with another ending")
        << QStringLiteral("Adres: anna.nowak@studio.xyz.") << QStringLiteral("Adres: anna.nowak@studio.xyz.");
    // A word that ends in a dot, then a blank or a line break, then an address: the word is no part of the address,
    // and only the dots typed inside the address keep no space after them.
    QTest::newRow("word ending in a dot before an e-mail")
        << QStringLiteral("Pisz na jan. kowalski@firma.pl dzis")
        << QStringLiteral("Pisz na\u00A0jan. kowalski@firma.pl dzis");
    QTest::newRow("abbreviation before an e-mail") << QStringLiteral("Kontakt mailowy to np. jan@firma.pl")
                                                   << QStringLiteral("Kontakt mailowy to\u00A0np.\u00A0jan@firma.pl");
    QTest::newRow("title before a dotted e-mail") << QStringLiteral("Napisz do Prof. jan.kowalski@firma.pl")
                                                  << QStringLiteral("Napisz do\u00A0Prof. jan.kowalski@firma.pl");
    QTest::newRow("sentence's end, a line break, then an e-mail")
        << QStringLiteral("Pozdrawiam.\nanna@studio.pl") << QStringLiteral("Pozdrawiam.\nanna@studio.pl");
    QTest::newRow("sentence's end, a blank, then an e-mail")
        << QStringLiteral("Pozdrawiam. anna@studio.pl") << QStringLiteral("Pozdrawiam. anna@studio.pl");
    QTest::newRow("e-mail with two dots, typed with blanks")
        << QStringLiteral("Pisz na anna.maria.nowak @ firma.pl dzis")
        << QStringLiteral("Pisz na\u00A0anna.maria.nowak@firma.pl dzis");
    QTest::newRow("two e-mails typed with blanks")
        << QStringLiteral("Pisz: biuro @ firma.pl albo jan . nowak @ firma.pl")
        << QStringLiteral("Pisz: biuro@firma.pl albo jan.nowak@firma.pl");
    QTest::newRow("e-mail name in capitals, typed with blanks")
        << QStringLiteral("Pisz: OLA . kot @ firma.pl") << QStringLiteral("Pisz: OLA.kot@firma.pl");
    QTest::newRow("domain ending before a dot") << QStringLiteral("Pisz na jan.kowalski @ firma.pl.x dzis")
                                                << QStringLiteral("Pisz na\u00A0jan.kowalski@firma.pl. x dzis");
    QTest::newRow("e-mail right after another") << QStringLiteral("a@b.pl.c@d.pl") << QStringLiteral("a@b.pl. c@d.pl");
    QTest::newRow("e-mail with Polish letters")
        << QStringLiteral("Adres: kasia.żak@firma.pl") << QStringLiteral("Adres: kasia.zak@firma.pl");
    QTest::newRow("file name") << QStringLiteral("W zalaczniku raport.pdf oraz Logo_Final.PSD.")
                               << QStringLiteral("W zalaczniku raport.pdf oraz Logo_Final.PSD.");
    QTest::newRow("sentence glued to the next")
        << QStringLiteral("Koniec.Nowe zdanie,drugie") << QStringLiteral("Koniec. Nowe zdanie, drugie");
    // A file ending counts after a name of a file: not after a bare number and before a capitalised word.
    QTest::newRow("sentence's number before a capitalised word")
        << QStringLiteral("Krok 1.Ai otwiera plik") << QStringLiteral("Krok 1. Ai otwiera plik");
    QTest::newRow("file named with a number") << QStringLiteral("Plik 2024.pdf i logo1.Ai oraz 3.AI")
                                              << QStringLiteral("Plik 2024.pdf i\u00A0logo1.Ai oraz 3.AI");
    QTest::newRow("file ending after a blank") << QStringLiteral("Plik logo. ai") << QStringLiteral("Plik logo. ai");
}

void TestTypographyRules::addressesAndFileNamesKeepTheirDots()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(typography_rules::clean(text), expected);
}

void TestTypographyRules::pathsLinksAndFileNamesStayAsTyped_data()
{
    // What a designer pastes among the words: file names, paths, links, quotes inside quotes and inch marks. Each row
    // is cleaned with the switches at their defaults and with every switch off.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Options>("options");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QString &text, const QString &expected) {
        QTest::newRow((QByteArray(name) + ", defaults").constData()) << text << kDefaults << expected;
        QTest::newRow((QByteArray(name) + ", switches off").constData())
            << text << options(false, false, false) << expected;
    };
    // A word that ends in a known file ending keeps every dot inside it.
    row("file name with dotted parts", QStringLiteral("Plik logo.final.v2.ai jest gotowy."),
        QStringLiteral("Plik logo.final.v2.ai jest gotowy."));
    row("file names with a year and a copy", QStringLiteral("raport.2024.pdf oraz kopia.raport.docx"),
        QStringLiteral("raport.2024.pdf oraz kopia.raport.docx"));
    row("file name with two endings", QStringLiteral("brief_klienta.docx.pdf"),
        QStringLiteral("brief_klienta.docx.pdf"));
    row("file ending after a closing bracket", QStringLiteral("Okładka_final (2).psd"),
        QStringLiteral("Okładka_final (2).psd"));
    row("dotted word without a file ending", QStringLiteral("Koniec.Nowe zdanie.Dalej"),
        QStringLiteral("Koniec. Nowe zdanie. Dalej"));
    // Paths are kept as typed.
    row("Windows path", QStringLiteral("C:\\Projekty\\Klient\\logo.final.ai"),
        QStringLiteral("C:\\Projekty\\Klient\\logo.final.ai"));
    row("Windows path ending a sentence", QStringLiteral("Plik jest w D:\\Zlecenia\\2025 , sprawdz."),
        QStringLiteral("Plik jest w\u00A0D:\\Zlecenia\\2025, sprawdz."));
    row("path of slash-separated names", QStringLiteral("Folder /home/jan/Projekty/2025/logo.v2/"),
        QStringLiteral("Folder /home/jan/Projekty/2025/logo.v2/"));
    row("relative path in brackets", QStringLiteral("Zobacz (Projekty/Klient/12.03.2024/logo.v2.ai) teraz"),
        QStringLiteral("Zobacz (Projekty/Klient/12.03.2024/logo.v2.ai) teraz"));
    row("a slash between two words", QStringLiteral("i / lub"), QStringLiteral("i/lub"));
    // A path in quotes keeps its blanks: no short word of it is glued.
    row("quoted Windows path with blanks",
        QStringLiteral("Otworz \"C:\\Program Files\\Adobe\\Photoshop 2024\\Photoshop.exe\" teraz"),
        QStringLiteral("Otworz \u201EC:\\Program Files\\Adobe\\Photoshop 2024\\Photoshop.exe\u201D teraz"));
    row("quoted path with a short word", QStringLiteral("Plik \"D:\\Zdjecia i grafiki\\logo w wersji 2.png\"."),
        QStringLiteral("Plik \u201ED:\\Zdjecia i grafiki\\logo w wersji 2.png\u201D."));
    row("quoted path led by a slash", QStringLiteral("Folder \"/Users/ola/Moje projekty/a.ai\" jest"),
        QStringLiteral("Folder \u201E/Users/ola/Moje projekty/a.ai\u201D jest"));
    // File endings of a designer's day: fonts, vector, layout, image, raw camera, archive and program files.
    row("font files", QStringLiteral("Fonty Roboto-Regular.ttf, Inter_v3.19.woff2 i \"Open Sans.otf\" oraz stary.eot"),
        QStringLiteral(
            "Fonty Roboto-Regular.ttf, Inter_v3.19.woff2\u00A0i\u00A0\u201EOpen Sans.otf\u201D oraz stary.eot"));
    row("design files", QStringLiteral("Pliki makieta.sketch, ekran.fig, widok.xd, logo.afdesign i foto.afphoto"),
        QStringLiteral("Pliki makieta.sketch, ekran.fig, widok.xd, logo.afdesign i\u00A0foto.afphoto"));
    row("image, raw, archive and program files",
        QStringLiteral("Zdjecia IMG_1.HEIC, a.avif, DSC_2.NEF, b.CR3, paczka.7z, setup.exe i Quorvel.dmg"),
        QStringLiteral("Zdjecia IMG_1.HEIC, a.avif, DSC_2.NEF, b.CR3, paczka.7z, setup.exe i\u00A0Quorvel.dmg"));
    // A host with a domain ending and a path after it is kept as typed.
    row("short links", QStringLiteral("Link: bit.ly/3xYz9Q albo t.co/abc123."),
        QStringLiteral("Link: bit.ly/3xYz9Q albo t.co/abc123."));
    row("host with a known ending and a path",
        QStringLiteral("Oferta: firma.pl/oferta, a cennik: studio.design/cennik"),
        QStringLiteral("Oferta: firma.pl/oferta, a\u00A0cennik: studio.design/cennik"));
    // A web address keeps its query, and one led by a scheme is kept whole up to the first blank.
    row("query after a scheme", QStringLiteral("http://example.com/a?b=1&c=2 teraz"),
        QStringLiteral("http://example.com/a?b=1&c=2 teraz"));
    row("query at the text's end", QStringLiteral("https://firma.pl/oferta?id=5"),
        QStringLiteral("https://firma.pl/oferta?id=5"));
    row("scheme, unknown ending and a port", QStringLiteral("Zobacz https://studio.xyz:8080/Oferta.Nowa?a=1 , dzis"),
        QStringLiteral("Zobacz https://studio.xyz:8080/Oferta.Nowa?a=1, dzis"));
    row("query after www", QStringLiteral("Wejdz na www.sklep.pl/oferta?id=5&kolor=czerwony#opis i kup"),
        QStringLiteral("Wejdz na\u00A0www.sklep.pl/oferta?id=5&kolor=czerwony#opis i\u00A0kup"));
    row("scheme-led address typed with blanks", QStringLiteral("Strona http://www . firma . pl dzis"),
        QStringLiteral("Strona http://www.firma.pl dzis"));
    row("path inside an address typed with blanks", QStringLiteral("Zobacz www . /a/b/c . pl i C:\\x"),
        QStringLiteral("Zobacz www. /a/b/c.pl i\u00A0C:\\x"));
    // A text that holds the private-use character standing for a kept word keeps no word aside: nothing is lost.
    row("text that holds the mark of a kept word", QStringLiteral("Plik \uE000 i /a/b/c oraz C:\\x ."),
        QStringLiteral("Plik \uE000 i/a/b/c oraz C: \\x."));
    // A straight quote after a typed pair closes the open pair; one right after a digit is an inch mark.
    row("straight pair around a typed pair",
        QStringLiteral("Klient napisał: \"Chcemy napis \u201EAlfa\u201D na środku\" i tyle."),
        QStringLiteral("Klient napisał: \u201EChcemy napis \u201EAlfa\u201D na\u00A0środku\u201D i\u00A0tyle."));
    row("inch mark", QStringLiteral("wzrost 5'11\"."), QStringLiteral("wzrost 5'11\"."));
    row("inch mark, then a pair", QStringLiteral("Ekran 27\" i \"nowy\" monitor"),
        QStringLiteral("Ekran 27\" i\u00A0\u201Enowy\u201D monitor"));
    row("digit before a closing quote", QStringLiteral("Kod \"A1\" jest"), QStringLiteral("Kod \u201EA1\u201D jest"));
}

void TestTypographyRules::pathsLinksAndFileNamesStayAsTyped()
{
    QFETCH(QString, text);
    QFETCH(Options, options);
    QFETCH(QString, expected);
    QCOMPARE(typography_rules::clean(text, options), expected);
}

void TestTypographyRules::stopFlagEndsTheCleaning()
{
    const QString text = QStringLiteral("Koszt ok. 5 kg i 100 zł ( netto ) .\n").repeated(200);
    std::atomic_bool stop(false);
    QCOMPARE(typography_rules::clean(text, kDefaults, &stop), typography_rules::clean(text));
    stop = true;
    QCOMPARE(typography_rules::clean(text, kDefaults, &stop), QString());
}

void TestTypographyRules::cleaningsShareTheirBuffersSafely()
{
    // A cleaning leaves its buffers to the next one, on whichever thread that runs. Texts that grow, shrink or stay as
    // they are, long and short, cleaned in another order (after a stopped cleaning) and on four threads at once, each
    // give what they gave first.
    const QStringList texts = {QStringLiteral("\"").repeated(60000),
                               QStringLiteral("a\t\t b").repeated(40000),
                               QStringLiteral("Koszt ok. 5 kg i 100 zł ( netto ) .\n").repeated(3000),
                               QStringLiteral("www.a.pl?b 12.03.2024 - 14.03.2024 /a/b/c ").repeated(2000),
                               QStringLiteral("krótki tekst"),
                               QStringLiteral("abc").repeated(50000)};
    QStringList expected;
    for (const QString &text : texts)
        expected << typography_rules::clean(text);
    QVERIFY(expected.at(0).size() > texts.at(0).size());
    QVERIFY(expected.at(1).size() < texts.at(1).size());

    const std::atomic_bool stop(true);
    QCOMPARE(typography_rules::clean(texts.at(2), kDefaults, &stop), QString());
    for (qsizetype i = texts.size() - 1; i >= 0; --i)
        QCOMPARE(typography_rules::clean(texts.at(i)), expected.at(i));

    std::atomic_int mismatches(0);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&, thread] {
            for (int round = 0; round < 3; ++round) {
                for (qsizetype i = 0; i < texts.size(); ++i) {
                    const qsizetype at = (i + thread + round) % texts.size();
                    if (typography_rules::clean(texts.at(at)) != expected.at(at))
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(mismatches.load(), 0);
}

void TestTypographyRules::whiteSpaceMeansEveryUnicodeBlank_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Blanks PCRE2 would not see without Unicode properties: each still counts as white space.
    QTest::newRow("thin space before a comma") << QStringLiteral("Tak\u2009, dobrze") << QStringLiteral("Tak, dobrze");
    QTest::newRow("narrow no-break space after a digit")
        << QStringLiteral("Mam 5\u202Fkg") << QStringLiteral("Mam 5\u00A0kg");
    QTest::newRow("ideographic space around a slash") << QStringLiteral("i\u3000/\u3000lub") << QStringLiteral("i/lub");
    QTest::newRow("byte order mark trimmed") << QStringLiteral("\uFEFFTekst\u2028") << QStringLiteral("Tekst");
    QTest::newRow("next-line character trimmed") << QStringLiteral("\u0085Tekst\u0085") << QStringLiteral("Tekst");
    QTest::newRow("lone surrogate does not stop the rules")
        << QStringLiteral("Mam 5 kg ") + QChar(0xD800) + QStringLiteral(" i tak ,dobrze")
        << QStringLiteral("Mam 5\u00A0kg \uFFFD i\u00A0tak, dobrze");
    QTest::newRow("only white space") << QStringLiteral(" \t\u00A0\n ") << QString();
}

void TestTypographyRules::whiteSpaceMeansEveryUnicodeBlank()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(typography_rules::clean(text), expected);
}

void TestTypographyRules::wordAndDigitClassesStayAscii_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Arabic-Indic digits are no digits, "ż" is no word character, and "ſ" is not an "s".
    QTest::newRow("other digits get no no-break space")
        << QStringLiteral("Mam \u0665 kg") << QStringLiteral("Mam \u0665\u00A0kg");
    QTest::newRow("Polish short word glued by its blanks")
        << QStringLiteral("A że to wiem") << QStringLiteral("A że\u00A0to\u00A0wiem");
    // No word boundary before the "ł": the address's name is taken from "ukasz" on, and the "ł" stays.
    QTest::newRow("e-mail after a Polish letter")
        << QStringLiteral("Adres: łukasz.żak@firma.pl") << QStringLiteral("Adres: łukasz.zak@firma.pl");
    QTest::newRow("long s is no s") << QStringLiteral("5 - 10 \u017Ftopni")
                                    << QStringLiteral("5\u201310\u00A0\u017Ftopni");
}

void TestTypographyRules::wordAndDigitClassesStayAscii()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(typography_rules::clean(text), expected);
}

void TestTypographyRules::shortWordsGlueAsInListOrder()
{
    // Runs of short words, where which one is glued depends on the list's order (" i a " and " a i " differ) and on
    // a word's match taking the space of the same word after it: the rules must give what replacing " w " for each
    // word in list order gives.
    const QStringList words = {QStringLiteral("a"),   QStringLiteral("i"),     QStringLiteral("w"),
                               QStringLiteral("z"),   QStringLiteral("że"),    QStringLiteral("do"),
                               QStringLiteral("np."), QStringLiteral("Prof."), QStringLiteral("kot"),
                               QStringLiteral("ma"),  QStringLiteral("x")};
    quint32 seed = 12345;
    const auto next = [&seed](int bound) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % quint32(bound));
    };
    for (int sample = 0; sample < 300; ++sample) {
        QString text = QStringLiteral("Start");
        for (int i = 0, count = 2 + next(10); i < count; ++i)
            text += QStringLiteral(" ") + words.at(next(words.size()));
        text += QStringLiteral(" koniec");
        QString expected = text;
        for (const QString &word : typography_rules::shortWords())
            expected.replace(u' ' + word + u' ', u' ' + word + QChar(0x00A0));
        QCOMPARE(typography_rules::clean(text, kKeepBreaks), expected);
    }
}

void TestTypographyRules::datesAndAddressesComeBackInPlace()
{
    // Twelve dates and two addresses: placeholders with two-digit numbers come back as themselves.
    QString text;
    QString expected;
    for (int day = 1; day <= 12; ++day) {
        text += QStringLiteral("Dzien %1.03.2024 ").arg(day, 2, 10, QLatin1Char('0'));
        expected += QStringLiteral("Dzien %1.03.2024 ").arg(day, 2, 10, QLatin1Char('0'));
    }
    text += QStringLiteral("oraz www.a.pl, www.b.com.");
    expected += QStringLiteral("oraz www.a.pl, www.b.com.");
    QCOMPARE(typography_rules::clean(text), expected);
}

void TestTypographyRules::datesAndAddressesSetAsideComeBackNormalised_data()
{
    // A web address the rules found comes back without its blanks and with only the characters an address holds, a
    // scheme typed without "://" mended; a range of dates comes back with an en dash. What is no date, no address and
    // no placeholder of the cleaning stays as typed. Each row with the line-break switch on and off: `keeping` is the
    // text cleaned while line breaks are kept.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("joining");
    QTest::addColumn<QString>("keeping");

    const auto row = [](const char *name, const QString &text, const QString &joining, const QString &keeping) {
        QTest::newRow(name) << text << joining << keeping;
    };
    const auto same = [&row](const char *name, const QString &text, const QString &expected) {
        row(name, text, expected, expected);
    };
    same("capitals typed with blanks", QStringLiteral("Strona WWW . Firma . PL dzis"),
         QStringLiteral("Strona WWW.Firma.PL dzis"));
    same("Polish letters transliterated", QStringLiteral("Strona www . żółw . pl dzis"),
         QStringLiteral("Strona www.zolw.pl dzis"));
    same("a letter no address holds", QStringLiteral("Strona www.café.pl dzis"),
         QStringLiteral("Strona www.caf.pl dzis"));
    same("runs of dots", QStringLiteral("Strona www..firma...pl dzis"), QStringLiteral("Strona www.firma.pl dzis"));
    same("three slashes typed with blanks", QStringLiteral("Strona http : / / / www.firma.pl dzis"),
         QStringLiteral("Strona http://www.firma.pl dzis"));
    same("scheme with a colon only", QStringLiteral("Strona https:www.firma.pl dzis"),
         QStringLiteral("Strona https://www.firma.pl dzis"));
    same("scheme with a slash only", QStringLiteral("Strona http/ www.firma.pl dzis"),
         QStringLiteral("Strona http://www.firma.pl dzis"));
    same("capital scheme typed with blanks", QStringLiteral("Strona HTTP : // www.firma.pl dzis"),
         QStringLiteral("Strona HTTP://www.firma.pl dzis"));
    same("port, path, query and fragment", QStringLiteral("Strona www.firma.pl:8080/oferta?x=1#top , dzis"),
         QStringLiteral("Strona www.firma.pl:8080/oferta?x=1#top, dzis"));
    same("dot ending a sentence", QStringLiteral("Zobacz www.firma.pl."), QStringLiteral("Zobacz www.firma.pl."));
    same("in brackets before a comma", QStringLiteral("Zobacz (www.firma.pl), dzis"),
         QStringLiteral("Zobacz (www.firma.pl), dzis"));
    same("question mark after it", QStringLiteral("Czy to www.firma.pl? Tak"),
         QStringLiteral("Czy to\u00A0www.firma.pl? Tak"));
    row("line break after it", QStringLiteral("Zobacz www.firma.pl\ni dalej"),
        QStringLiteral("Zobacz www.firma.pl i\u00A0dalej"), QStringLiteral("Zobacz www.firma.pl\ni dalej"));
    row("line break among the blanks inside it", QStringLiteral("Zobacz www . \n firma.pl dzis"),
        QStringLiteral("Zobacz www.firma.pl dzis"), QStringLiteral("Zobacz www.\nfirma.pl dzis"));
    same("a placeholder's shape with no such place", QStringLiteral("Adres <URL5> i www.firma.pl"),
         QStringLiteral("Adres <URL5> i\u00A0www.firma.pl"));
    same("a placeholder's number with a leading zero", QStringLiteral("Adres <URL00> i www.firma.pl"),
         QStringLiteral("Adres <URL00> i\u00A0www.firma.pl"));
    same("a date placeholder's shape of another kind", QStringLiteral("Data 1.2.2024 oraz <DATE1> i <DATE_RANGE0>"),
         QStringLiteral("Data 1.2.2024 oraz <DATE1> i\u00A0<DATE_RANGE0>"));
    // A placeholder's spelling typed by the user never gives its place to what a cleaning set aside, and every word
    // kept as typed goes back to its own place.
    same("an address placeholder typed beside an address", QStringLiteral("Adres <URL0> i www.firma.pl"),
         QStringLiteral("Adres <URL0> i\u00A0www.firma.pl"));
    same("a date placeholder typed beside a range of dates", QStringLiteral("Data <DATE0> i 1.2.2024-3.2.2024"),
         QStringLiteral("Data <DATE0> i\u00A01.2.2024\u20133.2.2024"));
    same("a placeholder typed in an address's rest", QStringLiteral("www.firma.pl/<URL0> i www.b.pl"),
         QStringLiteral("www.firma.pl/<URL0> i\u00A0www.b.pl"));
    same("an address's rest before a path", QStringLiteral("Zobacz www.firma.pl/oferta i plik /home/a/b.txt teraz"),
         QStringLiteral("Zobacz www.firma.pl/oferta i\u00A0plik /home/a/b.txt teraz"));
    same("paths and addresses' rests in turn",
         QStringLiteral("Plik /a/b.txt, potem www.x.pl/y?z=1 oraz C:\\dane\\plik.pdf i www.q.pl/r"),
         QStringLiteral("Plik /a/b.txt, potem www.x.pl/y?z=1 oraz C:\\dane\\plik.pdf i\u00A0www.q.pl/r"));
    same("range of dates without blanks", QStringLiteral("Termin 12.03.2024-14.03.2024 minal"),
         QStringLiteral("Termin 12.03.2024\u201314.03.2024 minal"));
    row("range of dates broken over a line", QStringLiteral("Termin 1.2.2024 -\n3.4.2024 minal"),
        QStringLiteral("Termin 1.2.2024\u20133.4.2024 minal"), QStringLiteral("Termin 1.2.2024\u2013\n3.4.2024 minal"));
    same("date glued to a word", QStringLiteral("Termin 01.02.2024r. minal"),
         QStringLiteral("Termin 01.02.2024r. minal"));
    same("too many digits, or a letter before", QStringLiteral("Numer 123.4.2024 i 1.2.20245 oraz a1.2.2024"),
         QStringLiteral("Numer 123.4.2024\u00A0i\u00A01.2.20245\u00A0oraz a1.2.2024"));
    same("date before an underscore and a dot", QStringLiteral("Data 5.6.2024_ i 5.6.2024."),
         QStringLiteral("Data 5.6.2024_ i\u00A05.6.2024."));
}

void TestTypographyRules::datesAndAddressesSetAsideComeBackNormalised()
{
    QFETCH(QString, text);
    QFETCH(QString, joining);
    QFETCH(QString, keeping);
    QCOMPARE(typography_rules::clean(text), joining);
    QCOMPARE(typography_rules::clean(text, kKeepBreaks), keeping);
}

void TestTypographyRules::longTextsCostTheirLengthOnce()
{
    // Addresses without a listed ending and "http" in prose all through a long text: each must cost its own length,
    // not the rest of the text (the time is measured in bench/bench_text_cleaner.cpp; here only the result).
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("http adres %1 www.firma%1.xyz oraz plik%1.pdf. ").arg(i);
    const QString cleaned = typography_rules::clean(text);
    QCOMPARE(cleaned.count(QStringLiteral(" oraz plik")), 2000);
    QVERIFY(cleaned.startsWith(QStringLiteral("http adres 0\u00A0www. firma0. xyz oraz plik0.pdf. http")));
    QVERIFY(cleaned.endsWith(QStringLiteral("oraz plik1999.pdf.")));
}

void TestTypographyRules::longRunsOfOneTokenCleanAsShortOnes_data()
{
    // A text of one token repeated, between a head and a tail, and what the cleaning makes of the head, of each token
    // and of the tail. Each is a place where a rule might read on from every token to the end of the run: a run of
    // name characters (e-mail rules), of "www" (web addresses), of blanks or line feeds before a mark far away. The
    // runs are short and then a megabyte long: the rules must treat both alike.
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("cleanHead");
    QTest::addColumn<QString>("cleanToken");
    QTest::addColumn<QString>("cleanTail");

    const QString none;
    QTest::newRow("digits and dots") << none << QStringLiteral("1.") << none << none << QStringLiteral("1.") << none;
    QTest::newRow("www and dots") << QStringLiteral("www.") << QStringLiteral("www.") << none << QStringLiteral("www.")
                                  << QStringLiteral(" www.") << none;
    QTest::newRow("dotted name, then a lone @")
        << none << QStringLiteral("a.") << QStringLiteral("@") << none << QStringLiteral("a. ") << QStringLiteral("@");
    QTest::newRow("dotted name, then a domain") << none << QStringLiteral("a.") << QStringLiteral("@x.pl") << none
                                                << QStringLiteral("a.") << QStringLiteral("@x.pl");
    QTest::newRow("names with blanks, then an address")
        << none << QStringLiteral("a.b ") << QStringLiteral("a.b @x.pl") << none << QStringLiteral("a. b ")
        << QStringLiteral("a.b@x.pl");
    QTest::newRow("names and @") << none << QStringLiteral("a@") << QStringLiteral("b.pl") << none
                                 << QStringLiteral("a@") << QStringLiteral("b.pl");
    QTest::newRow("www, then an ending") << none << QStringLiteral("www") << QStringLiteral(".pl") << none
                                         << QStringLiteral("www") << QStringLiteral(".pl");
    QTest::newRow("http and colons") << QStringLiteral("http:") << QStringLiteral(" http:") << none
                                     << QStringLiteral("http:") << QStringLiteral(" http:") << none;
    QTest::newRow("blanks, then marks") << QStringLiteral("a") << QStringLiteral(" ")
                                        << QStringLiteral("x / y & z = w ) ] } \u201D , . \n q") << QStringLiteral("a ")
                                        << none << QStringLiteral("x/y& z= w)]}\u201D, .\nq");
    QTest::newRow("blanks, then a quote") << QStringLiteral("a") << QStringLiteral(" ") << QStringLiteral("\u201E b")
                                          << QStringLiteral("a ") << none << QStringLiteral("\u201Eb");
    QTest::newRow("blanks after a sentence, then a line feed")
        << QStringLiteral("Koniec.") << QStringLiteral(" ") << QStringLiteral("\nnowy") << QStringLiteral("Koniec.")
        << none << QStringLiteral("\nnowy");
    QTest::newRow("line feeds") << QStringLiteral("a") << QStringLiteral("\n") << QStringLiteral("b")
                                << QStringLiteral("a ") << none << QStringLiteral("b");
    QTest::newRow("blanks and line feeds") << QStringLiteral("a") << QStringLiteral(" \n") << QStringLiteral("b")
                                           << QStringLiteral("a ") << none << QStringLiteral("b");
    QTest::newRow("straight quotes") << QStringLiteral("\"\"") << QStringLiteral("\"\"") << none
                                     << QStringLiteral("\u201E\u201D") << QStringLiteral(" \u201E\u201D") << none;
    QTest::newRow("sentence numbers before capitalised words")
        << none << QStringLiteral("1.Ai ") << QStringLiteral("x") << none << QStringLiteral("1. Ai ")
        << QStringLiteral("x");
    QTest::newRow("abbreviations before addresses")
        << QStringLiteral("x") << QStringLiteral(" np. a@b.pl") << none << QStringLiteral("x")
        << QStringLiteral(" np.\u00A0a@b.pl") << none;
    QTest::newRow("typed opening quotes") << none << QStringLiteral("\u201Ea\" ") << QStringLiteral("x") << none
                                          << QStringLiteral("\u201Ea\u201D ") << QStringLiteral("x");
    QTest::newRow("closing quotes after brackets") << none << QStringLiteral("(\u201Da\") ") << QStringLiteral("x")
                                                   << none << QStringLiteral("(\u201Ea\u201D) ") << QStringLiteral("x");
    QTest::newRow("hyphens") << QStringLiteral("a") << QStringLiteral("-") << QStringLiteral(" b")
                             << QStringLiteral("a") << QStringLiteral("-") << QStringLiteral(" b");
    QTest::newRow("ellipses") << QStringLiteral("a") << QStringLiteral("...") << QStringLiteral("b")
                              << QStringLiteral("a") << QStringLiteral("\u2026") << QStringLiteral("b");
    QTest::newRow("tabs") << QStringLiteral("a") << QStringLiteral("\t") << QStringLiteral("b") << QStringLiteral("a")
                          << none << QStringLiteral("b");
    QTest::newRow("typed date placeholders, then an address")
        << none << QStringLiteral("<DATE0> ") << QStringLiteral("www.a.pl") << none << QStringLiteral("<DATE0> ")
        << QStringLiteral("www.a.pl");
}

void TestTypographyRules::longRunsOfOneTokenCleanAsShortOnes()
{
    QFETCH(QString, head);
    QFETCH(QString, token);
    QFETCH(QString, tail);
    QFETCH(QString, cleanHead);
    QFETCH(QString, cleanToken);
    QFETCH(QString, cleanTail);
    for (const qsizetype count : {qsizetype(3), (qsizetype(1) << 20) / token.size()}) {
        const QString cleaned = typography_rules::clean(head + token.repeated(count) + tail);
        const QString expected = cleanHead + cleanToken.repeated(count) + cleanTail;
        QVERIFY2(cleaned == expected, firstDifference(cleaned, expected).constData());
    }
}

QTEST_GUILESS_MAIN(TestTypographyRules)
#include "tst_typography_rules.moc"
