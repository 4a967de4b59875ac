#pragma once
// Ending the program at once (no window's close steps run). In the program end_program() does
// not return. Tests set a hook that records the end instead; end_program() then returns, and
// the code that asked for the end goes back to its caller at once (ending() tells a loop that
// would otherwise go on), so nothing has to unwind through Qt's event handling.
#include <functional>

namespace program {

void end_program();
// A step that end_program runs first, whichever way the program ends (its failures are its
// own to catch).
void at_end(std::function<void()> step);
// Whether the end was asked for since the hook was set (only a test's hook ever returns).
bool ending();
void set_end_hook(std::function<void()> hook); // the hook records the end (or the program exits)

} // namespace program
