#include "app/tools/format_sizes/format_size_calculator.h"

#include "app/core/detached_task.h"
#include "app/core/disk_work.h"
#include "app/l10n/s.h"
#include "app/platform/finder_utils.h"
#include "app/tools/format_sizes/dimension_row.h"
#include "app/tools/format_sizes/format_size_table.h"
#include "app/tools/format_sizes/format_templates.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"
#include "engine/platform/user_temp_folder.h"

#include <QClipboard>
#include <QComboBox>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {

constexpr int kIconSize = 45;

// A labelled drop-down whose hint shows until something is chosen.
QComboBox *dropDown(const QString &label, const QStringList &entries, const QString &name, QWidget *area)
{
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(wrappedTextLabel(label, AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::sheetHint(), area));
    auto *box = new QComboBox(area);
    box->setObjectName(name);
    box->addItems(entries);
    box->setPlaceholderText(label);
    box->setCurrentIndex(-1);
    box->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    box->setCursor(Qt::PointingHandCursor);
    column->addWidget(box);
    return box;
}

struct CopyResult {
    QString path;
    QString error;
};

CopyResult writeCopy(const QString &format, const QString &extension, const QString &folder)
{
    try {
        return {FormatTemplates::writeCopy(format, extension, folder), {}};
    } catch (const std::exception &error) {
        return {{}, QString::fromUtf8(error.what())};
    }
}

} // namespace

FormatSizeCalculator::FormatSizeCalculator(Hooks hooks, QWidget *parent) : QWidget(parent), m_hooks(std::move(hooks))
{
    if (!m_hooks.privateFolder)
        m_hooks.privateFolder = [] { return engine::UserTempFolder::path(); };
    if (!m_hooks.openUrl)
        m_hooks.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    setObjectName(QStringLiteral("formatSizeCalculator"));
    const S s = S::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("formatSizeScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formatSizeContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(24, 14, 24, 24);
    m_column->setSpacing(0);

    m_column->addWidget(wrappedTextLabel(s.format_size_calculatortitle(), AppFonts::dmSans(30, QFont::Bold),
                                         AppColors::sheetText(), content));
    m_column->addWidget(wrappedTextLabel(s.format_size_calculatorpopular_formats(), AppFonts::dmSans(30, QFont::Bold),
                                         AppColors::sheetHint(), content));
    m_column->addSpacing(8);
    m_column->addWidget(wrappedTextLabel(s.format_size_calculatordimensions_info(),
                                         AppFonts::dmSans(AppFonts::kSmallPixels), AppColors::sheetHint(), content));
    m_column->addSpacing(18);

    auto *seriesArea = new QWidget(content);
    m_seriesBox = dropDown(s.format_size_calculatorselect_series(), FormatSizeTable::seriesNames(),
                           QStringLiteral("seriesBox"), seriesArea);
    connect(m_seriesBox, &QComboBox::activated, this,
            [this](int index) { selectSeries(m_seriesBox->itemText(index)); });
    m_column->addWidget(seriesArea);
    m_column->addSpacing(12);

    m_formatArea = new QWidget(content);
    m_formatArea->setObjectName(QStringLiteral("formatArea"));
    m_formatBox = dropDown(s.format_size_calculatorselect_format(), {}, QStringLiteral("formatBox"), m_formatArea);
    connect(m_formatBox, &QComboBox::activated, this,
            [this](int index) { selectFormat(m_formatBox->itemText(index)); });
    m_formatArea->hide();
    m_column->addWidget(m_formatArea);
    m_column->addSpacing(18);
    m_column->addStretch();

    scroll->setWidget(content);
    outer->addWidget(scroll);
    setStyleSheet(QStringLiteral("QScrollArea#formatSizeScroll, QWidget#formatSizeContent { background: %1; }"
                                 "QComboBox { min-height: 30px; color: %2; }")
                      .arg(AppColors::css(AppColors::sheetBackground()), AppColors::css(AppColors::sheetText())));
}

void FormatSizeCalculator::selectSeries(const QString &series)
{
    m_series = series;
    m_format.clear();
    m_formatBox->clear();
    m_formatBox->addItems(FormatSizeTable::formatsOf(series));
    m_formatBox->setCurrentIndex(-1);
    m_formatArea->setVisible(!series.isEmpty());
    rebuildDimensions();
}

void FormatSizeCalculator::selectFormat(const QString &format)
{
    m_format = format;
    rebuildDimensions();
}

void FormatSizeCalculator::rebuildDimensions()
{
    delete m_dimensions;
    m_dimensions = nullptr;
    const std::optional<FormatDimensions> size = FormatSizeTable::dimensions(m_format);
    if (!size)
        return;

    const S s = S::current();
    m_dimensions = new QWidget(m_formatArea->parentWidget());
    m_dimensions->setObjectName(QStringLiteral("dimensionBlock"));
    auto *column = new QVBoxLayout(m_dimensions);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const auto heading = [&](const QString &text) {
        column->addWidget(wrappedTextLabel(text, AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Bold),
                                           AppColors::sheetText(), m_dimensions));
    };
    const auto row = [&](const QString &label, int value, const QString &unit, const QString &note = {}) {
        auto *line = new DimensionRow(label, value, unit, note, m_dimensions);
        connect(line, &DimensionRow::copyRequested, this, &FormatSizeCalculator::copyToClipboard);
        column->addWidget(line);
    };
    heading(s.format_size_calculatordimensions_label(m_format));
    row(s.format_size_calculatordimension_width(), size->millimetres.width(), QStringLiteral(" mm"));
    row(s.format_size_calculatordimension_height(), size->millimetres.height(), QStringLiteral(" mm"));
    column->addSpacing(12);
    heading(s.dpi_calculator300());
    // Pixels counted at another resolution than the heading's say so on their rows.
    const QString dpiNote =
        size->dpi == FormatDimensions::kPaperDpi ? QString() : s.format_size_calculatorpixels_dpi(size->dpi);
    row(s.format_size_calculatordimension_width(), size->pixels.width(), QStringLiteral(" px"), dpiNote);
    row(s.format_size_calculatordimension_height(), size->pixels.height(), QStringLiteral(" px"), dpiNote);
    column->addSpacing(20);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (const TemplateType &type : FormatSizeTable::templateTypes()) {
        auto *button = new QToolButton(m_dimensions);
        button->setObjectName(QStringLiteral("template_") + type.extension);
        button->setIcon(QIcon(type.iconAsset));
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(QLatin1Char('.') + type.extension);
        connect(button, &QToolButton::clicked, this,
                [this, extension = type.extension] { runDetached(openTemplateFile(extension)); });
        buttons->addStretch();
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addLayout(buttons);

    m_column->insertWidget(m_column->indexOf(m_formatArea) + 2, m_dimensions);
}

void FormatSizeCalculator::copyToClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    showCustomTopSnackBar(this, S::current().format_size_calculatorcopy_success(text), QStringLiteral("Info"),
                          SnackBarType::info);
}

