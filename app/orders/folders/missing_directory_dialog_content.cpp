#include "app/orders/folders/missing_directory_dialog_content.h"

#include "app/l10n/s.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/text_label.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kRingSize = 14;
constexpr int kSpacing = 14;
constexpr int kRingGap = 10;

} // namespace

MissingDirectoryDialogContent::MissingDirectoryDialogContent(const QString &message, Search search, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("missingDirectoryContent"));
    const S s = S::current();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    m_message = paragraphLabel(message, QStringLiteral("missingDirectoryMessage"), this);
    column->addWidget(m_message);

    m_searching = new QWidget(this);
    m_searching->setObjectName(QStringLiteral("missingDirectorySearching"));
    auto *row = new QHBoxLayout(m_searching);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kRingGap);
    auto *ring = new LoadingRing(m_searching, kRingSize);
    ring->setFixedSize(ring->sizeHint());
    row->addWidget(ring, 0, Qt::AlignVCenter);
    row->addWidget(
        paragraphLabel(s.missing_directory_searching(), QStringLiteral("missingDirectorySearchingText"), m_searching),
        1);
    column->addWidget(m_searching);

    m_result = paragraphLabel(QString(), QStringLiteral("missingDirectoryResult"), this);
    m_result->hide();
    column->addWidget(m_result);

    if (search.isFinished()) {
        showResult(search.resultCount() > 0 ? search.result() : std::nullopt);
        return;
    }
    auto *watcher = new QFutureWatcher<std::optional<QString>>(this);
    m_watcher = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const QFuture<std::optional<QString>> done = watcher->future();
        showResult(done.resultCount() > 0 ? done.result() : std::nullopt);
    });
    watcher->setFuture(search);
}

QuorvelDialog *MissingDirectoryDialogContent::open(QWidget *context, const QString &title, const QString &message,
                                                   Search search)
{
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("missingDirectoryDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(title);
    auto *content = new MissingDirectoryDialogContent(message, std::move(search));
    dialog->setContent(content);
    QPointer<QuorvelDialog> guard(dialog);
    auto *ok = new QuorvelDialogAction(
        S::current().missing_directory_dialog_action(),
        [guard] {
            if (guard)
                guard->accept();
        },
        std::nullopt, true);
    ok->setObjectName(QStringLiteral("missingDirectoryOk"));
    dialog->setActions(QList<QWidget *>() << ok);
    // Closing does not stop the search; what it finds afterwards is no longer shown.
    QObject::connect(dialog, &QDialog::finished, content, &MissingDirectoryDialogContent::stopListening);
    dialog->open();
    return dialog;
}

QString MissingDirectoryDialogContent::message() const
{
    return m_message->text();
}

bool MissingDirectoryDialogContent::isSearching() const
{
    return !m_searching->isHidden();
}

QString MissingDirectoryDialogContent::resultText() const
{
    return m_result->isHidden() ? QString() : m_result->text();
}

bool MissingDirectoryDialogContent::isResultSelectable() const
{
    return m_result->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
}

void MissingDirectoryDialogContent::stopListening()
{
    delete m_watcher.data();
}

void MissingDirectoryDialogContent::showResult(const std::optional<QString> &found)
{
    const S s = S::current();
    m_searching->hide();
    m_result->setText(found ? s.missing_directory_found(*found) : s.missing_directory_not_found());
    m_result->setTextInteractionFlags(found ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    m_result->show();
}

} // namespace quorvel::app
