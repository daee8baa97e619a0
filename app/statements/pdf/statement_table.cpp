#include "app/statements/pdf/statement_table.h"

#include "app/statements/pdf/statement_columns.h"
#include "app/statements/pdf/statement_fonts.h"

#include <QPainter>

#include <cmath>

namespace quorvel::app {

namespace {

// Column widths are weights by position among the printed columns, not by column.
constexpr double kWeights[] = {1.1, 1.1, 2.4, 1.6, 1.6, 1.8, 1.0, 1.2};
constexpr double kTextMargin = 4.0;
constexpr double kPreviewMargin = 5.0;
constexpr double kPreviewBox = 40.0;
constexpr int kTextSize = 8;
constexpr int kNoneTextSize = 6;
constexpr int kMaxLines = 2;
// A price too wide for its cell is set smaller, down to this size, and then wrapped onto as many lines as it takes:
// an amount always prints every digit.
constexpr int kSmallestPriceSize = 5;
constexpr double kBorder = 1.0;
const QColor kHeaderBackground(224, 224, 224);

QString cellText(const QString &column, const StatementRow &row, const QString &noneText)
{
    namespace c = statement_columns;
    if (column == c::kNumber)
        return row.orderNumber;
    if (column == c::kDate)
        return row.orderDate;
    if (column == c::kDescription)
        return row.description;
    if (column == c::kOrderer)
        return row.ordererName;
    if (column == c::kRevisionCount)
        return QString::number(row.revisionCount);
    if (column == c::kRevisionDescription)
        return row.revisionDescriptions.isEmpty() ? noneText : row.revisionDescriptions;
    if (column == c::kPrice)
        return StatementTable::wholeAmount(row.totalCost);
    return QString();
}

} // namespace

double StatementTable::Cell::height() const
{
    return 2 * margin + (text ? text->height() : picture.isNull() ? 0.0 : kPreviewBox);
}

StatementTable::StatementTable(const StatementDocument &document, const StatementFonts &fonts,
                               const QHash<QString, QImage> &previews, double width)
    : m_width(width)
{
    for (const QString &key : statement_columns::keys()) {
        for (const auto &[column, shown] : document.columns) {
            if (column == key && shown) {
                m_columns.append(key);
                break;
            }
        }
    }
    double weights = 0.0;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        weights += kWeights[i];
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        m_widths.append(width * kWeights[i] / weights);

    QStringList labels;
    for (const QString &column : m_columns)
        labels.append(document.headerLabels.value(column, column));
    m_header = textLine(labels, fonts.bold(kTextSize));

    const QFont regular = fonts.regular(kTextSize);
    const QFont small = fonts.regular(kNoneTextSize);
    m_rows.reserve(size_t(document.rows.size()));
    for (const StatementRow &row : document.rows) {
        QStringList texts;
        for (const QString &column : m_columns)
            texts.append(cellText(column, row, document.noneText));
        Line line = textLine(texts, regular);
        const qsizetype price = m_columns.indexOf(statement_columns::kPrice);
        if (price >= 0) {
            line.cells[size_t(price)].text = priceText(texts.at(price), fonts, m_widths.at(price) - 2 * kTextMargin);
            line.height = 0.0;
            for (const Cell &each : line.cells)
                line.height = std::max(line.height, each.height());
        }
        const qsizetype preview = m_columns.indexOf(statement_columns::kPreview);
        if (preview >= 0) {
            Cell &cell = line.cells[size_t(preview)];
            cell.text.reset();
            cell.margin = kPreviewMargin;
            cell.picture = row.previewPath.isEmpty() ? QImage() : previews.value(row.previewPath);
            if (cell.picture.isNull())
                cell.text.emplace(document.noneText, small, m_widths.at(preview) - 2 * kPreviewMargin, kMaxLines,
                                  Qt::AlignHCenter);
            line.height = 0.0;
            for (const Cell &each : line.cells)
                line.height = std::max(line.height, each.height());
        }
        m_rows.push_back(std::move(line));
    }
}

StatementTable::~StatementTable() = default;

QString StatementTable::wholeAmount(double value)
{
    if (!std::isfinite(value))
        return QString();
    const double whole = std::round(value);
    return QString::number(whole == 0.0 ? 0.0 : whole, 'f', 0);
}

StatementText StatementTable::priceText(const QString &amount, const StatementFonts &fonts, double width)
{
    for (int size = kTextSize; size >= kSmallestPriceSize; --size) {
        const QFont font = fonts.regular(size);
        // Laid out in one line as long as a page of any paper is never wide.
        if (StatementText(amount, font, 1.0e5, 1, Qt::AlignHCenter).naturalWidth() <= width)
            return StatementText(amount, font, width, 1, Qt::AlignHCenter);
    }
    return StatementText(amount, fonts.regular(kSmallestPriceSize), width, 0, Qt::AlignHCenter);
}

StatementTable::Line StatementTable::textLine(const QStringList &texts, const QFont &font) const
{
    Line line;
    line.cells.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        Cell cell;
        cell.margin = kTextMargin;
        cell.text.emplace(texts.at(i), font, m_widths.at(i) - 2 * kTextMargin, kMaxLines, Qt::AlignHCenter,
                          StatementText::Overflow::Ellipsis);
        line.height = std::max(line.height, cell.height());
        line.cells.push_back(std::move(cell));
    }
    return line;
}

void StatementTable::drawHeader(QPainter &painter, QPointF topLeft) const
{
    drawLine(painter, m_header, topLeft, &kHeaderBackground);
}

void StatementTable::drawRow(QPainter &painter, qsizetype row, QPointF topLeft) const
{
    drawLine(painter, m_rows.at(size_t(row)), topLeft, nullptr);
}

void StatementTable::drawLine(QPainter &painter, const Line &line, QPointF topLeft, const QColor *background) const
{
    double x = topLeft.x();
    painter.setPen(QPen(Qt::black, kBorder));
    for (size_t i = 0; i < line.cells.size(); ++i) {
        const Cell &cell = line.cells.at(i);
        const QRectF box(x, topLeft.y(), m_widths.at(qsizetype(i)), line.height);
        if (background)
            painter.fillRect(box, *background);
        const QRectF inner = box.adjusted(cell.margin, cell.margin, -cell.margin, -cell.margin);
        if (cell.text) {
            cell.text->draw(painter, QPointF(inner.left(), inner.top() + (inner.height() - cell.text->height()) / 2));
        } else if (!cell.picture.isNull()) {
            QSizeF size = QSizeF(cell.picture.size()).scaled(QSizeF(kPreviewBox, kPreviewBox), Qt::KeepAspectRatio);
            const QRectF target(inner.center().x() - size.width() / 2, inner.center().y() - size.height() / 2,
                                size.width(), size.height());
            painter.drawImage(target, cell.picture);
        }
        painter.setPen(QPen(Qt::black, kBorder));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        x += m_widths.at(qsizetype(i));
    }
}

} // namespace quorvel::app
