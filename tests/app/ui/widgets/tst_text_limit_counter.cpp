#include "app/l10n/s.h"
#include "app/ui/widgets/text_limit.h"
#include "app/ui/widgets/text_limit_counter.h"
#include "tests/support/test_environment.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace quorvel::app;

namespace {

// A limited field of the kind asked for ("line" or "plain") with its counter under it.
struct LimitedField {
    QWidget window;
    QWidget *field = nullptr;
    TextLimitCounter *counter = nullptr;

    LimitedField(const QString &kind, int limit)
    {
        auto *column = new QVBoxLayout(&window);
        TextLimit *textLimit = nullptr;
        if (kind == QLatin1String("line")) {
            auto *line = new QLineEdit(&window);
            textLimit = TextLimit::attach(line, limit);
            field = line;
        } else {
            auto *plain = new QPlainTextEdit(&window);
            textLimit = TextLimit::attach(plain, limit);
            field = plain;
        }
        column->addWidget(field);
        counter = new TextLimitCounter(textLimit, Qt::gray, &window);
        column->addWidget(counter);
        window.show();
        field->setFocus();
    }

    QString text() const
    {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            return line->text();
        return static_cast<QPlainTextEdit *>(field)->toPlainText();
    }
    void paste(const QString &text)
    {
        QApplication::clipboard()->setText(text);
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->paste();
        else
            static_cast<QPlainTextEdit *>(field)->paste();
    }
};

} // namespace

// The counter under a limited field shows how many characters it holds of how many it takes, and says so when an
// edit was cut to the limit, so that nothing typed or pasted vanishes unannounced.
class TestTextLimitCounter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { S::load(QStringLiteral("en")); }

    void fields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("line edit") << "line";
        QTest::newRow("plain text edit") << "plain";
    }

    // Typing counts up; a paste longer than the room left is cut and the cut is told; the notice goes when the text
    // is shorter than the limit again.
    void fields()
    {
        QFETCH(QString, kind);
        LimitedField limited(kind, 10);
        QCOMPARE(limited.counter->countText(), QStringLiteral("0/10"));
        QVERIFY(limited.counter->cutNotice().isEmpty());

        QTest::keyClicks(limited.field, QStringLiteral("abc"));
        QCOMPARE(limited.counter->countText(), QStringLiteral("3/10"));
        QVERIFY(limited.counter->cutNotice().isEmpty());

        limited.paste(QStringLiteral("0123456789"));
        QCOMPARE(limited.text(), QStringLiteral("abc0123456"));
        QCOMPARE(limited.counter->countText(), QStringLiteral("10/10"));
        QCOMPARE(limited.counter->cutNotice(),
                 QStringLiteral("The text was cut: this field takes at most 10 characters."));

        QTest::keyClick(limited.field, Qt::Key_Backspace);
        QCOMPARE(limited.counter->countText(), QStringLiteral("9/10"));
        QVERIFY(limited.counter->cutNotice().isEmpty());

        // An input method's commit that does not fit whole is told the same way.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("xyz"));
        QApplication::sendEvent(limited.field, &commit);
        QCOMPARE(limited.text(), QStringLiteral("abc012345x"));
        QVERIFY(!limited.counter->cutNotice().isEmpty());
    }

    // The counter speaks the interface's language.
    void polish()
    {
        S::load(QStringLiteral("pl"));
        LimitedField limited(QStringLiteral("line"), 50);
        limited.paste(QString(60, u'a'));
        QCOMPARE(limited.counter->countText(), QStringLiteral("50/50"));
        QCOMPARE(limited.counter->cutNotice(),
                 QStringLiteral("Tekst został przycięty: to pole mieści najwyżej 50 znaków."));
        S::load(QStringLiteral("en"));
    }
};

QUORVEL_TEST_MAIN(TestTextLimitCounter)
#include "tst_text_limit_counter.moc"
