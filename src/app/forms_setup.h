#pragma once
// Registers every window with the form registry, the one place that knows them all: the
// windows open one another by name. Those not built yet stand as placeholders.
void register_forms();
