#pragma once

#include "app/tools/text_cleaner/placeholders.h"
#include "app/tools/text_cleaner/typed_words.h"

#include <QString>
#include <QStringList>

// The rules' steps for addresses: paths and links kept as typed, e-mail addresses typed with blanks joined, web
// addresses set aside (normalised) while the other rules run, and the dot before a domain's ending closed up.
namespace quorvel::app::typography_rules {

// The endings after which a dot stays joined to the name before it: a file the text names ("raport.pdf", "logo.ttf").
const QStringList &fileEndings();

// Paths and web addresses led by a scheme (TypedTokenFinder), set aside in `typedWords`.
void setAsideTypedWords(QString &text, TypedWords &typedWords, bool keepBreaks);
// The placeholders' spellings the user typed ("<URL0>"), set aside in `typedPlaceholders` before any date or address
// is set aside as one of `dates` or `addresses`.
void setAsideTypedPlaceholders(QString &text, TypedWords &typedPlaceholders, const Placeholders &dates,
                               const Placeholders &addresses);
// E-mail addresses typed with blanks around their dot or "@" joined (a line break among the blanks stays while line
// breaks are kept), and the Polish letters of their names transliterated.
void joinedEmails(QString &text, bool keepBreaks);
// The later pass over e-mail addresses typed with blanks around a dot, of lower-case letters only, as written.
void joinedLowerCaseEmails(QString &text, bool keepBreaks);
// Web addresses of a known ending set aside normalised in `addresses`, the rest of each after its ending (a path, a
// port, a query) in `addressRests`; an address typed with blanks around a word kept as typed stays as it is.
void setAsideWebAddresses(QString &text, Placeholders &addresses, TypedWords &addressRests, bool keepBreaks);
// The white space typed between a dot and a domain's ending taken out.
void joinedDomainEndings(QString &text, bool keepBreaks);

} // namespace quorvel::app::typography_rules
