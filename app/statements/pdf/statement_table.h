#pragma once

#include "app/statements/pdf/statement_document.h"
#include "app/statements/pdf/statement_text.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>

#include <optional>
#include <vector>

class QPainter;

namespace quorvel::app {

class StatementFonts;

// The table of a statement's orders: the printed columns in their fixed order, their widths by position, and every
// cell laid out once, so the pages can be counted before anything is drawn. Units are points.
class StatementTable {
public:
    // `previews` holds the prepared picture of each preview path; a row whose path has none prints the none text.
    StatementTable(const StatementDocument &document, const StatementFonts &fonts,
                   const QHash<QString, QImage> &previews, double width);
    ~StatementTable();

    // The printed column keys, in order.
    const QStringList &columns() const { return m_columns; }
    const QList<double> &columnWidths() const { return m_widths; }
    double headerHeight() const { return m_header.height; }
    double rowHeight(qsizetype row) const { return m_rows.at(size_t(row)).height; }
    qsizetype rowCount() const { return qsizetype(m_rows.size()); }

    void drawHeader(QPainter &painter, QPointF topLeft) const;
    void drawRow(QPainter &painter, qsizetype row, QPointF topLeft) const;

    // What a price prints: rounded to a whole number, without decimals; "" for a value that is not a number.
    static QString wholeAmount(double value);

private:
    struct Cell {
        std::optional<StatementText> text;
        QImage picture;
        double margin = 0.0;
        double height() const;
    };
    struct Line {
        std::vector<Cell> cells;
        double height = 0.0;
    };

    Line textLine(const QStringList &texts, const QFont &font) const;
    // A price's cell text: on one line at the table's size or as much smaller as it takes, at the smallest size
    // wrapped onto as many lines as it needs; never cut.
    static StatementText priceText(const QString &amount, const StatementFonts &fonts, double width);
    void drawLine(QPainter &painter, const Line &line, QPointF topLeft, const QColor *background) const;

    QStringList m_columns;
    QList<double> m_widths;
    double m_width = 0.0;
    Line m_header;
    std::vector<Line> m_rows;
};

} // namespace quorvel::app
