#pragma once

#include <QDialog>
#include <QFuture>
#include <QPromise>

#include <memory>

namespace quorvel::app {

// The answer of a dialog as a future: the first value given settles it and later ones are ignored. When the dialog
// closes or is deleted (with the screen under it) before an answer, it settles with `unanswered`.
template <typename T> class DialogAnswer {
public:
    DialogAnswer(QDialog *dialog, T unanswered) : m_promise(std::make_shared<QPromise<T>>())
    {
        m_promise->start();
        auto promise = m_promise;
        auto settle = [promise, unanswered] { give(*promise, unanswered); };
        QObject::connect(dialog, &QDialog::finished, dialog, settle);
        QObject::connect(dialog, &QObject::destroyed, settle);
    }

    void operator()(const T &value) const { give(*m_promise, value); }
    QFuture<T> future() const { return m_promise->future(); }

private:
    static void give(QPromise<T> &promise, const T &value)
    {
        if (promise.future().isFinished())
            return;
        promise.addResult(value);
        promise.finish();
    }

    std::shared_ptr<QPromise<T>> m_promise;
};

} // namespace quorvel::app
