#include "app/shell/floating_buttons/button_list_dialog.h"

#include "app/l10n/s.h"
#include "app/shell/app_context.h"
#include "app/shell/floating_buttons/button_check_row.h"
#include "app/shell/floating_buttons/button_state_notifier.h"
#include "app/shell/floating_buttons/floating_buttons_layer.h"
#include "app/ui/dialog/quorvel_dialog_action.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kTextCleanerId = 6;
constexpr int kRowGap = 4;

// As tall as its rows want; the dialog's card limits it to the window, and it scrolls beyond that.
class FittingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const QSize rows = widget() ? widget()->sizeHint() : QSize();
        return rows + QSize(2 * frameWidth(), 2 * frameWidth());
    }
};
} // namespace

ButtonListDialog::ButtonListDialog(ButtonStateNotifier &buttonState, QWidget *parent)
    : QuorvelDialog(parent), m_buttonState(buttonState)
{
    setObjectName(QStringLiteral("buttonListDialog"));
    const S s = S::of(this);
    setTitle(s.buttonmanagetitle());

    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("buttonRows"));
    rows->setAttribute(Qt::WA_NoSystemBackground);
    m_column = new QVBoxLayout(rows);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_scroll = new FittingScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_scroll->setWidget(rows);
    setContent(m_scroll);

    QPointer<ButtonListDialog> self(this);
    setActions({new QuorvelDialogAction(s.buttonmanageclose(), [self] {
        if (self)
            self->accept();
    })});
    connect(&m_buttonState, &ButtonStateNotifier::changed, this, &ButtonListDialog::rebuild);
    rebuild();
}

QList<int> ButtonListDialog::idsToList(const ButtonStateNotifier &buttonState, bool polish)
{
    QList<int> ids;
    for (int id = 0; id < ButtonStateNotifier::kButtonCount; ++id) {
        if (id == kTextCleanerId && !polish)
            continue;
        if (!buttonState.isButtonExcluded(id))
            ids.append(id);
    }
    return ids;
}

QList<int> ButtonListDialog::listedIds() const
{
    QList<int> ids;
    for (const ButtonCheckRow *row : m_rows)
        ids.append(row->id());
    return ids;
}

ButtonCheckRow *ButtonListDialog::row(int id) const
{
    for (ButtonCheckRow *each : m_rows) {
        if (each->id() == id)
            return each;
    }
    return nullptr;
}

void ButtonListDialog::rebuild()
{
    const QList<int> ids = idsToList(m_buttonState, FloatingButtonsLayer::isPolishInterface());
    if (ids != listedIds()) {
        // A row may be the one whose click brought us here: it goes once that click is over.
        for (ButtonCheckRow *old : std::as_const(m_rows)) {
            old->hide();
            old->deleteLater();
        }
        m_rows.clear();
        while (QLayoutItem *item = m_column->takeAt(0))
            delete item;
        for (int id : ids) {
            auto *row = new ButtonCheckRow(id, ButtonStateNotifier::getTranslatedDescription(this, id));
            connect(row, &ButtonCheckRow::clicked, this,
                    [this, id](bool checked) { m_buttonState.toggleButtonVisibility(id, checked); });
            m_column->addSpacing(kRowGap);
            m_column->addWidget(row);
            m_column->addSpacing(kRowGap);
            m_rows.append(row);
        }
        // The dialog sizes its card again for the new rows.
        m_scroll->updateGeometry();
    }
    for (ButtonCheckRow *row : std::as_const(m_rows)) {
        const QSignalBlocker blocker(row);
        row->setChecked(m_buttonState.isButtonVisible(row->id()));
        row->setEnabled(m_buttonState.isButtonManageable(row->id()));
    }
}

ButtonListDialog *showButtonListDialog(QWidget *parent)
{
    AppContext *context = AppContext::current();
    if (!context)
        return nullptr;
    auto *dialog = new ButtonListDialog(context->buttonState(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace quorvel::app
