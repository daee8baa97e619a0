#pragma once

#include "app/statements/pdf/statement_columns.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace quorvel::app {

// One order as the statement prints it: its texts already formatted, its total and its preview picture.
struct StatementRow {
    QString orderNumber;          // numer_zlecenia as text; "" when absent
    QString orderDate;            // data_zlecenia formatted as the user's dates are; "" when absent
    QString description;          // opis_zlecenia
    QString ordererName;          // nazwisko_osoby_zamawiajacej
    int revisionCount = 0;        // ilosc_sesji_poprawkowych
    QString revisionDescriptions; // one line per revision session ("description: price;"), joined by "\n"
    double totalCost = 0.0;
    QString previewPath; // the order's preview picture; "" when it has none
};

// Everything a statement document is made of: the texts of its language, the fonts and logos, the columns it prints,
// the rows in the order to print them and the total.
struct StatementDocument {
    QByteArray userLogo;                  // the user's company logo (an image file's bytes); empty when none
    QHash<QString, QString> headerLabels; // by column key (statement_columns)
    ColumnVisibility columns;
    QByteArray boldFont;     // TrueType file: the title, the header cells and the total
    QByteArray regularFont;  // TrueType file: every other text
    QByteArray picturesFont; // TrueType file: emoji and signs the other two lack; empty when none is installed
    QString generatedLabel;  // the footer's first words, before the date
    double total = 0.0;
    QString generatedDate;
    QString title;
    QString titleEnd; // the end of the title that always shows (its dates): a long title is cut before it
    QString noneText; // an empty revision description and a missing preview
    QList<StatementRow> rows;
    QByteArray productLogoSvg; // drawn in the footer
    QString totalLabel;
    QString currencySuffix; // after the total; may be empty
};

} // namespace quorvel::app
