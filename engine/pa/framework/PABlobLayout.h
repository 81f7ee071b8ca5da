#pragma once
// The layout of a blob that crosses files, pages or the device, pinned in one
// statement beside its struct: the whole size and the offset of every named
// field, written
//   PA_BLOB_LAYOUT(FooBlob, 136, PA_FIELD_AT(mode, 120), PA_FIELD_AT(channel, 124));
// A field out of place fails the build; the compiler's note on the failed
// check gives its position in the list (0 for the first field).
#include <cstddef>
#include <initializer_list>

namespace PABlobLayout {
// The position of the first check that does not hold; -1 when all hold.
constexpr int firstFailed(std::initializer_list<bool> checks) {
    int at = 0;
    for (bool holds : checks) {
        if (!holds)
            return at;
        ++at;
    }
    return -1;
}
} // namespace PABlobLayout

#define PA_BLOB_LAYOUT(Blob, Size, ...)                                                                      \
    static_assert(sizeof(Blob) == (Size), #Blob " is " #Size " bytes");                                      \
    static_assert(                                                                                           \
        [] {                                                                                                 \
            using PALayoutBlob = Blob;                                                                       \
            return PABlobLayout::firstFailed({__VA_ARGS__});                                                 \
        }() == -1,                                                                                           \
        #Blob " field offsets")

// One field's check inside PA_BLOB_LAYOUT.
#define PA_FIELD_AT(field, offset) (offsetof(PALayoutBlob, field) == (offset))
