#include "app/orders/order_edits/order_edit_dialogs.h"

#include "app/core/detached_task.h"
#include "app/core/error_only_logger.h"
#include "app/core/unicode_text.h"
#include "app/data/db/write_failure_text.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/file_system_error_text.h"
#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/orders/deadline_picker/deadline_picker_dialog.h"
#include "app/orders/order_edits/order_edits.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/orders_screen_rules.h"
#include "app/ui/dialog/action_dialog.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/amount_input.h"
#include "app/ui/widgets/name_item_delegate.h"
#include "app/ui/widgets/text_limit.h"
#include "app/ui/widgets/text_limit_counter.h"
#include "engine/time/clock.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringListModel>
#include <QTextBlock>
#include <QVBoxLayout>

#include <QtMath>

#include <chrono>
#include <functional>

namespace quorvel::app::order_edit_dialogs {

namespace o = order_columns;

namespace {

void notify(const QPointer<QWidget> &window, const QString &title, const QString &message, SnackBarType kind,
            std::chrono::milliseconds duration = std::chrono::milliseconds(2000))
{
    if (!window)
        return;
    TopSnackBarOptions options;
    options.duration = duration;
    showCustomTopSnackBar(window, message, title, kind, options);
}

// Enter in a one-line field does what the dialog's Save does.
void saveOnEnter(QLineEdit *field, QuorvelDialog *dialog)
{
    QObject::connect(field, &QLineEdit::returnPressed, dialog, [dialog] {
        if (auto *save = dialog->findChild<QAbstractButton *>(QStringLiteral("mainAction")))
            save->click();
    });
}

// The orderer field's list under it: every orderer of the client, those matching the text first. It opens when the
// field takes the focus and follows every change of the text.
class OrdererSuggestions : public QObject {
public:
    OrdererSuggestions(QLineEdit *field, QStringList names) : QObject(field), m_field(field), m_names(std::move(names))
    {
        m_model = new QStringListModel(this);
        m_completer = new QCompleter(m_model, this);
        m_completer->setObjectName(QStringLiteral("ordererSuggestions"));
        m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        m_completer->setCaseSensitivity(Qt::CaseInsensitive);
        // The names are from outside: each row cut with "…" and isolated, whole in its tool tip (NameItemDelegate).
        m_completer->popup()->setItemDelegate(new NameItemDelegate(m_completer->popup()));
        m_completer->popup()->setMaximumHeight(kSuggestionsMaxHeight);
        m_completer->popup()->setObjectName(QStringLiteral("ordererSuggestionList"));
        m_completer->popup()->setStyleSheet(
            QStringLiteral("QListView { background: %1; color: %2; border: 1px solid %3; outline: 0; }"
                           "QListView::item { padding: 4px 6px; }"
                           "QListView::item:selected { background: %3; color: %4; }")
                .arg(AppColors::css(AppColors::tileBackground()), AppColors::css(AppColors::textOnDark()),
                     AppColors::css(AppColors::primary()), AppColors::css(AppColors::textOnPrimary())));
        field->setCompleter(m_completer);
        QObject::connect(m_completer, qOverload<const QString &>(&QCompleter::activated), field,
                         [field](const QString &name) {
                             field->setText(name);
                             field->setCursorPosition(int(name.size()));
                         });
        QObject::connect(field, &QLineEdit::textEdited, this, [this] { show(); });
        field->installEventFilter(this);
        refresh();
        if (field->hasFocus())
            show();
    }

