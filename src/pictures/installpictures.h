#pragma once
// The installation pages' pictures, drawn in code.
#include <QPixmap>

namespace installpictures {

// The product's name set in type beside a small envelope.
QPixmap logo(int width, int height);
// An envelope whose message travels to a pager.
QPixmap mail_to_pager(int width, int height);
// A pager with digits on its display, or with a line of text.
QPixmap pager(int size, bool alphanumeric);

} // namespace installpictures
