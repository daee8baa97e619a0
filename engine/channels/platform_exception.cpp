#include "engine/channels/platform_exception.h"

namespace quorvel::engine {

PlatformException::PlatformException(QString code, QString message, QVariant details)
    : m_code(std::move(code)), m_message(std::move(message)), m_details(std::move(details)),
      m_what(QStringLiteral("PlatformException(%1, %2)").arg(m_code, m_message).toStdString())
{
}

MissingPluginException::MissingPluginException(QString message)
    : m_message(std::move(message)),
      m_what(m_message.isEmpty() ? std::string("MissingPluginException") : m_message.toStdString())
{
}

} // namespace quorvel::engine
