#pragma once

#include <QPixmap>
#include <QWidget>

namespace quorvel::app {

// The game menu's body: the night picture covering the whole body, centred, under whatever lies on it.
class GameMenuBody : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPicture = QStringLiteral(":/assets/images/games_bg.png");

    explicit GameMenuBody(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace quorvel::app
