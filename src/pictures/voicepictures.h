#pragma once
// The pictures of the speech and greeting windows and the wizard pages, drawn in code.
#include <QPixmap>

namespace wizard_pictures {

QPixmap speaker(int size);
QPixmap microphone(int size);
// The wizard pages' side picture: a wand over a sheet.
QPixmap wand(int width, int height);

} // namespace wizard_pictures
