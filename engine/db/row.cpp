#include "engine/db/row.h"

#include <QDebug>

#include <algorithm>
#include <type_traits>

namespace quorvel::engine {

Row::Row(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto &[name, value] : values)
        insert(name, value);
}

Row::Row(const QVariantMap &values)
{
    m_names.reserve(values.size());
    m_values.reserve(values.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        m_names.append(it.key());
        m_values.append(it.value());
    }
}

int Row::indexOf(QAnyStringView name) const
{
    // Names are looked up often, mostly by a QString: those compare as plain UTF-16, without a conversion.
    return name.visit([this](auto wanted) {
        for (int i = 0; i < m_names.size(); ++i) {
            if constexpr (std::is_same_v<decltype(wanted), QUtf8StringView>) {
                if (QAnyStringView::equal(m_names.at(i), wanted))
                    return i;
            } else if (m_names.at(i) == wanted) {
                return i;
            }
        }
        return -1;
    });
}

QVariant Row::value(QAnyStringView name, const QVariant &fallback) const
{
    const int column = indexOf(name);
    return column < 0 ? fallback : m_values.at(column);
}

QStringList Row::keys() const
{
    QStringList sorted = m_names;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void Row::insert(const QString &name, const QVariant &value)
{
    (*this)[name] = value;
}

QVariant &Row::operator[](const QString &name)
{
    const int column = indexOf(name);
    if (column >= 0)
        return m_values[column];
    m_names.append(name);
    m_values.append(QVariant());
    return m_values.last();
}

int Row::remove(QAnyStringView name)
{
    const int column = indexOf(name);
    if (column < 0)
        return 0;
    m_names.removeAt(column);
    m_values.removeAt(column);
    return 1;
}

QVariantMap Row::toMap() const
{
    QVariantMap map;
    for (int i = 0; i < m_names.size(); ++i)
        map.insert(m_names.at(i), m_values.at(i));
    return map;
}

bool operator==(const Row &a, const Row &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const int column = b.m_names.value(i) == a.m_names.at(i) ? i : b.indexOf(a.m_names.at(i));
        if (column < 0 || b.m_values.at(column) != a.m_values.at(i))
            return false;
    }
    return true;
}

} // namespace quorvel::engine

char *QTest::toString(const quorvel::engine::Row &row)
{
    QString text;
    QDebug(&text).nospace() << row.toMap();
    return qstrdup(text.toUtf8().constData());
}
