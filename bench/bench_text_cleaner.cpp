// The text cleaner's rules over long pasted texts (lengths in characters): a dense text in which nearly every phrase
// is a place the rules change (dates, times, ranges, e-mail and web addresses typed with blanks, quotes, units, short
// words, tabs, broken lines), ordinary prose, and a text of web addresses the rules do not know and "http" in prose,
// which must not make the address rule read on to the end. Every rule costs the text's length once, so four times the
// text takes about four times the time; a megabyte of prose should take well under 200 ms.
// Then a megabyte of one token repeated, each a long run where a rule could read on from every token to the run's end
// and cost the square of the run's length (or its cube): digits and dots, "www." and dots, a dotted name before a lone
// "@", names and "@", blanks before marks far away, blanks after a sentence's end, line feeds before a long number,
// digits before a range of degrees, straight quotes, hyphens, words and ellipses, tabs, line feeds and "http:". Each
// should take no more than 200 ms too. Among them the alternating shapes, where a rule's match starts at every other
// character: line feeds and digits ("\n1\n1…", also with the line-break switch off), digits and dots, digits and
// blanks. And the words kept as typed: paths, links with queries (also typed with blanks), dotted file names, quotes
// after digits, dates and ranges of dates, web addresses typed with blanks and capitals. Each row is meant to be read
// in a fresh process (--benchmark_filter=<row>): the first cleaning of a process pays for its fresh pages and its
// patterns' compiling, which later ones find ready (a cleaning leaves its buffers to the next); --benchmark_min_time=0
// times that first cleaning alone. Then 200,000 of one token with the line-break switch on and off: closing and
// straight quotes (bare, after a blank, before a word, at the start of each line), line feeds, blanks and line feeds
// before a mark or a closing bracket far away, web and e-mail addresses broken over lines. While the switch is off,
// every rule that takes out white space keeps its line break, and the quote mend looks at the character before and
// after each closing quote; both must stay one pass. Beside each, the raw anchor: one loop over the same text that
// copies it character by character, the least a rule's pass can cost.
#include "app/tools/text_cleaner/typography_rules.h"

#include <QCoreApplication>
#include <QString>

#include <benchmark/benchmark.h>

using namespace quorvel::app;

