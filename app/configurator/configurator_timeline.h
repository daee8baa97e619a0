#pragma once

#include "app/ui/theme/app_icons.h"

#include <QList>
#include <QWidget>

class QPainter;
class QSvgRenderer;

namespace quorvel::app {

class ElidedTextTips;

// The configurator's left column: the product logo, the subtitle and one item per step (a 32-pixel circle with the
// step's icon, then its title on up to two lines), joined by short connectors. Steps before the current one are done
// (green circle with a check mark), the current one is outlined brightly, the ones ahead are dimmed. Its items cannot
// be pressed.
class ConfiguratorTimeline : public QWidget {
public:
    struct Step {
        QString title;
        AppIcon icon;
    };
    enum class State { Done, Current, Ahead };

    explicit ConfiguratorTimeline(QWidget *parent = nullptr);
    void setSteps(const QList<Step> &steps, int current, const QString &subtitle);

    static State stateOf(int index, int current);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawTitle(QPainter &painter, const QString &title, int top);

    QList<Step> m_steps;
    int m_current = 0;
    QString m_subtitle;
    QSvgRenderer *m_logo;
    ElidedTextTips *m_tips;
};

} // namespace quorvel::app
