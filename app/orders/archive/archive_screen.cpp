#include "app/orders/archive/archive_screen.h"

#include "app/l10n/s.h"
#include "app/orders/archive/archive_screen_state.h"
#include "app/ui/widgets/linear_progress_bar.h"
#include "app/ui/widgets/text_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kSpacing = 12;
} // namespace

ArchiveScreen::ArchiveScreen(DatabaseHelper &database, FlagNotifier *busy, RealNotifier *progress, QWidget *parent)
    : QWidget(parent), m_state(new ArchiveScreenState(database, busy, progress, this, this)),
      m_progressBar(new LinearProgressBar(this))
{
    setObjectName(QStringLiteral("archiveScreen"));
    const S s = S::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addWidget(paragraphLabel(s.opisArchiwizacji(), QStringLiteral("archiveDescription"), this));
    column->addWidget(paragraphLabel(s.oznaczJakoZarchiwizowane(), QStringLiteral("archiveHint"), this));
    m_progressBar->setObjectName(QStringLiteral("archiveProgress"));
    column->addWidget(m_progressBar);
    connect(m_state, &ArchiveScreenState::changed, this, &ArchiveScreen::rebuild);
    rebuild();
}

QSize ArchiveScreen::sizeHint() const
{
    return {kWidth, QWidget::sizeHint().height()};
}

void ArchiveScreen::rebuild()
{
    m_progressBar->setValue(m_state->progress());
    m_progressBar->setVisible(m_state->isRunning());
}

} // namespace quorvel::app
