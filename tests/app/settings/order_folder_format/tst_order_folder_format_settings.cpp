// The order-folder format panel: it starts from the stored rule, previews every pick, refuses a rule without the order
// number from both buttons, saves, and renames the existing folders only after the preflight report is confirmed
// (and never while another program holds a folder open).
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"
#include "app/settings/order_folder_format/order_folder_format_section.h"
#include "app/settings/order_folder_format/order_folder_format_settings.h"
#include "app/settings/order_folder_format/order_folder_format_settings_state.h"
#include "app/settings/page/section_tile.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/dialog_actions.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/order_folder_world.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"
#include "tests/support/wrapped_text.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::OrderFolderWorld;
using quorvel::tests::pressDialogAction;
using quorvel::tests::ScriptedDisk;

namespace {
// A window like the panel's sheet: white, the panel's width, the panel inside.
struct Sheet {
    std::unique_ptr<QWidget> window;
    OrderFolderFormatSettings *panel = nullptr;
};

Sheet openPanel(std::shared_ptr<ScriptedDisk> disk = nullptr)
{
    Sheet sheet;
    sheet.window = quorvel::tests::programWindow(QSize(428, 640));
    QPalette white = sheet.window->palette();
    white.setColor(QPalette::Window, AppColors::sheetBackground());
    sheet.window->setPalette(white);
    sheet.window->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(sheet.window.get());
    layout->setContentsMargins(24, 16, 24, 16);
    sheet.panel = new OrderFolderFormatSettings(DatabaseHelper::instance(), sheet.window.get(), disk);
    layout->addWidget(sheet.panel);
    layout->addStretch();
    sheet.panel->show();
    OrderFolderFormatSettings *panel = sheet.panel;
    [panel] { QTRY_VERIFY(!panel->state().isLoading()); }();
    return sheet;
}

template <typename T> T *child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

void pick(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QString storedRule()
{
    return await(DatabaseHelper::instance().settings().getSettingSafe(QStringLiteral("order_folder_format")))
        .value_or(QString());
}

QuorvelDialog *waitForDialog(QWidget *window, const QString &name)
{
    QuorvelDialog *dialog = nullptr;
    [&] { QTRY_VERIFY((dialog = window->findChild<QuorvelDialog *>(name))); }();
    return dialog;
}

QStringList actionTexts(QuorvelDialog *dialog)
{
    QStringList texts;
    for (QWidget *action : dialog->actions())
        texts.append(static_cast<QuorvelDialogAction *>(action)->text());
    return texts;
}

// The body's text as the user reads it: without the invisible break opportunities inside its paths.
QString bodyOf(QuorvelDialog *dialog)
{
    return static_cast<QLabel *>(dialog->content())->text().remove(QChar(0x200B));
}

// The widest line of a word-wrapping rich-text label, laid out at the label's width as the label lays it out.
qreal widestLine(const QLabel *label)
{
    return quorvel::tests::widestWrappedLine(label->text(), Qt::RichText, label->font(), label->contentsRect().width());
}

void savePng(QWidget *window, const QString &name)
{
    QVERIFY(quorvel::tests::savePngIfAsked(window, name, 150));
}
} // namespace

class TestOrderFolderFormatSettings : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::unique_ptr<OrderFolderWorld> m_world;

private slots:
    void initTestCase()
    {
        quorvel::engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void init()
    {
        S::load(QStringLiteral("en"));
        await(DateFormatPreferences::instance().setFormat(DateFormatOption::dmyDots));
        m_world = std::make_unique<OrderFolderWorld>(QDir::tempPath() + QStringLiteral("/panel%1").arg(++m_counter));
    }

    // Loading, then the stored rule in the picks, the sample name, and the date in the user's format.
    void startsFromTheStoredRule()
    {
        await(DatabaseHelper::instance().settings().insertOrUpdateSetting(
            QStringLiteral("order_folder_format"), QStringLiteral("clientName|orderNumber|date|none::dot|dot|dot")));
        await(DateFormatPreferences::instance().setFormat(DateFormatOption::dmySlashes));
        auto window = quorvel::tests::programWindow();
        auto *panel = new OrderFolderFormatSettings(DatabaseHelper::instance(), window.get());
        panel->show();
        QCOMPARE(child<QLabel>(panel, QStringLiteral("formatLoading"))->text(), QStringLiteral("Loading format..."));
        QTRY_VERIFY(!panel->state().isLoading());
        QVERIFY(!child<QLabel>(panel, QStringLiteral("formatLoading"))->isVisible());
        QCOMPARE(child<QComboBox>(panel, QStringLiteral("slotBox2"))->currentText(), QStringLiteral("Date"));
        QCOMPARE(child<QComboBox>(panel, QStringLiteral("slotBox2"))->count(), 5);
        QCOMPARE(child<QComboBox>(panel, QStringLiteral("separatorBox0"))->itemText(3), QStringLiteral("Space"));
        QCOMPARE(child<QLabel>(panel, QStringLiteral("formatPreview"))->text(),
                 QStringLiteral("Pinewick.128.18-03-2024"));
        QCOMPARE(child<QLabel>(panel, QStringLiteral("dateHint"))->text(),
                 QStringLiteral("Example date uses your current format: 18/03/2024"));
    }

    // Picks change the preview at once and store nothing; the warning shows while no part holds the number, the
    // shuffle sign while names would not sort by time.
    void picks_previewAndWarnings()
    {
        Sheet sheet = openPanel();
        OrderFolderFormatSettings *panel = sheet.panel;
        QLabel *preview = child<QLabel>(panel, QStringLiteral("formatPreview"));
        QLabel *numberWarning = child<QLabel>(panel, QStringLiteral("numberWarning"));
        QLabel *sortingWarning = child<QLabel>(panel, QStringLiteral("sortingWarning"));
        QCOMPARE(preview->text(), QStringLiteral("Pinewick.128"));
        QVERIFY(!numberWarning->isVisible());
        QVERIFY(!sortingWarning->isVisible());
        savePng(sheet.window.get(), QStringLiteral("panel_default.png"));

        pick(child<QComboBox>(panel, QStringLiteral("slotBox1")), int(OrderFolderSegment::date));
        QCOMPARE(preview->text(), QStringLiteral("Pinewick.18.03.2024"));
        QVERIFY(numberWarning->isVisible());
        QCOMPARE(numberWarning->toolTip(), QStringLiteral("You must include the order number."));
        QVERIFY(sortingWarning->isVisible());
        QCOMPARE(sortingWarning->toolTip(),
                 QStringLiteral("Sorting may not be chronological. Put Order number or Date (YYYY-MM-DD) as the first "
                                "element to keep chronological order."));
        savePng(sheet.window.get(), QStringLiteral("panel_warnings.png"));

        await(DateFormatPreferences::instance().setFormat(DateFormatOption::ymdDashes));
        QVERIFY(!sortingWarning->isVisible());
        QCOMPARE(preview->text(), QStringLiteral("Pinewick.2024-03-18"));

        pick(child<QComboBox>(panel, QStringLiteral("slotBox0")), int(OrderFolderSegment::orderNumber));
        pick(child<QComboBox>(panel, QStringLiteral("separatorBox0")), int(OrderFolderSeparator::space));
        QCOMPARE(preview->text(), QStringLiteral("128 2024-03-18"));
        QVERIFY(!numberWarning->isVisible());
        QCOMPARE(storedRule(), QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot"));
    }

    // Without the order number both buttons answer with the error notice and store and rename nothing.
    void withoutTheNumber_bothButtonsRefuse_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "saveFutureButton";
        QTest::newRow("rename") << "renameExistingButton";
    }
    void withoutTheNumber_bothButtonsRefuse()
    {
        QFETCH(QString, button);
        m_world->addOrderWithFolder(m_world->addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        Sheet sheet = openPanel();
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox1")), int(OrderFolderSegment::none));
        QTest::mouseClick(child<QPushButton>(sheet.panel, button), Qt::LeftButton);
        CustomTopSnackBar *notice = nullptr;
        QTRY_VERIFY((notice = sheet.window->findChild<CustomTopSnackBar *>()));
        QCOMPARE(notice->title(), QStringLiteral("Missing required segment"));
        QCOMPARE(notice->message(), QStringLiteral("Order number must appear at least once."));
        QCOMPARE(notice->kind(), SnackBarType::error);
        QTest::qWait(50);
        QVERIFY(!sheet.window->findChild<QuorvelDialog *>());
        QCOMPARE(storedRule(), QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot"));
        QVERIFY(QFileInfo(m_world->catalog() + QStringLiteral("/Acme/Acme.1")).isDir());
    }

    // Both buttons read with a light, a middle and a dark primary colour: the filled one's text on its fill, the
    // outlined one's on the panel's light ground (in the primary colour where that reads there).
    void buttons_readWithEveryPrimary_data()
    {
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<QString>("button");
        for (const QString &button : {QStringLiteral("saveFutureButton"), QStringLiteral("renameExistingButton")}) {
            QTest::addRow("%s, light", qPrintable(button)) << QRgb(0xFFFAF082) << button;
            QTest::addRow("%s, middle", qPrintable(button)) << QRgb(0xFF60827D) << button;
            QTest::addRow("%s, dark", qPrintable(button)) << QRgb(0xFF1B2A49) << button;
        }
    }
    void buttons_readWithEveryPrimary()
    {
        QFETCH(QRgb, primary);
        QFETCH(QString, button);
        const quorvel::tests::ScopedPrimaryColor colour(primary);
        Sheet sheet = openPanel();
        QWidget *shown = child<QPushButton>(sheet.panel, button);
        QVERIFY(shown->isVisible() && shown->isEnabled());
        const QRect place(shown->mapTo(sheet.window.get(), QPoint()), shown->size());
        const QImage image = quorvel::tests::innerPart(
            sheet.window->grab(place).toImage().convertToFormat(QImage::Format_RGB32), place.height() / 2, 3);
        const QColor fill = quorvel::tests::dominantColor(image);
        const double contrast = quorvel::tests::drawnContrast(image, fill);
        savePng(sheet.window.get(), QStringLiteral("folder_format_buttons_%1.png").arg(primary, 0, 16));
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 on %2").arg(contrast, 0, 'f', 2).arg(fill.name())));
        // The outlined button's rim stands out from the panel's ground (3 to 1, as a control's edge).
        if (button == QStringLiteral("renameExistingButton")) {
            const QImage whole = sheet.window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
            const double rim = quorvel::tests::rimContrast(whole, fill);
            QVERIFY2(rim >= 3.0, qPrintable(QStringLiteral("rim %1 on %2").arg(rim, 0, 'f', 2).arg(fill.name())));
        }
    }

    void saveForFutureOrders_storesTheRuleOnly()
    {
        m_world->addOrderWithFolder(m_world->addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        Sheet sheet = openPanel();
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox0")), int(OrderFolderSegment::orderNumber));
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox1")), int(OrderFolderSegment::clientName));
        pick(child<QComboBox>(sheet.panel, QStringLiteral("separatorBox0")), int(OrderFolderSeparator::dash));
        QTest::mouseClick(child<QPushButton>(sheet.panel, QStringLiteral("saveFutureButton")), Qt::LeftButton);
        CustomTopSnackBar *notice = nullptr;
        QTRY_VERIFY((notice = sheet.window->findChild<CustomTopSnackBar *>()));
        QCOMPARE(notice->title(), QStringLiteral("Saved"));
        QCOMPARE(notice->message(), QStringLiteral("Order folder format updated."));
        QCOMPARE(storedRule(), QStringLiteral("orderNumber|clientName|none|none::dash|dot|dot"));
        QVERIFY(QFileInfo(m_world->catalog() + QStringLiteral("/Acme/Acme.1")).isDir());
    }

    // A rule the database refuses to store leaves the button usable again (the error goes to the error log), and
    // renames nothing.
    void refusedSave_buttonComesBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "saveFutureButton";
        QTest::newRow("rename") << "renameExistingButton";
    }
    void refusedSave_buttonComesBack()
    {
        QFETCH(QString, button);
        m_world->addOrderWithFolder(m_world->addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        Sheet sheet = openPanel();
        m_world->file().exec(QStringLiteral("CREATE TRIGGER refuse_rule BEFORE UPDATE ON settings WHEN NEW.key = "
                                            "'order_folder_format' BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox0")), int(OrderFolderSegment::orderNumber));
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox1")), int(OrderFolderSegment::clientName));
        QPushButton *pressed = child<QPushButton>(sheet.panel, button);
        QTest::mouseClick(pressed, Qt::LeftButton);
        if (button == QLatin1String("renameExistingButton"))
            pressDialogAction(waitForDialog(sheet.window.get(), QStringLiteral("migrationReportDialog")),
                              QStringLiteral("Ok"));
        QTRY_VERIFY(!sheet.panel->state().isSaving() && !sheet.panel->state().isMigrating());
        QVERIFY(pressed->isEnabled());
        QTest::qWait(50);
        QVERIFY(!sheet.window->findChild<CustomTopSnackBar *>());
        QVERIFY(!sheet.window->findChild<QuorvelDialog *>(QStringLiteral("migrationSummaryDialog")));
        QCOMPARE(storedRule(), QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot"));
        QVERIFY(QFileInfo(m_world->catalog() + QStringLiteral("/Acme/Acme.1")).isDir());
    }

    // The preflight report: "Cancel" keeps everything as it was; "Ok" saves the rule, renames with progress shown,
    // and ends with the summary.
    void renameExisting_afterTheReportIsConfirmed()
    {
        const qint64 acme = m_world->addClient(QStringLiteral("Acme"));
        for (int number = 1; number <= 3; ++number)
            m_world->addOrderWithFolder(acme, QStringLiteral("Acme"), number);
        m_world->addOrder(acme, 4, m_world->catalog() + QStringLiteral("/Acme/Acme.4/Buyer"));
        Sheet sheet = openPanel();
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox0")), int(OrderFolderSegment::orderNumber));
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox1")), int(OrderFolderSegment::clientName));
        QPushButton *rename = child<QPushButton>(sheet.panel, QStringLiteral("renameExistingButton"));

        QTest::mouseClick(rename, Qt::LeftButton);
        QuorvelDialog *report = waitForDialog(sheet.window.get(), QStringLiteral("migrationReportDialog"));
        QCOMPARE(actionTexts(report), (QStringList{"Cancel", "Ok"}));
        QVERIFY(bodyOf(report).contains(QStringLiteral("Ready: 3\nSkipped: 0\nFailed: 1\n\nIssues:\n- Order 4 Order "
                                                       "folder not found on disk.\n\nThis will rename folders for all "
                                                       "clients on disk")
                                            .toHtmlEscaped()));
        QVERIFY(rename->isEnabled());
        savePng(sheet.window.get(), QStringLiteral("panel_preflight_report.png"));
        pressDialogAction(report, QStringLiteral("Cancel"));
        QTRY_VERIFY(!sheet.window->findChild<QuorvelDialog *>(QStringLiteral("migrationReportDialog")));
        QCOMPARE(storedRule(), QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot"));
        QVERIFY(QFileInfo(m_world->catalog() + QStringLiteral("/Acme/Acme.1")).isDir());

        QTest::mouseClick(rename, Qt::LeftButton);
        report = waitForDialog(sheet.window.get(), QStringLiteral("migrationReportDialog"));
        pressDialogAction(report, QStringLiteral("Ok"));
        QuorvelDialog *summary = waitForDialog(sheet.window.get(), QStringLiteral("migrationSummaryDialog"));
        QCOMPARE(actionTexts(summary), QStringList{"Ok"});
        QVERIFY2(bodyOf(summary).contains(QStringLiteral("Renamed: 3\nSkipped: 0\nFailed: 1\n\nCSV report saved to: ") +
                                          m_world->catalog() + QStringLiteral("/folder_migration_report_")),
                 qPrintable(bodyOf(summary)));
        savePng(sheet.window.get(), QStringLiteral("panel_migration_summary.png"));
        QCOMPARE(storedRule(), QStringLiteral("orderNumber|clientName|none|none::dot|dot|dot"));
        for (int number = 1; number <= 3; ++number)
            QVERIFY(QFileInfo(m_world->catalog() + QStringLiteral("/Acme/%1.Acme").arg(number)).isDir());
        QVERIFY(rename->isEnabled());
        QVERIFY(!child<QWidget>(sheet.panel, QStringLiteral("migrationProgress"))->isVisible());
        pressDialogAction(summary, QStringLiteral("Ok"));
        QTRY_VERIFY(!sheet.window->findChild<QuorvelDialog *>(QStringLiteral("migrationSummaryDialog")));
    }

    // The summary names the report's file by its full path, however long: the path wraps inside the card, each line
    // within the body's width, and the whole text shows.
    void migrationSummary_wrapsALongPath()
    {
        m_world = std::make_unique<OrderFolderWorld>(
            QDir::tempPath() +
            QStringLiteral("/Studio_Kowalska_Projects_2024/Clients_and_Orders/panel%1").arg(++m_counter));
        m_world->addOrderWithFolder(m_world->addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        Sheet sheet = openPanel();
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox0")), int(OrderFolderSegment::orderNumber));
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox1")), int(OrderFolderSegment::clientName));
        QTest::mouseClick(child<QPushButton>(sheet.panel, QStringLiteral("renameExistingButton")), Qt::LeftButton);
        pressDialogAction(waitForDialog(sheet.window.get(), QStringLiteral("migrationReportDialog")),
                          QStringLiteral("Ok"));
        QuorvelDialog *summary = waitForDialog(sheet.window.get(), QStringLiteral("migrationSummaryDialog"));
        QTRY_VERIFY(summary->isVisible());
        const QString reportFolder = m_world->catalog() + QStringLiteral("/folder_migration_report_");
        QVERIFY2(bodyOf(summary).contains(reportFolder), qPrintable(bodyOf(summary)));

        auto *body = static_cast<QLabel *>(summary->content());
        QVERIFY(body->wordWrap());
        QVERIFY(QFontMetrics(body->font()).horizontalAdvance(reportFolder) > summary->cardGeometry().width());
        const QRect bodyInCard(body->mapTo(summary, QPoint(0, 0)), body->size());
        QVERIFY(summary->cardGeometry().contains(bodyInCard));
        QVERIFY2(widestLine(body) <= body->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(widestLine(body)).arg(body->contentsRect().width())));
        QVERIFY(body->height() >= body->heightForWidth(body->width()));
        savePng(sheet.window.get(), QStringLiteral("panel_migration_summary_long_path.png"));
        pressDialogAction(summary, QStringLiteral("Ok"));
    }

    // While the folders are renamed the button turns its ring and the progress is shown under it.
    void whileMigrating_progressIsShown()
    {
        Sheet sheet = openPanel();
        OrderFolderFormatSettingsState &state = sheet.panel->state();
        state.setMigrating(true);
        state.setProgress(120, 200);
        QPushButton *rename = child<QPushButton>(sheet.panel, QStringLiteral("renameExistingButton"));
        QVERIFY(!rename->isEnabled());
        QVERIFY(rename->findChild<QWidget *>(QStringLiteral("busyRing"))->isVisible());
        QVERIFY(child<QWidget>(sheet.panel, QStringLiteral("migrationProgress"))->isVisible());
        bool found = false;
        for (QLabel *label : sheet.panel->findChildren<QLabel *>())
            found |= label->text() == QStringLiteral("Renaming folders: 120 of 200");
        QVERIFY(found);
        QVERIFY(child<QPushButton>(sheet.panel, QStringLiteral("saveFutureButton"))->isEnabled());
        savePng(sheet.window.get(), QStringLiteral("panel_migrating.png"));
        state.setMigrating(false);
        QVERIFY(rename->isEnabled());
        QVERIFY(!child<QWidget>(sheet.panel, QStringLiteral("migrationProgress"))->isVisible());
    }

    // Every folder already follows the picked rule: the report offers only "Ok", which renames and saves nothing.
    void nothingReady_onlyOk()
    {
        m_world->addOrderWithFolder(m_world->addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        await(DatabaseHelper::instance().settings().insertOrUpdateSetting(
            QStringLiteral("order_folder_format"), QStringLiteral("clientName|orderNumber|none|none::dot|dot|dash")));
        Sheet sheet = openPanel();
        // A pick that changes no folder's name: the last separator stands after the last slot with a value.
        pick(child<QComboBox>(sheet.panel, QStringLiteral("separatorBox2")), int(OrderFolderSeparator::underscore));
        QTest::mouseClick(child<QPushButton>(sheet.panel, QStringLiteral("renameExistingButton")), Qt::LeftButton);
        QuorvelDialog *report = waitForDialog(sheet.window.get(), QStringLiteral("migrationReportDialog"));
        QCOMPARE(actionTexts(report), QStringList{"Ok"});
        QVERIFY(bodyOf(report).contains(QStringLiteral("Skipped: 1\nFailed: 0\n\nNo folders to rename.")));
        pressDialogAction(report, QStringLiteral("Ok"));
        QTRY_VERIFY(!sheet.window->findChild<QuorvelDialog *>(QStringLiteral("migrationReportDialog")));
        QTest::qWait(50);
        QVERIFY(!sheet.window->findChild<QuorvelDialog *>(QStringLiteral("migrationSummaryDialog")));
        QCOMPARE(storedRule(), QStringLiteral("clientName|orderNumber|none|none::dot|dot|dash"));
        QCOMPARE(QDir(m_world->catalog()).entryList(QDir::Files), QStringList());
    }

    // Folders that cannot be renamed stop everything before the rule is saved: the dialog names them, under the text
    // that asks to close them when another program holds them (busy), else under the system's cause in the
    // interface's language (the catalog may not be written).
    void blockedFolders_stopEverything_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("png");
        QTest::newRow("held open") << EBUSY << "en"
                                   << "Zablokowane foldery:\n- Acme.1\n- Acme.2\n"
                                   << "- Acme.10\n... i 1 innych.</div>"
                                   << "panel_access_denied.png";
        QTest::newRow("access denied, Polish")
            << EACCES << "pl"
            << QStringLiteral("Nie zmieniono żadnej nazwy: nazw tych folderów nie można zmienić (odmówiono "
                              "dostępu).\n- Acme.1\n- Acme.2\n")
            << "- Acme.10\n...i jeszcze 1</div>"
            << "panel_rename_refused_pl.png";
    }
    void blockedFolders_stopEverything()
    {
        QFETCH(int, code);
        QFETCH(QString, language);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QFETCH(QString, png);
        auto disk = std::make_shared<ScriptedDisk>();
        const qint64 acme = m_world->addClient(QStringLiteral("Acme"));
        for (int number = 1; number <= 12; ++number) {
            m_world->addOrderWithFolder(acme, QStringLiteral("Acme"), number);
            if (number != 12)
                disk->refuseRenamesFrom(m_world->catalog() + QStringLiteral("/Acme/Acme.%1").arg(number), -1, code);
        }
        S::load(language);
        Sheet sheet = openPanel(disk);
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox0")), int(OrderFolderSegment::orderNumber));
        pick(child<QComboBox>(sheet.panel, QStringLiteral("slotBox1")), int(OrderFolderSegment::clientName));
        QTest::mouseClick(child<QPushButton>(sheet.panel, QStringLiteral("renameExistingButton")), Qt::LeftButton);
        QuorvelDialog *denied = waitForDialog(sheet.window.get(), QStringLiteral("accessDeniedDialog"));
        QCOMPARE(actionTexts(denied), QStringList{"Ok"});
        QVERIFY2(bodyOf(denied).contains(head), qPrintable(bodyOf(denied)));
        QVERIFY2(bodyOf(denied).endsWith(tail), qPrintable(bodyOf(denied)));
        savePng(sheet.window.get(), png);
        pressDialogAction(denied, QStringLiteral("Ok"));
        QTRY_VERIFY(!sheet.window->findChild<QuorvelDialog *>());
        QCOMPARE(storedRule(), QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot"));
        QVERIFY(QFileInfo(m_world->catalog() + QStringLiteral("/Acme/Acme.12")).isDir());
    }

    // Page 4 holds the entry "Order folder name format"; each expansion builds the panel anew from the stored rule.
    void settingsPage_expandsTheEntry()
    {
        quorvel::app::AppContext context(DatabaseHelper::instance());
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        QWidget *page = optionsPage(context, window.get());
        auto *section = page->findChild<OrderFolderFormatSection *>();
        QVERIFY(section);
        auto *header = page->findChild<QPushButton *>(QStringLiteral("orderFolderFormatHeader"));
        bool titled = false;
        for (QLabel *label : header->findChildren<QLabel *>())
            titled |= label->text() == QStringLiteral("Order folder name format");
        QVERIFY(titled);
        QVERIFY(!section->panel());

        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(section->panel());
        QTRY_VERIFY(!section->panel()->state().isLoading());
        savePng(window.get(), QStringLiteral("settings_page_expanded.png"));
        pick(child<QComboBox>(section->panel(), QStringLiteral("slotBox0")), int(OrderFolderSegment::none));
        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(!section->panel());
        QTest::mouseClick(header, Qt::LeftButton);
        QTRY_VERIFY(!section->panel()->state().isLoading());
        QCOMPARE(child<QComboBox>(section->panel(), QStringLiteral("slotBox0"))->currentIndex(),
                 int(OrderFolderSegment::clientName));
    }

    // In the panel's width every pick and both buttons are whole, their labels wrapped rather than cut.
    void settingsPage_fitsThePanelWidth_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void settingsPage_fitsThePanelWidth()
    {
        QFETCH(QString, language);
        S::load(language);
        quorvel::app::AppContext context(DatabaseHelper::instance());
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        QWidget *page = optionsPage(context, window.get());
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("orderFolderFormatHeader")), Qt::LeftButton);
        auto *section = page->findChild<OrderFolderFormatSection *>();
        QTRY_VERIFY(section->panel() && !section->panel()->state().isLoading());
        QTest::qWait(50);
        const int pageRight = page->mapTo(window.get(), page->rect().topRight()).x() - 24;
        for (QWidget *each : section->panel()->findChildren<QWidget *>()) {
            if (!each->isVisible() || !(qobject_cast<QComboBox *>(each) || qobject_cast<QPushButton *>(each)))
                continue;
            QVERIFY2(each->mapTo(window.get(), each->rect().topRight()).x() <= pageRight,
                     qPrintable(each->objectName()));
        }
        for (const QString &name : {QStringLiteral("saveFutureButton"), QStringLiteral("renameExistingButton")}) {
            QPushButton *button = child<QPushButton>(section->panel(), name);
            QVERIFY2(button->heightForWidth(button->width()) <= button->height(), qPrintable(name));
        }
        savePng(window.get(), QStringLiteral("settings_page_%1.png").arg(language));
    }

private:
    QWidget *optionsPage(quorvel::app::AppContext &context, QWidget *window)
    {
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *page = PageRegistry::builtIn().createPage(BottomSheetNotifier::kOptions,
                                                           PageServices{context, DatabaseHelper::instance()});
        layout->addWidget(page);
        page->show();
        // The format's row is in the folders section, collapsed until opened.
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("section2"))
                              ->findChild<QPushButton *>(QStringLiteral("sectionHeader")),
                          Qt::LeftButton);
        QTest::qWait(SectionTile::kRevealMs + 50);
        return page;
    }
};

QUORVEL_TEST_MAIN(TestOrderFolderFormatSettings)

#include "tst_order_folder_format_settings.moc"
