#pragma once
// The M-Bus plug-in's texts: item texts and colours (DataConv), the report
// columns and their widths, the settings defaults, and the interpretation
// of header fields and data records in plain words for the advanced
// report. Qt-free; the rows are written by VkMBus::writeReport.
#include <cstdint>
#include <string>

struct DecodeDataSetting;

namespace vqplugin {
struct SettingsDeclaration;
struct SettingBoxLayout;
} // namespace vqplugin

namespace mbus {

// The settings, declared once, and the dialog's boxes.
extern const vqplugin::SettingsDeclaration kSettings;
extern const vqplugin::SettingBoxLayout kSettingsLayout;
// Indexes of kSettings the dialog's hook reads.
enum SettingIndex { kSetSlave = 2 };

void writeDefaults(DecodeDataSetting* context);
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t channelName(const DecodeDataSetting* context, int role, char* text, int32_t size);
int32_t columns(const DecodeDataSetting* context, char* text, int32_t size);
// The table PluginInfo points at; rewritten for the report mode of a decode.
uint32_t* columnWidths();
void updateColumnWidths(const DecodeDataSetting* context);
extern const char* const kColumnNames[8];
enum Column { kColFormat, kColL, kColC, kColA, kColCi, kColData, kColChecksum, kColInfo };

// "%f" without trailing zeros and a trailing point.
std::string plainNumber(double v);

class TextOut;

// The interpretation state of the advanced report: header fields across a
// frame, the current record across its characters.
class MBusInterpreter {
public:
    void reset() { *this = MBusInterpreter(); }
    // A new telegram: the block counter and the text flags start again.
    void startTelegram();
    void setC(uint8_t c) { m_masterToSlave = (c & 0x40) != 0; }
    void setCi(uint8_t ci) { m_ci = ci; }
    // The information text of a user-data character with data-field code
    // `df`; empty when it has none. Valid until the next call.
    const char* text(uint8_t df, uint8_t b);

private:
    const char* record(uint8_t b);
    const char* vife(uint8_t b);
    // Starts the text returned next, in m_out.
    TextOut out();
    void counterByte(int index, uint8_t b);

    uint8_t m_ci = 0;
    bool m_masterToSlave = false;
    int64_t m_id = 0, m_fab = 0;
    uint32_t m_manufacturer = 0;
    bool m_binaryCounters = false;
    uint32_t m_units = 0;
    int64_t m_counter = 0;
    // The current record.
    int m_block = 0;
    int m_length = 0; // data characters of the record, -1 until an LVAR gives it
    int m_seen = 0;   // data characters already seen
    bool m_bcd = false;
    std::string m_value; // the data characters (any record length)
    int m_dife = 0;
    uint64_t m_unit = 0, m_tariff = 0, m_storage = 0;
    uint8_t m_vif = 0;
    int m_vifes = 0; // VIFEs of the record so far
    bool m_quantity = false;
    const char* m_name = "";
    const char* m_unitText = "";
    double m_multiplier = 1;
    bool m_plainText = false, m_manufacturerText = false;
    std::string m_text; // plain or manufacturer text collected
    char m_out[512] = {};
};

} // namespace mbus
