#pragma once
// The installation wizard's pages, registered by name with the form registry.
void register_install_forms();
