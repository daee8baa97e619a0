#pragma once

#include "app/configurator/configurator_answers.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace quorvel::app {

// The first-run configurator's eight cards, one per step: language and date format, orders folder and catalog name,
// folder-name preset, hourly rate, monthly goal, first client, logo, summary. A card reads and writes the screen's
// answers and the texts of its fields, checks its input before it lets the user on, and reaches the screen only
// through the actions it is given. Built anew at every redraw.
class ConfiguratorSteps {
public:
    // The texts of the four fields, kept apart from the answers: the catalog field starts empty although the answer
    // starts as "Orders".
    struct Fields {
        QString catalog;
        QString hourly;
        QString monthly;
        QString client;
    };
    struct Actions {
        std::function<void()> next;
        std::function<void()> redraw;
        std::function<void(const QString &)> showError;
        std::function<void()> pickDirectory;
        std::function<void()> pickLogo;
        std::function<void()> completeSetup;
    };

    ConfiguratorSteps(ConfiguratorAnswers &answers, Fields &fields, Actions actions, std::function<QDateTime()> now);

    // The card of a step; an empty box for a step outside 0 to 7.
    QWidget *build(int step);
    // What Enter does on the card built last: what its continue (or launch, or on the logo step its onward)
    // button does; nothing on an empty box.
    void pressEnter();

    // The catalog step's checks, then the folder: the error text's key, or the empty text when the user may go on.
    QString continueFromDirectory();

private:
    QString t(const QString &key) const;
    QWidget *buildLanguageStep();
    QWidget *buildDirectoryStep();
    QWidget *buildOrderFormatStep();
    QWidget *buildAmountStep(bool monthly);
    QWidget *buildClientStep();
    QWidget *buildLogoStep();
    QWidget *buildFinishStep();
    QString clientForPreview() const;

    ConfiguratorAnswers &m_answers;
    Fields &m_fields;
    Actions m_actions;
    std::function<QDateTime()> m_now;
    std::function<void()> m_enter;
};

} // namespace quorvel::app
