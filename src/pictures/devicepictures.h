#pragma once
// The delivery devices' pictures, drawn in code, as the schedule windows, the composer, the
// support windows and the wizard show them; and the address book that the book buttons open.
#include <QIcon>
#include <QPixmap>

namespace devicepictures {

QPixmap pager();
QPixmap fax();
QPixmap telephone();
QPixmap email();
QIcon address_book();
QPixmap address_book_picture(int size = 32);

} // namespace devicepictures
