#pragma once
// Shapes that several pictures draw alike, on the pictures' 32-unit grid.
#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <functional>

class QPainter;

namespace pictures {

// A transparent w x h picture, antialiased, painted on a grid of unit_w x unit_h units.
QPixmap painted(int w, int h, double unit_w, double unit_h,
                const std::function<void(QPainter&)>& paint);

// The telephone handset's outline: the main window's tab and its telephone picture and the
// delivery devices' telephone draw this one handset, each in its own colours.
QPainterPath handset_outline();
// An envelope of that paper, its flap closed, outlined in the pictures' ink.
void envelope(QPainter& p, const QRectF& r, const QColor& paper);

} // namespace pictures
