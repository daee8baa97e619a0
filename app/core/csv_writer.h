#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace quorvel::app {

// One cell of a CSV line, saying where its text came from: text of the user's data (a client's name, a folder
// name, a path) may start like a formula ("=SUM(A1)", "+1", "-2", "@cmd"), which a spreadsheet opening the file
// would run, so the writer defuses it; a value the program made itself (an amount, a count, a label) is written as
// it stands, so a negative number stays a number.
struct CsvCell {
    enum class Origin { userText, programValue };

    QString text;
    Origin origin = Origin::programValue;

    static CsvCell userText(const QString &text) { return {text, Origin::userText}; }
    static CsvCell programValue(const QString &text) { return {text, Origin::programValue}; }
};

// Writes CSV lines in one of the dialects our files use. Every CSV file the program writes goes through it, so each
// cell of user text is defused the same way: when its first character (after any blanks, tabs, carriage returns or
// line feeds) is "=", "+", "-" or "@", an apostrophe goes before it, inside the quotes when the cell is quoted; a
// spreadsheet then shows the text instead of running it.
class CsvWriter {
public:
    enum class Quoting {
        whenNeeded, // only a cell holding the separator, a double quote or a line break
        always,
    };
    struct Dialect {
        QChar separator;
        Quoting quoting;
        // A line feed inside a cell written as a blank, so every record stays on one line.
        bool lineFeedsAsBlanks = false;
    };

    explicit CsvWriter(Dialect dialect) : m_dialect(dialect) {}

    // A cell as written: defused when it is user text, then quoted as the dialect asks (double quotes doubled).
    QString field(const CsvCell &cell) const;
    // The cells joined by the separator, ending with "\n".
    QString line(const QList<CsvCell> &cells) const;

    // The text with an apostrophe before it when a spreadsheet would read it as a formula.
    static QString defused(const QString &text);

private:
    Dialect m_dialect;
};

} // namespace quorvel::app
