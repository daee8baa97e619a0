#pragma once

#include <QWidget>

namespace quorvel::app {

// The statistics dashboard, one of the main screen's two views. A new instance is a fresh start
// that loads its figures again; the view is empty until the statistics tiles are part of it.
class StatisticsWidget : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsWidget(QString key, QWidget *parent = nullptr);
    const QString &key() const { return m_key; }

private:
    QString m_key;
};

} // namespace quorvel::app
