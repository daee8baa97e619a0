#include "app/time/chips/session_dialogs.h"

#include "app/core/detached_task.h"
#include "app/core/local_files.h"
#include "app/data/db/write_failure_text.h"
#include "app/data/stores/session_columns.h"
#include "app/data/stores/session_pricing.h"
#include "app/data/stores/session_store.h"
#include "app/l10n/s.h"
#include "app/time/chips/chip_display.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/amount_input.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quorvel::app::session_dialogs {

namespace sc = session_columns;

namespace {

// Everything below runs outside coroutine bodies: GCC 12 may destroy brace lists and lambdas that sit next to a
// co_await twice.

constexpr int kFormCardWidth = 340;

QString fieldStyle()
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; "
                          "padding: 8px 10px; selection-background-color: %4; }"
                          "QLineEdit:focus { border-color: %4; }"
                          "QLineEdit:disabled { color: %5; border-color: %6; background: transparent; }"
                          "QLabel { color: %7; }")
        .arg(AppColors::css(AppColors::faintWhite(0.06)), AppColors::css(AppColors::dialogText()),
             AppColors::css(AppColors::faintWhite(0.24)),
             AppColors::css(AppColors::primaryMarkOn(AppColors::dialogBackground())),
             AppColors::css(AppColors::dialogDisabledText()), AppColors::css(AppColors::dialogDisabledFill()),
             AppColors::css(AppColors::secondaryTextOnDark()));
}

struct Form {
    QWidget *widget = nullptr;
    QVBoxLayout *box = nullptr;
};

Form makeForm()
{
    Form form;
    form.widget = new QWidget;
    form.widget->setStyleSheet(fieldStyle());
    form.box = new QVBoxLayout(form.widget);
    form.box->setContentsMargins(0, 0, 0, 0);
    form.box->setSpacing(6);
    return form;
}

QLabel *caption(Form &form, const QString &text)
{
    auto *label = new PlainLabel(text);
    label->setFont(AppFonts::dmSans(12));
    form.box->addWidget(label);
    return label;
}

QLineEdit *field(Form &form, const QString &name, const QString &label, const QString &text = {})
{
    caption(form, label);
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setPlaceholderText(label);
    edit->setAccessibleName(label);
    form.box->addWidget(edit);
    form.box->addSpacing(6);
    return edit;
}

// A money field (AmountInput), starting with the stored amount when there is one.
QLineEdit *amountField(Form &form, const QString &name, const QString &label, const QVariant &stored = {})
{
    QLineEdit *edit = field(form, name, label);
    AmountInput::attach(edit, stored.isNull() ? std::nullopt : std::optional<double>(stored.toDouble()));
    return edit;
}

// Whole minutes.
QLineEdit *minutesField(Form &form, const QString &name, const QString &label, const QString &text = {})
{
    QLineEdit *edit = field(form, name, label, text);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QuorvelDialog *makeDialog(QWidget *context, const QString &name, const QString &title)
{
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(title);
    dialog->setCardShape(kFormCardWidth, QuorvelDialog::kCornerRadius);
    return dialog;
}

QuorvelDialogAction *cancelButton(QPointer<QuorvelDialog> guard, DialogAnswer<bool> settle)
{
    return new QuorvelDialogAction(S::current().anuluj(), [guard, settle] {
        settle(false);
        if (guard)
            guard->reject();
    });
}

// Typing into one price field empties the other; each is open only while the other is empty.
void makeExclusive(QLineEdit *fixedPrice, QLineEdit *rate)
{
    const auto refresh = [fixedPrice, rate] {
        fixedPrice->setEnabled(rate->text().isEmpty());
        rate->setEnabled(fixedPrice->text().isEmpty());
    };
    QObject::connect(fixedPrice, &QLineEdit::textChanged, rate, [fixedPrice, rate, refresh] {
        if (!fixedPrice->text().isEmpty())
            rate->clear();
        refresh();
    });
    QObject::connect(rate, &QLineEdit::textChanged, fixedPrice, [fixedPrice, rate, refresh] {
        if (!rate->text().isEmpty())
            fixedPrice->clear();
        refresh();
    });
    refresh();
}

std::optional<QString> described(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

void logFailure(const char *what, qint64 orderId, const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        qWarning() << "[ChipList]" << what << "of order" << orderId << "failed:" << error.what();
    } catch (...) {
        qWarning() << "[ChipList]" << what << "of order" << orderId << "failed";
    }
}

struct WorkEdit {
    int sessionId = 0;
    qint64 orderId = 0;
    std::optional<double> rate;
    std::optional<QString> description;
    std::optional<int> planned;
    std::optional<double> fixedPrice;
    bool correction = false;
};

// Why a failed write did not store anything, in the interface's language.
QString causeOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return WriteFailureText::causeOf(error);
    } catch (...) {
        return WriteFailureText::causeOf(std::runtime_error("unknown error"));
    }
}

