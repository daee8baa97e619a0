#pragma once

#include "app/ui/theme/app_icons.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace quorvel::app {

// The small parts the first-run configurator's cards are made of. They only draw what they are given; the screen
// keeps every answer.

// An icon of the icon font, drawn at a fixed size.
class ConfiguratorIcon : public QWidget {
    Q_OBJECT
public:
    ConfiguratorIcon(AppIcon icon, int size, const QColor &color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppIcon m_icon;
    QColor m_color;
};

// One column sized to its content: an optional picture, the title (large, semi-bold, centred), the subtitle
// (smaller, dimmed, centred), then the children.
class StepCard : public QWidget {
    Q_OBJECT
public:
    StepCard(const QString &title, const QString &subtitle, QWidget *image = nullptr, int spacingAfterSubtitle = 32,
             int spacingAfterImage = 16, QWidget *parent = nullptr);
    void addChild(QWidget *child, int spacingBefore = 12);

private:
    QVBoxLayout *m_layout;
};

// A single-line field with a hint while empty and an accent border while focused. `filter`, when given, rewrites
// every edit (typed or pasted) before it is kept; onChanged gets the kept text.
class InputField : public QLineEdit {
public:
    InputField(const QString &text, const QString &hint, std::function<void(const QString &)> onChanged,
               std::function<QString(const QString &)> filter = {}, QWidget *parent = nullptr);
};

// A full-width filled button (primary) or an outlined one of the same height (secondary).
class StepButton : public QPushButton {
public:
    enum class Kind { Primary, Secondary };
    StepButton(Kind kind, const QString &label, std::function<void()> onPressed, QWidget *parent = nullptr);
};

// A bordered row with a radio mark and a label (and an optional text at its right); the chosen row is tinted and
// bordered in the accent colour. Pressing it, or Space while it has the focus, calls onPressed.
class ChoiceRow : public QWidget {
    Q_OBJECT
public:
    ChoiceRow(const QString &label, bool chosen, std::function<void()> onPressed, const QString &trailing = QString(),
              QWidget *parent = nullptr);
    bool isChosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_chosen;
    std::function<void()> m_onPressed;
};

// The icon, then the label (semi-bold) above the value (dimmed, one line, cut with an ellipsis).
class SummaryRow : public QWidget {
    Q_OBJECT
public:
    SummaryRow(AppIcon icon, const QString &label, const QString &value, QWidget *parent = nullptr);
};

// A row of the folder preview, indented, with a yellow folder (or drive) icon and a name cut with an ellipsis.
class FolderTreeRow : public QWidget {
    Q_OBJECT
public:
    FolderTreeRow(const QString &name, AppIcon icon, int indent, QWidget *parent = nullptr);
};

// A label of at most `maxLines` lines that breaks its text anywhere and cuts the last line with an ellipsis,
// instead of growing.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text, Qt::Alignment alignment = Qt::AlignLeft, int maxLines = 1,
                         QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const QColor &color);
    // The lines as drawn at a width.
    QStringList lines(int width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment;
    int m_maxLines;
    QColor m_color;
};

// A help icon and the title side by side, centred, with the body below (small, dimmed, centred, line breaks kept).
QWidget *infoBlock(const QString &title, const QString &body);
// A label in the configurator's text colours: `dimmed` for the secondary texts.
QLabel *configuratorLabel(const QString &text, int pixelSize, bool dimmed = false, QWidget *parent = nullptr);

} // namespace quorvel::app
