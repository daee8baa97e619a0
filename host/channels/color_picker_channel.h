#pragma once

#include "engine/channels/method_call.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

class ColorDialog;

// The colour dialog's channel, "com.quorvel/colorPicker": method "pickScreenColor" opens the desktop's colour dialog
// modal to the owner window, at white, and answers once it closes {"red", "green", "blue"} (0 to 255 each) for the
// chosen colour, or null when the user cancelled. It never answers with an error; other methods are answered as not
// implemented.
class ColorPickerChannel {
public:
    ColorPickerChannel(engine::BinaryMessenger &messenger, ColorDialog &dialog, QWidget *owner);
    ~ColorPickerChannel();

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);
    QCoro::Task<QVariant> pick();

    ColorDialog &m_dialog;
    QPointer<QWidget> m_owner;
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
