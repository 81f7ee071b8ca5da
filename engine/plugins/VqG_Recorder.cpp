// The plug-in side of the drawing recorder: objects come from this library's
// malloc and go back to its free through their own destroy entry.
#include "engine/plugins/VqG_Recorder.h"

#include <cstdlib>
#include <cstring>

namespace {

// One destroy entry serves all kinds, so the kind decides which extra buffers to free. Owned parts
// go first, because their pointers live inside the object that the last step may free. With bit 0
// of flags clear, the object's own memory is left to the caller.
void destroyObject(VqG_Object* self, int32_t flags) {
    if (!self)
        return;
    // An attached object goes through its own table, with 1 so that its memory is freed too.
    // Objects from make() start with a null attached pointer and skip this.
    if (self->attached && self->attached->ops && self->attached->ops->destroy)
        self->attached->ops->destroy(self->attached, 1);
    // A new kind that owns buffers needs its own branch here, or they leak. An empty polyline
    // keeps null points, which free accepts.
    if (self->kind == VQG_POLYLINE)
        std::free(reinterpret_cast<VqG_Polyline*>(self)->points);
    else if (self->kind == VQG_POLYPOLYLINE) {
        std::free(reinterpret_cast<VqG_PolyPolyline*>(self)->points);
        std::free(reinterpret_cast<VqG_PolyPolyline*>(self)->counts);
    }
    if (flags & 1)
        std::free(self);
}

const VqG_ObjectOps kOps = {destroyObject};

// Returns a zeroed object, or null when calloc fails. The zeroing matters: destroyObject can then
// run on a half-filled object, since unset pointers are null. T must begin with its VqG_Object
// base, because the base pointer is later cast back to T and freed.
template <typename T> T* make(int32_t kind) {
    T* o = static_cast<T*>(std::calloc(1, sizeof(T)));
    if (o) {
        o->base.ops = &kOps;
        o->base.kind = kind;
    }
    return o;
}

// The signed count is tested for negative before the cast, which would turn -1 into a huge number.
// The last count accepted is 131071, which fills the final slot.
bool hasRoom(const VqG_Recorder* rec) {
    return rec && rec->objects && rec->count >= 0 && uint32_t(rec->count) < VQG_MAX_OBJECTS;
}

// Does not check the table itself, so callers must have passed hasRoom first. The table owns the
// object from here on. A null object means a failed allocation and leaves the table unchanged.
int32_t append(VqG_Recorder* rec, VqG_Object* o) {
    if (!o)
        return 0;
    rec->objects[rec->count++] = o;
    return 1;
}

int32_t recordPoint(VqG_Recorder* rec, int32_t kind, int32_t x, int32_t y) {
    if (!hasRoom(rec))
        return 0;
    VqG_Point* p = make<VqG_Point>(kind);
    if (p) {
        p->x = x;
        p->y = y;
    }
    return append(rec, p ? &p->base : nullptr);
}

} // namespace

extern "C" {

int32_t VqG_RecordPen(VqG_Recorder* rec, int32_t style, int32_t width, uint32_t colour) {
    if (!hasRoom(rec))
        return 0;
    // Allocated directly because make() writes through a base member, which a plain VqG_Object
    // does not have. One test below then covers a failure of either allocation.
    VqG_Object* select = static_cast<VqG_Object*>(std::calloc(1, sizeof(VqG_Object)));
    VqG_CPen* pen = make<VqG_CPen>(VQG_PEN);
    if (!select || !pen) {
        std::free(select);
        std::free(pen);
        return 0;
    }
    pen->style = style;
    pen->width = width;
    // The casts keep the low 8 bits, with red lowest: 0x00112233 gives red 0x33, green 0x22 and
    // blue 0x11.
    pen->red = uint8_t(colour);
    pen->green = uint8_t(colour >> 8);
    pen->blue = uint8_t(colour >> 16);
    select->ops = &kOps;
    select->kind = VQG_SELECT_PEN;
    // Only the selection enters the table. The pen is reached, and later destroyed, through this
    // pointer.
    select->attached = &pen->base;
    return append(rec, select);
}

int32_t VqG_RecordMoveTo(VqG_Recorder* rec, int32_t x, int32_t y) {
    return recordPoint(rec, VQG_MOVE_TO, x, y);
}

int32_t VqG_RecordLineTo(VqG_Recorder* rec, int32_t x, int32_t y) {
    return recordPoint(rec, VQG_LINE_TO, x, y);
}

int32_t VqG_RecordPolyline(VqG_Recorder* rec, const VqG_PointXY* points, int32_t count) {
    // A count of 0 is valid even with null points and records an empty polyline.
    if (!hasRoom(rec) || count < 0 || (count > 0 && !points))
        return 0;
    VqG_Polyline* o = make<VqG_Polyline>(VQG_POLYLINE);
    if (!o)
        return 0;
    if (count > 0) {
        o->points = static_cast<VqG_PointXY*>(std::malloc(sizeof(VqG_PointXY) * size_t(count)));
        if (!o->points) {
            std::free(o);
            return 0;
        }
        std::memcpy(o->points, points, sizeof(VqG_PointXY) * size_t(count));
    }
    o->count = count;
    return append(rec, &o->base);
}

int32_t VqG_RecordPolyPolyline(VqG_Recorder* rec, const VqG_PointXY* points, const int32_t* counts,
                               int32_t lines) {
    if (!hasRoom(rec) || lines < 0 || (lines > 0 && !counts))
        return 0;
    // The sum is 64-bit because valid counts can exceed 32 bits together: two of 2000000000 make
    // 4000000000.
    int64_t total = 0;
    for (int32_t k = 0; k < lines; ++k) {
        // A negative count would hide part of the others: 5 and -2 would total 3 points while the
        // first line needs 5.
        if (counts[k] < 0)
            return 0;
        total += counts[k];
    }
    if (total > 0 && !points)
        return 0;
    VqG_PolyPolyline* o = make<VqG_PolyPolyline>(VQG_POLYPOLYLINE);
    if (!o)
        return 0;
    // At least one element is requested, since malloc(0) may return null and look like a lack of
    // memory.
    o->points = static_cast<VqG_PointXY*>(std::malloc(sizeof(VqG_PointXY) * size_t(total ? total : 1)));
    o->counts = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * size_t(lines ? lines : 1)));
    if (!o->points || !o->counts) {
        // Frees whichever of the two buffers was obtained, then the object.
        destroyObject(&o->base, 1);
        return 0;
    }
    if (total)
        std::memcpy(o->points, points, sizeof(VqG_PointXY) * size_t(total));
    if (lines)
        std::memcpy(o->counts, counts, sizeof(int32_t) * size_t(lines));
    o->lines = lines;
    return append(rec, &o->base);
}

