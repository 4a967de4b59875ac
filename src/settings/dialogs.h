#pragma once
// What the installation-wide dialogs share: their place by the Administrator Utility, their
// window kind, and the pictures drawn beside their controls.
#include "platform/closing.h"
#include <QPixmap>
#include <QString>
#include <functional>

class QDialog;
class QGroupBox;
class QWidget;

namespace settings {

// 500 twips below and 300 right of the Administrator Utility's top-left corner while it is
// open; else where the window manager puts it.
void place_by_admin(QWidget* dialog);
// A fixed-border dialog with a caption: with or without its close box, never minimised or
// maximised, deleted when it closes.
void make_dialog(QDialog* dialog, const QString& caption, bool close_box);
// A frame whose caption is blue.
QGroupBox* blue_frame(const QString& caption, QWidget* parent);

// Runs a store; a failure is logged under the handler's label and told ("The <what> could not
// be saved..."). Returns whether it stored.
bool store_or_tell(const QString& label, const QString& what, const std::function<void()>& store);

// A dialog whose OK (or Cancel) stores: see forms::ClosingStore.
using ClosingStore = forms::ClosingStore;

// Pictures beside the switches and frames, drawn in code.
enum class Picture { Pager, Fax, Phone, Mail, Calendar, VoiceMail, Printer, Person };
QPixmap picture(Picture which);

} // namespace settings
