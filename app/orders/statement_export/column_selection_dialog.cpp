#include "app/orders/statement_export/column_selection_dialog.h"

#include "app/l10n/s.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/toggle_switch.h"
#include "engine/prefs/preferences.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace quorvel::app {

namespace keys = column_selection_keys;

namespace {

QString columnLabel(const QString &key)
{
    namespace c = statement_columns;
    const S s = S::current();
    if (key == c::kNumber)
        return s.numer();
    if (key == c::kDate)
        return s.data();
    if (key == c::kDescription)
        return s.opis();
    if (key == c::kOrderer)
        return s.zamawiajacy();
    if (key == c::kRevisionCount)
        return s.iloscPoprawek();
    if (key == c::kRevisionDescription)
        return s.opisPoprawek();
    if (key == c::kPrice)
        return s.cena();
    return s.podglad();
}

// The columns chosen last time; a column missing from the stored choice (or no readable choice) is ticked.
ColumnVisibility rememberedColumns(const engine::Preferences &preferences)
{
    const QJsonObject stored =
        QJsonDocument::fromJson(preferences.getString(keys::kColumnVisibility).value_or(QString()).toUtf8()).object();
    ColumnVisibility columns;
    for (const QString &key : statement_columns::keys())
        columns << std::pair(key, stored.value(key).toBool(true));
    return columns;
}

QString columnsJson(const ColumnVisibility &columns)
{
    QJsonObject object;
    for (const auto &[key, visible] : columns)
        object.insert(key, visible);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QWidget *switchRow(const QString &label, const QString &name, bool on, std::function<void(bool)> changed)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto *text = new PlainLabel(label);
    text->setWordWrap(true);
    line->addWidget(text, 1);
    auto *toggle = new ToggleSwitch(0.9);
    toggle->setGround(AppColors::dialogBackground());
    toggle->setObjectName(name);
    toggle->setChecked(on);
    QObject::connect(toggle, &QAbstractButton::toggled, toggle, std::move(changed));
    line->addWidget(toggle);
    return row;
}

QFuture<std::optional<ColumnSelectionResult>> openColumnSelectionDialog(QWidget *context,
                                                                        engine::Preferences &preferences)
{
    auto choice = std::make_shared<ColumnSelectionResult>();
    choice->saveToClientDocs = preferences.getBool(keys::kSaveToDocs).value_or(true);
    choice->markIncludedInStatement = preferences.getBool(keys::kMarkIncluded).value_or(true);
    choice->columnVisibility = rememberedColumns(preferences);

    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("columnSelectionDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(s.wybierzKolumny());

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (int i = 0; i < choice->columnVisibility.size(); ++i) {
        auto *box = new QCheckBox(columnLabel(choice->columnVisibility.at(i).first));
        box->setObjectName(QStringLiteral("column_") + QString::number(i));
        box->setChecked(choice->columnVisibility.at(i).second);
        QObject::connect(box, &QCheckBox::toggled, box,
                         [choice, i](bool on) { choice->columnVisibility[i].second = on; });
        column->addWidget(box);
    }
    column->addSpacing(12);
    column->addWidget(switchRow(s.savePdfToClientDocs(), QStringLiteral("saveToDocs"), choice->saveToClientDocs,
                                [choice](bool on) { choice->saveToClientDocs = on; }));
    column->addWidget(switchRow(s.pdf_export_mark_included_in_statement(), QStringLiteral("markIncluded"),
                                choice->markIncludedInStatement,
                                [choice](bool on) { choice->markIncludedInStatement = on; }));
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("columnSelectionScroll"));
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       "#columnSelectionScroll QCheckBox, #columnSelectionScroll QLabel { color: %1; }")
            .arg(AppColors::css(AppColors::dialogText())));
    scroll->setMinimumHeight(qMin(body->sizeHint().height(), 360));
    dialog->setContent(scroll);

    using Answer = std::optional<ColumnSelectionResult>;
    const DialogAnswer<Answer> settle(dialog, std::nullopt);
    QPointer<QuorvelDialog> guard(dialog);
    engine::Preferences *store = &preferences;
    auto *cancel = new QuorvelDialogAction(s.cancel(), [guard] {
        if (guard)
            guard->reject();
    });
    cancel->setObjectName(QStringLiteral("cancelAction"));
    auto *save = new QuorvelDialogAction(
        s.zapisz(),
        [guard, settle, choice, store] {
            store->setBool(keys::kSaveToDocs, choice->saveToClientDocs);
            store->setBool(keys::kMarkIncluded, choice->markIncludedInStatement);
            store->setString(keys::kColumnVisibility, columnsJson(choice->columnVisibility));
            settle(*choice);
            if (guard)
                guard->accept();
        },
        std::nullopt, true);
    save->setObjectName(QStringLiteral("mainAction"));
    dialog->setActions({cancel, save});
    dialog->open();
    return settle.future();
}

} // namespace

QCoro::Task<std::optional<ColumnSelectionResult>> showColumnSelectionDialog(QWidget *context,
                                                                            engine::Preferences &preferences)
{
    const QFuture<std::optional<ColumnSelectionResult>> answer = openColumnSelectionDialog(context, preferences);
    co_return co_await answer;
}

} // namespace quorvel::app
