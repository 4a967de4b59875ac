/*
 * Ends the process after running the registered steps in the order they were added; a hook, when
 * set, is called in place of the exit.
 */
#include "platform/program.h"
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
std::function<void()> end_hook;
bool ending_ = false;
std::vector<std::function<void()>>& end_steps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}
} // namespace

void program::set_end_hook(std::function<void()> hook) {
    end_hook = std::move(hook);
    ending_ = false;
}

bool program::ending() {
    return ending_;
}

void program::at_end(std::function<void()> step) {
    end_steps().push_back(std::move(step));
}

void program::end_program() {
    for (const auto& step : end_steps())
        step();
    if (end_hook) {
        // Set before the call, so that ending() is already true while the hook runs.
        ending_ = true;
        end_hook();
        return;
    }
    std::fflush(nullptr);
    std::exit(0);
}
