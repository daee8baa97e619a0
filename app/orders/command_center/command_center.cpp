#include "app/orders/command_center/command_center.h"

namespace quorvel::app {

CommandCenter::CommandCenter(QString key, QWidget *parent) : QWidget(parent), m_key(std::move(key))
{
    setObjectName(QStringLiteral("CommandCenterWrapper"));
}

} // namespace quorvel::app