    void refresh() { m_model->setStringList(OrderEdits::ordererSuggestions(m_names, m_field->text())); }
    void show()
    {
        refresh();
        if (m_model->rowCount() == 0 || !m_field->isVisible())
            return;
        const int width = m_field->width() > 0 ? m_field->width() : kSuggestionsWidth;
        m_completer->complete(QRect(0, 0, width, m_field->height()));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field && event->type() == QEvent::FocusIn)
            show();
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *m_field;
    QStringList m_names;
    QStringListModel *m_model;
    QCompleter *m_completer;
};

// Runs a save of what the user typed; when it fails, the user is told why and the dialog stays open with the text,
// to be saved again.
QCoro::Task<bool> keptWhenNotSaved(QPointer<QWidget> window, QString what, QCoro::Task<bool> save)
{
    QString cause;
    try {
        co_return co_await std::move(save);
    } catch (const std::exception &error) {
        ErrorOnlyLogger::instance().logError(QStringLiteral("[OrderEdits] %1 was not saved").arg(what),
                                             QString::fromUtf8(error.what()));
        cause = WriteFailureText::causeOf(error);
    }
    const S s = S::current();
    notify(window, s.common_error_title(), s.save_failed_typed_kept(cause), SnackBarType::error,
           std::chrono::milliseconds(8000));
    co_return false;
}

QCoro::Task<> offerOrderers(QPointer<QLineEdit> field, QPointer<OrderEdits> edits)
{
    if (!edits)
        co_return;
    const QStringList names = co_await edits->selectedClientOrderers();
    if (field && !names.isEmpty())
        new OrdererSuggestions(field, names);
}

QCoro::Task<bool> saveOrderer(QPointer<QWidget> window, QPointer<OrderEdits> edits, std::shared_ptr<OrderEntry> order,
                              QString typed)
{
    if (!edits)
        co_return false;
    const QString folder = QFileInfo(order->row.value(o::kFolderPath).toString()).fileName();
    std::optional<QString> cause;
    try {
        if (!(co_await edits->saveOrderer(window, order, typed)))
            co_return false;
    } catch (const FileSystemError &error) {
        cause = FileSystemErrorText::causeOf(error);
    }
    const S s = S::current();
    if (cause) {
        // Nothing was saved; the dialog stays with what was typed.
        notify(window, s.common_error_title(), s.edit_orderer_folder_error(UnicodeText::shownIsolated(folder), *cause),
               SnackBarType::error);
        co_return false;
    }
    notify(window, s.edit_orderer_success_title(), s.edit_orderer_success_message(), SnackBarType::success);
    co_return true;
}

QCoro::Task<bool> savePrice(QPointer<QWidget> window, QPointer<OrderEdits> edits, std::shared_ptr<OrderEntry> order,
                            QString typed, double openedWith)
{
    if (!edits)
        co_return true;
    const bool saved = co_await edits->savePrice(order, typed, openedWith);
    const S s = S::current();
    if (!saved) {
        notify(window, s.edit_price_invalid_title(), s.edit_price_invalid_message(), SnackBarType::info);
        co_return false;
    }
    notify(window, s.edit_price_success_title(), s.edit_price_success_message(), SnackBarType::success);
    co_return true;
}

QCoro::Task<bool> saveDescription(QPointer<QWidget> window, QPointer<OrderEdits> edits,
                                  std::shared_ptr<OrderEntry> order, QString typed)
{
    if (!edits || !(co_await edits->saveDescription(order, typed)))
        co_return false;
    const S s = S::current();
    notify(window, s.edit_desc_success_title(), s.edit_desc_success_message(), SnackBarType::success,
           std::chrono::milliseconds(300));
    co_return true;
}

// A plain text field that takes at most `limit` characters of typing and grows with its text up to `maxLines` lines.
// The stored text goes in whole, even when longer than the limit: opening the dialog changes nothing.
// A text field that tells when its size changes: its lines are counted again at its new width.
class FittingTextEdit : public QPlainTextEdit {
public:
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        if (resized)
            resized();
    }
};

QPlainTextEdit *limitedTextField(const QString &text, int limit, int maxLines)
{
    auto *field = new FittingTextEdit;
    field->setPlainText(text);
    TextLimit::attach(field, limit);
    field->setTabChangesFocus(true);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As many lines as the text takes at the field's width, up to maxLines; counted again whenever the width
    // changes (counted before the field had its width, a long text was one line high and showed a letter of itself).
    const auto fit = [field, maxLines] {
        const int margin = qCeil(field->document()->documentMargin());
        const int width = qMax(1, field->viewport()->width() - 2 * margin);
        const QFontMetrics metrics = field->fontMetrics();
        const QString shown = field->toPlainText();
        const int height =
            shown.isEmpty()
                ? metrics.lineSpacing()
                : metrics.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap | Qt::TextWrapAnywhere, shown)
                      .height();
        int lines = qMax(1, (height + metrics.lineSpacing() - 1) / metrics.lineSpacing());
        field->setVerticalScrollBarPolicy(lines > maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        lines = qBound(1, lines, maxLines);
        const int fixed = lines * metrics.lineSpacing() + 2 * margin + 2 * field->frameWidth() + 2;
        if (field->height() != fixed || field->minimumHeight() != fixed)
            field->setFixedHeight(fixed);
    };
    QObject::connect(field, &QPlainTextEdit::textChanged, field, fit);
    // Counted after the resize is over, never inside it: a scroll bar turned on or off from within the field's resize
    // left its text laid out for the width it had before, each line wider than the field (cut at its end, and scrolled
    // sideways with the caret, its first letters cut).
    field->resized = [field, fit] { QMetaObject::invokeMethod(field, fit, Qt::QueuedConnection); };
    fit();
    return field;
}

} // namespace

