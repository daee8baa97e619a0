#pragma once

#include <QAnyStringView>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

namespace quorvel::engine {

// One result row: its values in the order of the statement's columns, with the column names shared by
// every row of one result (a copy of the names is a reference, not a list). SQL NULL is an invalid QVariant.
// A name given twice in a statement keeps its last column, as a map would. Readers that walk many rows
// find a column's index once (`indexOf`) and read `at(index)`; a name read with `value` is looked for in
// the names. Callers also build rows by name (an insert's values); a name set again replaces its value, a
// new name goes after the others, so the indexes a reader found stay right.
class Row {
public:
    Row() = default;
    Row(std::initializer_list<std::pair<QString, QVariant>> values);
    Row(const QVariantMap &values);
    // A row read from a statement: `values` holds one value per name, in the names' order.
    Row(QStringList names, QVariantList values) : m_names(std::move(names)), m_values(std::move(values)) {}

    int size() const { return int(m_values.size()); }
    bool isEmpty() const { return m_values.isEmpty(); }

    // The index of the column of this name, or -1.
    int indexOf(QAnyStringView name) const;
    const QVariant &at(int column) const { return m_values.at(column); }
    const QStringList &names() const { return m_names; }

    QVariant value(QAnyStringView name, const QVariant &fallback = QVariant()) const;
    bool contains(QAnyStringView name) const { return indexOf(name) >= 0; }
    // The names, sorted as a map's keys are.
    QStringList keys() const;

    void insert(const QString &name, const QVariant &value);
    QVariant &operator[](const QString &name);
    // Removes the name's value; the number of values removed (0 or 1).
    int remove(QAnyStringView name);

    QVariantMap toMap() const;

    // Equal when both hold the same names with the same values, in whatever order.
    friend bool operator==(const Row &a, const Row &b);
    friend bool operator!=(const Row &a, const Row &b) { return !(a == b); }

private:
    QStringList m_names;
    QVariantList m_values;
};

using Rows = QList<Row>;

// The optional clauses of a table query; `where` and `orderBy` are SQL written in code, never user text,
// and every value goes through `whereArgs`.
struct QueryOptions {
    QStringList columns;
    QString where;
    QVariantList whereArgs;
    QString groupBy;
    QString having;
    QString orderBy;
    int limit = -1;
    int offset = -1;
    bool distinct = false;
};

// What an insert does when it meets a constraint it would break.
enum class ConflictAlgorithm { None, Rollback, Abort, Fail, Ignore, Replace };

} // namespace quorvel::engine

namespace QTest {
char *toString(const quorvel::engine::Row &row);
}
