// A replaceable piece of the window layer: a modal window, a program start, a sound. Empty, the
// real behaviour applies; tests put a function of their own in its place, for as long as a
// CHookOverride lives, so that no replacement outlives the test that made it.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

template <typename Signature>
class CHook {
public:
    using Function = std::function<Signature>;

    explicit operator bool() const { return static_cast<bool>(m_function); }

    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const {
        return m_function(std::forward<Args>(args)...);
    }

    // The function in place now (empty for the real behaviour), for a caller that must keep it
    // past a later replacement.
    const Function& Get() const { return m_function; }

    // Puts function in place (an empty one restores the real behaviour); returns the one it
    // replaces.
    Function Exchange(Function function) { return std::exchange(m_function, std::move(function)); }

private:
    Function m_function;
};

// Replaces a hook's function for its own lifetime and then puts back the one it found.
template <typename Signature>
class CHookOverride {
public:
    CHookOverride(CHook<Signature>& hook, std::type_identity_t<std::function<Signature>> function)
        : m_hook(hook), m_previous(hook.Exchange(std::move(function))) {}
    ~CHookOverride() { m_hook.Exchange(std::move(m_previous)); }

    CHookOverride(const CHookOverride&) = delete;
    CHookOverride& operator=(const CHookOverride&) = delete;

private:
    CHook<Signature>& m_hook;
    std::function<Signature> m_previous;
};
