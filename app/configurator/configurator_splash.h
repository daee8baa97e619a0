#pragma once

#include <QByteArray>
#include <QSvgRenderer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace quorvel::app {

// The cover over the configurator while it starts: the background colour, the white logo centred (none until its
// drawing is given) and the tagline below it. fadeOut() takes its opacity to 0 over the given time.
class ConfiguratorSplash : public QWidget {
public:
    ConfiguratorSplash(const QString &tagline, QWidget *parent = nullptr);

    void setLogo(const QByteArray &svg);
    bool hasLogo() const { return m_logo.isValid(); }
    void fadeOut(int milliseconds);
    qreal opacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_tagline;
    QSvgRenderer m_logo;
    QGraphicsOpacityEffect *m_opacity;
    QPropertyAnimation *m_fade;
};

} // namespace quorvel::app
