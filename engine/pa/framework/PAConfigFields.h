#pragma once
// The capture options every protocol shares: the repetition and stop fields
// inside the settings blob's common header. Read and written at their byte
// offsets, little-endian, touching no other byte of the blob.
#include <QtGlobal>

struct PAConfigFields {
    // Byte offsets within the 120-byte common header.
    static constexpr int kRepeatEnabled = 76;
    static constexpr int kRepeatCount = 80;
    static constexpr int kPcMemLimitEnabled = 84;
    static constexpr int kPcMemPercent = 88;
    static constexpr int kDeviceMemLimitEnabled = 92;
    static constexpr int kDeviceMemPercent = 96;
    static constexpr int kLineLimitEnabled = 104;
    static constexpr int kLineLimitMode = 108;
    static constexpr int kCustomLineCount = 112;
    // A blob must hold every field: up to the end of the custom line count.
    static constexpr int kMinBlobSize = kCustomLineCount + 4;

    // lineLimitMode values.
    static constexpr qint32 kLineModeCustom = 0;
    static constexpr qint32 kLineModeMaximum = 1;
    static constexpr qint32 kLineModeMinimum = 2;

    bool repeatEnabled = false;
    qint32 repeatCount = 0; // 0: without end
    bool pcMemLimitEnabled = false;
    qint32 pcMemPercent = 50;
    bool deviceMemLimitEnabled = false;
    qint32 deviceMemPercent = 50;
    bool lineLimitEnabled = false;
    qint32 lineLimitMode = kLineModeCustom;
    qint32 customLineCount = 1000000;

    // False (fields unchanged) for a null blob or one of fewer than
    // kMinBlobSize bytes.
    static bool fits(const void* blob, int size) { return blob && size >= kMinBlobSize; }
    bool read(const void* blob, int size);
    // Writes the nine fields; the custom line count only in the custom mode,
    // so that a stored count survives the other two modes.
    bool write(void* blob, int size) const;
};
