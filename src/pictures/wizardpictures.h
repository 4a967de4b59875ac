#pragma once
// The wizard's pictures, drawn in code.
#include <QPixmap>
#include <QString>

namespace wizardpictures {

// The left panel of a page: a sky over a path with one step per page, the page's step lit.
QPixmap panel(const QString& page, int width, int height);
// The finish button's face: a chequered flag over the word FINISH.
QPixmap finish_flag(int width, int height);

} // namespace wizardpictures