// Tells why what the user typed into the dialog was not saved; the dialog stays open with it.
void tellNotSaved(const QPointer<QuorvelDialog> &guard, const QString &cause)
{
    if (!guard)
        return;
    const S s = S::current();
    TopSnackBarOptions options;
    options.duration = std::chrono::milliseconds(8000);
    showCustomTopSnackBar(guard->parentWidget() ? guard->parentWidget() : guard.data(), s.save_failed_typed_kept(cause),
                          s.common_error_title(), SnackBarType::error, options);
}

// Closes the dialog with its answer once what was typed is stored (notStored empty); otherwise tells why, and the
// dialog stays open with the text, ready to be pressed again.
void settleWhenStored(const QString &notStored, const QPointer<QuorvelDialog> &guard, const DialogAnswer<bool> &settle,
                      bool &busy)
{
    if (!notStored.isEmpty()) {
        tellNotSaved(guard, notStored);
        busy = false;
        return;
    }
    settle(true);
    if (guard)
        guard->accept();
}

// Writes an edit, tells the card, then settles and closes the dialog. An edit that could not be written is told, and
// the dialog stays open with what was typed, to be saved again.
QCoro::Task<> saveEdit(SessionStore &sessions, WorkEdit edit, ChipList::UpdatedCallback onUpdated,
                       ChipList::ChangedCallback onChanged, QPointer<QuorvelDialog> guard, DialogAnswer<bool> settle,
                       std::shared_ptr<bool> busy)
{
    std::exception_ptr failure;
    try {
        if (edit.correction)
            co_await sessions.updateCorrectionSessionEntry(edit.fixedPrice, edit.rate, edit.description,
                                                           edit.sessionId);
        else
            co_await sessions.updateWorkSessionEntry(edit.rate, edit.description, edit.planned, edit.sessionId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logFailure("saving a session", edit.orderId, failure);
        tellNotSaved(guard, causeOf(failure));
        *busy = false;
        co_return;
    }
    try {
        if (onChanged)
            co_await onChanged(edit.orderId);
        if (onUpdated)
            onUpdated(edit.orderId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure("saving a session", edit.orderId, failure);
    settle(!failure);
    if (guard)
        guard->accept();
}

QCoro::Task<> addAndClose(SessionStore &sessions, qint64 orderId, QString description, std::optional<double> rate,
                          std::optional<double> fixedPrice, ChipList::UpdatedCallback onUpdated,
                          ChipList::ChangedCallback onChanged, PrepareFolder prepareFolder,
                          QPointer<QuorvelDialog> guard, DialogAnswer<bool> settle, std::shared_ptr<bool> busy)
{
    QString folder;
    try {
        folder = co_await prepareFolder();
    } catch (...) {
        folder.clear();
    }
    if (folder.isEmpty()) {
        *busy = false;
        co_return; // stays open; the folder's own notice told why
    }
    const std::optional<QString> path = folder;
    const QString notStored = co_await addCorrection(sessions, orderId, std::move(description), rate, fixedPrice,
                                                     std::move(onUpdated), std::move(onChanged), path);
    settleWhenStored(notStored, guard, settle, *busy);
}

// Adds the work session, then settles and closes the dialog; one that could not be stored is told, and the dialog
// stays open with what was typed.
QCoro::Task<> addWorkAndClose(SessionStore &sessions, qint64 orderId, QString description, std::optional<double> rate,
                              std::optional<int> planned, ChipList::UpdatedCallback onUpdated,
                              ChipList::ChangedCallback onChanged, QPointer<QuorvelDialog> guard,
                              DialogAnswer<bool> settle, std::shared_ptr<bool> busy)
{
    const QString notStored = co_await addWorkSession(sessions, orderId, std::move(description), rate, planned,
                                                      std::move(onUpdated), std::move(onChanged));
    settleWhenStored(notStored, guard, settle, *busy);
}

// Shows an edit dialog whose Save collects the fields into an edit and writes it once.
QFuture<bool> openEditDialog(QuorvelDialog *dialog, QWidget *content, SessionStore &sessions,
                             std::function<WorkEdit()> collect, ChipList::UpdatedCallback onUpdated,
                             ChipList::ChangedCallback onChanged)
{
    dialog->setContent(content);
    const DialogAnswer<bool> settle(dialog, false);
    QPointer<QuorvelDialog> guard(dialog);
    SessionStore *store = &sessions;
    auto busy = std::make_shared<bool>(false);
    const auto save = [=] {
        if (*busy || !guard)
            return;
        *busy = true;
        runDetached(saveEdit(*store, collect(), onUpdated, onChanged, guard, settle, busy));
    };
    dialog->setActions(
        {cancelButton(guard, settle), new QuorvelDialogAction(S::current().zapisz(), save, std::nullopt, true)});
    dialog->open();
    return settle.future();
}

} // namespace

QFuture<bool> showEditWorkSessionDialog(QWidget *context, SessionStore &sessions, engine::Row row, qint64 orderId,
                                        ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged)
{
    const S s = S::current();
    QuorvelDialog *dialog =
        makeDialog(context, QStringLiteral("editWorkSessionDialog"), s.chip_edit_work_session_title());
    Form form = makeForm();
    QLineEdit *description =
        field(form, QStringLiteral("description"), s.opis(), row.value(sc::kDescription).toString());
    QLineEdit *rate =
        amountField(form, QStringLiteral("rate"), s.stawkaIndywidualnaOpcjonalnie(), row.value(sc::kRate));
    const int planned = row.value(sc::kPlannedMinutes).toInt();
    QLineEdit *plannedField = minutesField(form, QStringLiteral("planned"), s.plannedTimeHint(),
                                           planned >= 1 ? QString::number(planned) : QString());
    const int sessionId = row.value(sc::kId).toInt();
    const auto collect = [=] {
        WorkEdit edit;
        edit.sessionId = sessionId;
        edit.orderId = orderId;
        edit.description = description->text().trimmed();
        edit.rate = AmountInput::valueOf(rate);
        edit.planned = chip_rules::parseInt(plannedField->text());
        return edit;
    };
    return openEditDialog(dialog, form.widget, sessions, collect, onUpdated, onChanged);
}

QFuture<bool> showEditCorrectionDialog(QWidget *context, SessionStore &sessions, engine::Row row, qint64 orderId,
                                       ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged)
{
    const S s = S::current();
    QuorvelDialog *dialog = makeDialog(context, QStringLiteral("editCorrectionDialog"), s.chip_edit_correction_title());
    Form form = makeForm();
    const bool fixed = row.value(sc::kPricingType).toString() == pricing_types::kFixedPrice;
    QLineEdit *description =
        field(form, QStringLiteral("description"), s.opisPoprawki(), row.value(sc::kDescription).toString());
    QLineEdit *fixedPrice =
        amountField(form, QStringLiteral("fixedPrice"), s.cenaUstalona(), fixed ? row.value(sc::kPrice) : QVariant());
    QLineEdit *rate = amountField(form, QStringLiteral("rate"), s.indywidualnaStawkaGodzinowa(),
                                  fixed ? QVariant() : row.value(sc::kRate));
    // Typing a value into one price empties the other; both stay open, as the session may be switched either way.
    QObject::connect(fixedPrice, &QLineEdit::textEdited, rate, [rate](const QString &text) {
        if (!text.isEmpty())
            rate->clear();
    });
    QObject::connect(rate, &QLineEdit::textEdited, fixedPrice, [fixedPrice](const QString &text) {
        if (!text.isEmpty())
            fixedPrice->clear();
    });
    const int sessionId = row.value(sc::kId).toInt();
    const auto collect = [=] {
        WorkEdit edit;
        edit.correction = true;
        edit.sessionId = sessionId;
        edit.orderId = orderId;
        edit.description = description->text().trimmed();
        edit.fixedPrice = AmountInput::valueOf(fixedPrice);
        edit.rate = AmountInput::valueOf(rate);
        return edit;
    };
    return openEditDialog(dialog, form.widget, sessions, collect, onUpdated, onChanged);
}

QFuture<bool> showAddWorkSessionDialog(QWidget *context, SessionStore &sessions, qint64 orderId,
                                       ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged)
{
    const S s = S::current();
    QuorvelDialog *dialog = makeDialog(context, QStringLiteral("addWorkSessionDialog"), s.dodajSesjePracy());
    Form form = makeForm();
    QLineEdit *description = field(form, QStringLiteral("description"), s.opis());
    QLineEdit *rate = amountField(form, QStringLiteral("rate"), s.stawkaIndywidualnaOpcjonalnie());
    QLabel *budget = caption(form, s.timeBudgetLabel());
    budget->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold));
    QLineEdit *planned = minutesField(form, QStringLiteral("planned"), s.plannedTimeHint());
    dialog->setContent(form.widget);
    const DialogAnswer<bool> settle(dialog, false);
    QPointer<QuorvelDialog> guard(dialog);
    SessionStore *store = &sessions;
    auto busy = std::make_shared<bool>(false);
    const auto add = [=] {
        if (*busy || !guard)
            return;
        *busy = true;
        runDetached(addWorkAndClose(*store, orderId, description->text(), AmountInput::valueOf(rate),
                                    chip_rules::parseInt(planned->text()), onUpdated, onChanged, guard, settle, busy));
    };
    dialog->setActions({cancelButton(guard, settle), new QuorvelDialogAction(s.dodaj(), add, std::nullopt, true)});
    dialog->open();
    description->setFocus();
    return settle.future();
}

