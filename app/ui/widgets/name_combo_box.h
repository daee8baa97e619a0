#pragma once

#include <QComboBox>

namespace quorvel::app {

class ElidedTextTips;

// A drop-down of names from outside (clients, orders): the box and its list never grow with a name. The chosen
// name is drawn on one line, without its direction controls (UnicodeText::shownIsolated), cut with "…" to the
// room the box has and shown whole as the tool tip over it (where nothing is cut, the box's own tool tip shows). The
// list's entries are drawn so by a NameItemDelegate (or a subclass the owner sets), and the open list is at most as
// wide as the window the box is in and stays inside it. The items keep the names as given: itemText() is the name.
class NameComboBox : public QComboBox {
    Q_OBJECT
public:
    // The letters a box asks room for, whatever its names.
    static constexpr int kMinimumCharacters = 8;

    explicit NameComboBox(QWidget *parent = nullptr);

    // Room at the right end of the chosen name that the name leaves free (for what the owner lays over the box).
    void setTrailingRoom(int pixels);
    // The chosen name as the box draws it now (the placeholder when none is chosen).
    QString shownText() const;
    // Whether the chosen name is cut.
    bool isShownTextCut() const;
    // The whole name the tool tip over the box's text shows; empty where no text was cut.
    QString cutTextToolTip() const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textArea() const;

    ElidedTextTips *m_tips;
    int m_trailingRoom = 0;
};

} // namespace quorvel::app
