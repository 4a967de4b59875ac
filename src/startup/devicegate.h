#pragma once
// The administrator's switches over the delivery devices a schedule may use: whether the
// device's tick can be used, whether its number box and book button show, and the text its
// label then reads. The schedule editor, its checks and the wizard's device page share them.
#include <QString>

enum class Device { Pager, Fax, Telephone, Email };

struct DeviceGate {
    bool open = true;        // the switch is not 0: the tick is enabled
    bool box_visible = true; // the number box and its book button show
    QString text;            // what the label reads when closed; empty: the label keeps its own
};

// Reads the switches of the logged-in user (User::gets_pager, gets_fax, can_send_call,
// can_send_email).
DeviceGate device_gate(Device device);
