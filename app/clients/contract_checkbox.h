#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace quorvel::app {

// Whether the client has a signed contract: a checkbox kept in the preference "umowa_<client id>" (absent counts as
// not ticked), and beside it the underlined word "Contract", which opens the contract templates when tapped.
class ContractCheckbox : public QWidget {
    Q_OBJECT
public:
    // `onWordTapped` runs when the word is tapped; the caller decides whether it shows anything.
    ContractCheckbox(qint64 clientId, std::function<void()> onWordTapped, QWidget *parent = nullptr);

    bool isTicked() const { return m_ticked; }
    QCheckBox *box() const { return m_box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadContractState();
    void updateContractState(bool ticked);

    qint64 m_clientId;
    std::function<void()> m_onWordTapped;
    bool m_ticked = false;
    QCheckBox *m_box;
    QLabel *m_word;
};

} // namespace quorvel::app
