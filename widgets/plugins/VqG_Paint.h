#pragma once
// Replays a plug-in's own recorder onto a painter, for the DrawIt export of a
// host that hands the plug-in its device context instead of a recorder.
#include <Qt>

#include <cstdint>

struct VqG_Object;
struct VqG_Recorder;
class QColor;
class QPainter;

namespace vqplugin {

// What the recorder's records mean on a painter, for the plug-ins and the
// host's replay alike: a Windows pen style, a COLORREF, a select-pen record
// (its attached pen, when it is one, onto the painter), and the number of
// records to walk (the plug-in wrote the count: never past the table).
Qt::PenStyle penStyle(int windowsStyle);
QColor colourOf(uint32_t colorRef);
void selectPen(QPainter* painter, const VqG_Object& selectRecord);
int objectCount(const VqG_Recorder* rec);

// The glyph widths of characters 0..255 and the line height of the painter's font.
void measureFont(VqG_Recorder* rec, QPainter* painter);
// Draws the objects in order: pens, moves and lines, polylines, texts in the
// text colour, poly-polylines with a white pen of width 1. The painter's pen
// is restored at the end.
bool paintRecorder(VqG_Recorder* rec, QPainter* painter);

} // namespace vqplugin
