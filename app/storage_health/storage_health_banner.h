#pragma once

#include "app/data/storage/storage_health_result.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QToolButton;
class QVariantAnimation;

namespace quorvel::app {

class BackupHealth;
class StorageHealthService;

// The warning card of the main screen while the orders folder cannot be written: the state's symbol, title and
// description, a button that probes again and one that opens the settings page. It probes (forced) when it is made
// and follows every later probe of the application. While the folder is writable it tells of an automatic backup
// that failed (with its cause and the settings button), until a backup is written; with nothing to tell it is hidden
// and takes no space.
class StorageHealthBanner : public QWidget {
    Q_OBJECT
public:
    // `onOpenOptions` opens the settings page (the main screen's options sheet).
    StorageHealthBanner(StorageHealthService &service, std::function<void()> onOpenOptions, QWidget *parent = nullptr,
                        BackupHealth *backups = nullptr);

    std::optional<StorageHealthResult> latestResult() const { return m_latestResult; }
    bool isChecking() const { return m_checking; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QCoro::Task<> refreshTask();
    void openOptions();
    void setLatestResult(const StorageHealthResult &result);
    void updateView();
    void updateRetryIcon();
    void placeButtons();

    std::function<void()> m_onOpenOptions;
    StorageHealthService &m_service;
    BackupHealth *m_backups = nullptr;
    std::optional<StorageHealthResult> m_latestResult;
    bool m_checking = false;
    QColor m_borderColor;

    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_description;
    QBoxLayout *m_buttons;
    QToolButton *m_retry;
    QToolButton *m_openOptions;
    QVariantAnimation *m_spinner;
};

} // namespace quorvel::app
