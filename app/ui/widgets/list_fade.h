#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;

namespace quorvel::app {

// A fade edge over a scrolling list: the sheet's background running into transparency, away from the edge it sits
// on. It never takes pointer input; fadeTo shows or hides it over a short fade.
class ListFade : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 200;

    // `ground` is the colour the list lies on; the sheets' white unless given.
    ListFade(bool top, QWidget *parent, std::optional<QColor> ground = std::nullopt);

    void fadeTo(bool shown);
    bool isTop() const { return m_top; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_top;
    std::optional<QColor> m_ground;
    QGraphicsOpacityEffect *m_opacity;
};

} // namespace quorvel::app
