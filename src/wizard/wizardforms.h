#pragma once
// The personal setup wizard's pages, registered by name with the form registry.
void register_wizard_forms();
