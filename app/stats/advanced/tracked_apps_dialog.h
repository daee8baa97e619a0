#pragma once

#include "app/platform/running_app_info.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "engine/channels/binary_messenger.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QToolButton;

namespace quorvel::app {

class RunningAppChip;

// "Add apps to statistics": the tracked applications of a page's list, each with a delete button, and the
// applications running now as chips; a tap on a chip adds its application. It holds no list of its own: it shows the
// page's list as it was when it opened, and every change is saved by the page and then shows a fresh dialog (which
// asks for the running applications again). "Close" and "Add" only close it, as does a click beside it.
class TrackedAppsDialog : public QuorvelDialog {
    Q_OBJECT
public:
    static constexpr int kChipSpacing = 8;
    static constexpr int kChipLineSpacing = 6;

    // What the dialog works on: the list of the page that opens it. The callbacks are called only while the page (the
    // context the dialog is laid over) exists; unset, the list is empty and a change is only shown.
    struct Page {
        // The page's list as it is now.
        std::function<QStringList()> entries;
        // Sets the page's list to this one and saves it; awaited before the fresh dialog opens. An exception ends the
        // change there (the dialog stays) and is reported as an uncaught error.
        std::function<QCoro::Task<>(QStringList)> change;
        // The page's own icon of an application id, tried before any other; empty bytes, or unset: none.
        std::function<QByteArray(const QString &bundleId)> pageIcon;
        // For a list of another kind (the timer's applications, kept by name): the dialog's title, whether a running
        // application is in the list, and the entry a tap adds. Unset: "Add apps to statistics", an entry of the
        // application's id, and "bundle:" + id + "|" + name.
        QString title;
        std::function<bool(const QStringList &entries, const RunningAppInfo &app)> isTracked;
        std::function<QString(const RunningAppInfo &app)> entryFor;
    };

    // Opens the dialog over the context's window; it deletes itself when closed.
    static TrackedAppsDialog *showFor(QWidget *context, Page page,
                                      engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());

    // The entries shown, in their order, and the delete button of each.
    QStringList shownEntries() const { return m_entries; }
    QList<QToolButton *> deleteButtons() const { return m_deleteButtons; }
    // The running applications' chips once the host has answered; none before or when it named none.
    QList<RunningAppChip *> chips() const { return m_chips; }
    // "No running apps with visible windows.", shown until the chips come.
    QLabel *emptyText() const { return m_emptyText; }
    // Whether the host's list of running applications is still awaited.
    bool isAskingForApps() const { return m_asking; }

    // What a chip and a delete button do.
    void addApp(const RunningAppInfo &app);
    void removeEntry(const QString &entry);

private:
    TrackedAppsDialog(QWidget *context, Page page, engine::BinaryMessenger &messenger);
    QByteArray pageIcon(const QString &bundleId) const;
    QWidget *entryRow(const QString &entry, QWidget *parent);
    QCoro::Task<> askForRunningApps();
    void showRunningApps(const QList<RunningAppInfo> &apps);
    void change(QStringList entries);
    bool isTracked(const RunningAppInfo &app) const;

    QPointer<QWidget> m_context;
    Page m_page;
    engine::BinaryMessenger &m_messenger;
    QStringList m_entries;
    QList<QToolButton *> m_deleteButtons;
    QList<RunningAppChip *> m_chips;
    QWidget *m_runningArea;
    QLabel *m_emptyText;
    bool m_asking = false;
    bool m_changing = false;
};

} // namespace quorvel::app
