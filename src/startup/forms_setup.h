#pragma once
// Windows that are opened by name: those not built yet stand as placeholders.
void register_forms();
