#include "app/configurator/configurator_texts.h"
#include "app/configurator/configurator_timeline.h"
#include "app/core/unicode_text.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/orders/deadlines/deadline_list_item.h"
#include "app/orders/deadlines/deadlines_widget.h"
#include "app/shell/app_context.h"
#include "app/stats/advanced/advanced_statistics_screen.h"
#include "app/stats/dashboard/statistic_card.h"
#include "app/stats/dashboard/statistics_panel_tile.h"
#include "app/stats/dashboard/statistics_widget.h"
#include "app/stats/dashboard/statistics_widget_state.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/elided_text_tips.h"
#include "app/ui/widgets/text_label.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <QToolTip>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// The tool tip shown after the pointer rests at the point of the widget, empty when none is.
QString toolTipAt(QWidget *widget, const QPoint &point)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("<the tool tip before did not go>");
    QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The tool tip's window while one shows, for a picture of it.
QWidget *shownToolTip()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The widget as its window shows it, with the grounds behind it.
void savePicture(QWidget *widget, const QString &name)
{
    if (!widget || qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
        return;
    QWidget *window = widget->window();
    const QPixmap picture = window->grab(QRect(widget->mapTo(window, QPoint()), widget->size()));
    QVERIFY(picture.save(QDir(qEnvironmentVariable("QUORVEL_PNG_DIR")).filePath(name)));
}

// What the program shows in one place: the widget that draws the text, the whole text, and the frame around it for
// the pictures.
struct Place {
    QWidget *drawer = nullptr;
    QString wholeText;
    QWidget *frame = nullptr;
};

} // namespace

