#include "app/ui/widgets/match_highlight_delegate.h"
#include "app/ui/widgets/name_item_delegate.h"
#include "app/ui/widgets/suggestion_popup.h"

#include "tests/support/drawn_contrast.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::app;

// The suggestions under a field (orderers, order texts) are names from outside: each row keeps to the field's width,
// cut with "…", and a direction control in a name stays inside the name.
class TestSuggestionPopup : public QObject {
    Q_OBJECT

    // A field at the top of the window, where a form puts one; its suggestions open under it.
    static QLineEdit *fieldAtTheTop(QWidget *window)
    {
        auto *column = new QVBoxLayout(window);
        auto *field = new QLineEdit(window);
        column->addWidget(field);
        column->addStretch(1);
        field->show();
        return field;
    }

private slots:
    void rows_areCutAndIsolated_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("Anna Nowak") << false;
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("a long name with an override") << QStringLiteral("Evil\u202Efdp.exe ").repeated(30) << true;
    }
    void rows_areCutAndIsolated()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        auto window = tests::programWindow(QSize(428, 400));
        QLineEdit *field = fieldAtTheTop(window.get());
        QTRY_VERIFY(field->width() > 0);
        auto *popup = new SuggestionPopup(field, 300);
        popup->addItem(name);
        popup->item(0)->setSizeHint(QSize(0, SuggestionPopup::kRowHeight));
        popup->popUp();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->width(), field->width());

        auto *delegate = qobject_cast<NameItemDelegate *>(popup->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex row = popup->model()->index(0, 0);
        QStyleOptionViewItem option;
        option.initFrom(popup);
        option.rect = popup->visualRect(row);
        option.widget = popup;
        const ElidedTextTips::Lines shown = delegate->shownText(option, row);
        QCOMPARE(shown.cut, cut);
        const QString line = shown.lines.value(0);
        QCOMPARE(line.endsWith(u'…'), cut);
        QVERIFY(popup->fontMetrics().horizontalAdvance(line) <= popup->viewport()->width());
        QVERIFY2(tests::readsAsItsFolder(line), qPrintable(line.left(60)));
        QCOMPARE(popup->item(0)->text(), name);
        QVERIFY(tests::savePngIfAsked(window.get(), QStringLiteral("suggestion_popup.png")));
    }

    // The letters that match what was typed read on the list and on its selected row: 4.5 to 1, measured as drawn.
    void matchedLetters_read()
    {
        auto window = tests::programWindow(QSize(428, 400));
        QLineEdit *field = fieldAtTheTop(window.get());
        QTRY_VERIFY(field->width() > 0);
        auto *popup = new SuggestionPopup(field, 300);
        auto *delegate = new MatchHighlightDelegate(popup);
        popup->setItemDelegate(delegate);
        delegate->setQuery(QStringLiteral("WWWW"));
        for (int i = 0; i < 2; ++i) {
            popup->addItem(QStringLiteral("WWWW plakat"));
            popup->item(i)->setSizeHint(QSize(0, SuggestionPopup::kRowHeight));
        }
        popup->popUp();
        QTRY_VERIFY(popup->isVisible());
        popup->setCurrentRow(1);
        const QImage shot = popup->viewport()->grab().toImage();
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = popup->model()->index(row, 0);
            QStyleOptionViewItem option;
            option.initFrom(popup);
            option.rect = popup->visualRect(index);
            option.widget = popup;
            const MatchHighlightDelegate::Shown shown = delegate->shownPieces(option, index);
            QVERIFY(shown.pieces.size() == 2 && shown.pieces.first().match);
            const QRect match(shown.pieces.at(0).left, option.rect.top(),
                              shown.pieces.at(1).left - shown.pieces.at(0).left, option.rect.height());
            const QImage letters = shot.copy(match);
            const double contrast = tests::drawnContrast(letters, tests::dominantColor(letters));
            QVERIFY2(contrast >= AppColors::kTextContrast,
                     qPrintable(QStringLiteral("row %1: %2").arg(row).arg(contrast)));
        }
        QVERIFY(tests::savePngIfAsked(window.get(), QStringLiteral("suggestion_popup_match.png")));
    }
};

QUORVEL_TEST_MAIN(TestSuggestionPopup)
#include "tst_suggestion_popup.moc"
