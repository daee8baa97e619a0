#pragma once

#include <QWidget>

namespace quorvel::app {

class CosmicVoidGame;

// The black, white-bordered box of the Cosmic Void field, at most 400 x 500 and centred in the widget (the field
// stretched into a smaller box in each direction on its own), with the shield and wings badges over its top.
class CosmicVoidField : public QWidget {
public:
    explicit CosmicVoidField(const CosmicVoidGame &game, QWidget *parent = nullptr);

    // The box in the widget's coordinates, border included.
    QRectF boxRect() const;
    // The texts of the badges shown now, top first.
    QStringList badgeTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const CosmicVoidGame &m_game;
};

} // namespace quorvel::app
