#pragma once

#include "engine/channels/method_call.h"
#include "host/window/quick_look_content.h"

#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

class DisplayInfo;
class QuickLookWindow;

// "com.quorvel/quicklook", the host's end: previewFile shows a file in the preview window (opening it when none is
// open), togglePreview closes an open one or else shows the file, closePreview closes it. The host has no catalogs:
// the text shown for a file without a preview comes with the call, in English when it does not. Every call is answered
// with null, also one without a usable path, which shows nothing. Whenever the preview window closes, previewClosed
// goes to the application. The preview object is made at the first call with a path and kept.
class QuickLookChannel {
public:
    QuickLookChannel(engine::BinaryMessenger &messenger, QWidget *owner, DisplayInfo &display,
                     QuickLookContent::ThumbnailSource thumbnails);
    // Closes an open preview window (previewClosed still goes out), then takes the handler off the messenger.
    ~QuickLookChannel();

    // The path of a call's arguments: the "path" text of a map; empty otherwise.
    static QString pathArgument(const QVariant &arguments);
    // The notice of a call's arguments: the "notice" text of a map when it is not empty; the English one otherwise.
    static QString noticeArgument(const QVariant &arguments);
    QuickLookWindow *quickLook() const { return m_quickLook.get(); }

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);
    QuickLookWindow &ensureQuickLook();
    void sendPreviewClosed();

    QWidget *m_owner;
    DisplayInfo &m_display;
    QuickLookContent::ThumbnailSource m_thumbnails;
    std::unique_ptr<engine::MethodChannel> m_channel;
    std::unique_ptr<QuickLookWindow> m_quickLook;
};

} // namespace quorvel::host
