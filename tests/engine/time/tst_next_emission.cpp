#include "engine/time/next_emission.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QTest>

#include <optional>

using namespace std::chrono_literals;

namespace {

class Emitter : public QObject {
    Q_OBJECT
signals:
    void changed();
};

// Runs the wait to its end and keeps what it answered.
struct Wait {
    std::optional<bool> answer;

    QCoro::Task<> run(Emitter *emitter, std::chrono::milliseconds timeout)
    {
        const bool emitted = co_await quorvel::engine::nextEmission(emitter, &Emitter::changed, timeout);
        answer = emitted;
    }
};

} // namespace

class TestNextEmission : public QObject {
    Q_OBJECT

private slots:
    // The signal ends the wait with true; a second emission right after it, and the time limit running out later,
    // find nothing to resume (the wait of QCoro 0.8 crashed here on the call it had queued).
    void signalTwice_resumesOnce()
    {
        Emitter emitter;
        Wait wait;
        auto task = wait.run(&emitter, 50ms);
        emit emitter.changed();
        emit emitter.changed();
        QTRY_VERIFY(wait.answer.has_value());
        QCOMPARE(*wait.answer, true);
        QTest::qWait(100);
        emit emitter.changed();
        QCoreApplication::processEvents();
    }

    // The time limit ends the wait with false; the signal coming after it changes nothing.
    void timeout_thenSignal()
    {
        Emitter emitter;
        Wait wait;
        auto task = wait.run(&emitter, 20ms);
        QTRY_VERIFY(wait.answer.has_value());
        QCOMPARE(*wait.answer, false);
        emit emitter.changed();
        QCoreApplication::processEvents();
        QCOMPARE(*wait.answer, false);
    }

    // The object going ends the wait with false at once.
    void objectGoes_endsTheWait()
    {
        auto *emitter = new Emitter;
        Wait wait;
        auto task = wait.run(emitter, 10s);
        delete emitter;
        QTRY_VERIFY(wait.answer.has_value());
        QCOMPARE(*wait.answer, false);
    }
};

QUORVEL_TEST_MAIN(TestNextEmission)
#include "tst_next_emission.moc"
