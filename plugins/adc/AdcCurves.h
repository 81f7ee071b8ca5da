#pragma once
// Pieces of the ADC value curve that tests reach: the bounds file, its
// place and the time label text. The drawing entry is adc::drawCurves.
#include <cstdint>
#include <string>

namespace adc {

struct Bounds {
    int64_t top = 0;
    int64_t bottom = 0;
};

// "ADC.txt" in the host's working directory; empty without one.
std::string boundsFilePath();
// The bounds of the file's first 64 bytes: the top on the first line, the
// bottom on the second (LF or CR LF); an unreadable file gives 0 .. 2^width - 1.
Bounds readBoundsFile(const char* path, int width);
// " 1.2345us ", " 1.2345ms " or " 1.2345s " of `t` samples by the rate.
void formatSeconds(int64_t t, char* text, int size, int64_t rate);

} // namespace adc
