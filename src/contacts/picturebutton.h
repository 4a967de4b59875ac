#pragma once
// A button that shows a picture alone; its tooltip and accessible name say what it does.
#include "platform/named.h"
#include "platform/ui.h"
#include <QPixmap>
#include <QPushButton>

namespace contacts {

inline QPushButton* picture_button(QWidget* parent, const char* name, const QPixmap& picture,
                                   const QString& what, int picture_twips) {
    auto* b = named(new QPushButton(parent), name);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(ui::twips_to_px(picture_twips), ui::twips_to_px(picture_twips)));
    b->setToolTip(what);
    b->setAccessibleName(what);
    b->setAutoDefault(false);
    return b;
}

} // namespace contacts
