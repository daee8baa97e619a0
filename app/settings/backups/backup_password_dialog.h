#pragma once

#include "app/ui/dialog/quorvel_dialog.h"

#include <QFuture>

#include <optional>

class QLineEdit;
class QToolButton;

namespace quorvel::app {

class QuorvelDialogAction;

// Asks for the backup password: a masked field with an eye button that shows it, a second field to confirm it when
// asked, and the warning that a forgotten password cannot be recovered. The confirm action refuses a password of
// blanks alone and a confirmation that differs (both compared trimmed), with a notice, and stays open; it closes with
// the password trimmed. "Cancel", a click beside it and Escape close it with nothing. The password is never shown in
// a notice or written to the log.
class BackupPasswordDialog : public QuorvelDialog {
    Q_OBJECT
public:
    static QFuture<std::optional<QString>> ask(QWidget *context, const QString &confirmLabel, bool confirm,
                                               const QString &title);

    BackupPasswordDialog(QWidget *context, const QString &confirmLabel, bool confirm, const QString &title);

    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *confirmationField() const { return m_confirmation; }
    QToolButton *eyeButton() const { return m_eye; }
    QuorvelDialogAction *confirmButton() const { return m_confirm; }

signals:
    void passwordGiven(const QString &password);

private:
    void submit();
    void showHidden(bool hidden);

    QLineEdit *m_password;
    QLineEdit *m_confirmation = nullptr;
    QToolButton *m_eye;
    QuorvelDialogAction *m_confirm;
    bool m_hidden = true;
};

} // namespace quorvel::app
