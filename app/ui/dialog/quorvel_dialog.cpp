#include "app/ui/dialog/quorvel_dialog.h"

#include "app/ui/dialog/dialog_closed_event.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/painted_ground.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
// The toolkit's dialog route: a dark barrier, the dialog at least 280 px wide, 40 px from the window's sides and
// 24 px from its top and bottom.
constexpr int kMinimumWidth = 280;
constexpr int kHorizontalInset = 40;
constexpr int kVerticalInset = 24;
constexpr int kActionSpacing = 8;
constexpr int kTitleFontSize = AppFonts::kTitlePixels;
constexpr int kContentFontSize = AppFonts::kBodyPixels;
constexpr qreal kContentLineHeight = 1.35;

QWidget *textArea(QWidget *parent, const QFont &font)
{
    auto *area = new QWidget(parent);
    area->setFont(font);
    QPalette palette = area->palette();
    palette.setColor(QPalette::WindowText, AppColors::dialogText());
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    area->setPalette(palette);
    area->hide();
    return area;
}

// Gives the area's font and text colour to the widget and those of its descendants that have none of their own, and
// a field the dark base its light text reads on. Under a style sheet, as the root has, Qt does not pass a parent's
// font and palette down by itself. A colour is the widget's own only where its palette sets that colour: a palette
// set for another colour alone (the application's readable placeholders give every field one) leaves the rest to
// the dialog, or what is typed shows white on white.
void inheritTextStyle(QWidget *widget, const QWidget *area)
{
    QList<QWidget *> widgets = widget->findChildren<QWidget *>();
    widgets.prepend(widget);
    const QColor color = area->palette().color(QPalette::WindowText);
    for (QWidget *each : std::as_const(widgets)) {
        if (!each->testAttribute(Qt::WA_SetFont))
            each->setFont(area->font());
        QPalette palette = each->palette();
        const bool ownPalette = each->testAttribute(Qt::WA_SetPalette);
        const auto own = [&](QPalette::ColorRole role) {
            return ownPalette && palette.isBrushSet(QPalette::Active, role);
        };
        // A field draws its text on its own base: a dark one under the light text. Its text and base go together:
        // a field that sets either keeps both.
        const bool field = qobject_cast<QLineEdit *>(each) || qobject_cast<QAbstractSpinBox *>(each) ||
                           qobject_cast<QTextEdit *>(each) || qobject_cast<QPlainTextEdit *>(each);
        bool changed = false;
        if (!own(QPalette::WindowText)) {
            palette.setColor(QPalette::WindowText, color);
            changed = true;
        }
        if (!own(QPalette::Text) && !(field && own(QPalette::Base))) {
            palette.setColor(QPalette::Text, color);
            if (field)
                palette.setColor(QPalette::Base, AppColors::tileBackground());
            changed = true;
        }
        if (changed)
            each->setPalette(palette);
    }
}

// Gives the check boxes among the widget and its descendants that have no style sheet of their own the tick boxes of
// a dark card, their fill the primary colour toned to stand out from the card. The dialog lies beside the root, not
// under its sheet: left to the style, a box would be a white square with the dialog's light text colour as its tick.
void dressCheckBoxes(QWidget *widget, const QColor &card)
{
    QList<QCheckBox *> boxes = widget->findChildren<QCheckBox *>();
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        boxes.prepend(box);
    const QColor fill = AppColors::readableVariant(AppColors::primary(), card, AppColors::kMarkContrast);
    for (QCheckBox *box : std::as_const(boxes)) {
        if (box->styleSheet().isEmpty())
            box->setStyleSheet(AppStyleSheets::checkBoxOnDark(fill));
    }
}

// The body's text as its label shows it: its blanks and lines kept, a path in it breakable at its separators.
QString contentMarkup(const QString &text)
{
    const QString lineHeight = QString::number(kContentFontSize * kContentLineHeight);
    return QStringLiteral("<div style=\"white-space: pre-wrap; -qt-line-height-type: fixed; line-height: "
                          "%1px;\">%2</div>")
        .arg(lineHeight, withPathBreaks(text).toHtmlEscaped());
}

QLabel *wrappedLabel()
{
    auto *label = new PlainLabel();
    label->setWordWrap(true);
    return label;
}

// The width a widget takes without wrapping its text: the longest line of a wrapping label, else its size hint.
int unwrappedWidth(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    if (!label || !label->wordWrap())
        return widget->sizeHint().width();
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(label->font());
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich)
        document.setHtml(label->text());
    else
        document.setPlainText(label->text());
    const QMargins margins = label->contentsMargins();
    return qCeil(document.idealWidth()) + margins.left() + margins.right() + 2 * label->margin() +
           qMax(0, label->indent());
}
} // namespace

