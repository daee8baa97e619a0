#pragma once

#include <QFrame>

class QGraphicsOpacityEffect;
class QPushButton;
class QVariantAnimation;

namespace quorvel::app {

class TurningArrow;

// One collapsible section of the settings page: a rounded translucent card whose header row (the grey title and an
// arrow) answers a click over its whole width, and below it the section's content while expanded. The arrow points
// down while expanded and right while collapsed, turning in 200 ms; the content grows from its top edge while it
// fades in, and shrinks back while it fades out, in 180 ms.
class SectionTile : public QFrame {
    Q_OBJECT
public:
    static constexpr int kTurnMs = 200;
    static constexpr int kRevealMs = 180;

    // Takes the content over.
    SectionTile(const QString &title, QWidget *content, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // Shows or hides the content, with the animations unless told not to.
    void setExpanded(bool expanded, bool animated = true);
    QPushButton *header() const { return m_header; }
    QWidget *content() const { return m_content; }
    // How far the arrow is turned: 0 pointing down, -90 pointing right.
    qreal arrowAngle() const;
    // The arrow or the content is still moving.
    bool isAnimating() const;

signals:
    // The header was pressed; the page decides what follows.
    void headerPressed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void settle();

    QPushButton *m_header;
    TurningArrow *m_arrow;
    QWidget *m_holder;
    QWidget *m_content;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QVariantAnimation *m_turn;
    QVariantAnimation *m_reveal;
    bool m_expanded = false;
};

} // namespace quorvel::app
