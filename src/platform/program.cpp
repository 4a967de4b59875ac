#include "platform/program.h"
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void()> end_hook;
}

void program::set_end_hook(std::function<void()> hook) {
    end_hook = std::move(hook);
}

void program::end_program() {
    if (end_hook) end_hook();
    std::fflush(nullptr);
    std::exit(0);
}
