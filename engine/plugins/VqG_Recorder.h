/* The drawing recorder a plug-in fills in DrawItQ, and the drawing objects it
 * records. The host allocates the recorder, replays the objects with its own
 * painter and frees them; the plug-in allocates the objects.
 *
 * Every object starts with a pointer to a table of operations whose first
 * entry destroys the object (called with 1): a plain C function of the
 * plug-in, so that an object is freed by the allocator that made it and no
 * compiler's destructor slot crosses the boundary. Destroying an object also
 * destroys its attached object. Plain C, like PluginInterface.h. */
#ifndef VQ_G_RECORDER_H
#define VQ_G_RECORDER_H

#include "engine/plugins/PluginInterface.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VqG_Object VqG_Object;

typedef struct VqG_ObjectOps {
    void (*destroy)(VqG_Object* self, int32_t flags); /* flags 1: free the memory */
} VqG_ObjectOps;

/* Object kinds. */
enum {
    VQG_PEN = 10,        /* VqG_CPen, only as the attached object of VQG_SELECT_PEN */
    VQG_SELECT_PEN = 11, /* VqG_Object with the pen attached */
    VQG_MOVE_TO = 13,    /* VqG_Point */
    VQG_LINE_TO = 14,    /* VqG_Point */
    VQG_POLYLINE = 15,
    VQG_TEXT_OUT = 16,
    VQG_DRAW_LINE = 17,
    VQG_SET_TEXT_COLOR = 18,
    VQG_POLYPOLYLINE = 19
};

/* Pen styles (the Windows codes). */
enum {
    VQG_PS_SOLID = 0,
    VQG_PS_DASH = 1,
    VQG_PS_DOT = 2,
    VQG_PS_DASHDOT = 3,
    VQG_PS_DASHDOTDOT = 4,
    VQG_PS_NULL = 5
};

#define VQG_TABLE_BYTES (1024u * 1024u)
#define VQG_MAX_OBJECTS (VQG_TABLE_BYTES / 8u) /* 131072 */
#define VQG_TEXT_BYTES 1024

struct VqG_Object {
    const VqG_ObjectOps* ops;
    int32_t kind;
    int32_t reserved12;
    VqG_Object* attached;
};

typedef struct VqG_CPen {
    VqG_Object base;
    int32_t style;
    int32_t width;
    uint8_t red, green, blue;
} VqG_CPen;

typedef struct VqG_Point {
    VqG_Object base;
    int32_t x;
    int32_t y;
} VqG_Point;

typedef struct VqG_PointXY {
    int32_t x;
    int32_t y;
} VqG_PointXY;

typedef struct VqG_Polyline {
    VqG_Object base;
    VqG_PointXY* points;
    int32_t count;
} VqG_Polyline;

typedef struct VqG_TextOut {
    VqG_Object base;
    char text[VQG_TEXT_BYTES];
    int32_t x;
    int32_t y;
    int32_t length;
} VqG_TextOut;

typedef struct VqG_DrawLine {
    VqG_Object base;
    int32_t x1, y1, x2, y2;
} VqG_DrawLine;

typedef struct VqG_SetTextColor {
    VqG_Object base;
    uint32_t colour; /* 0x00BBGGRR */
} VqG_SetTextColor;

typedef struct VqG_PolyPolyline {
    VqG_Object base;
    VqG_PointXY* points; /* all points of all lines */
    int32_t* counts;     /* points of each line */
    int32_t lines;
} VqG_PolyPolyline;

typedef struct VqG_Recorder {
    uint64_t pluginData; /* the plug-in's; the host sets 0 */
    int32_t count;
    int32_t reserved12;
    VqG_Object** objects; /* VQG_TABLE_BYTES of pointers */
    uint32_t textColour;  /* 0x00BBGGRR */
    int32_t lastLine[4];  /* x1, y1, x2, y2 of the last recorded line; -1 none */
    uint8_t glyphWidths[256];
    int32_t fontHeight;
} VqG_Recorder;

VQ_PLUGIN_STATIC_ASSERT(sizeof(VqG_Object) == 24, "VqG_Object size");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Object, kind) == 8, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Object, attached) == 16, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_CPen, style) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_CPen, width) == 28, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_CPen, red) == 32, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_CPen, green) == 33, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_CPen, blue) == 34, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Point, x) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Point, y) == 28, "offset");
VQ_PLUGIN_STATIC_ASSERT(sizeof(VqG_PointXY) == 8, "VqG_PointXY size");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Polyline, points) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Polyline, count) == 32, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_TextOut, text) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_TextOut, x) == 1048, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_TextOut, y) == 1052, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_TextOut, length) == 1056, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_DrawLine, x1) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_DrawLine, y1) == 28, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_DrawLine, x2) == 32, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_DrawLine, y2) == 36, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_SetTextColor, colour) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_PolyPolyline, points) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_PolyPolyline, counts) == 32, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_PolyPolyline, lines) == 40, "offset");
VQ_PLUGIN_STATIC_ASSERT(sizeof(VqG_Recorder) == 304, "VqG_Recorder size");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Recorder, count) == 8, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Recorder, objects) == 16, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Recorder, textColour) == 24, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Recorder, lastLine) == 28, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Recorder, glyphWidths) == 44, "offset");
VQ_PLUGIN_STATIC_ASSERT(offsetof(VqG_Recorder, fontHeight) == 300, "offset");

/* The plug-in side: each call appends one object to the recorder the host
 * lent to DrawItQ. They return 1 when the object was recorded (or, for a line
 * equal to the last one, deliberately left out) and 0 on a null recorder, a
 * full table (VQG_MAX_OBJECTS), bad arguments or no memory. */
int32_t VqG_RecordPen(VqG_Recorder* rec, int32_t style, int32_t width, uint32_t colour);
int32_t VqG_RecordMoveTo(VqG_Recorder* rec, int32_t x, int32_t y);
int32_t VqG_RecordLineTo(VqG_Recorder* rec, int32_t x, int32_t y);
int32_t VqG_RecordPolyline(VqG_Recorder* rec, const VqG_PointXY* points, int32_t count);
int32_t VqG_RecordPolyPolyline(VqG_Recorder* rec, const VqG_PointXY* points, const int32_t* counts,
                               int32_t lines);
/* length: bytes of text, cut to fit VQG_TEXT_BYTES - 1 on a UTF-8 character boundary. */
int32_t VqG_RecordTextOut(VqG_Recorder* rec, int32_t x, int32_t y, const char* text, int32_t length);
int32_t VqG_RecordLine(VqG_Recorder* rec, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t VqG_RecordTextColor(VqG_Recorder* rec, uint32_t colour);
/* Width in pixels of a text by the glyph widths the host measured (bytes of a
 * UTF-8 character past its first count nothing). */
int32_t VqG_TextWidth(const VqG_Recorder* rec, const char* text, int32_t length);

/* A recorder a plug-in keeps for itself (DrawIt paints without a host
 * recorder): the host's starting values (text colour white, no last line,
 * every glyph 8 pixels wide, lines 18 high) and an empty object table. 0 when
 * the table cannot be allocated. */
int32_t VqG_RecorderInit(VqG_Recorder* rec);
/* Destroys every recorded object and sets the count to 0; the table stays. */
void VqG_RecorderClear(VqG_Recorder* rec);
/* VqG_RecorderClear, then frees the table of a recorder made by VqG_RecorderInit. */
void VqG_RecorderRelease(VqG_Recorder* rec);

#ifdef __cplusplus
}
#endif

#endif /* VQ_G_RECORDER_H */
