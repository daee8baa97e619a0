#pragma once

#include "app/tools/text_cleaner/text_span.h"

#include <QString>

#include <optional>

namespace quorvel::app::typography_rules {

// An e-mail address found in a text, and its parts without the blanks typed between them.
struct FoundEmail {
    // From the name's first character to the domain's last, blanks included.
    TextSpan whole;
    // The name, up to the dot the address was found by (Form::SpacedDot) or up to the "@".
    TextSpan name;
    // The name's part after that dot (Form::SpacedDot only).
    TextSpan afterDot;
    TextSpan domain;
};

// Finds the e-mail addresses that the rules' e-mail patterns describe, where those patterns would find them: each
// address starts as far left as one can, and each part takes what the pattern's greedy part would take. A run of name
// characters is read once (where a name may start in it, its dots) and the blanks, "@" and domain after it once, so
// the finding costs the text's length; the patterns themselves read the rest of a long run again from every place in
// it a name might start, and from every dot in it.
class EmailFinder {
public:
    enum class Form {
        // \b([name]+)(?:\s+\.\s*|\.)([name]+)\s*@\s*([domain]+\.[a-zA-Z]{2,}): a name with a dot, typed with
        // blanks. A dot typed with blanks after it and none before it ends a word before the address, not a name.
        SpacedDot,
        // \b([name]+)\s*@\s*([domain]+\.[a-zA-Z]{2,})
        SpacedAt,
        // \b[name]+@[domain]+\.[a-zA-Z]{2,}\b
        Written,
    };
    enum class Letters {
        // Names of [a-zA-Z0-9._%+-], domains of [a-zA-Z0-9.-].
        Ascii,
        // Names of [a-z0-9._%+-], domains of [a-z0-9.-].
        Lowercase,
        // Names also of the Polish letters (either case), domains of [a-zA-Z0-9.-].
        Polish,
    };

    // Reads `text`, which must outlive the finder and stay unchanged while it is used.
    EmailFinder(const QString &text, Form form, Letters letters);

    // The first address that starts at `from` or after it, as the pattern's search from `from` finds it.
    std::optional<FoundEmail> next(qsizetype from) const;

private:
    bool isName(qsizetype at) const;
    bool isDomain(qsizetype at) const;
    bool isBoundary(qsizetype at) const;
    qsizetype nameEnd(qsizetype at) const;
    qsizetype blanksEnd(qsizetype at) const;
    // The first "@" at or after `at`, -1 when there is none.
    qsizetype atSignFrom(qsizetype at) const;
    // The address whose name starts at `start` and whose run of name characters ends at `runEnd`.
    std::optional<FoundEmail> addressAt(qsizetype start, qsizetype runEnd) const;
    // "\s*@\s*" and the domain after a name ending at `nameEnd`; the "@" alone for Form::Written.
    std::optional<TextSpan> domainAfter(qsizetype nameEnd) const;
    // [domain]+\.[a-zA-Z]{2,} from `at` (then \b for Form::Written).
    std::optional<TextSpan> domainAt(qsizetype at) const;

    const QString &m_text;
    // The text's characters, read directly: the finder looks at each of them a few times.
    const QChar *m_data;
    qsizetype m_size;
    Form m_form;
    Letters m_letters;
    // The class bits (in the table of email_finder.cpp) of a name's and a domain's characters for these letters.
    quint8 m_nameClass;
    quint8 m_domainClass;
};

} // namespace quorvel::app::typography_rules