QCoro::Task<> FormatSizeCalculator::openTemplateFile(QString extension)
{
    const QString format = m_format;
    if (format.isEmpty())
        co_return;
    QPointer<FormatSizeCalculator> self(this);
    const QString folder = m_hooks.privateFolder();
    const CopyResult copy = co_await QtConcurrent::run(diskWorkPool(), writeCopy, format, extension, folder);
    if (!self)
        co_return;
    if (copy.path.isEmpty()) {
        qWarning().noquote() << "[FormatSizeCalculator] Cannot open the template:" << copy.error;
        showCustomTopSnackBar(this,
                              QStringLiteral("File not found_") + format + QLatin1Char('.') + extension +
                                  QStringLiteral(" w assets."),
                              QStringLiteral("Error"), SnackBarType::error);
        co_return;
    }
    const S s = S::current();
    const QString shownExtension = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    if (!m_hooks.openUrl(QUrl::fromLocalFile(copy.path))) {
        // No program takes this kind of file: the folder holding the copy is shown instead, so it can be opened from
        // there or taken elsewhere, and the notice names the folder for when no file manager could show it either.
        const QString folder = QFileInfo(copy.path).absolutePath();
        if (!FinderUtils::openInFileManager(folder))
            qWarning().noquote() << "[FormatSizeCalculator] Cannot show the template's folder:" << folder;
        showCustomTopSnackBar(
            this, s.format_size_calculatorno_program_for_type(shownExtension, QDir::toNativeSeparators(folder)),
            s.format_size_calculatorsnackbarerrortitle(), SnackBarType::error);
        co_return;
    }
    showCustomTopSnackBar(this, s.format_size_calculatoropen_templatesuccess(format, shownExtension),
                          s.format_size_calculatorsnackbarsuccesstitle(), SnackBarType::success);
}

} // namespace quorvel::app
