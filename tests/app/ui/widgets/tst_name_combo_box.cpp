#include "app/ui/widgets/name_combo_box.h"
#include "app/ui/widgets/name_item_delegate.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"

#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::app;

namespace {

constexpr int kPanelWidth = 428;

// The option a row of the box's open list is drawn with.
QStyleOptionViewItem rowOption(QAbstractItemView *view, const QModelIndex &index)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(index);
    option.widget = view;
    return option;
}

} // namespace

// The drop-down of names from outside: a long name never widens the box, the page it is on or its open list past
// the window, it is cut with "…" and shown whole as the tool tip, and a direction control in it stays inside it.
class TestNameComboBox : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> m_window;

    NameComboBox *shownBox(const QStringList &names)
    {
        m_window = tests::programWindow(QSize(kPanelWidth, 300));
        auto *column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(20, 8, 20, 8);
        column->addWidget(new PlainLabel(QStringLiteral("Client"), m_window.get()));
        auto *box = new NameComboBox(m_window.get());
        box->setPlaceholderText(QStringLiteral("Choose a client"));
        box->setToolTip(QStringLiteral("Choose a client"));
        for (const QString &name : names)
            box->addItem(name);
        column->addWidget(box);
        column->addStretch(1);
        box->show();
        return box;
    }

