#include "platform/program.h"
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void()> end_hook;
bool ending_ = false;
} // namespace

void program::set_end_hook(std::function<void()> hook) {
    end_hook = std::move(hook);
    ending_ = false;
}

bool program::ending() {
    return ending_;
}

void program::end_program() {
    if (end_hook) {
        ending_ = true;
        end_hook();
        return;
    }
    std::fflush(nullptr);
    std::exit(0);
}
