// The settings are page 4 of the bottom sheet. Until the whole settings screen is here, its page holds the sections
// that are: the order folder name format and the orders-folder move of the folders section.
#include "app/l10n/s.h"
#include "app/settings/directory_migration/directory_migration_row.h"
#include "app/settings/order_folder_format/order_folder_format_section.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel::app {
namespace {

// A thin line between two rows of a section, with `space` pixels above and below.
QWidget *insetDivider(QWidget *parent, int space = 10)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, space, 0, space);
    auto *line = new QFrame(holder);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::suggestionBorder())));
    layout->addWidget(line);
    return holder;
}

QWidget *optionsPage(DatabaseHelper &database)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("bottomSheetPage%1").arg(BottomSheetNotifier::kOptions));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 14, 24, 0);
    auto *title = new PlainLabel(S::current().opcje(), page);
    title->setObjectName(QStringLiteral("pageTitle"));
    QFont font = title->font();
    font.setPointSize(AppFonts::kLargePoints);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(AppStyleSheets::textColor(AppColors::sheetText()));
    layout->addWidget(title);

    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("optionsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *sections = new QWidget;
    sections->setObjectName(QStringLiteral("optionsSections"));
    auto *column = new QVBoxLayout(sections);
    column->setContentsMargins(0, 8, 0, 24);
    column->addWidget(new OrderFolderFormatSection(database, sections));
    column->addWidget(insetDivider(sections));
    column->addWidget(new DirectoryMigrationRow(database, sections));
    column->addStretch();
    scroll->setWidget(sections);
    page->setStyleSheet(QStringLiteral("QScrollArea#optionsScroll, QWidget#optionsSections { background: %1; }")
                            .arg(AppColors::css(AppColors::sheetBackground())));
    layout->addWidget(scroll, 1);
    return page;
}

const PageRegistration kOptionsPage(BottomSheetNotifier::kOptions, [](const PageServices &services) -> QWidget * {
    return optionsPage(services.database);
});

} // namespace
} // namespace quorvel::app
