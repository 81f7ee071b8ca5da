#pragma once
// The host side of plug-in drawings: the recorder lent to DrawItQ for one
// paint, replayed with the view's painter and freed again.
#include "engine/plugins/PluginInterface.h"

#include <Qt>
#include <QtGlobal>

class QPainter;
class QString;
struct VqG_Recorder;

namespace vqg {

// Host values of a fresh recorder and its zeroed object table; false when the
// table cannot be allocated.
bool init(VqG_Recorder* rec);
// Glyph widths of characters 0..255 and the font height of the painter's font.
void measureGlyphs(VqG_Recorder* rec, QPainter* painter);
// Draws the recorded objects in table order. Only polylines are moved by the
// x scale and offset (about left); everything else is drawn where recorded.
void replay(VqG_Recorder* rec, QPainter* painter, int left, double xScale, double xOffset);
// Destroys every object (through the plug-in's own destroy entry).
void clear(VqG_Recorder* rec);
// clear, then frees the object table.
void release(VqG_Recorder* rec);
// Windows pen style code to the painter's: 0..4 the line kinds, else no pen.
Qt::PenStyle penStyle(int windowsStyle);

// One paint of a row the plug-in draws itself: the row's area in pixels, the
// visible range [from, to] in ps. False when nothing was drawn (no DrawItQ,
// no memory, or the plug-in threw: then *error tells).
bool drawPluginItems(PFN_DrawItQ drawItQ, DecodeDataSetting* setting, QPainter* painter, int x, int y,
                     int width, int height, quint64 from, quint64 to, quint64 psPerSample,
                     quint32 resultCount, QString* error = nullptr);

} // namespace vqg
