#include "app/tools/text_cleaner/typography_rules.h"

#include "app/tools/text_cleaner/address_steps.h"
#include "app/tools/text_cleaner/number_steps.h"
#include "app/tools/text_cleaner/placeholders.h"
#include "app/tools/text_cleaner/punctuation_scans.h"
#include "app/tools/text_cleaner/quote_dash_steps.h"
#include "app/tools/text_cleaner/rewriting.h"
#include "app/tools/text_cleaner/spacing_steps.h"
#include "app/tools/text_cleaner/typed_words.h"

#include <utility>
#include <vector>

// The steps of the cleaning, in their order; each kind of step lives beside its kind: address_steps.h,
// number_steps.h, quote_dash_steps.h, spacing_steps.h (and the scans beneath them, punctuation_scans.h). How the rules'
// patterns are written, and what keeps every step linear in the text's length: rule_patterns.h.

namespace quorvel::app::typography_rules {

const QStringList &shortWords()
{
    static const QStringList words = {
        QStringLiteral("a"),   QStringLiteral("A"),   QStringLiteral("i"),     QStringLiteral("I"),
        QStringLiteral("o"),   QStringLiteral("O"),   QStringLiteral("u"),     QStringLiteral("U"),
        QStringLiteral("w"),   QStringLiteral("W"),   QStringLiteral("z"),     QStringLiteral("Z"),
        QStringLiteral("bo"),  QStringLiteral("Bo"),  QStringLiteral("by"),    QStringLiteral("By"),
        QStringLiteral("co"),  QStringLiteral("Co"),  QStringLiteral("do"),    QStringLiteral("Do"),
        QStringLiteral("ja"),  QStringLiteral("Ja"),  QStringLiteral("je"),    QStringLiteral("Je"),
        QStringLiteral("ku"),  QStringLiteral("Ku"),  QStringLiteral("li"),    QStringLiteral("Li"),
        QStringLiteral("ma"),  QStringLiteral("Ma"),  QStringLiteral("mi"),    QStringLiteral("Mi"),
        QStringLiteral("my"),  QStringLiteral("My"),  QStringLiteral("na"),    QStringLiteral("Na"),
        QStringLiteral("np."), QStringLiteral("Np."), QStringLiteral("ok."),   QStringLiteral("Ok."),
        QStringLiteral("od"),  QStringLiteral("Od"),  QStringLiteral("po"),    QStringLiteral("Po"),
        QStringLiteral("ta"),  QStringLiteral("Ta"),  QStringLiteral("to"),    QStringLiteral("To"),
        QStringLiteral("tu"),  QStringLiteral("Tu"),  QStringLiteral("ty"),    QStringLiteral("Ty"),
        QStringLiteral("we"),  QStringLiteral("We"),  QStringLiteral("wy"),    QStringLiteral("Wy"),
        QStringLiteral("za"),  QStringLiteral("Za"),  QStringLiteral("ze"),    QStringLiteral("Ze"),
        QStringLiteral("że"),  QStringLiteral("Że"),  QStringLiteral("doc."),  QStringLiteral("Doc."),
        QStringLiteral("dr"),  QStringLiteral("Dr"),  QStringLiteral("inż."),  QStringLiteral("Inż."),
        QStringLiteral("mgr"), QStringLiteral("Mgr"), QStringLiteral("prof."), QStringLiteral("Prof.")};
    return words;
}

const QStringList &units()
{
    static const QStringList list = {
        QStringLiteral("cl"),    QStringLiteral("cm"),      QStringLiteral("dl"),  QStringLiteral("dm"),
        QStringLiteral("g"),     QStringLiteral("kg"),      QStringLiteral("km"),  QStringLiteral("l"),
        QStringLiteral("m"),     QStringLiteral("mg"),      QStringLiteral("ml"),  QStringLiteral("mm"),
        QStringLiteral("t"),     QStringLiteral("n.p.m."),  QStringLiteral("w."),  QStringLiteral("r."),
        QStringLiteral("proc."), QStringLiteral("z\u2265"), QStringLiteral("PLN"), QStringLiteral("szt."),
        QStringLiteral("zł"),    QString(QChar(0x2013)),    QString(QChar(0x2014))};
    return list;
}

QString clean(const QString &text, const Options &options, const std::atomic_bool *stop)
{
    // Between its steps the cleaning looks whether it is to stop; the buffers its steps take turns in are left to the
    // next cleaning however it ends, but for the one that becomes the result.
    const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    const bool keepBreaks = !options.removeLineBreaks;
    QString t = withoutLoneSurrogates(text);
    struct BuffersLeft {
        QString &text;
        ~BuffersLeft() { leaveBuffersForTheNextCleaning(text); }
    } buffersLeft{t};

    // Paths and web addresses led by a scheme are kept as typed: set aside before every other rule, put back last.
    TypedWords typedWords(t, kTypedWordMark);
    setAsideTypedWords(t, typedWords, keepBreaks);
    // Dates are kept aside until the numbers are done, and web addresses, normalised, until the end. A placeholder's
    // spelling the user typed ("<URL0>") is kept as typed first, so that none set aside takes its place.
    Placeholders dates({QStringLiteral("DATE_RANGE"), QStringLiteral("DATE"), QStringLiteral("SHORT_DATE_RANGE")},
                       t.size());
    Placeholders addresses({QStringLiteral("URL")}, t.size());
    TypedWords typedPlaceholders(t, kTypedPlaceholderMark);
    setAsideTypedPlaceholders(t, typedPlaceholders, dates, addresses);
    setAsideDates(t, keepBreaks, dates);
    if (stopped())
        return QString();
    joinedEmails(t, keepBreaks);
    // The rest of an address after its ending (a path, a port, a query) is kept as typed.
    TypedWords addressRests(t, kAddressRestMark);
    setAsideWebAddresses(t, addresses, addressRests, keepBreaks);
    // Where each typed ” stands is read before the spacing rules move the white space around it.
    const std::vector<bool> quotesInOpeningPlace = closingQuotesInOpeningPlace(t);
    if (stopped())
        return QString();

    // Spacing and line breaks.
    tightenedAroundSlashesAndMarks(t, keepBreaks);
    if (stopped())
        return QString();
    closedUpTimes(t, keepBreaks);
    if (options.removeLineBreaks)
        joinedBrokenLines(t);
    if (stopped())
        return QString();
    joinedLowerCaseEmails(t, keepBreaks);
    collapsedRuns(t, u" ");
    t.replace(QLatin1String("..."), QString(QChar(0x2026)));
    blankLinesBeforeNumbersOut(t);
    if (stopped())
        return QString();
    // A number typed with blanks before its comma or dot is closed up while those blanks still tell it from a list.
    joinedNumbers(t, keepBreaks);
    spacedMarks(t, keepBreaks);

    // Quotes: paired, then the white space around them set. Dashes.
    setQuotes(t, quotesInOpeningPlace, keepBreaks);
    if (stopped())
        return QString();
    setDashes(t, keepBreaks);
    if (stopped())
        return QString();

    // No-break spaces: after the short words, before the units, after every digit.
    glueShortWords(t);
    if (stopped() || !gluedUnits(t, keepBreaks, stop))
        return QString();
    gluedAfterDigits(t, keepBreaks);
    tightenedBracketsAndBlankLines(t, keepBreaks);
    if (stopped())
        return QString();
    closedUpNumberDashes(t, keepBreaks);
    tightenedLinesAndMarks(t, keepBreaks);
    if (stopped())
        return QString();
    if (options.removeTabs)
        t.remove(u'\t');
    if (options.htmlFormat) {
        if (!htmlParagraph(t, keepBreaks, stop))
            return QString();
    } else {
        glueShortWords(t);
    }

    // Numbers and times.
    setTimesAndNumbers(t, keepBreaks);
    setTimeRanges(t, keepBreaks);
    dates.putBack(t);
    if (stopped())
        return QString();
    setDegreesAndTelephones(t, keepBreaks);
    tightDotsBeforeColonsAndHyphens(t, keepBreaks);
    if (stopped())
        return QString();

    // Web addresses back, and the last tightening.
    addresses.putBack(t);
    tightenedAfterQuestionMarks(t, keepBreaks);
    joinedDomainEndings(t, keepBreaks);
    if (stopped())
        return QString();
    tightenedBeforePunctuation(t, keepBreaks);
    openedQuotesAfterColons(t, keepBreaks);
    lastTightening(t, keepBreaks);
    addressRests.putBack(t);
    typedPlaceholders.putBack(t);
    typedWords.putBack(t);
    trim(t);
    // The result is the buffer the last step wrote: only the other one is left to the next cleaning.
    QString result = std::move(t);
    return result;
}

} // namespace quorvel::app::typography_rules
