#include "app/stats/advanced/usage_list_model.h"

namespace quorvel::app {

UsageListModel::UsageListModel(QObject *parent) : QAbstractListModel(parent) {}

void UsageListModel::setRows(const QList<Row> &rows)
{
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void UsageListModel::setIcon(const QString &appName, const QByteArray &png)
{
    const QImage icon = png.isEmpty() ? QImage() : QImage::fromData(png);
    if (icon.isNull())
        return;
    m_icons.insert(appName, icon);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).appName == appName) {
            const QModelIndex changed = index(i);
            emit dataChanged(changed, changed, {IconRole, Qt::DecorationRole});
        }
    }
}

int UsageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant UsageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case Qt::AccessibleTextRole:
        return QStringList{row.name, row.duration, row.share}.join(QStringLiteral(", "));
    case DurationRole:
        return row.duration;
    case ShareRole:
        return row.share;
    case ColorRole:
        return row.color;
    case IconRole:
        return m_icons.value(row.appName);
    default:
        return QVariant();
    }
}

} // namespace quorvel::app