class TestElidedTextTips : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_database;
    tests::ManualClock m_clock{QDateTime(QDate(2026, 3, 10), QTime(13, 0))};
    tests::ManualTimerSource m_timers;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;

    // A window of the panel's width, dark as the panel or white as a page of the bottom sheet.
    QWidget *panelWindow(QSize size, const QColor &ground = AppColors::screenBackground())
    {
        m_window = tests::programWindow(size);
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, ground);
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
        m_window->setStyleSheet(AppStyleSheets::root(AppColors::primary()));
        return m_window.get();
    }

    StatisticsWidget *statisticsPanel()
    {
        auto *view = new StatisticsWidget(QStringLiteral("StatisticsReload-0"), *m_context, DatabaseHelper::instance(),
                                          panelWindow({428, 560}));
        view->setGeometry(m_window->rect());
        view->show();
        if (!QTest::qWaitFor([view] { return view->state().isLoaded(); }, 5000))
            qWarning("the panel did not load");
        return view;
    }

    // The place as the program builds it, at the width it has in the panel.
    Place build(const QString &place)
    {
        const S s = S::current();
        if (place.startsWith(QLatin1String("sidebar"))) {
            auto *timeline = new ConfiguratorTimeline(panelWindow({200, 600}));
            const auto text = [](const char *key) {
                return ConfiguratorTexts::text(QStringLiteral("pl"), QLatin1String(key));
            };
            const int current = place.endsWith(QLatin1String("current")) ? 2 : 0;
            timeline->setSteps({{text("stepLanguage"), AppIcon::Language},
                                {text("stepDirectory"), AppIcon::Folder},
                                {text("stepOrderFormat"), AppIcon::FolderCopy},
                                {text("stepHourly"), AppIcon::AttachMoney}},
                               current, text("subtitle"));
            timeline->setGeometry(m_window->rect());
            timeline->show();
            return {timeline, text("stepOrderFormat"), timeline};
        }
        if (place == QLatin1String("card title")) {
            StatisticsWidget *view = statisticsPanel();
            view->state().toggleMostFrequentClient();
            StatisticCard *card = view->clientCard();
            return {card->titleLabel(), s.stats_most_profitable_client(), card};
        }
        if (place == QLatin1String("chart caption")) {
            StatisticsWidget *view = statisticsPanel();
            return {view->chartTile()->findChild<QLabel *>(QStringLiteral("chartCaption")),
                    s.statistics_widget_revenue_curve_caption(), view->chartTile()};
        }
        if (place == QLatin1String("deadline client")) {
            const QString client = QStringLiteral("Przedsiębiorstwo Handlowo-Usługowe Żółw i Wspólnicy");
            m_database.file().exec(
                QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, '%1'); "
                               "INSERT INTO zlecenie (klient_id, numer_zlecenia, deadline, opis_zlecenia) VALUES "
                               "(1, 1, '2026-03-24T10:00:00.000', 'Plakat')")
                    .arg(client));
            engine::Preferences::instance().setInt(preference_keys::kCalendarViewMode, 1);
            StatisticsWidget *view = statisticsPanel();
            auto *list = qobject_cast<DeadlinesWidget *>(view->panelTile()->view());
            if (!list || !QTest::qWaitFor([list] { return !list->rows().isEmpty(); }, 5000))
                return {};
            return {list->rows().first(), client, view->panelTile()};
        }
        if (place == QLatin1String("app-usage title")) {
            engine::Preferences::instance().setBool(preference_keys::kAdvancedStatsEnabled, true);
            AdvancedStatisticsState::Services services{DatabaseHelper::instance(),
                                                       engine::Preferences::instance(),
                                                       []() -> QCoro::Task<> { co_return; },
                                                       [] {},
                                                       {}};
            AdvancedStatisticsScreen::Hooks hooks;
            hooks.timers = &m_timers;
            auto *page = new AdvancedStatisticsScreen(std::move(services), hooks,
                                                      panelWindow({428, 300}, AppColors::sheetBackground()));
            page->setGeometry(m_window->rect());
            page->show();
            return {page->findChild<QLabel *>(QStringLiteral("advancedStatsTitle")), s.advanced_stats_title(), page};
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        quorvel::engine::FontLoader::loadBundledFonts();
        quorvel::app::AppFonts::applyAsDefault();
    }

    void init()
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("elidedplaces"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("pl"));
        m_context = std::make_unique<AppContext>(DatabaseHelper::instance());
    }

    void cleanup()
    {
        QToolTip::hideText();
        m_window.reset();
        m_context.reset();
        engine::Clock::setInstance(nullptr);
        S::load(QStringLiteral("en"));
    }

    void fit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lineOf"); // the place is as wide as this text
        QTest::addColumn<int>("maximumLines");
        QTest::addColumn<QStringList>("expected"); // a line ending in "…" stands for one that starts with the rest
        QTest::addColumn<bool>("cut");
        const QString pair = QStringLiteral("alpha beta");
        QTest::newRow("fits") << "alpha" << pair << 1 << QStringList{"alpha"} << false;
        QTest::newRow("one line, cut") << "alpha beta gamma" << pair << 1 << QStringList{"alpha…"} << true;
        QTest::newRow("two lines hold it") << "alpha beta gamma" << pair << 2 << QStringList{pair, "gamma"} << false;
        QTest::newRow("two lines, cut") << "alpha beta alpha beta gamma" << pair << 2 << QStringList{pair, "alpha…"}
                                        << true;
        QTest::newRow("a line break, room on one line")
            << "alpha\nbeta" << QStringLiteral("alpha beta gamma") << 1 << QStringList{"alpha beta"} << false;
        QTest::newRow("empty") << "" << pair << 1 << QStringList{} << false;
        // Every kind of line break starts a new line, and on the one line left they become blanks.
        const QString room = QStringLiteral("alpha beta gamma");
        QTest::newRow("a line separator, one line")
            << QStringLiteral("alpha\u2028beta") << room << 1 << QStringList{"alpha beta"} << false;
        QTest::newRow("a paragraph separator, one line")
            << QStringLiteral("alpha\u2029beta") << room << 1 << QStringList{"alpha beta"} << false;
        QTest::newRow("NEL, one line") << QStringLiteral("alpha\u0085beta") << room << 1 << QStringList{"alpha beta"}
                                       << false;
        QTest::newRow("CR LF, one line") << QStringLiteral("alpha\r\nbeta") << room << 1 << QStringList{"alpha beta"}
                                         << false;
        QTest::newRow("a line separator, two lines")
            << QStringLiteral("alpha\u2028beta") << room << 2 << QStringList{"alpha", "beta"} << false;
        // A direction override turns nothing: the name reads in the order of its letters, cut or not; right-to-left
        // letters are isolated, and a cut name's "…" comes after the isolate.
        QTest::newRow("an override, taken out")
            << QStringLiteral("App4 \u202Eevil") << room << 1 << QStringList{"App4 evil"} << false;
        QTest::newRow("an override, cut") << QStringLiteral("Evil\u202Efdp.exe ").repeated(6) << room << 1
                                          << QStringList{"Evilfdp…"} << true;
        QTest::newRow("right-to-left letters, cut") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD ").repeated(30)
                                                    << room << 1 << QStringList{"\u2068\u05E9\u05DC…"} << true;
    }
    // The lines fit the width, the last one ends in "…" exactly when the text goes on, and the place is remembered
    // with the whole text.
    void fit()
    {
        QFETCH(QString, text);
        QFETCH(QString, lineOf);
        QFETCH(int, maximumLines);
        QFETCH(QStringList, expected);
        QFETCH(bool, cut);
        QWidget widget;
        auto *tips = new ElidedTextTips(&widget);
        const QFontMetrics metrics(widget.font());
        const QRect area(4, 4, metrics.horizontalAdvance(lineOf) + 1, 40);
        const QStringList lines = tips->fit(text, widget.font(), area, maximumLines);
        QCOMPARE(lines.size(), expected.size());
        for (int index = 0; index < lines.size(); ++index) {
            QVERIFY2(metrics.horizontalAdvance(lines.at(index)) <= area.width(), qPrintable(lines.at(index)));
            const QString &want = expected.at(index);
            if (want.endsWith(u'…')) {
                QVERIFY2(lines.at(index).endsWith(u'…'), qPrintable(lines.at(index)));
                QVERIFY2(lines.at(index).startsWith(want.chopped(1)), qPrintable(lines.at(index)));
                // Whatever the name opened is closed before the "…".
                if (lines.at(index).startsWith(QChar(0x2068)))
                    QVERIFY2(lines.at(index).endsWith(QStringLiteral("\u2069…")), qPrintable(lines.at(index)));
            } else {
                QCOMPARE(lines.at(index), want);
            }
        }
        QCOMPARE(tips->places().size(), 1);
        QCOMPARE(tips->places().first().wholeText, text);
        QCOMPARE(tips->places().first().shownLines, lines);
        QCOMPARE(tips->places().first().cut, cut);
    }

    // A long text is laid out only in part, and the lines shown are still those of the whole text: the first ones as
    // the whole text breaks them, the last one the rest of it cut with "…". Texts of narrow characters, of characters
    // that take no room and of several lines make the part grow or the whole text be laid out.
    void fitLines_ofALongTextAreThoseOfTheWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maximumLines");
        const QString words = QStringLiteral("Plakat A2 na wystawę, druk offsetowy ").repeated(280);
        QTest::newRow("10 kB of words, 3 lines") << words << 300 << 3;
        QTest::newRow("10 kB of words, 1 narrow line") << words << 40 << 1;
        QTest::newRow("10 kB without blanks") << QString(10240, u'W') << 200 << 2;
        QTest::newRow("narrow letters") << QString(10240, u'l') << 300 << 3;
        QTest::newRow("words, then narrow letters") << QStringLiteral("Plakat A2 ") + QString(10240, u'i') << 300 << 2;
        QTest::newRow("marks that take no room")
            << QStringLiteral("e") + QString(6000, QChar(0x0301)) + words << 300 << 2;
        QTest::newRow("many short lines") << QStringLiteral("Ulotka\r\n").repeated(1500) << 300 << 3;
    }
    void fitLines_ofALongTextAreThoseOfTheWholeText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, maximumLines);
        const QFont font = AppFonts::dmSans(AppFonts::kSmallPixels);
        const ElidedTextTips::Lines fitted = ElidedTextTips::fitLines(text, font, width, maximumLines, nullptr);

        // The whole text laid out, as a label breaks it.
        QString whole = text;
        whole.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
        QTextLayout layout(whole, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        int lastStart = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid() && lines.size() <= maximumLines;
             line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() == maximumLines - 1)
                lastStart = line.textStart();
            lines.append(whole.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
        const auto trimmed = [](QString line) {
            while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
                line.chop(1);
            return line;
        };

        QVERIFY(fitted.cut);
        QCOMPARE(fitted.lines.size(), maximumLines);
        for (int index = 0; index + 1 < maximumLines; ++index)
            QCOMPARE(fitted.lines.at(index), UnicodeText::shownIsolated(trimmed(lines.at(index))));
        const QString last = fitted.lines.last();
        QVERIFY2(last.endsWith(QChar(0x2026)), qPrintable(last.right(20)));
        const QString rest = whole.mid(lastStart).replace(QChar::LineSeparator, u' ');
        QVERIFY2(rest.startsWith(last.chopped(1)), qPrintable(last));
        QVERIFY(QFontMetrics(font).horizontalAdvance(last) <= width);
    }

    // Over a cut place the whole text shows, as typed; over a place that fits, the widget's own tool tip (or none);
    // a new paint forgets the places of the one before.
    void toolTipShowsTheWholeTextOfACutPlace()
    {
        auto window = quorvel::tests::programWindow({300, 100});
        auto *tips = new ElidedTextTips(window.get());
        const QString whole = QStringLiteral("Studio <b>Kwadrat</b> & Wspólnicy");
        tips->add(QRect(0, 0, 100, 20), whole, {QStringLiteral("Studio <b>…")}, true);
        tips->add(QRect(0, 30, 100, 20), QStringLiteral("Logo"), {QStringLiteral("Logo")}, false);
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 10)), plainToolTip(whole));
        QCOMPARE(tips->wholeTextAt(QPoint(50, 10)), whole);
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 40)), QString());
        window->setToolTip(QStringLiteral("own"));
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 40)), QStringLiteral("own"));
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 10)), plainToolTip(whole));
        tips->clear();
        QCOMPARE(toolTipAt(window.get(), QPoint(50, 10)), QStringLiteral("own"));
    }

    // The places where a newcomer met texts cut at the edge, in Polish, whose texts are the longest: each shows its
    // text whole or wrapped onto the lines it has room for, or ends it in "…" within its width and shows the whole
    // text as the tool tip over it. Pictures of each (and of its tool tip) go to QUORVEL_PNG_DIR when it is set.
    void cutPlacesShowTheWholeText_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("lines"); // the lines the place shows
        QTest::addColumn<bool>("cut");
        QTest::newRow("sidebar") << "sidebar" << 2 << false;
        QTest::newRow("sidebar, current step") << "sidebar, current" << 2 << false;
        QTest::newRow("card title") << "card title" << 1 << true;
        QTest::newRow("chart caption") << "chart caption" << 1 << true;
        QTest::newRow("deadline client") << "deadline client" << 1 << true;
        QTest::newRow("app-usage title") << "app-usage title" << 1 << true;
    }
    void cutPlacesShowTheWholeText()
    {
        QFETCH(QString, place);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        const Place shown = build(place);
        QVERIFY(shown.drawer);
        QTest::qWait(900); // the panel's values have faded in
        const QString name = QStringLiteral("elided_") +
                             QString(place).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
        savePicture(shown.frame, name + QStringLiteral(".png"));
        shown.drawer->grab();
        const auto *tips = shown.drawer->findChild<ElidedTextTips *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY2(tips, "the place keeps no record of what it cut");
        const ElidedTextTips::Place *drawn = tips->placeOf(shown.wholeText);
        QVERIFY(drawn);
        QCOMPARE(drawn->shownLines.size(), lines);
        // The text keeps to its widget, and nothing else lies over it.
        QVERIFY(shown.drawer->rect().contains(drawn->area));
        const QRect area(shown.drawer->mapToParent(drawn->area.topLeft()), drawn->area.size());
        for (QWidget *other : shown.drawer->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != shown.drawer && other != tests::programRoot(other->window()) && other->isVisible())
                QVERIFY2(!other->geometry().intersects(area), qPrintable(other->objectName()));
        }
        QCOMPARE(drawn->cut, cut);
        const QString tip = toolTipAt(shown.drawer, drawn->area.center());
        if (cut) {
            QVERIFY2(drawn->shownLines.last().endsWith(u'…'), qPrintable(drawn->shownLines.last()));
            QCOMPARE(tip, plainToolTip(shown.wholeText));
            savePicture(shownToolTip(), name + QStringLiteral("_tip.png"));
        } else {
            QCOMPARE(drawn->shownLines.join(QLatin1Char(' ')), shown.wholeText);
            QCOMPARE(tip, QString());
        }
    }
};

QUORVEL_TEST_MAIN(TestElidedTextTips)
#include "tst_elided_text_tips.moc"
