#pragma once

#include <QObject>

namespace quorvel::app {

// An observable boolean: listeners are told when the value changes, not when it is set to the value it has.
class FlagNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool value() const { return m_value; }
    void setValue(bool value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit changed();
    }

signals:
    void changed();

private:
    bool m_value = false;
};

} // namespace quorvel::app
