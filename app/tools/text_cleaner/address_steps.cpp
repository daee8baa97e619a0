#include "app/tools/text_cleaner/address_steps.h"

#include "app/tools/text_cleaner/email_finder.h"
#include "app/tools/text_cleaner/punctuation_scans.h"
#include "app/tools/text_cleaner/rule_patterns.h"
#include "app/tools/text_cleaner/typed_token_finder.h"
#include "app/tools/text_cleaner/web_address_finder.h"

#include <optional>

namespace quorvel::app::typography_rules {

namespace {

const QStringList kWebEndings = {
    QStringLiteral("pl"),  QStringLiteral("com"), QStringLiteral("edu"), QStringLiteral("gov"),
    QStringLiteral("net"), QStringLiteral("org"), QStringLiteral("uk"),  QStringLiteral("ru"),
    QStringLiteral("jp"),  QStringLiteral("de"),  QStringLiteral("br"),  QStringLiteral("fr"),
    QStringLiteral("it"),  QStringLiteral("ca"),  QStringLiteral("us"),  QStringLiteral("eu")};

// The endings of a web address after which the white space typed after its dot goes.
const QStringList kDomainEndings =
    kWebEndings + QStringList{QStringLiteral("info"), QStringLiteral("biz"), QStringLiteral("io")};

// The endings after which a dot stays joined to the name before it: a file the text names ("raport.pdf").
const QStringList kFileEndingList = {
    // Documents, sheets and slides.
    QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("rtf"),
    QStringLiteral("txt"), QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ods"), QStringLiteral("csv"),
    QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("odp"), QStringLiteral("md"),
    // Images, raw camera files among them.
    QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("tif"),
    QStringLiteral("tiff"), QStringLiteral("bmp"), QStringLiteral("webp"), QStringLiteral("heic"),
    QStringLiteral("heif"), QStringLiteral("avif"), QStringLiteral("jxl"), QStringLiteral("ico"),
    QStringLiteral("icns"), QStringLiteral("tga"), QStringLiteral("exr"), QStringLiteral("hdr"), QStringLiteral("raw"),
    QStringLiteral("dng"), QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("crw"), QStringLiteral("nef"),
    QStringLiteral("nrw"), QStringLiteral("arw"), QStringLiteral("srf"), QStringLiteral("sr2"), QStringLiteral("orf"),
    QStringLiteral("raf"), QStringLiteral("rw2"), QStringLiteral("pef"), QStringLiteral("srw"), QStringLiteral("x3f"),
    QStringLiteral("3fr"), QStringLiteral("iiq"),
    // Vector, layout and design files.
    QStringLiteral("svg"), QStringLiteral("svgz"), QStringLiteral("eps"), QStringLiteral("ai"), QStringLiteral("cdr"),
    QStringLiteral("emf"), QStringLiteral("wmf"), QStringLiteral("psd"), QStringLiteral("psb"), QStringLiteral("xcf"),
    QStringLiteral("kra"), QStringLiteral("indd"), QStringLiteral("indt"), QStringLiteral("idml"),
    QStringLiteral("qxp"), QStringLiteral("afdesign"), QStringLiteral("afphoto"), QStringLiteral("afpub"),
    QStringLiteral("sketch"), QStringLiteral("fig"), QStringLiteral("xd"), QStringLiteral("blend"),
    QStringLiteral("obj"), QStringLiteral("fbx"), QStringLiteral("stl"), QStringLiteral("dwg"), QStringLiteral("dxf"),
    QStringLiteral("aco"), QStringLiteral("abr"), QStringLiteral("atn"),
    // Fonts.
    QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("ttc"), QStringLiteral("woff"),
    QStringLiteral("woff2"), QStringLiteral("eot"), QStringLiteral("pfb"), QStringLiteral("pfm"),
    // Archives and programs.
    QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("7z"), QStringLiteral("tar"), QStringLiteral("gz"),
    QStringLiteral("tgz"), QStringLiteral("bz2"), QStringLiteral("xz"), QStringLiteral("iso"), QStringLiteral("exe"),
    QStringLiteral("msi"), QStringLiteral("dmg"), QStringLiteral("pkg"), QStringLiteral("apk"), QStringLiteral("jar"),
    // Sound, film and the web.
    QStringLiteral("mp3"), QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"), QStringLiteral("wav"),
    QStringLiteral("m4a"), QStringLiteral("m4v"), QStringLiteral("mkv"), QStringLiteral("webm"), QStringLiteral("aac"),
    QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("xml"),
    QStringLiteral("json"), QStringLiteral("css"), QStringLiteral("js")};

// `name` appended to `out` with its Polish letters transliterated ("ż" as "z"), with no text of its own: a text of
// e-mail addresses has one every few characters.
void appendTransliterated(QString &out, QStringView name)
{
    static const QString from = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString to = QStringLiteral("acelnoszzACELNOSZZ");
    for (const QChar c : name) {
        const qsizetype at = c.unicode() >= 0x80 ? from.indexOf(c) : -1;
        out += at >= 0 ? to[at] : c;
    }
}

// A web address the address rule found, and the rest of it typed after its ending: a path, a port or a query.
struct FoundAddress {
    TextSpan address;
    TextSpan rest;
};

TextSpan wholeOf(const FoundAddress &found)
{
    return TextSpan{found.address.start, found.rest.end};
}

// The web addresses of WebAddressFinder, each with the rest of its word when that goes on with "/", "?", "#" or a
// port: up to the first blank, without the marks after it (TypedTokenFinder::restOfAddress).
class AddressWithRestFinder {
public:
    AddressWithRestFinder(const QString &text, const QStringList &endings, bool keepBreaks)
        : m_text(text), m_addresses(text, endings, keepBreaks)
    {
    }
    std::optional<FoundAddress> next(qsizetype from)
    {
        const std::optional<TextSpan> address = m_addresses.next(from);
        if (!address)
            return std::nullopt;
        return FoundAddress{*address, {address->end, TypedTokenFinder::restOfAddress(m_text, address->end)}};
    }

private:
    const QString &m_text;
    WebAddressFinder m_addresses;
};

// The blanks around an e-mail address's dot and "@" taken out; a line break among them stays while line breaks are
// kept.
void appendJoinedAtDot(const QString &text, const FoundEmail &email, QString &out, bool keepBreaks)
{
    const auto gap = [&text](qsizetype start, qsizetype end) { return QStringView(text).sliced(start, end - start); };
    out += email.name.in(text);
    appendWithoutBlanks(out, gap(email.name.end, email.afterDot.start), keepBreaks);
    out += email.afterDot.in(text);
    appendWithoutBlanks(out, gap(email.afterDot.end, email.domain.start), keepBreaks);
    out += email.domain.in(text);
}

} // namespace

const QStringList &fileEndings()
{
    return kFileEndingList;
}

void setAsideTypedWords(QString &text, TypedWords &typedWords, bool keepBreaks)
{
    if (typedWords.enabled()) {
        rewriteFound(text, TypedTokenFinder(text, keepBreaks),
                     [&](const TextSpan &word, QString &out) { typedWords.setAside(text, word, out); });
    }
}

void setAsideTypedPlaceholders(QString &text, TypedWords &typedPlaceholders, const Placeholders &dates,
                               const Placeholders &addresses)
{
    if (!typedPlaceholders.enabled())
        return;
    // Every "<" is looked at once, for the kinds of both lists.
    struct Spellings {
        const QString &text;
        const Placeholders &dates;
        const Placeholders &addresses;
        std::optional<TextSpan> next(qsizetype from) const
        {
            for (qsizetype at = text.indexOf(u'<', from); at >= 0; at = text.indexOf(u'<', at + 1)) {
                qsizetype length = dates.spellingAt(text, at);
                if (length == 0)
                    length = addresses.spellingAt(text, at);
                if (length > 0)
                    return TextSpan{at, at + length};
            }
            return std::nullopt;
        }
    };
    rewriteFound(text, Spellings{text, dates, addresses},
                 [&](const TextSpan &spelling, QString &out) { typedPlaceholders.setAside(text, spelling, out); });
}

void joinedEmails(QString &text, bool keepBreaks)
{
    using Form = EmailFinder::Form;
    using Letters = EmailFinder::Letters;
    rewriteFound(text, EmailFinder(text, Form::SpacedDot, Letters::Ascii),
                 [&text, keepBreaks](const FoundEmail &email, QString &out) {
                     appendJoinedAtDot(text, email, out, keepBreaks);
                 });
    rewriteFound(text, EmailFinder(text, Form::SpacedAt, Letters::Ascii),
                 [&text, keepBreaks](const FoundEmail &email, QString &out) {
                     out += email.name.in(text);
                     appendWithoutBlanks(out,
                                         QStringView(text).sliced(email.name.end, email.domain.start - email.name.end),
                                         keepBreaks);
                     out += email.domain.in(text);
                 });
    rewriteFound(text, EmailFinder(text, Form::Written, Letters::Polish),
                 [&text](const FoundEmail &email, QString &out) {
                     appendTransliterated(out, email.name.in(text));
                     out += QStringView(text).sliced(email.name.end, email.whole.end - email.name.end);
                 });
}

void joinedLowerCaseEmails(QString &text, bool keepBreaks)
{
    rewriteFound(text, EmailFinder(text, EmailFinder::Form::SpacedDot, EmailFinder::Letters::Lowercase),
                 [&text, keepBreaks](const FoundEmail &email, QString &out) {
                     appendJoinedAtDot(text, email, out, keepBreaks);
                 });
}

void setAsideWebAddresses(QString &text, Placeholders &addresses, TypedWords &addressRests, bool keepBreaks)
{
    rewriteFound(text, AddressWithRestFinder(text, kWebEndings, keepBreaks),
                 [&](const FoundAddress &found, QString &out) {
                     // An address typed with blanks around a word kept as typed is no address: the word stays in its
                     // place.
                     const QStringView address = found.address.in(text);
                     if (address.contains(kTypedWordMark) || address.contains(kTypedPlaceholderMark)) {
                         out += wholeOf(found).in(text);
                         return;
                     }
                     addresses.add(0, out);
                     appendNormalisedAddress(addresses.value(), address);
                     if (found.rest.end > found.rest.start && addressRests.enabled())
                         addressRests.setAside(text, found.rest, out);
                     else
                         out += found.rest.in(text);
                 });
}

void joinedDomainEndings(QString &text, bool keepBreaks)
{
    joinedDomainEndings(text, kDomainEndings, keepBreaks);
}

} // namespace quorvel::app::typography_rules
