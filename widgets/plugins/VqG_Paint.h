#pragma once
// Replays a plug-in's own recorder onto a painter, for the DrawIt export of a
// host that hands the plug-in its device context instead of a recorder.
struct VqG_Recorder;
class QPainter;

namespace vqplugin {

// The glyph widths of characters 0..255 and the line height of the painter's font.
void measureFont(VqG_Recorder* rec, QPainter* painter);
// Draws the objects in order: pens, moves and lines, polylines, texts in the
// text colour, poly-polylines with a white pen of width 1. The painter's pen
// is restored at the end.
bool paintRecorder(VqG_Recorder* rec, QPainter* painter);

} // namespace vqplugin
