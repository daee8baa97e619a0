#include "app/clients/contract_checkbox.h"

#include "app/clients/client_list_rules.h"
#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/prefs/preferences.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace quorvel::app {

ContractCheckbox::ContractCheckbox(qint64 clientId, std::function<void()> onWordTapped, QWidget *parent)
    : QWidget(parent), m_clientId(clientId), m_onWordTapped(std::move(onWordTapped))
{
    setObjectName(QStringLiteral("contractCheckbox"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_box = new QCheckBox(this);
    m_box->setObjectName(QStringLiteral("contractBox"));
    m_word = new PlainLabel(S::current().add_clientcontract(), this);
    m_word->setObjectName(QStringLiteral("contractWord"));
    m_word->setCursor(Qt::PointingHandCursor);
    m_word->setStyleSheet(AppStyleSheets::textColor(AppColors::sheetText()) +
                          QStringLiteral(" text-decoration: underline;"));
    m_word->installEventFilter(this);
    row->addWidget(m_box);
    row->addWidget(m_word);
    loadContractState();
    connect(m_box, &QCheckBox::toggled, this, &ContractCheckbox::updateContractState);
}

void ContractCheckbox::loadContractState()
{
    m_ticked = engine::Preferences::instance().getBool(ClientListRules::contractKey(m_clientId)).value_or(false);
    const QSignalBlocker quiet(m_box);
    m_box->setChecked(m_ticked);
}

void ContractCheckbox::updateContractState(bool ticked)
{
    engine::Preferences::instance().setBool(ClientListRules::contractKey(m_clientId), ticked);
    m_ticked = ticked;
}

bool ContractCheckbox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_word && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_onWordTapped) {
        m_onWordTapped();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel::app
