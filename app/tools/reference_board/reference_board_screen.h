#pragma once

#include <QWidget>

class QPushButton;

namespace quorvel::engine {
class TimerSource;
}

namespace quorvel::app {

class DropZoneManager;
class ReferenceBoardCanvas;
class ReferenceBoardState;
class ReferenceBoardStore;

// The reference board page: the board over the whole sheet, with the capture and clear buttons at its top-right
// corner. While it is open its drop zone is on top of the stack, so files dropped on the window come to the board;
// a drop while another zone is on top does nothing.
class ReferenceBoardScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSize = 40;
    static constexpr int kButtonMargin = 16;
    static constexpr int kButtonGap = 12;

    ReferenceBoardScreen(DropZoneManager &dropZones, ReferenceBoardStore &store, engine::TimerSource &timers,
                         QWidget *parent = nullptr);
    ~ReferenceBoardScreen() override;

    ReferenceBoardState &state() { return *m_state; }
    ReferenceBoardCanvas *canvas() const { return m_canvas; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPushButton *roundButton(int icon, const QString &name);
    bool takesDrops() const;

    DropZoneManager &m_dropZones;
    ReferenceBoardState *m_state;
    ReferenceBoardCanvas *m_canvas;
    QPushButton *m_captureButton;
    QPushButton *m_clearButton;
};

} // namespace quorvel::app
