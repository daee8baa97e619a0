// The settings page's notices carry the title of their kind in the interface's language, whatever language the page
// was written in.
#include "app/l10n/s.h"
#include "tests/support/scripted_settings_platform.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;
using quorvel::tests::ScriptedSettingsPlatform;
using quorvel::tests::SettingsScript;

Q_DECLARE_METATYPE(SnackBarType)

class TestSettingsPagePlatform : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { S::load(QStringLiteral("en")); }

    void noticeTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<SnackBarType>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("en error") << "en" << SnackBarType::error << "Error";
        QTest::newRow("en info") << "en" << SnackBarType::info << "Info";
        QTest::newRow("en success") << "en" << SnackBarType::success << "Success";
        QTest::newRow("pl error") << "pl" << SnackBarType::error << "Błąd";
        QTest::newRow("pl info") << "pl" << SnackBarType::info << "Info";
        QTest::newRow("pl success") << "pl" << SnackBarType::success << "Sukces";
        QTest::newRow("de error") << "de" << SnackBarType::error << "Fehler";
        QTest::newRow("es info") << "es" << SnackBarType::info << "Información";
        QTest::newRow("fr success") << "fr" << SnackBarType::success << "Succès";
    }
    void noticeTitle()
    {
        QFETCH(QString, language);
        QFETCH(SnackBarType, kind);
        QFETCH(QString, title);
        S::load(language);
        auto script = std::make_shared<SettingsScript>();
        ScriptedSettingsPlatform platform(script);
        switch (kind) {
        case SnackBarType::error:
            platform.showError(QStringLiteral("m"));
            break;
        case SnackBarType::info:
            platform.showInfo(QStringLiteral("m"));
            break;
        case SnackBarType::success:
            platform.showSuccess(QStringLiteral("m"));
            break;
        }
        QCOMPARE(script->notices.size(), 1);
        QCOMPARE(script->notices.first().title, title);
        QCOMPARE(script->notices.first().kind, kind);
    }
};

QUORVEL_TEST_MAIN(TestSettingsPagePlatform)
#include "tst_settings_page_platform.moc"
