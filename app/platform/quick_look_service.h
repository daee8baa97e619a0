#pragma once

#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// The host's quick look at a file, the application's end of "com.quorvel/quicklook". One per process: it keeps the
// channel's one handler for what the host sends and passes previewClosed on as a signal, so that every screen that
// keeps a record of an open preview hears it, however many are open and in whatever order they started.
class QuickLookService : public QObject {
    Q_OBJECT
public:
    // How a request for a preview ended.
    enum class PreviewResult {
        // The host shows the file.
        shown,
        // The host has no preview for it (it answered with an error, or no host serves previews here): open the file
        // with its default application instead.
        unavailable,
    };

    // Installs the handler on the messenger at once.
    explicit QuickLookService(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance(),
                              QObject *parent = nullptr);
    // Takes the handler off the messenger.
    ~QuickLookService() override;

    // The process's service, on the shared messenger; created on first use.
    static QuickLookService &instance();

    // Asks the host to show the file, with the notice for a file without a preview in the interface's language.
    QCoro::Task<PreviewResult> previewFile(QString path);
    // Asks the host to close its preview; a failure is of no interest, the caller counts the preview closed.
    QCoro::Task<> closePreview();

signals:
    // The host's preview window has closed.
    void previewClosed();

private:
    engine::MethodChannel m_channel;
};

} // namespace quorvel::app