namespace {

const QString kParagraph =
    QStringLiteral("Spotkanie 12.03.2024 - 14.03.2024 w godz. 9:00 - 17:00 , sala nr 5 ( piętro 2 ) .\n"
                   "Powiedzial \"tak\" i poszedl ... Koniec!!! Co ?Nie wiem!Dobrze\n"
                   "Koszt ok. 5 kg i 100 zł netto , razem 3 , 5 proc. oraz 2.5 m\n"
                   "Pisz na jan . kowalski @ firma.pl albo zobacz http : // www . firma . pl / oferta teraz\n"
                   "Kolumna\t\tdruga\ttrzecia, tel. +48 600-100-200 , temperatura 5 - 10 stopni\n"
                   "To jest tekst\nktory sie lamie\nw srodku zdania i dalej biegnie do konca.\n"
                   "Plik raport.pdf i logo.ai sa w folderze, termin 3.04 - 7.04 , a w nim „cytat” .\n\n");

// Ordinary prose: what a pasted article mostly is, a few numbers and a date among the words.
const QString kProse = QStringLiteral(
    "Projekt nowej identyfikacji wizualnej obejmuje logo, papier firmowy i wizytówki dla 12 pracowników. Klient "
    "prosi o trzy warianty kolorystyczne , a ostateczną wersję chce zobaczyć do 15.04.2024 r. W razie pytań "
    "kontakt z biurem jest możliwy codziennie ; projektant odpowiada zwykle w ciągu jednego dnia roboczego, "
    "czasem szybciej. Materiały źródłowe leżą w folderze zlecenia\nrazem z notatkami ze spotkania.\n\n");

const QString kUnknownAddresses =
    QStringLiteral("Protokol http jest stary, strony www tez, a adres https://przyklad.xyz nie ma znanej koncowki; ");

QString textOf(const QString &piece, qsizetype bytes)
{
    QString text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    return text.first(bytes);
}

void cleanText(benchmark::State &state, const QString &piece)
{
    const QString text = textOf(piece, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(typography_rules::clean(text));
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
    state.SetComplexityN(text.size());
}

// A run of `token` filling the text's length, then `tail`.
void BM_CleanRun(benchmark::State &state, const QString &token, const QString &tail)
{
    const qsizetype length = state.range(0) - tail.size();
    QString text = token.repeated(length / token.size() + 1).first(length) + tail;
    for (auto _ : state)
        benchmark::DoNotOptimize(typography_rules::clean(text));
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

// Half the text line feeds, then half digits with no dot after them.
void BM_CleanLineFeedsBeforeANumber(benchmark::State &state)
{
    const qsizetype half = state.range(0) / 2;
    const QString text = QString(half, u'\n') + QString(half, u'1');
    for (auto _ : state)
        benchmark::DoNotOptimize(typography_rules::clean(text));
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

// A word, `count` tokens and `tail`.
QString runOf(const QString &token, qsizetype count, const QString &tail)
{
    return QStringLiteral("a") + token.repeated(count) + tail;
}

// `state.range(0)` tokens, then `tail`, cleaned with the line-break switch as `removeLineBreaks` says.
void BM_CleanTokens(benchmark::State &state, const QString &token, const QString &tail, bool removeLineBreaks)
{
    const QString text = runOf(token, state.range(0), tail);
    typography_rules::Options options;
    options.removeLineBreaks = removeLineBreaks;
    for (auto _ : state)
        benchmark::DoNotOptimize(typography_rules::clean(text, options));
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

// The raw anchor of BM_CleanTokens: the same text copied in one loop, a test of each character on the way.
void BM_CopyTokens(benchmark::State &state, const QString &token, const QString &tail)
{
    const QString text = runOf(token, state.range(0), tail);
    for (auto _ : state) {
        QString copy;
        copy.reserve(text.size());
        for (const QChar c : text) {
            if (c != u'\t')
                copy += c;
        }
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

void BM_CleanRealisticText(benchmark::State &state)
{
    cleanText(state, kParagraph);
}

void BM_CleanProse(benchmark::State &state)
{
    cleanText(state, kProse);
}

void BM_CleanUnknownAddresses(benchmark::State &state)
{
    cleanText(state, kUnknownAddresses);
}

} // namespace

BENCHMARK(BM_CleanRealisticText)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CleanProse)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanUnknownAddresses)
    ->Arg(256 << 10)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_CAPTURE(BM_CleanRun, digits_and_dots, QStringLiteral("1."), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, line_feeds_and_digits, QStringLiteral("\n1"), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, digits_and_blanks, QStringLiteral("1 "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanTokens, line_feeds_and_digits_keeping_lines, QStringLiteral("\n1"), QString(), false)
    ->Arg(1 << 19)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, paths, QStringLiteral("a/b/c "), QString())->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, one_long_path, QStringLiteral("/a"), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, links_with_queries, QStringLiteral("https://a.pl/?b=1&c "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, links_typed_with_blanks, QStringLiteral("http://www . "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, www_with_queries, QStringLiteral("www.a.pl?b "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, dates_and_ranges, QStringLiteral("12.03.2024 - 14.03.2024 i 3.04-7.04 oraz 1.2.2024 "),
                  QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, addresses_typed_with_blanks, QStringLiteral("WWW . Firma . PL / oferta , "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, dotted_file_names, QStringLiteral("a.b.2.pdf "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, one_dotted_word_then_an_ending, QStringLiteral("a.1"), QStringLiteral(".pdf"))
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, quotes_after_digits, QStringLiteral("1\"a\" "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, www_and_dots, QStringLiteral("www."), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, dotted_name_then_at, QStringLiteral("a."), QStringLiteral("@"))
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, names_and_ats, QStringLiteral("a@"), QStringLiteral("b.pl"))
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, blanks_then_marks, QStringLiteral(" "),
                  QStringLiteral("x / y & z = w ) ] } \u201D \u201E , . \n q"))
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, blanks_after_a_sentence, QStringLiteral(" "), QStringLiteral("x.\nnowy"))
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanLineFeedsBeforeANumber)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, digits_then_degrees, QStringLiteral("1"), QStringLiteral(" - 5 stopni"))
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, straight_quotes, QStringLiteral("\""), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, sentence_numbers_before_capitals, QStringLiteral("1.Ai "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, digits_then_a_capitalised_word, QStringLiteral("1"), QStringLiteral(".Ai"))
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, abbreviations_before_addresses, QStringLiteral("np. a@b.pl "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, typed_opening_quotes, QStringLiteral("\u201Ea\" "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, closing_quotes_after_brackets, QStringLiteral("(\u201Da\") "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, hyphens, QStringLiteral("-"), QString())->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, words_and_ellipses, QStringLiteral("a..."), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, tabs, QStringLiteral("\t"), QStringLiteral("x\n"))
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, line_feeds, QStringLiteral("\n"), QStringLiteral("x"))
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CleanRun, http_and_colons, QStringLiteral("http: "), QString())
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);

// Each token run three ways: the anchor, the switch on (the default), the switch off.
#define QUORVEL_TOKEN_RUN(name, token, tail)                                                                           \
    BENCHMARK_CAPTURE(BM_CopyTokens, name, QStringLiteral(token), QStringLiteral(tail))                                \
        ->Arg(200000)                                                                                                  \
        ->Unit(benchmark::kMillisecond);                                                                               \
    BENCHMARK_CAPTURE(BM_CleanTokens, name##_joining_lines, QStringLiteral(token), QStringLiteral(tail), true)         \
        ->Arg(200000)                                                                                                  \
        ->Unit(benchmark::kMillisecond);                                                                               \
    BENCHMARK_CAPTURE(BM_CleanTokens, name##_keeping_lines, QStringLiteral(token), QStringLiteral(tail), false)        \
        ->Arg(200000)                                                                                                  \
        ->Unit(benchmark::kMillisecond)

QUORVEL_TOKEN_RUN(closing_quotes, "\u201D", "");
QUORVEL_TOKEN_RUN(closing_quotes_after_blanks, " \u201D", "");
QUORVEL_TOKEN_RUN(closing_quotes_before_words, " \u201Da", "");
QUORVEL_TOKEN_RUN(closing_quotes_opening_lines, "\n\u201Da", "");
QUORVEL_TOKEN_RUN(straight_quotes_and_line_feeds, "\"\n", "");
QUORVEL_TOKEN_RUN(line_feeds, "\n", "x");
QUORVEL_TOKEN_RUN(blanks_then_a_dot, " ", ".");
QUORVEL_TOKEN_RUN(line_feeds_then_a_dot, "\n", ".");
QUORVEL_TOKEN_RUN(blanks_and_line_feeds_then_a_bracket, " \n", ")");
QUORVEL_TOKEN_RUN(line_feeds_before_marks, "\n.\n,\n?\n)", "");
QUORVEL_TOKEN_RUN(www_and_line_feeds, "www.\n", "pl");
QUORVEL_TOKEN_RUN(names_and_line_feeds_then_a_domain, "a @\n", "x.pl");

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
