#pragma once

#include "app/games/cosmic_void/cosmic_void_records.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QPainter;
class QRectF;

namespace quorvel::app {

class CosmicVoidGame;

// Draws one frame of the Cosmic Void field: the 400 x 500 field stretched over a rectangle, clipped to it.
// Made anew for every frame from the state of the game.
class ArmadaPainter {
public:
    struct Banner {
        QString text;
        double opacity = 0;
        QRgb colour = 0;
    };

    explicit ArmadaPainter(const CosmicVoidGame &game);

    void paint(QPainter &painter, const QRectF &target) const;

    // The banners of the frame, none while hidden.
    std::optional<Banner> levelBanner() const { return m_levelBanner; }
    std::optional<Banner> messageBanner() const { return m_messageBanner; }

private:
    void drawBackground(QPainter &painter) const;
    void drawAliens(QPainter &painter) const;
    void drawBoss(QPainter &painter) const;
    void drawGifts(QPainter &painter) const;
    void drawPlayer(QPainter &painter) const;
    void drawShots(QPainter &painter) const;
    void drawBanners(QPainter &painter) const;
    void drawBanner(QPainter &painter, const Banner &banner, double centreY) const;
    void drawPauseOverlay(QPainter &painter) const;

    const QList<Alien> &m_aliens;
    const std::optional<Boss> &m_boss;
    const QList<Projectile> &m_playerShots;
    const QList<Projectile> &m_enemyShots;
    const QList<GiftDrop> &m_gifts;
    double m_playerX;
    bool m_shield;
    bool m_wings;
    bool m_paused;
    std::optional<Banner> m_levelBanner;
    std::optional<Banner> m_messageBanner;
};

} // namespace quorvel::app
