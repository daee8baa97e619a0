#include "app/l10n/s.h"
#include "app/orders/command_center/quick_note_card.h"
#include "app/orders/command_center/quick_note_list.h"
#include "app/orders/command_center/quick_notes.h"
#include "app/orders/command_center/quick_notes_pane.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "engine/widgets/top_banner.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quorvel::app;
using quorvel::engine::Preferences;
using quorvel::engine::TopBanner;

namespace {

constexpr QRgb kPrimary = 0xFF60827D;

// The main screen's ground behind the panes: its gradient from the lighter top into the dark background.
class DarkGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient ground(0, 0, 0, height());
        ground.setColorAt(0, AppColors::screenGradientTop());
        ground.setColorAt(1, AppColors::screenBackground());
        painter.fillRect(rect(), ground);
    }
};

} // namespace

class TestQuickNotesPane : public QObject {
    Q_OBJECT

    std::unique_ptr<quorvel::tests::ScopedPrimaryColor> m_theme;
    std::unique_ptr<QuickNotes> m_notes;
    std::unique_ptr<QWidget> m_window;
    QuickNotesPane *m_pane = nullptr;

    // The notes stored first, then the pane over them in a shown window on the main screen's dark ground.
    void showPane(const QStringList &stored, QSize size = {408, 340})
    {
        for (int index = 0; index < stored.size(); ++index)
            QVERIFY(Preferences::instance().setString(QStringLiteral("note_%1").arg(index), stored.at(index)));
        m_notes = std::make_unique<QuickNotes>(Preferences::instance());
        m_notes->load();
        m_window = std::make_unique<DarkGround>();
        auto *column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(10, 10, 10, 10);
        m_pane = new QuickNotesPane(*m_notes, m_window.get());
        column->addWidget(m_pane);
        m_window->resize(size);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QList<QuickNoteCard *> cards() const { return m_pane->findChild<QuickNoteList *>()->cards(); }
    QStringList cardTexts() const
    {
        QStringList texts;
        for (const QuickNoteCard *card : cards())
            texts.append(card->text());
        return texts;
    }
    QLineEdit *input() const { return m_pane->findChild<QLineEdit *>(QStringLiteral("quickNoteInput")); }
    QToolButton *addButton() const { return m_pane->findChild<QToolButton *>(QStringLiteral("quickNoteAddButton")); }
    QLineEdit *editor() const
    {
        for (QuickNoteCard *card : cards())
            if (auto *field = card->findChild<QLineEdit *>(QStringLiteral("quickNoteEditor")))
                return field;
        return nullptr;
    }
    QStringList storedNotes() const
    {
        QStringList stored;
        for (int index = 0; index < QuickNotes::kMaxNotes; ++index)
            if (const auto note = Preferences::instance().getString(QStringLiteral("note_%1").arg(index)))
                stored.append(*note);
        return stored;
    }
    // A point on a card's text, in the window's coordinates.
    QPoint onText(const QuickNoteCard *card) const
    {
        return card->mapTo(m_window.get(), QPoint(card->width() / 3, card->height() / 2));
    }

private slots:
    void initTestCase() { quorvel::engine::FontLoader::loadBundledFonts(); }
    void init()
    {
        QVERIFY(Preferences::instance().clear());
        S::load(QStringLiteral("en"));
        m_theme = std::make_unique<quorvel::tests::ScopedPrimaryColor>(kPrimary);
    }
    void cleanup()
    {
        m_window.reset();
        m_notes.reset();
        m_theme.reset();
    }

    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("hint");
        QTest::newRow("en") << "en"
                            << "To-do"
                            << "Add a note...";
        QTest::newRow("pl") << "pl"
                            << "Do zrobienia"
                            << "Dodaj notatkę...";
    }
    // The header over the notes, top to bottom as stored and 8 px apart, and the input's hint.
    void texts()
    {
        QFETCH(QString, language);
        QFETCH(QString, header);
        QFETCH(QString, hint);
        S::load(language);
        showPane({"A", "B", "C"});
        QCOMPARE(m_pane->findChild<QLabel *>(QStringLiteral("quickNotesHeader"))->text(), header);
        QCOMPARE(input()->placeholderText(), hint);
        QCOMPARE(cardTexts(), (QStringList{"A", "B", "C"}));
        for (int index = 1; index < cards().size(); ++index)
            QCOMPARE(cards().at(index)->y(), cards().at(index - 1)->geometry().bottom() + 1 + 8);
    }

