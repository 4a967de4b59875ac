#pragma once
// The main window's pictures, drawn in code: the toolbar's image list, the tabs' pictures and the
// picture buttons; and its window icon, the program's icon file.
#include <QIcon>
#include <QPixmap>

namespace pictures {

// The toolbar image list: 1 schedule ON, 2 schedule OFF, 3 help, 4 administrator,
// 5 passwords, 6 wizard, 7 voice mail, 8 e-mail download schedule, 9 composer.
QIcon imglstuser(int index);
// 0 Filter, 1 Schedule, 2 Communications, 3 Address Book.
QIcon tab_picture(int tab);
QPixmap interval_schedules();
QPixmap telephone();
QIcon window_icon();

} // namespace pictures
