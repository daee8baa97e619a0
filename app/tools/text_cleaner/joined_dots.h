#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel::app::typography_rules {

// The dots after which no space is put: every dot of each e-mail address that
//   (?<![a-zA-Z0-9._%+-])[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[a-zA-Z]{2,}
// finds, and every dot of each file's name that ends in one of the endings,
//   (?<![name.])(?![0-9]++\.[A-Z][a-z])[name]++(?:\.[name]++)*+(?<=[a-zA-Z0-9ąćęłńóśźżĄĆĘŁŃÓŚŹŻ])\.(?:ending|...)
//   (?![a-zA-Z0-9_])
// where [name] is [a-zA-Z0-9_ąćęłńóśźżĄĆĘŁŃÓŚŹŻ-] and the endings, `fileEndings`, are of ASCII letters and digits (at
// most eight) and match in either case: "logo.final.v2.ai" keeps its three dots (the number rule looks at the last run
// before the ending), and so does the dot of "(2).psd", an ending right after a closing bracket. In order; a dot found
// by both comes twice. The e-mail pattern's matches are those of its search from the text's start, each search going
// on where its last match ended; a scan gives them reading each run of name characters once, and each file's name
// twice at most. And every dot of a host before its port ("studio.local:8080", see spacedAfterMarks).
QList<qsizetype> joinedDots(const QString &text, const QStringList &fileEndings);

// Whether the ":" at `at` stands between a host and its port: one to five digits after it end the word, and before it
// stands "localhost" or a dotted name of lower-case letters, digits and hyphens whose last part is of two letters or
// more ("studio.xyz:8080"). Each ":" reads back over its own word only.
bool betweenHostAndPort(const QChar *data, qsizetype size, qsizetype at);

} // namespace quorvel::app::typography_rules
