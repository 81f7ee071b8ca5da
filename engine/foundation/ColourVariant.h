#pragma once
// Engine models keep colours as plain 0xRRGGBB values. Their colour roles
// carry a QColor all the same: the value's name is converted by the Gui's
// variant handlers, present wherever a view shows the model; without Gui the
// result is not valid.
#include <QVariant>

QVariant colourVariant(quint32 rgb);
