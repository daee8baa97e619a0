#pragma once

#include <QObject>

namespace quorvel::app {

// Text dragged from another program into any text field of this one (a line, a text or a plain text field) is taken
// as a copy, whatever the source proposes: Qt's fields accept the proposed action, and a source told "move" deletes
// the text the user dragged from its own document. A source that offers no copy is refused. A drag that begins in
// this program (text moved within a field) is left to the field. Installed once on the application (install); it owns
// nothing.
class CopyOnlyTextDrops : public QObject {
    Q_OBJECT
public:
    explicit CopyOnlyTextDrops(QObject *parent = nullptr) : QObject(parent) {}

    // Installs the filter on the running application, once; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quorvel::app
