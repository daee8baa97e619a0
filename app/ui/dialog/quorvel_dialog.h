#pragma once

#include "app/ui/theme/app_metrics.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMargins>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

class QBoxLayout;
class QLabel;

namespace quorvel::app {

// The system's standard dialog: a dark card with rounded corners holding a title, a body and a row of buttons
// (normally QuorvelDialogAction) at the bottom right. With a parent it lays itself over the parent's whole window:
// a dark barrier with the card in its centre, following the window's size. A click on the barrier or Escape closes
// it without a result (reject) unless that is turned off. The buttons' callbacks decide what else closes it.
class QuorvelDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = AppMetrics::kDialogRadius;
    static constexpr QMargins kTitleInsets{24, 20, 24, 12};
    static constexpr QMargins kDefaultContentInsets{24, 0, 24, 20};
    static constexpr QMargins kDefaultActionsInsets{12, 0, 12, 12};

    explicit QuorvelDialog(QWidget *parent = nullptr);

    // The heading; it takes the dialog's title look (DM Sans 16 bold, white at 90 %) unless it sets its own font or
    // colours. Taken over; null for none. The text form shows the text in that look.
    void setTitle(QWidget *title);
    void setTitle(const QString &title);
    // The body; it takes the body look (DM Sans 14, white at 90 %) unless it sets its own. Taken over; null for none.
    // The text form also keeps the lines 1.35 times the font size apart, breaks a path it holds at its separators to
    // wrap, and in a card that would be taller than the window allows it cuts the path in its middle with "…", its
    // file name whole, the whole text then showing as the body's tool tip.
    void setContent(QWidget *content);
    void setContent(const QString &text);
    // The buttons, left to right, aligned to the right; taken over. None: no button row.
    void setActions(const QList<QWidget *> &actions);
    void setContentInsets(const QMargins &insets);
    void setActionsInsets(const QMargins &insets);
    // Whether a click on the barrier or Escape rejects the dialog; true until set otherwise.
    void setBarrierDismissible(bool dismissible);
    // The card's shape for content that sets its own size: the least width (280 unless set) and the corner radius.
    void setCardShape(int minimumWidth, int cornerRadius);
    // A card as wide as the rule makes it from the window's width, at most the window's width, in place of the width
    // its content asks for within the standard side insets. Only for a dialog laid over a window.
    void setCardWidthRule(std::function<int(int windowWidth)> rule);
    // The card's fill; AppColors::dialogBackground() unless set.
    void setCardColor(const QColor &color);
    // Whether, laid over a window, its close is posted to that window (DialogClosedEvent), where the screen below
    // takes it as being shown again; true until set otherwise. A dialog that leaves the screen below as it was
    // turns it off.
    void setTellsWindowWhenClosed(bool tells);

    QWidget *title() const { return m_title; }
    QWidget *content() const { return m_content; }
    QList<QWidget *> actions() const { return m_actions; }
    QMargins contentInsets() const;
    QMargins actionsInsets() const;
    bool isBarrierDismissible() const { return m_barrierDismissible; }
    bool tellsWindowWhenClosed() const { return m_tellsWindowWhenClosed; }
    // The card, in the dialog's coordinates.
    QRect cardGeometry() const;
    // The widest a line of the body can be: a name cut to it (with "…") shows on one line.
    int widestContentLine() const;
    // The card itself, for a dialog that lays a ground of its own below the card's contents.
    QWidget *card() const { return m_card; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // An overlay that closes tells its window (DialogClosedEvent, posted), unless told not to.
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isOverlay() const { return parentWidget() != nullptr; }
    // The card's colour as it is seen (a translucent card counted over the dialogs' own dark).
    QColor cardGround() const;
    void replace(QPointer<QWidget> &slot, QWidget *widget, QBoxLayout *box);
    void relayout();
    void stackActionsIfTooWide(int cardWidth);
    int preferredCardWidth() const;
    void fitContentText(int cardWidth, int maxHeight);

    QWidget *m_card;
    int m_minimumWidth;
    int m_cornerRadius = kCornerRadius;
    std::function<int(int)> m_cardWidthRule;
    QColor m_cardColor;
    QBoxLayout *m_titleBox;
    QBoxLayout *m_contentBox;
    QBoxLayout *m_actionsBox;
    QWidget *m_titleArea;
    QWidget *m_contentArea;
    QWidget *m_actionsArea;
    QPointer<QWidget> m_title;
    QPointer<QWidget> m_content;
    // The text of a body given as text.
    std::optional<QString> m_contentText;
    bool m_contentCut = false;
    QList<QWidget *> m_actions;
    bool m_barrierDismissible = true;
    bool m_tellsWindowWhenClosed = true;
};

} // namespace quorvel::app
