#pragma once

#include <QStyledItemDelegate>

namespace quorvel::app {

// Draws a suggestion with the first occurrence of the typed text in bold green.
class MatchHighlightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Parts {
        QString before;
        QString match;
        QString after;
    };
    // Splits `entry` at the first occurrence of the trimmed, lower-cased query in its lower-cased form, keeping the
    // entry's own letters; all of it in `before` when the query is empty or absent.
    static Parts split(const QString &entry, const QString &query);

    using QStyledItemDelegate::QStyledItemDelegate;
    void setQuery(const QString &query) { m_query = query; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QString m_query;
};

} // namespace quorvel::app