QuorvelDialog::QuorvelDialog(QWidget *parent)
    : QDialog(nullptr), m_minimumWidth(kMinimumWidth), m_cardColor(AppColors::dialogBackground())
{
    if (parent) {
        QWidget *window = parent->window();
        setParent(window, Qt::Widget);
        window->installEventFilter(this);
        setGeometry(window->rect());
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    setFocusPolicy(Qt::StrongFocus);

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("card"));
    PaintedGround::declare(m_card, cardGround());
    m_card->installEventFilter(this);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_titleArea = textArea(m_card, AppFonts::dmSans(kTitleFontSize, QFont::Bold));
    m_titleBox = new QVBoxLayout(m_titleArea);
    m_titleBox->setContentsMargins(kTitleInsets);
    m_contentArea = textArea(m_card, AppFonts::dmSans(kContentFontSize));
    m_contentBox = new QVBoxLayout(m_contentArea);
    m_contentBox->setContentsMargins(kDefaultContentInsets);
    m_actionsArea = new QWidget(m_card);
    m_actionsArea->hide();
    m_actionsBox = new QHBoxLayout(m_actionsArea);
    m_actionsBox->setContentsMargins(kDefaultActionsInsets);
    m_actionsBox->setSpacing(kActionSpacing);
    m_actionsBox->addStretch(1);

    column->addWidget(m_titleArea);
    column->addWidget(m_contentArea);
    column->addWidget(m_actionsArea);
    hide();
}

void QuorvelDialog::setTitle(QWidget *title)
{
    replace(m_title, title, m_titleBox);
    m_titleArea->setVisible(title != nullptr);
    relayout();
}

void QuorvelDialog::setTitle(const QString &title)
{
    QLabel *label = wrappedLabel();
    label->setObjectName(QStringLiteral("title"));
    label->setText(title);
    setTitle(label);
}

void QuorvelDialog::setContent(QWidget *content)
{
    m_contentText.reset();
    replace(m_content, content, m_contentBox);
    m_contentArea->setVisible(content != nullptr);
    relayout();
}

void QuorvelDialog::setContent(const QString &text)
{
    QLabel *label = wrappedLabel();
    label->setObjectName(QStringLiteral("content"));
    label->setTextFormat(Qt::RichText);
    label->setText(contentMarkup(text));
    setContent(label);
    m_contentText = text;
    m_contentCut = false;
    relayout();
}

void QuorvelDialog::setActions(const QList<QWidget *> &actions)
{
    qDeleteAll(m_actions);
    m_actions = actions;
    for (QWidget *action : actions)
        m_actionsBox->addWidget(action);
    m_actionsArea->setVisible(!actions.isEmpty());
    relayout();
}

void QuorvelDialog::setContentInsets(const QMargins &insets)
{
    m_contentBox->setContentsMargins(insets);
    relayout();
}

void QuorvelDialog::setActionsInsets(const QMargins &insets)
{
    m_actionsBox->setContentsMargins(insets);
    relayout();
}

void QuorvelDialog::setBarrierDismissible(bool dismissible)
{
    m_barrierDismissible = dismissible;
}

void QuorvelDialog::setCardShape(int minimumWidth, int cornerRadius)
{
    m_minimumWidth = minimumWidth;
    m_cornerRadius = cornerRadius;
    relayout();
    update();
}

void QuorvelDialog::setCardWidthRule(std::function<int(int windowWidth)> rule)
{
    m_cardWidthRule = std::move(rule);
    relayout();
}

void QuorvelDialog::setCardColor(const QColor &color)
{
    m_cardColor = color;
    PaintedGround::declare(m_card, cardGround());
    update();
}

QColor QuorvelDialog::cardGround() const
{
    return AppColors::over(m_cardColor, AppColors::dialogBackground());
}

void QuorvelDialog::setTellsWindowWhenClosed(bool tells)
{
    m_tellsWindowWhenClosed = tells;
}

QMargins QuorvelDialog::contentInsets() const
{
    return m_contentBox->contentsMargins();
}

QMargins QuorvelDialog::actionsInsets() const
{
    return m_actionsBox->contentsMargins();
}

QRect QuorvelDialog::cardGeometry() const
{
    return m_card->geometry();
}

int QuorvelDialog::widestContentLine() const
{
    int card = 0;
    if (isOverlay())
        card = m_cardWidthRule ? qBound(0, m_cardWidthRule(width()), width()) : width() - 2 * kHorizontalInset;
    else
        card = screen() ? screen()->availableGeometry().width() : QWIDGETSIZE_MAX;
    const QMargins insets = contentInsets();
    return qMax(1, card - insets.left() - insets.right());
}