QFuture<bool> showAddCorrectionDialog(QWidget *context, SessionStore &sessions, qint64 orderId,
                                      ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged,
                                      PrepareFolder prepareFolder)
{
    const S s = S::current();
    QuorvelDialog *dialog = makeDialog(context, QStringLiteral("addCorrectionDialog"), s.dodajPoprawke());
    Form form = makeForm();
    QLineEdit *description = field(form, QStringLiteral("description"), s.opisPoprawki());
    QLineEdit *fixedPrice = amountField(form, QStringLiteral("fixedPrice"), s.cenaUstalona());
    QLineEdit *rate = amountField(form, QStringLiteral("rate"), s.indywidualnaStawkaGodzinowa());
    makeExclusive(fixedPrice, rate);
    dialog->setContent(form.widget);
    const DialogAnswer<bool> settle(dialog, false);
    QPointer<QuorvelDialog> guard(dialog);
    SessionStore *store = &sessions;
    auto busy = std::make_shared<bool>(false);
    const auto add = [=] {
        if (*busy || !guard)
            return;
        *busy = true;
        runDetached(addAndClose(*store, orderId, description->text(), AmountInput::valueOf(rate),
                                AmountInput::valueOf(fixedPrice), onUpdated, onChanged, prepareFolder, guard, settle,
                                busy));
    };
    dialog->setActions({cancelButton(guard, settle), new QuorvelDialogAction(s.dodaj(), add, std::nullopt, true)});
    dialog->open();
    description->setFocus();
    return settle.future();
}

