#include "app/orders/add_correction/add_correction_screen.h"

namespace quorvel::app {

AddCorrectionScreen::AddCorrectionScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addCorrectionScreen"));
}

} // namespace quorvel::app
