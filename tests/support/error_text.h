// The message of the exception a call raises, for comparing error texts.
#pragma once

#include <string>

// The message of an E raised by f; "<no exception>" when f returns.
template <typename E, typename F> std::string ErrorText(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "<no exception>";
}
