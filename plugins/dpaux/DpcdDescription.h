#pragma once
// The DPCD description of the AUX report: every data byte of a native read
// reply or write request described as the register it belongs to, a row for
// the register and a row per field that applies to the chosen DP or eDP
// version and link coding. The rows themselves are the DPCD register table
// the PA module reads; what is the plug-in's own is the address mapping, the
// row and field texts and the conversions some registers show.
#include <cstdint>

class paReportWriter;

namespace dpaux {

// Report columns the description writes.
constexpr int kDpcdTextColumn = 4;
constexpr int kDpcdValueColumn = 5;

class DpcdDescription {
public:
    // The selectors of the decoder: DP-version mask, eDP-version mask (0 when
    // no eDP version is chosen) and coding mask (1 8b/10b, 2 128b/132b).
    void select(uint32_t dp, uint32_t edp, uint32_t coding);
    // A report starts: the downstream layout goes back to 0.
    void startReport();

    // Data byte `value` at DPCD address `address`, mapped to its row, index
    // and group; an address above 0xFFFFF, or one whose row is skipped,
    // writes nothing. Rows carry `time`.
    void describeByte(paReportWriter& writer, uint32_t address, uint8_t value, int64_t time);
    // The byte described with the row at `row`, an index and a group; an
    // address without a row writes nothing.
    void describe(paReportWriter& writer, uint32_t row, uint8_t value, int index, int group, int64_t time);

    uint32_t dpSelector() const { return m_dp; }
    uint32_t edpSelector() const { return m_edp; }
    uint32_t codingSelector() const { return m_coding; }
    int downstreamLayout() const { return m_layout; }

private:
    void mapByte(paReportWriter& writer, uint32_t address, uint8_t value, int64_t time);
    // The converted text of register `row`'s field, empty where none.
    void convert(uint32_t row, int msb, int lsb, uint32_t v, int index, char* out, int size) const;

    uint32_t m_dp = 64;
    uint32_t m_edp = 16;
    uint32_t m_coding = 1;
    // Kept between descriptions: the AUX read interval unit of 02216h and the
    // last margin-control register (02308h or 0230Ah, 0 before either).
    int m_intervalUnit = 2;
    uint32_t m_marginRegister = 0;
    // Kept for one report: which third of 00081h-0008Fh applies, -1 none.
    int m_layout = 0;
    // The address of the byte being described, -1 outside describeByte.
    int32_t m_byteAddress = -1;
};

} // namespace dpaux
