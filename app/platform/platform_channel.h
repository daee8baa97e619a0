#pragma once

#include "app/platform/bookmark_status.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// Folder access through the host. A host that does not serve the folder channel answers as a platform
// without the feature would (folders accessible, paths unchanged, no native picker); a host that reports an
// error answers the cautious way (not writable, absent, not valid). Any other failure, and an answer of the
// wrong type, reaches the caller.
//
// A call may update this object after it was awaited: the object must outlive the calls it starts.
class PlatformChannel {
public:
    explicit PlatformChannel(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());

    // The path to use for the folder: the host's non-empty answer, the path itself when no host answers,
    // absent when the host answers nothing or fails.
    QCoro::Task<std::optional<QString>> startAccessingSecurityScopedResourceSilently(QString path);

    QCoro::Task<BookmarkStatus> checkBookmarkStatus(QString path);

    // Asks the host to remember access to the folder; a missing host or one that fails is no error.
    QCoro::Task<> createBookmark(QString path);

    // Whether the folder can be written. When no host answers, a temporary file is created and deleted in the
    // folder to find out.
    QCoro::Task<bool> testWriteAccess(QString path);

    // The host's folder dialog: the chosen folder, or absent when cancelled, failed or missing. The first
    // missing answer marks the native picker unavailable, so callers open the platform's own dialog instead.
    QCoro::Task<std::optional<QString>> pickDirectory();

    bool nativeFolderPickerAvailable() const { return m_nativeFolderPickerAvailable; }

private:
    engine::MethodChannel m_channel;
    bool m_nativeFolderPickerAvailable = true;
};

} // namespace quorvel::app
