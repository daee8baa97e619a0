#pragma once

#include "app/ui/dialog/quorvel_dialog.h"

#include <QList>

class QScrollArea;
class QVBoxLayout;

namespace quorvel::app {

class ButtonCheckRow;
class ButtonStateNotifier;

// The "Manage Buttons" dialog: one check-box row per floating button (ids 0 to 10 in order, the text cleaner only in
// the Polish interface, excluded ids left out), ticked when the button is shown; a row whose button is not
// manageable is disabled. It follows ButtonStateNotifier while it is open.
class ButtonListDialog : public QuorvelDialog {
    Q_OBJECT
public:
    explicit ButtonListDialog(ButtonStateNotifier &buttonState, QWidget *parent = nullptr);

    // The ids listed now, in order.
    QList<int> listedIds() const;
    ButtonCheckRow *row(int id) const;
    // The ids the dialog lists for that state and language.
    static QList<int> idsToList(const ButtonStateNotifier &buttonState, bool polish);

private:
    void rebuild();

    ButtonStateNotifier &m_buttonState;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<ButtonCheckRow *> m_rows;
};

// Opens the dialog over the parent's window, on the root's ButtonStateNotifier; null when no root is running.
ButtonListDialog *showButtonListDialog(QWidget *parent);

} // namespace quorvel::app
