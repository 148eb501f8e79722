#pragma once
// The catch-and-report guard of the main window: no exception leaves a handler
// for the event loop; a failure is reported through PErr with where it happened.

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

// Runs Work; an exception is reported through PErr as Where + ": " + its text.
void Guarded(const QString& Where, const std::function<void()>& Work);
// The same for a Latin-1 Where, made a text only when it is reported: timers run
// their guarded handlers many times a second.
void Guarded(const char* Where, const std::function<void()>& Work);

namespace GuardDetail {
// Calls Handler with the signal's arguments when it takes them, else with none.
template <typename F, typename... A>
void Call(F& Handler, A&&... Args)
{
    if constexpr (std::is_invocable_v<F&, A...>)
        Handler(std::forward<A>(Args)...);
    else
        Handler();
}
} // namespace GuardDetail

// Wraps Handler for a connect: the slot runs it inside Guarded. Handler takes
// the signal's arguments or none.
//   connect(button, &QToolButton::clicked, this, Guard("btNew", [this] { btNewClick(); }));
template <typename F>
auto Guard(const char* Where, F Handler)
{
    return [Where, Handler = std::move(Handler)](auto&&... Args) mutable {
        Guarded(Where, [&] { GuardDetail::Call(Handler, std::forward<decltype(Args)>(Args)...); });
    };
}
