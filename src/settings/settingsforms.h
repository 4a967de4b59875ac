#pragma once
// Registers the installation-wide dialogs with the form registry.
void register_settings_forms();
