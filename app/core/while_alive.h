#pragma once

#include "app/core/detached_task.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <type_traits>
#include <utility>

namespace quorvel::app {

// A callback that an object (a screen, most often) hands to something that lives longer than it — the root's chip
// list and timer, services, notifiers — made harmless once the object is gone: the call then does nothing, and a
// callback giving a task gives a finished one (with an empty value). A coroutine of the object itself keeps a QPointer
// to it, taken before its first co_await, and checks it after every co_await before it touches a member.
namespace detail {
template <typename> struct TaskValue {
    static constexpr bool isTask = false;
};
template <typename T> struct TaskValue<QCoro::Task<T>> {
    static constexpr bool isTask = true;
    using Type = T;
};
template <typename T> QCoro::Task<T> finishedTaskWith(T value)
{
    co_return value;
}
} // namespace detail

template <typename Owner, typename Callback> auto whileAlive(Owner *owner, Callback callback)
{
    return [owner = QPointer<Owner>(owner), callback = std::move(callback)](auto &&...arguments) {
        using Result = std::invoke_result_t<const Callback &, decltype(arguments)...>;
        if (!owner) {
            if constexpr (std::is_void_v<Result>)
                return;
            else if constexpr (std::is_same_v<Result, QCoro::Task<>>)
                return finishedTask();
            else if constexpr (detail::TaskValue<Result>::isTask)
                return detail::finishedTaskWith(typename detail::TaskValue<Result>::Type{});
            else
                return Result{};
        }
        return std::invoke(callback, std::forward<decltype(arguments)>(arguments)...);
    };
}

} // namespace quorvel::app
