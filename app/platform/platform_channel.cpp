#include "app/platform/platform_channel.h"

#include "app/core/disk_work.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/platform_exception.h"

#include <QDir>
#include <QFuture>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <stdexcept>

namespace quorvel::app {

namespace {

const QString kWriteProbeTemplate = QStringLiteral(".quorvel_write_test_XXXXXX");

QVariantMap pathArguments(const QString &path)
{
    QVariantMap arguments;
    arguments.insert(engine::channel_names::kPathArgument, path);
    return arguments;
}

QVariantMap pickArguments()
{
    QVariantMap arguments;
    arguments.insert(engine::channel_names::kPreferVolumesArgument, true);
    return arguments;
}

[[noreturn]] void wrongAnswer(const QString &method, const QVariant &answer, const char *expected)
{
    throw std::runtime_error(QStringLiteral("%1 answered %2, not %3")
                                 .arg(method, QString::fromUtf8(answer.typeName()), QString::fromUtf8(expected))
                                 .toStdString());
}

// The host's text answer; an empty QString for null.
QString textAnswer(const QString &method, const QVariant &answer)
{
    if (answer.isNull())
        return {};
    if (answer.typeId() != QMetaType::QString)
        wrongAnswer(method, answer, "a text");
    return answer.toString();
}

std::optional<QString> nonEmpty(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Creates, writes and deletes a uniquely named file in the folder: a folder that exists but cannot be written
// (read-only mount, no permission, full disk) fails here.
bool canWriteInto(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(kWriteProbeTemplate));
    if (!probe.open())
        return false;
    const bool written = probe.write("q", 1) == 1 && probe.flush();
    probe.close();
    return written && probe.remove();
}

QFuture<bool> probeWriteAccess(const QString &folder)
{
    return QtConcurrent::run(diskWorkPool(), &canWriteInto, folder);
}

} // namespace

PlatformChannel::PlatformChannel(engine::BinaryMessenger &messenger)
    : m_channel(engine::channel_names::kFinder, messenger)
{
}

QCoro::Task<std::optional<QString>> PlatformChannel::startAccessingSecurityScopedResourceSilently(QString path)
{
    const QVariantMap arguments = pathArguments(path);
    QVariant answer;
    try {
        answer = co_await m_channel.invokeMethod(engine::channel_names::kAccessSecuredDirectory, arguments);
    } catch (const engine::MissingPluginException &) {
        co_return path;
    } catch (const engine::PlatformException &) {
        co_return std::nullopt;
    }
    co_return nonEmpty(textAnswer(engine::channel_names::kAccessSecuredDirectory, answer));
}

QCoro::Task<BookmarkStatus> PlatformChannel::checkBookmarkStatus(QString path)
{
    const QVariantMap arguments = pathArguments(path);
    QVariant answer;
    try {
        answer = co_await m_channel.invokeMethod(engine::channel_names::kAccessSecuredDirectory, arguments);
    } catch (const engine::MissingPluginException &) {
        co_return BookmarkStatus{true};
    } catch (const engine::PlatformException &) {
        co_return BookmarkStatus{false};
    }
    co_return BookmarkStatus{!textAnswer(engine::channel_names::kAccessSecuredDirectory, answer).isEmpty()};
}

QCoro::Task<> PlatformChannel::createBookmark(QString path)
{
    const QVariantMap arguments = pathArguments(path);
    QVariant answer;
    try {
        answer = co_await m_channel.invokeMethod(engine::channel_names::kCreateBookmark, arguments);
    } catch (const engine::MissingPluginException &) {
        co_return;
    } catch (const engine::PlatformException &) {
        co_return;
    }
    textAnswer(engine::channel_names::kCreateBookmark, answer);
}

QCoro::Task<bool> PlatformChannel::testWriteAccess(QString path)
{
    const QVariantMap arguments = pathArguments(path);
    QVariant answer;
    bool noHost = false;
    try {
        answer = co_await m_channel.invokeMethod(engine::channel_names::kTestWriteAccess, arguments);
    } catch (const engine::MissingPluginException &) {
        noHost = true;
    } catch (const engine::PlatformException &) {
        co_return false;
    }
    // Without a host nobody has looked at the folder: look at it here rather than assume it is writable.
    if (noHost)
        co_return co_await probeWriteAccess(path);
    if (answer.isNull())
        co_return false;
    if (answer.typeId() != QMetaType::Bool)
        wrongAnswer(engine::channel_names::kTestWriteAccess, answer, "a bool");
    co_return answer.toBool();
}

QCoro::Task<std::optional<QString>> PlatformChannel::pickDirectory()
{
    const QVariantMap arguments = pickArguments();
    QVariant answer;
    try {
        answer = co_await m_channel.invokeMethod(engine::channel_names::kPickDirectory, arguments);
    } catch (const engine::MissingPluginException &) {
        m_nativeFolderPickerAvailable = false;
        co_return std::nullopt;
    } catch (const engine::PlatformException &) {
        co_return std::nullopt;
    }
    const QString picked = textAnswer(engine::channel_names::kPickDirectory, answer);
    if (answer.isNull())
        co_return std::nullopt;
    co_return picked;
}

} // namespace quorvel::app