int32_t VqG_RecordTextOut(VqG_Recorder* rec, int32_t x, int32_t y, const char* text, int32_t length) {
    if (!hasRoom(rec) || length < 0 || (length > 0 && !text))
        return 0;
    VqG_TextOut* o = make<VqG_TextOut>(VQG_TEXT_OUT);
    if (!o)
        return 0;
    // One byte stays free for the terminating zero that calloc left. If a cut falls inside a
    // character, n steps back to its first byte: with 1025 bytes and a three-byte character at
    // 1022, n goes from 1023 to 1022 and the character is dropped whole.
    int32_t n = length < VQG_TEXT_BYTES - 1 ? length : VQG_TEXT_BYTES - 1;
    if (n < length) // keep whole UTF-8 characters
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80)
            --n;
    if (n)
        std::memcpy(o->text, text, size_t(n));
    o->x = x;
    o->y = y;
    o->length = n;
    return append(rec, &o->base);
}

int32_t VqG_RecordLine(VqG_Recorder* rec, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!rec)
        return 0;
    const int32_t line[4] = {x1, y1, x2, y2};
    // Compared before the room check, so a repeated line returns 1 even when the table is full.
    if (std::memcmp(line, rec->lastLine, sizeof line) == 0)
        return 1; // already drawn
    if (!hasRoom(rec))
        return 0;
    VqG_DrawLine* o = make<VqG_DrawLine>(VQG_DRAW_LINE);
    if (!o)
        return 0;
    o->x1 = x1;
    o->y1 = y1;
    o->x2 = x2;
    o->y2 = y2;
    // Remembered only once the object exists, so a line that failed for lack of memory is not
    // taken for a drawn one on the next try.
    std::memcpy(rec->lastLine, line, sizeof line);
    return append(rec, &o->base);
}

int32_t VqG_RecordTextColor(VqG_Recorder* rec, uint32_t colour) {
    if (!hasRoom(rec))
        return 0;
    VqG_SetTextColor* o = make<VqG_SetTextColor>(VQG_SET_TEXT_COLOR);
    if (o)
        o->colour = colour;
    return append(rec, o ? &o->base : nullptr);
}

int32_t VqG_TextWidth(const VqG_Recorder* rec, const char* text, int32_t length) {
    if (!rec || !text)
        return 0;
    int32_t w = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t c = uint8_t(text[i]);
        if ((c & 0xC0) != 0x80)
            w += rec->glyphWidths[c];
    }
    return w;
}

int32_t VqG_RecorderInit(VqG_Recorder* rec) {
    if (!rec)
        return 0;
    std::memset(rec, 0, sizeof *rec);
    rec->objects = static_cast<VqG_Object**>(std::calloc(1, VQG_TABLE_BYTES));
    if (!rec->objects)
        return 0;
    rec->textColour = 0xFFFFFF;
    for (int32_t& v : rec->lastLine)
        v = -1;
    std::memset(rec->glyphWidths, 8, sizeof rec->glyphWidths);
    rec->fontHeight = 18;
    return 1;
}

void VqG_RecorderClear(VqG_Recorder* rec) {
    if (!rec || !rec->objects)
        return;
    // The host may have written the count: never walk past the table.
    const int32_t n = rec->count < 0                          ? 0
                      : rec->count > int32_t(VQG_MAX_OBJECTS) ? int32_t(VQG_MAX_OBJECTS)
                                                              : rec->count;
    for (int32_t i = 0; i < n; ++i) {
        VqG_Object* o = rec->objects[i];
        // The slot is emptied before the destroy call, so the table does not keep a pointer to a
        // freed object.
        rec->objects[i] = nullptr;
        if (o && o->ops && o->ops->destroy)
            o->ops->destroy(o, 1);
    }
    rec->count = 0;
}

void VqG_RecorderRelease(VqG_Recorder* rec) {
    if (!rec)
        return;
    // The objects must go while the table still lists them. The null table afterwards makes
    // hasRoom refuse new objects and a second release do nothing.
    VqG_RecorderClear(rec);
    std::free(rec->objects);
    rec->objects = nullptr;
}

} // extern "C"
