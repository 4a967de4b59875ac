#pragma once
// Shapes that several pictures draw alike, on the pictures' 32-unit grid.
#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace pictures {

// The telephone handset's outline: the main window's tab and its telephone picture and the
// delivery devices' telephone draw this one handset, each in its own colours.
QPainterPath handset_outline();
// An envelope of that paper, its flap closed, outlined in the pictures' ink.
void envelope(QPainter& p, const QRectF& r, const QColor& paper);

} // namespace pictures
