#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::host {

// The text rules of freedesktop.org desktop entry files that an autostart entry needs.
class DesktopEntry {
public:
    // One argument of an Exec key, quoted: between double quotes, with ", `, $ and \ escaped by a
    // backslash and % doubled, so any path reaches the program unchanged.
    static QString quoteExecArgument(const QString &argument);
    // The arguments of an Exec command line, quotes and escapes removed; a field code such as %f is
    // left as it is.
    static QStringList splitExec(const QString &command);

    // A value of type string as the file holds it: \ as \\, line breaks and tabs as \n, \r, \t and a
    // leading space as \s.
    static QString escapeValue(const QString &value);
    static QString unescapeValue(const QString &value);

    // The value of key in the [Desktop Entry] group of the file's text, unescaped; a null string when
    // the key is not there.
    static QString value(const QString &fileText, const QString &key);
};

} // namespace quorvel::host
