#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>

class QMenu;

namespace quorvel::host {

// The program's icon in the desktop's notification area, with a tooltip and a context menu that the
// desktop opens on a right click (the menu's aboutToShow comes first).
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // A press of the left button (however long it is held), a double click, the context request.
    enum class Activation { Click, DoubleClick, Context };

    using QObject::QObject;

    // Puts the icon in the notification area; false when the desktop has none (yet: the icon appears
    // when one is started later).
    virtual bool add(const QIcon &icon, const QString &toolTip, QMenu *menu) = 0;
    virtual void setIcon(const QIcon &icon) = 0;
    virtual void remove() = 0;
    // Where the notification area shows the icon, in physical screen pixels; empty while it shows none.
    virtual QRect geometry() const = 0;

signals:
    void activated(quorvel::host::TrayIcon::Activation activation);
    // The icon appeared, moved or went: geometry() tells where it is now.
    void geometryChanged();
};

} // namespace quorvel::host