void QuorvelDialog::fitContentText(int cardWidth, int maxHeight)
{
    auto *label = qobject_cast<QLabel *>(m_content.data());
    if (!m_contentText || !label)
        return;
    QLayout *column = m_card->layout();
    const QMargins insets = contentInsets();
    const int labelWidth = qMax(1, cardWidth - insets.left() - insets.right());
    // The card's height for a body of another text: the rest of the card stays as it is.
    const int rest = column->heightForWidth(cardWidth) - label->heightForWidth(labelWidth);
    PlainLabel measure;
    measure.setWordWrap(true);
    measure.setTextFormat(Qt::RichText);
    measure.setFont(label->font());
    const auto heightOf = [&](const QString &text) {
        measure.setText(contentMarkup(text));
        return rest + measure.heightForWidth(labelWidth);
    };
    const QString shown = withPathCutToHeight(*m_contentText, maxHeight, heightOf);
    // Setting the text it has already asks for no new layout: the card settles.
    label->setText(contentMarkup(shown));
    // The whole text shows as the tool tip while the path is cut (a tip the owner set stays otherwise).
    const bool cut = shown != *m_contentText;
    if (cut || m_contentCut)
        label->setToolTip(cut ? plainToolTip(*m_contentText) : QString());
    m_contentCut = cut;
}

void QuorvelDialog::replace(QPointer<QWidget> &slot, QWidget *widget, QBoxLayout *box)
{
    if (slot == widget)
        return;
    delete slot.data();
    slot = widget;
    if (widget) {
        inheritTextStyle(widget, box->parentWidget());
        dressCheckBoxes(widget, cardGround());
        box->addWidget(widget);
    }
}

int QuorvelDialog::preferredCardWidth() const
{
    int width = 0;
    const auto widen = [&](const QWidget *child, const QMargins &insets) {
        if (child)
            width = qMax(width, insets.left() + unwrappedWidth(child) + insets.right());
    };
    widen(m_title, kTitleInsets);
    widen(m_content, contentInsets());
    if (!m_actions.isEmpty())
        width = qMax(width, m_actionsBox->sizeHint().width());
    return width;
}

void QuorvelDialog::relayout()
{
    const QRect cardBefore = m_card->geometry();
    QLayout *column = m_card->layout();
    m_actionsBox->setDirection(QBoxLayout::LeftToRight);
    int width = qMax(preferredCardWidth(), m_minimumWidth);
    if (isOverlay() && m_cardWidthRule)
        width = qBound(0, m_cardWidthRule(this->width()), this->width());
    else if (isOverlay())
        width = qMax(0, qMin(width, this->width() - 2 * kHorizontalInset));
    stackActionsIfTooWide(width);
    if (isOverlay())
        fitContentText(width, this->height() - 2 * kVerticalInset);
    int height = column->hasHeightForWidth() ? column->heightForWidth(width) : column->sizeHint().height();
    if (isOverlay()) {
        height = qMax(0, qMin(height, this->height() - 2 * kVerticalInset));
        m_card->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    } else {
        m_card->setGeometry(0, 0, width, height);
        resize(width, height);
    }
    // The barrier and the card's shape are painted again only where the card went: a layout asked again of a card
    // that keeps its place (a button's turning icon asks at every turn) repaints nothing below the dialog.
    if (m_card->geometry() != cardBefore)
        update();
}

void QuorvelDialog::stackActionsIfTooWide(int cardWidth)
{
    // Buttons that do not fit side by side are stacked, each at the right edge, rather than cut short.
    const bool stack = !m_actions.isEmpty() && m_actionsBox->sizeHint().width() > cardWidth;
    if (!stack)
        return;
    m_actionsBox->setDirection(QBoxLayout::TopToBottom);
    for (QWidget *action : std::as_const(m_actions))
        m_actionsBox->setAlignment(action, Qt::AlignRight);
}

void QuorvelDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isOverlay())
        painter.fillRect(rect(), AppColors::dialogBarrier());
    QPainterPath card;
    card.addRoundedRect(QRectF(m_card->geometry()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(card, m_cardColor);
}

void QuorvelDialog::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (isOverlay() && m_barrierDismissible && !m_card->geometry().contains(event->position().toPoint()))
        reject();
}

void QuorvelDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        if (m_barrierDismissible)
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void QuorvelDialog::showEvent(QShowEvent *event)
{
    if (isOverlay()) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    relayout();
    QDialog::showEvent(event);
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus();
}

void QuorvelDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide is the window going away with the dialog still open on it.
    if (isOverlay() && m_tellsWindowWhenClosed && !event->spontaneous())
        QCoreApplication::postEvent(parentWidget(), new DialogClosedEvent);
}

void QuorvelDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isOverlay())
        relayout();
}

bool QuorvelDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isOverlay())
        setGeometry(parentWidget()->rect());
    else if (watched == m_card && event->type() == QEvent::LayoutRequest)
        relayout();
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel::app
