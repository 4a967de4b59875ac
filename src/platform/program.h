#pragma once
// Ending the program at once (no window's close steps run). Tests set a hook that records
// the end and unwinds with ProgramEnded instead.
#include <functional>

namespace program {

// Not a std::exception, so that no handler's trap takes it for a failure.
struct ProgramEnded {};

[[noreturn]] void end_program();
void set_end_hook(std::function<void()> hook); // the hook must throw (or the program exits)

} // namespace program