    void editInPlace_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("new text") << "B, but later";
        QTest::newRow("emptied: an empty note") << "";
    }
    // A tap on a note's text opens the field holding it; Enter stores what it holds and closes it.
    void editInPlace()
    {
        QFETCH(QString, typed);
        showPane({"A", "B", "C"});
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onText(cards().at(1)));
        QTRY_VERIFY(editor());
        QCOMPARE(editor()->text(), QStringLiteral("B"));
        QTRY_VERIFY(editor()->hasFocus());
        editor()->selectAll();
        QTest::keyClick(editor(), Qt::Key_Backspace);
        QTest::keyClicks(editor(), typed);
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(m_notes->notes(), (QStringList{"A", typed, "C"}));
        QCOMPARE(storedNotes(), (QStringList{"A", typed, "C"}));
        QVERIFY(!editor());
        QCOMPARE(cardTexts(), (QStringList{"A", typed, "C"}));
    }

    // A tap on another note moves the field there; what was typed in the first is dropped, nothing is stored.
    void tapOnAnotherNoteMovesTheField()
    {
        showPane({"A", "B"});
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onText(cards().at(0)));
        QTRY_VERIFY(editor());
        QTest::keyClicks(editor(), QStringLiteral("xyz"));
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onText(cards().at(1)));
        QTRY_COMPARE(m_notes->editingIndex(), 1);
        QTRY_COMPARE(editor()->text(), QStringLiteral("B"));
        QCOMPARE(storedNotes(), (QStringList{"A", "B"}));
    }

    // What was typed in a note's field is kept when the field is left without Enter, so the note never shows a text
    // that is not stored: a press elsewhere in the window, another window taking the focus, the program ending. The
    // note then shows the stored text.
    void leavingTheFieldKeepsItsText_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("a press elsewhere in the window") << "press";
        QTest::newRow("another window takes the focus") << "window";
        QTest::newRow("the program ends") << "quit";
        QTest::newRow("the screen goes with the field in use") << "teardown";
    }
    void leavingTheFieldKeepsItsText()
    {
        QFETCH(QString, leave);
        showPane({"A", "B"});
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onText(cards().at(1)));
        QTRY_VERIFY(editor());
        QTRY_VERIFY(editor()->hasFocus());
        QTest::keyClicks(editor(), QStringLiteral(" later"));
        QCOMPARE(storedNotes(), (QStringList{"A", "B"}));
        std::unique_ptr<QWidget> other;
        if (leave == u"press") {
            auto *header = m_pane->findChild<QLabel *>(QStringLiteral("quickNotesHeader"));
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                              header->mapTo(m_window.get(), header->rect().center()));
        } else if (leave == u"window") {
            other = std::make_unique<QLineEdit>();
            other->show();
            QVERIFY(QTest::qWaitForWindowExposed(other.get()));
            other->activateWindow();
            other->setFocus();
        } else if (leave == u"quit") {
            QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
        } else {
            // As at Exit: the screens go before the program's end is announced, the pane before its notes.
            m_window.reset();
            m_notes.reset();
            QCOMPARE(storedNotes(), (QStringList{"A", "B later"}));
            return;
        }
        QTRY_VERIFY(!editor());
        QCOMPARE(storedNotes(), (QStringList{"A", "B later"}));
        QCOMPARE(cardTexts(), (QStringList{"A", "B later"}));
    }

    void drag_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("A below C") << 0 << "below C" << QStringList{"B", "C", "A"};
        QTest::newRow("C above A") << 2 << "above A" << QStringList{"C", "A", "B"};
        QTest::newRow("B a little: stays") << 1 << "a little" << QStringList{"A", "B", "C"};
    }
    // Pressing on a card and moving the mouse drags it: the others make room as it passes them, the card keeps its
    // look, and releasing it stores the new order.
    void drag()
    {
        QFETCH(int, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        showPane({"A", "B", "C"});
        QWindow *window = m_window->windowHandle();
        QuickNoteCard *dragged = cards().at(from);
        const QPoint start = onText(dragged);
        QPoint end = start + QPoint(0, 14);
        if (to == QLatin1String("below C"))
            end = cards().at(2)->mapTo(m_window.get(), QPoint(start.x(), cards().at(2)->height() + 6));
        else if (to == QLatin1String("above A"))
            end = cards().at(0)->mapTo(m_window.get(), QPoint(start.x(), -6));
        const QString text = dragged->text();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, start + (end - start) * step / 10);
        if (to == QLatin1String("below C")) {
            // B and C have closed up over A's place, and A, drawn as before, hangs below them.
            QCOMPARE(cards().at(1)->y(), 0);
            QVERIFY(dragged->y() > cards().at(2)->y());
            QCOMPARE(dragged->text(), text);
            QVERIFY(!dragged->isHidden());
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        QCOMPARE(m_notes->notes(), expected);
        QCOMPARE(storedNotes(), expected);
        QTRY_COMPARE(cardTexts(), expected);
        QVERIFY(!editor());
    }

    void adding_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("inputAfter");
        QTest::addColumn<bool>("notice");
        const QStringList seven{"1", "2", "3", "4", "5", "6", "7"};
        QTest::newRow("text: on top") << 1 << "X" << false << QStringList{"X", "1"} << "" << false;
        QTest::newRow("empty: nothing") << 1 << "" << false << QStringList{"1"} << "" << false;
        QTest::newRow("blanks: a note") << 1 << "   " << false << QStringList{"   ", "1"} << "" << false;
        QTest::newRow("Enter: nothing") << 1 << "X" << true << QStringList{"1"} << "X" << false;
        QTest::newRow("eighth: the notice, the text stays") << 7 << "X" << false << seven << "X" << true;
    }
    void adding()
    {
        QFETCH(int, existing);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QStringList, expected);
        QFETCH(QString, inputAfter);
        QFETCH(bool, notice);
        const QStringList seven{"1", "2", "3", "4", "5", "6", "7"};
        showPane(seven.mid(0, existing));
        QTest::keyClicks(input(), typed);
        if (enter)
            QTest::keyClick(input(), Qt::Key_Return);
        else
            QTest::mouseClick(addButton(), Qt::LeftButton);
        QCOMPARE(m_notes->notes(), expected);
        QCOMPARE(storedNotes(), expected);
        QTRY_COMPARE(cardTexts(), expected);
        QCOMPARE(input()->text(), inputAfter);
        auto *card = m_window->findChild<CustomTopSnackBar *>();
        QCOMPARE(card != nullptr, notice);
        if (notice) {
            QCOMPARE(card->kind(), SnackBarType::info);
            QCOMPARE(card->title(), QStringLiteral("Info"));
            QCOMPARE(card->message(), QStringLiteral("You can add up to 7 notes"));
            QCOMPARE(m_window->findChild<TopBanner *>()->restingTop(), 80);
        }
    }

    void binDeletesItsNote()
    {
        showPane({"A", "B", "C"});
        QTest::mouseClick(cards().at(1)->findChild<QToolButton *>(QStringLiteral("quickNoteDelete")), Qt::LeftButton);
        QCOMPARE(m_notes->notes(), (QStringList{"A", "C"}));
        QCOMPARE(storedNotes(), (QStringList{"A", "C"}));
        QTRY_COMPARE(cardTexts(), (QStringList{"A", "C"}));
    }

    // Files dragged over the pane are taken, and the drop does nothing: no note, and never a move of the files.
    void fileDropsAreIgnored()
    {
        showPane({"A"});
        QVERIFY(m_pane->acceptDrops());
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("brief.pdf")))});
        const QPoint over = m_pane->rect().center();
        QDragEnterEvent enter(over, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(m_pane, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(over, Qt::CopyAction | Qt::MoveAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(m_pane, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::IgnoreAction);
        QCOMPARE(m_notes->notes(), QStringList{"A"});
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("editing");
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("pl")}) {
            for (const int count : {0, 3, 7})
                QTest::addRow("%s, %d notes", qPrintable(language), count) << language << count << false;
            QTest::addRow("%s, editing", qPrintable(language)) << language << 3 << true;
        }
    }
    // The pane at the height its share gives it in the panel, for looking at.
    void pictures()
    {
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(bool, editing);
        S::load(language);
        const QStringList notes{"Call the printer about the banner proofs",
                                "Send the invoice to Atelier Nowak",
                                "Order A3 matte paper",
                                "   ",
                                "Logo variants for the bakery - three colourways, one mono version for stamps",
                                "Back up the project folder",
                                "Reply to Ewa"};
        const int height = 620 * QuickNotes::notesFlex(count) / QuickNotes::kFlexParts;
        showPane(notes.mid(0, count), QSize(408, height + 20));
        if (editing) {
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onText(cards().at(1)));
            QTRY_VERIFY(editor());
        } else {
            input()->setFocus(); // its rim in the primary colour
        }
        QTest::keyClicks(input(), count == 0 ? QString() : QStringLiteral("Pick up"));
        QTest::qWait(50);
        const QString name = QStringLiteral("/quick_notes_%1_%2%3.png")
                                 .arg(language)
                                 .arg(count)
                                 .arg(editing ? QStringLiteral("_editing") : QString());
        QVERIFY(m_window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") + name));
    }
};

QUORVEL_TEST_MAIN(TestQuickNotesPane)
#include "tst_quick_notes_pane.moc"
