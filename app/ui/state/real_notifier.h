#pragma once

#include <QObject>

namespace quorvel::app {

// An observable real number: listeners are told when the value changes, not when it is set to the value it has.
class RealNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    double value() const { return m_value; }
    void setValue(double value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit changed();
    }

signals:
    void changed();

private:
    double m_value = 0.0;
};

} // namespace quorvel::app
