#pragma once

#include <QWidget>

namespace quorvel::app {

// The command-center dashboard, one of the main screen's two views: the open orders and notes. A
// new instance is a fresh start that loads them again; the view is empty until its panels are part of it.
class CommandCenter : public QWidget {
    Q_OBJECT
public:
    explicit CommandCenter(QString key, QWidget *parent = nullptr);
    const QString &key() const { return m_key; }

private:
    QString m_key;
};

} // namespace quorvel::app
