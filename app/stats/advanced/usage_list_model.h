#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>

namespace quorvel::app {

// The app-usage page's list: a row per application with its name as shown, its time and share as printed, its colour
// and, once fetched, its icon. A new set of rows replaces the list in one go; an icon that arrives changes only the
// rows of its application.
class UsageListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { DurationRole = Qt::UserRole + 1, ShareRole, ColorRole, IconRole };

    struct Row {
        // The key the usage was booked under, which its icon is kept by.
        QString appName;
        QString name;
        QString duration;
        QString share;
        QColor color;
        bool operator==(const Row &) const = default;
    };

    explicit UsageListModel(QObject *parent = nullptr);

    // The rows shown; the same rows again change nothing.
    void setRows(const QList<Row> &rows);
    const QList<Row> &rows() const { return m_rows; }
    // The application's icon as PNG bytes (decoded once); empty bytes leave its dot.
    void setIcon(const QString &appName, const QByteArray &png);
    QImage iconOf(const QString &appName) const { return m_icons.value(appName); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Row> m_rows;
    QHash<QString, QImage> m_icons;
};

} // namespace quorvel::app
