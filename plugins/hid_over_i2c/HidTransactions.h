#pragma once
// The transaction pass: gathers the data bytes of one I2C transfer and, at
// each repeated start and stop, classifies them as HID over I2C traffic
// (HID descriptor, report descriptor, command-register write, input report),
// naming fields by the user's custom formats where one matches.
#include "plugins/hid_over_i2c/HidCustomFormats.h"
#include "plugins/hid_over_i2c/HidItemArrays.h"

#include <cstdint>
#include <vector>

namespace hidi2c {

// Result word-1 kinds besides the intermediate ones.
enum : uint32_t { kKindHidDescriptor = 0x2, kKindReportDescriptor = 0x3 };
// Fixed field-name entries.
enum : int {
    kFieldCommandRegister = 0,
    kFieldCommand = 1,
    kFieldReportId = 2,
    kFieldDataRegister = 3,
    kFieldReportDescAddress = 4,
    kFieldLengthField = 5,
    kFieldReportField = 6,
    kFieldSlaveAddressName = 7,
    kFieldDummyName = 8,
    kFieldData = 9
};
constexpr uint32_t kFieldEndBit = 1u << 18;
constexpr uint32_t kNackBit = 1u << 19;
constexpr uint32_t kSlaveAddressWord = 0x90740000u;
constexpr int kTransferBytes = 65536;

class TransactionInterpreter {
public:
    TransactionInterpreter();

    // Forgets the transfer and the matched format: called before each decode.
    void reset();
    // Interprets intermediate items [*next, count - 1) and moves *next on; the
    // last item stays until a later one fixes where it ends.
    void run(const VQcUIntArray& codes, const VQcI64Array& positions, int64_t* next,
             const CustomFormats& formats, uint32_t mode, VQcUIntArray& outCodes, VQcI64Array& outPositions);

private:
    void group(uint32_t w1, uint32_t w2, uint32_t w3, int64_t pos);
    void classify(bool atStop);
    void writeBytes(int h, bool atStop);
    void readBytes(int h, bool atStop);
    void fieldByte(int i, uint32_t kind, int field, bool end, bool variableByte);
    // Byte i's group (words 1 and 2 given, its value third) and then its acknowledge's.
    void byteGroups(uint32_t w1, uint32_t w2, int i);
    bool recordByte(int i, uint32_t kind, bool variableEvery16);
    void matchFormat();
    void forgetRecord();
    const CustomFieldSpec* currentField() const;
    void nextField();

    // The transfer's bytes: on the heap, 65536 of each, kept between transfers.
    std::vector<int64_t> m_start;
    std::vector<uint8_t> m_read;
    std::vector<uint8_t> m_value;
    std::vector<int64_t> m_ackPos;
    std::vector<uint8_t> m_nack;
    int32_t m_count = 0;
    int32_t m_first = 0;

    bool m_extended = false;
    int32_t m_record = -1;
    int32_t m_field = 0;
    int32_t m_fieldBytes = 0;
    int32_t m_varBytes = 0;
    int32_t m_anchor = 0;

    const CustomFormats* m_formats = nullptr;
    VQcUIntArray* m_outCodes = nullptr;
    VQcI64Array* m_outPositions = nullptr;
};

} // namespace hidi2c