private slots:
    void cleanup()
    {
        QToolTip::hideText();
        m_window.reset();
    }

    void longName_staysInsideTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("10 kB name") << QStringLiteral("Studio Nord ").repeated(850);
        QTest::newRow("10 kB without a blank") << QString(10000, u'W');
        QTest::newRow("300 characters") << QString(300, u'n');
        QTest::newRow("300 characters with an override") << QString(290, u'b') + QStringLiteral("\u202Efdp.exe");
    }
    void longName_staysInsideTheWindow()
    {
        QFETCH(QString, name);
        NameComboBox *box = shownBox({QStringLiteral("Atelier"), name});
        box->setCurrentIndex(1);

        QVERIFY(box->sizeHint().width() < kPanelWidth);
        QVERIFY(m_window->minimumSizeHint().width() <= kPanelWidth);
        QTRY_VERIFY(box->geometry().right() < kPanelWidth);
        const QString shown = box->shownText();
        QVERIFY2(shown.endsWith(u'…'), qPrintable(shown.left(60)));
        QVERIFY(box->isShownTextCut());
        QCOMPARE(box->cutTextToolTip(), name);
        QCOMPARE(box->currentText(), name);
        QVERIFY(box->fontMetrics().horizontalAdvance(shown) < box->width());

        box->showPopup();
        QWidget *popup = box->view()->window();
        QTRY_VERIFY(popup->isVisible());
        const QRect panel(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
        QVERIFY2(popup->width() <= panel.width(), qPrintable(QString::number(popup->width())));
        QVERIFY(popup->geometry().left() >= panel.left());
        QVERIFY(popup->geometry().right() <= panel.right());
        QVERIFY(popup->width() >= box->width());
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("name_combo_box_long.png")));
        QVERIFY(quorvel::tests::savePngIfAsked(popup, QStringLiteral("name_combo_box_long_popup.png")));

        // The long row is cut to the list's width, the short one whole; the cut one shows whole as its tool tip.
        auto *delegate = qobject_cast<NameItemDelegate *>(box->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex shortRow = box->model()->index(0, 0);
        const QModelIndex longRow = box->model()->index(1, 0);
        QVERIFY(box->view()->visualRect(longRow).right() <= box->view()->viewport()->width());
        QCOMPARE(delegate->shownText(rowOption(box->view(), shortRow), shortRow).lines,
                 QStringList{QStringLiteral("Atelier")});
        const ElidedTextTips::Lines row = delegate->shownText(rowOption(box->view(), longRow), longRow);
        QVERIFY(row.cut);
        QVERIFY2(row.lines.value(0).endsWith(u'…'), qPrintable(row.lines.value(0).left(60)));
        const QPoint middle = box->view()->visualRect(longRow).center();
        QHelpEvent help(QEvent::ToolTip, middle, box->view()->viewport()->mapToGlobal(middle));
        QApplication::sendEvent(box->view()->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // The tip reads as the name's folder does: an override in the name turns nothing in it either.
        QCOMPARE(QToolTip::text(), nameToolTip(name));
        QVERIFY(!QToolTip::text().contains(QChar(0x202E)));
        box->hidePopup();
    }

    // The open list stays inside the panel from top to bottom, wherever its chosen entry is: a style that centres the
    // list on the chosen entry put it above the panel's top.
    void openList_staysBetweenThePanelsTopAndBottom_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("chosen");
        QTest::newRow("last of 12 chosen") << 12 << 11;
        QTest::newRow("middle of 40 chosen") << 40 << 20;
        QTest::newRow("first chosen") << 12 << 0;
    }
    void openList_staysBetweenThePanelsTopAndBottom()
    {
        QFETCH(int, count);
        QFETCH(int, chosen);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("Client %1").arg(i);
        NameComboBox *box = shownBox(names);
        box->setCurrentIndex(chosen);
        box->showPopup();
        QWidget *popup = box->view()->window();
        QTRY_VERIFY(popup->isVisible());
        const QRect panel(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
        QVERIFY2(popup->geometry().top() >= panel.top(),
                 qPrintable(QStringLiteral("%1 < %2").arg(popup->geometry().top()).arg(panel.top())));
        QVERIFY2(popup->geometry().bottom() <= panel.bottom(),
                 qPrintable(QStringLiteral("%1 > %2").arg(popup->geometry().bottom()).arg(panel.bottom())));
        box->hidePopup();
    }

    // A short name is shown whole, and the box's own tool tip shows over it.
    void shortName_isWhole()
    {
        NameComboBox *box = shownBox({QStringLiteral("Atelier")});
        box->setCurrentIndex(0);
        QCOMPARE(box->shownText(), QStringLiteral("Atelier"));
        QVERIFY(!box->isShownTextCut());
        QCOMPARE(box->cutTextToolTip(), QString());
        box->setCurrentIndex(-1);
        QCOMPARE(box->shownText(), QStringLiteral("Choose a client"));
    }

    // What the box and its list draw keeps every direction control of a name inside the name's isolate, whole or
    // cut; the item itself stays the name as given.
    void directionControls_stayInsideTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("application with an override") << QStringLiteral("App4 \u202Eevil");
        QTest::newRow("file name with an override") << QStringLiteral("Evil\u202Efdp.exe");
        QTest::newRow("an embedding") << QStringLiteral("Nord \u202Bxyz");
        QTest::newRow("an isolate closed early") << QStringLiteral("Evil\u2069\u202Efdp.exe");
        QTest::newRow("a long name with an override, cut") << QStringLiteral("Evil\u202Efdp.exe ").repeated(40);
    }
    void directionControls_stayInsideTheName()
    {
        QFETCH(QString, name);
        NameComboBox *box = shownBox({name});
        box->setCurrentIndex(0);
        QCOMPARE(box->itemText(0), name);
        const QString shown = box->shownText();
        QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown.left(60)));
        box->showPopup();
        QTRY_VERIFY(box->view()->window()->isVisible());
        auto *delegate = qobject_cast<NameItemDelegate *>(box->itemDelegate());
        const QModelIndex row = box->model()->index(0, 0);
        const QString item = delegate->shownText(rowOption(box->view(), row), row).lines.value(0);
        QVERIFY2(tests::readsAsItsFolder(item), qPrintable(item.left(60)));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("name_combo_box_override.png")));
        box->hidePopup();
    }
};

QUORVEL_TEST_MAIN(TestNameComboBox)
#include "tst_name_combo_box.moc"
