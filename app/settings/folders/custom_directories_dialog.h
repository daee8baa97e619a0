#pragma once

#include "app/ui/dialog/quorvel_dialog.h"

#include <QPointer>

class QLineEdit;

namespace quorvel::app {

class FolderSettings;
class QuorvelDialogAction;

// "Individual subdirectories (max. 10)": the subfolders made in every new order folder, each with a delete button,
// and a field to add one. It shows the list as it was when it opened: every change closes it and opens a new one
// with an empty field. A click beside it or Escape closes it, and so does the page going away.
class CustomDirectoriesDialog : public QuorvelDialog {
    Q_OBJECT
public:
    // Opens the dialog over the context's window; it deletes itself when closed.
    static CustomDirectoriesDialog *showFor(QWidget *context, FolderSettings &state);

    QLineEdit *field() const { return m_field; }
    QuorvelDialogAction *addButton() const { return m_add; }
    // Adds the field's text: with room, reopens; at the limit, tells so and stays.
    void add();
    void remove(const QString &name);

private:
    CustomDirectoriesDialog(QWidget *context, FolderSettings &state);
    void reopen();

    QWidget *m_context;
    QPointer<FolderSettings> m_state;
    QLineEdit *m_field;
    QuorvelDialogAction *m_add;
};

} // namespace quorvel::app
