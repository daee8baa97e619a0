#pragma once

#include "app/games/blocks/blocks_painter.h"

#include <QWidget>

#include <functional>

namespace quorvel::app {

class BlocksGame;
struct BlocksLayout;

// The drawn body of Blocks: the well and the side panel at the layout of its width, with the keyboard focus. Keys
// and clicks on the control button are handed to the screen.
class BlocksCanvas : public QWidget {
    Q_OBJECT

public:
    BlocksCanvas(const BlocksGame &game, std::function<BlocksMotion()> motion, QWidget *parent = nullptr);

    BlocksLayout layout() const;
    QSize sizeHint() const override;

signals:
    void keyPressed(QKeyEvent *event);
    void controlButtonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    const BlocksGame &m_game;
    std::function<BlocksMotion()> m_motion;
    BlocksPainter m_painter;
    bool m_buttonPressed = false;
};

} // namespace quorvel::app
