#pragma once

#include "app/data/db/database_unavailable.h"

#include <QWidget>

#include <functional>

class QLineEdit;

namespace quorvel::app {

class QuorvelDialogAction;

// What the start shows in place of the program when the register's file cannot be used now and was left as it was:
// what is wrong, what to do about it, that nothing was changed, and a button that tries the start again.
class StartupTroubleView : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString body;
        QString unchanged;
    };
    // In the interface language S holds now.
    static Texts textsOf(const DatabaseUnavailable &trouble);

    StartupTroubleView(const DatabaseUnavailable &trouble, std::function<void()> retry, QWidget *parent = nullptr);

    // While a retry runs, its button waits.
    void setRetrying(bool retrying);
    // For trouble that a backup password can end (the keyring cannot be read now): a password typed into the view is
    // handed here when Retry is pressed, before the retry.
    void onPasswordTyped(std::function<void(const QString &)> handler) { m_passwordTyped = std::move(handler); }
    // Whether the view asks for the backup password.
    static bool asksForPassword(DatabaseFault fault);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_retry;
    std::function<void(const QString &)> m_passwordTyped;
    QuorvelDialogAction *m_retryButton = nullptr;
    QLineEdit *m_password = nullptr;
};

} // namespace quorvel::app
