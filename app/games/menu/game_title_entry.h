#pragma once

#include <QImage>
#include <QWidget>

namespace quorvel::app {

// A game's title on the menu: large white pixel text with a soft black shadow, centred on its line; the whole line
// is the tap target.
class GameTitleEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitlePixels = 32;
    static constexpr int kShadowOffset = 2;
    static constexpr int kShadowBlur = 4;

    explicit GameTitleEntry(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_title;
    QImage m_shadow;
    bool m_pressed = false;
};

} // namespace quorvel::app
