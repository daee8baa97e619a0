#pragma once

#include <QWidget>

namespace quorvel::app {

// The bar on top of the game menu and of every game: a white back arrow and the title in the games' pixel face, on
// the games' dark grey.
class GameTitleBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    static constexpr int kArrowSize = 24;
    static constexpr int kTitlePixels = 20;
    // The title starts where the arrow's tap area ends.
    static constexpr int kTitleLeft = 72;

    explicit GameTitleBar(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // The back arrow's tap area.
    QRect backArea() const;

    QSize sizeHint() const override;

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    bool m_backPressed = false;
};

} // namespace quorvel::app
