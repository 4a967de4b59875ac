/*
 * Turns the current user's four device switches into the state a form shows for one device.
 */
#include "startup/devicegate.h"
#include "startup/User.h"

DeviceGate device_gate(Device device) {
    // A default gate is an open one, so a switch that is not 0 returns it untouched.
    DeviceGate gate;
    switch (device) {
    case Device::Pager:
        if (User::gets_pager) return gate;
        // A closed pager keeps box_visible true; the other three devices hide the box too.
        gate.text = "Your paging options have been disabled by the administrator.";
        break;
    // The three texts below are spelled as users have always seen them.
    case Device::Fax:
        if (User::gets_fax) return gate;
        gate.text = "Your faxing options have been disabled by the adminstrator.";
        gate.box_visible = false;
        break;
    case Device::Telephone:
        if (User::can_send_call) return gate;
        gate.text = "Your phone options have been disabled by the adminstrator.";
        gate.box_visible = false;
        break;
    case Device::Email:
        if (User::can_send_email) return gate;
        gate.text = "Your email options have been disabled by the adminstrator.";
        gate.box_visible = false;
        break;
    }
    gate.open = false;
    return gate;
}