QCoro::Task<QString> addWorkSession(SessionStore &sessions, qint64 orderId, QString description,
                                    std::optional<double> rate, std::optional<int> plannedMinutes,
                                    ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged)
{
    const QString date = engine::Clock::instance().now().toString(Qt::ISODateWithMs);
    const std::optional<QString> text = described(description);
    const std::optional<int> planned = plannedMinutes && *plannedMinutes >= 1 ? plannedMinutes : std::nullopt;
    std::exception_ptr failure;
    try {
        co_await sessions.insertWorkSession(static_cast<int>(orderId), date, rate, text, planned);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logFailure("adding a work session", orderId, failure);
        co_return causeOf(failure);
    }
    try {
        if (onChanged)
            co_await onChanged(orderId);
        if (onUpdated)
            onUpdated(orderId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure("adding a work session", orderId, failure);
    co_return QString();
}

QCoro::Task<QString> addCorrection(SessionStore &sessions, qint64 orderId, QString description,
                                   std::optional<double> rate, std::optional<double> fixedPrice,
                                   ChipList::UpdatedCallback onUpdated, ChipList::ChangedCallback onChanged,
                                   std::optional<QString> folder)
{
    const QString date = engine::Clock::instance().now().toString(Qt::ISODateWithMs);
    const QString pricingType = fixedPrice ? pricing_types::kFixedPrice : pricing_types::kSpecialHourly;
    const std::optional<QString> text = std::optional<QString>(description);
    std::exception_ptr failure;
    try {
        co_await sessions.insertSession(static_cast<int>(orderId), date, text, pricingType, rate, fixedPrice);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logFailure("adding a revision", orderId, failure);
        co_return causeOf(failure);
    }
    try {
        if (onChanged)
            co_await onChanged(orderId);
        if (folder)
            writeCorrectionInfoFile(*folder, description, fixedPrice, rate);
        if (onUpdated)
            onUpdated(orderId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure("adding a revision", orderId, failure);
    co_return QString();
}

QString correctionInfoText(const QString &description, std::optional<double> fixedPrice, std::optional<double> rate)
{
    const S s = S::current();
    const auto amount = [](std::optional<double> value) {
        return value ? chip_rules::formatNumber(chip_rules::roundedAmount(*value)) : QStringLiteral("-");
    };
    const QString trimmed = description.trimmed();
    return s.opisPoprawki() + QStringLiteral(": ") + (trimmed.isEmpty() ? QStringLiteral("-") : trimmed) +
           QLatin1Char('\n') + s.cenaUstalona() + QStringLiteral(": ") + amount(fixedPrice) + QLatin1Char('\n') +
           s.indywidualnaStawkaGodzinowa() + QStringLiteral(": ") + amount(rate) + QLatin1Char('\n');
}

bool writeCorrectionInfoFile(const QString &folder, const QString &description, std::optional<double> fixedPrice,
                             std::optional<double> rate)
{
    // Written whole under a temporary name and then put in place, as every file the program writes into the user's
    // folders.
    const QByteArray content = correctionInfoText(description, fixedPrice, rate).toUtf8();
    const std::optional<LocalFiles::Failure> failure = LocalFiles::writeFile(
        content, QDir(folder).filePath(QStringLiteral("info.txt")), LocalFiles::AtTarget::replace);
    if (failure) {
        qWarning().noquote() << QStringLiteral("Nie udało się zapisać pliku poprawki: ") + failure->text;
        return false;
    }
    return true;
}

} // namespace quorvel::app::session_dialogs
