#pragma once

#include "host/os/color_dialog.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quorvel::host {

// A colour dialog of tests: each pick answers the next prepared choice (nothing stands for a cancel).
class MemoryColorDialog : public ColorDialog {
public:
    QCoro::Task<std::optional<QColor>> pickColor(QWidget *owner) override;

    void addChoice(std::optional<QColor> choice) { m_choices.append(std::move(choice)); }
    int opened() const { return m_opened; }
    QWidget *lastOwner() const { return m_lastOwner; }

private:
    QList<std::optional<QColor>> m_choices;
    QPointer<QWidget> m_lastOwner;
    int m_opened = 0;
};

} // namespace quorvel::host