QCoro::Task<> pickDeadlineDate(QWidget *context, OrderEdits &edits, OrderViewState &viewState, qint64 orderId)
{
    QPointer<OrderEdits> alive(&edits);
    const OrderViewState::Entry *entry = viewState.entry(orderId);
    const std::optional<QString> current = entry && entry->deadline ? entry->deadline->value() : std::nullopt;
    std::optional<QDateTime> initial = orders_screen_rules::parseDeadline(current);
    if (!initial)
        initial = engine::Clock::instance().now();
    const std::optional<DeadlineChoice> choice = co_await pickOrderDeadline(context, initial);
    if (!choice || !alive)
        co_return;
    if (choice->action == DeadlineChoice::Action::setDeadline)
        co_await alive->setDeadline(orderId, choice->date);
    else
        co_await alive->removeDeadline(orderId);
}

QuorvelDialog *showEditOrdererDialog(QWidget *context, OrderEdits &edits, std::shared_ptr<OrderEntry> order)
{
    const S s = S::current();
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("ordererField"));
    field->setPlaceholderText(s.edit_orderer_hint());
    field->setText(order->row.value(o::kOrdererName).toString());
    QPointer<QWidget> window(context->window());
    QPointer<OrderEdits> alive(&edits);
    QPointer<QLineEdit> input(field);
    QuorvelDialog *dialog = openActionDialog(
        context, QStringLiteral("editOrdererDialog"), s.edit_orderer_title(), field, s.cancel(), s.ordercolumnssave(),
        [window, alive, order, input] {
            return keptWhenNotSaved(window, QStringLiteral("The orderer"),
                                    saveOrderer(window, alive, order, input ? input->text() : QString()));
        });
    saveOnEnter(field, dialog);
    field->setFocus();
    runDetached(offerOrderers(input, alive));
    return dialog;
}

QuorvelDialog *showEditPriceDialog(QWidget *context, OrderEdits &edits, std::shared_ptr<OrderEntry> order, double total)
{
    const S s = S::current();
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("priceField"));
    field->setPlaceholderText(s.edit_price_hint());
    AmountInput::attach(field, total);
    QPointer<QWidget> window(context->window());
    QPointer<OrderEdits> alive(&edits);
    QPointer<QLineEdit> input(field);
    QuorvelDialog *dialog = openActionDialog(
        context, QStringLiteral("editPriceDialog"), s.edit_price_title(), field, s.cancel(), s.ordercolumnssave(),
        [window, alive, order, input, total] {
            return keptWhenNotSaved(window, QStringLiteral("The price"),
                                    savePrice(window, alive, order, input ? input->text() : QString(), total));
        });
    saveOnEnter(field, dialog);
    field->setFocus();
    return dialog;
}

QuorvelDialog *showEditDescriptionDialog(QWidget *context, OrderEdits &edits, std::shared_ptr<OrderEntry> order)
{
    const S s = S::current();
    QPlainTextEdit *field =
        limitedTextField(order->row.value(o::kDescription).toString(), kDescriptionMaxLength, kDescriptionMaxLines);
    field->setObjectName(QStringLiteral("descriptionField"));
    field->setPlaceholderText(s.edit_desc_hint());
    QPointer<QWidget> window(context->window());
    QPointer<OrderEdits> alive(&edits);
    QPointer<QPlainTextEdit> input(field);
    // The limit is shown under the field, and an edit cut to it says so.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(field);
    column->addWidget(new TextLimitCounter(field->findChild<TextLimit *>(), AppColors::secondaryTextOnDark(), content));
    QuorvelDialog *dialog = openActionDialog(
        context, QStringLiteral("editDescriptionDialog"), s.edit_desc_title(), content, s.cancel(),
        s.ordercolumnssave(), [window, alive, order, input] {
            return keptWhenNotSaved(window, QStringLiteral("The description"),
                                    saveDescription(window, alive, order, input ? input->toPlainText() : QString()));
        });
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    return dialog;
}

} // namespace quorvel::app::order_edit_dialogs
