/*
 * Turns Clause 45 device and register numbers, and MDIO operation codes, into display text.
 * Register lookups pass through a fixed chain: a device check, a binary search of the sorted run
 * table, the vendor range, then a "Reserved" fallback. The copying functions and the
 * pointer-returning ones follow the same chain, so a change to one belongs in the other too. The
 * tables are constant, and the one table built at run time is filled on first use and then only
 * read. Two shared strings, for "Reserved" and "Unknown", are also recognised by address, so their
 * pointers must be handed on unchanged.
 */
#include "engine/protocols/mdio/MDIONames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// One named device address. The rows are copied into an array indexed by address, so their order
// does not matter.
struct DeviceRow {
    int device;
    const char* name;
};
// Each address must lie in 0 to 31, because it is used unchecked as an index into a 32-entry
// array. The row with device -1 ends the loop that reads the table and must stay last; its own
// name is not read. Addresses without a row, such as 0 and 14 to 27, come out as "Reserved".
const DeviceRow kDevices[] = {
    {1, "PMD/PMA"},
    {2, "WIS"},
    {3, "PCS"},
    {4, "PHY XS"},
    {5, "DTE XS"},
    {6, "TC"},
    {7, "Auto-Negotiation"},
    {8, "Separated PMA 1"},
    {9, "Separated PMA 2"},
    {10, "Separated PMA 3"},
    {11, "Separated PMA 4"},
    {12, "OFDM PMA/PMD"},
    {13, "Power Unit"},
    {28, "PLCA"},
    {29, "Clause 22 extension"},
    {30, "Vendor specific 1"},
    {31, "Vendor specific 2"},
    {-1, "Reserved"},
};

// A run of register addresses that share one name (a register spanning
// several addresses repeats its name for each), by device, then address.
struct RegisterRun {
    // The first sort key; runs of one device must stand together.
    int device;
    // Both ends are inclusive, so a single register has first equal to last.
    int first, last;
    // Must not be null: the copying functions take its length without a check.
    const char* name;
};
// The rows must stay sorted by device and then by address, without overlaps, because findRun
// searches them by halves; a row out of order could hide itself or its neighbours. Gaps are
// allowed and mean that the address has no row. Rows named "Reserved" count as found, so
// mdioRegisterName returns true for them, unlike for a gap on device 1 or 2.
const RegisterRun kRegisters[] = {
    {1, 0x0, 0x0, "PMA/PMD control 1"},
    {1, 0x1, 0x1, "PMA/PMD status 1"},
    {1, 0x2, 0x3, "PMA/PMD device identifier"},
    {1, 0x4, 0x4, "PMA/PMD speed ability"},
    {1, 0x5, 0x6, "PMA/PMD devices in package"},
    {1, 0x7, 0x7, "PMA/PMD control 2"},
    {1, 0x8, 0x8, "PMA/PMD status 2"},
    {1, 0x9, 0x9, "PMA/PMD transmit disable"},
    {1, 0xA, 0xA, "PMD receive signal detect"},
    {1, 0xB, 0xB, "PMA/PMD extended ability"},
    {1, 0xC, 0xC, "10G-EPON PMA/PMD ability"},
    {1, 0xD, 0xD, "40G/100G PMA/PMD extended ability"},
    {1, 0xE, 0xF, "PMA/PMD package identifier"},
    {1, 0x10, 0x10, "EEE capability"},
    {1, 0x1E, 0x1E, "10P/2B PMA/PMD control"},
    {1, 0x1F, 0x1F, "10P/2B PMA/PMD status "},
    {1, 0x20, 0x20, "10P/2B link partner PMA/PMD control"},
    {1, 0x21, 0x21, "10P/2B link partner PMA/PMD status"},
    {1, 0x24, 0x24, "10P/2B link loss counter"},
    {1, 0x25, 0x25, "10P/2B RX SNR margin"},
    {1, 0x26, 0x26, "10P/2B link partner RX SNR margin"},
    {1, 0x27, 0x27, "10P/2B line attenuation"},
    {1, 0x28, 0x28, "10P/2B link partner line attenuation"},
    {1, 0x29, 0x29, "10P/2B line quality thresholds"},
    {1, 0x2A, 0x2A, "2B link partner line quality thresholds"},
    {1, 0x2B, 0x2B, "10P FEC correctable errors counter"},
    {1, 0x2C, 0x2C, "10P FEC uncorrectable errors counter"},
    {1, 0x2D, 0x2D, "10P link partner FEC correctable errors"},
    {1, 0x2E, 0x2E, "10P link partner FEC uncorrectable errors"},
    {1, 0x2F, 0x2F, "10P electrical length"},
    {1, 0x30, 0x30, "10P link partner electrical length"},
    {1, 0x31, 0x31, "10P PMA/PMD general configuration"},
    {1, 0x32, 0x32, "10P PSD configuration"},
    {1, 0x33, 0x34, "10P downstream data rate configuration"},
    {1, 0x35, 0x35, "10P downstream Reed-Solomon configuration"},
    {1, 0x36, 0x37, "10P upstream data rate"},
    {1, 0x38, 0x38, "10P upstream Reed-Solomon configuration"},
    {1, 0x39, 0x3A, "10P tone group"},
    {1, 0x3B, 0x3F, "10P tone control parameters"},
    {1, 0x40, 0x40, "10P tone control action"},
    {1, 0x41, 0x43, "10P tone status"},
    {1, 0x44, 0x44, "10P outgoing indicator bits"},
    {1, 0x45, 0x45, "10P incoming indicator bits"},
    {1, 0x46, 0x46, "10P cyclic extension configuration"},
    {1, 0x47, 0x47, "10P attainable downstream data rate"},
    {1, 0x50, 0x50, "2B general parameter"},
    {1, 0x51, 0x58, "2B PMD parameters"},
    {1, 0x59, 0x59, "2B code violation errors counter"},
    {1, 0x5A, 0x5A, "2B link partner code violation errors"},
    {1, 0x5B, 0x5B, "2B errored seconds counter "},
    {1, 0x5C, 0x5C, "2B link partner errored seconds"},
    {1, 0x5D, 0x5D, "2B severely errored seconds counter"},
    {1, 0x5E, 0x5E, "2B link partner severely errored seconds"},
    {1, 0x5F, 0x5F, "2B LOSW counter"},
    {1, 0x60, 0x60, "2B link partner LOSW"},
    {1, 0x61, 0x61, "2B unavailable seconds counter"},
    {1, 0x62, 0x62, "2B link partner unavailable seconds"},
    {1, 0x63, 0x63, "2B state defects"},
    {1, 0x64, 0x64, "2B link partner state defects"},
    {1, 0x65, 0x65, "2B negotiated constellation"},
    {1, 0x66, 0x6D, "2B extended PMD parameters"},
    {1, 0x81, 0x81, "10GBASE-T status"},
    {1, 0x82, 0x82, "10GBASE-T pair swap and polarity"},
    {1, 0x83, 0x83, "10GBASE-T TX power backoff and PHY short reach setting"},
    {1, 0x84, 0x84, "10GBASE-T test mode"},
    {1, 0x85, 0x85, "10GBASE-T SNR operating margin channel A"},
    {1, 0x86, 0x86, "10GBASE-T SNR operating margin channel B"},
    {1, 0x87, 0x87, "10GBASE-T SNR operating margin channel C"},
    {1, 0x88, 0x88, "10GBASE-T SNR operating margin channel D"},
    {1, 0x89, 0x89, "10GBASE-T minimum margin channel A"},
    {1, 0x8A, 0x8A, "10GBASE-T minimum margin channel B"},
    {1, 0x8B, 0x8B, "10GBASE-T minimum margin channel C"},
    {1, 0x8C, 0x8C, "10GBASE-T minimum margin channel D"},
    {1, 0x8D, 0x8D, "10GBASE-T RX signal power channel A"},
    {1, 0x8E, 0x8E, "10GBASE-T RX signal power channel B"},
    {1, 0x8F, 0x8F, "10GBASE-T RX signal power channel C"},
    {1, 0x90, 0x90, "10GBASE-T RX signal power channel D"},
    {1, 0x91, 0x92, "10GBASE-T skew delay"},
    {1, 0x93, 0x93, "10GBASE-T fast retrain status and control register"},
    {1, 0x96, 0x96, "BASE-R PMD control"},
    {1, 0x97, 0x97, "BASE-R PMD status"},
    {1, 0x98, 0x98, "BASE-R LP coefficient update, lane 0"},
    {1, 0x99, 0x99, "BASE-R LP status report, lane 0"},
    {1, 0x9A, 0x9A, "BASE-R LD coefficient update, lane 0"},
    {1, 0x9B, 0x9B, "BASE-R LD status report, lane 0"},
    {1, 0x9C, 0x9C, "BASE-R PMD status 2"},
    {1, 0x9D, 0x9D, "BASE-R PMD status 3"},
    {1, 0xA0, 0xA0, "1000BASE-KX control"},
    {1, 0xA1, 0xA1, "1000BASE-KX status"},
    {1, 0xA2, 0xA4, "PMA overhead control 1, 2, and 3 registers"},
    {1, 0xA5, 0xA6, "PMA overhead status 1 and 2 registers"},
    {1, 0xAA, 0xAA, "BASE-R FEC ability"},
    {1, 0xAB, 0xAB, "BASE-R FEC control"},
    {1, 0xAC, 0xAD, "10GBASE-R FEC corrected blocks counter"},
    {1, 0xAE, 0xAF, "10GBASE-R FEC uncorrected blocks counter"},
    {1, 0xB3, 0xB3, "CAUI-4 chip-to-module recommended CTLE"},
    {1, 0xB4, 0xB7, "CAUI-4 chip-to-chip transmitter equalization, receive"},
    {1, 0xB8, 0xBB, "CAUI-4 chip-to-chip transmitter equalization, transmit"},
    {1, 0xC8, 0xC8, "RS-FEC control register"},
    {1, 0xC9, 0xC9, "RS-FEC status register"},
    {1, 0xCA, 0xCB, "RS-FEC corrected codewords counter"},
    {1, 0xCC, 0xCD, "RS-FEC uncorrected codewords counter"},
    {1, 0xCE, 0xCE, "RS-FEC lane mapping register"},
    {1, 0xD2, 0xD9, "RS-FEC symbol error counter, lane 0 to 3"},
    {1, 0xE6, 0xF9, "RS-FEC BIP error counter, lane 0 to 19"},
    {1, 0xFA, 0x10D, "RS-FEC PCS lane mapping, lane 0 to 19"},
    {1, 0x118, 0x11B, "RS-FEC PCS alignment status 1 through 4"},
    {1, 0x12C, 0x153, "BASE-R FEC corrected blocks counter, lanes 0 through 19"},
    {1, 0x2BC, 0x2E3, "BASE-R FEC uncorrected blocks counter, lanes 0 through 19"},
    {1, 0x44C, 0x44C, "BASE-R LP coefficient update, lane 0 (copy)"},
    {1, 0x44D, 0x455, "BASE-R LP coefficient update, lanes 1 through 9"},
    {1, 0x4B0, 0x4B0, "BASE-R LP status report, lane 0 (copy)"},
    {1, 0x4B1, 0x4B9, "BASE-R LP status report, lanes 1 through 9"},
    {1, 0x514, 0x514, "BASE-R LD coefficient update, lane 0 (copy)"},
    {1, 0x515, 0x51D, "BASE-R LD coefficient update, lanes 1 through 9"},
    {1, 0x578, 0x578, "BASE-R LD status report, lane 0 (copy)"},
    {1, 0x579, 0x581, "BASE-R LD status report, lanes 1 through 9"},
    {1, 0x5AA, 0x5AA, "PMD training pattern, lanes 0"},
    {1, 0x5AB, 0x5AB, "PMD training pattern, lanes 1"},
    {1, 0x5AC, 0x5AC, "PMD training pattern, lanes 2"},
    {1, 0x5AD, 0x5AD, "PMD training pattern, lanes 3"},
    {1, 0x5DC, 0x5DC, "Test-pattern ability"},
    {1, 0x5DD, 0x5DD, "PRBS pattern testing control"},
    {1, 0x5E6, 0x5E6, "Square wave testing control"},
    {1, 0x640, 0x640, "PRBS Tx error counters, lane 0"},
    {1, 0x641, 0x641, "PRBS Tx error counters, lane 1"},
    {1, 0x642, 0x642, "PRBS Tx error counters, lane 2"},
    {1, 0x643, 0x643, "PRBS Tx error counters, lane 3"},
    {1, 0x644, 0x644, "PRBS Tx error counters, lane 4"},
    {1, 0x645, 0x645, "PRBS Tx error counters, lane 5"},
    {1, 0x646, 0x646, "PRBS Tx error counters, lane 6"},
    {1, 0x647, 0x647, "PRBS Tx error counters, lane 7"},
    {1, 0x648, 0x648, "PRBS Tx error counters, lane 8"},
    {1, 0x649, 0x649, "PRBS Tx error counters, lane 9"},
    {1, 0x6A4, 0x6A4, "PRBS Rx error counters, lane 0"},
    {1, 0x6A5, 0x6A5, "PRBS Rx error counters, lane 1"},
    {1, 0x6A6, 0x6A6, "PRBS Rx error counters, lane 2"},
    {1, 0x6A7, 0x6A7, "PRBS Rx error counters, lane 3"},
    {1, 0x6A8, 0x6A8, "PRBS Rx error counters, lane 4"},
    {1, 0x6A9, 0x6A9, "PRBS Rx error counters, lane 5"},
    {1, 0x6AA, 0x6AA, "PRBS Rx error counters, lane 6"},
    {1, 0x6AB, 0x6AB, "PRBS Rx error counters, lane 7"},
    {1, 0x6AC, 0x6AC, "PRBS Rx error counters, lane 8"},
    {1, 0x6AD, 0x6AD, "PRBS Rx error counters, lane 9"},
    {1, 0x708, 0x708, "TimeSync PMA/PMD capability"},
    {1, 0x709, 0x70C, "TimeSync PMA/PMD transmit path data delay"},
    {1, 0x70D, 0x710, "TimeSync PMA/PMD receive path data delay"},
    {1, 0x8000, 0x8000, "Vendor specific"},
    {1, 0xFFFF, 0xFFFF, "Vendor specific"},
    {2, 0x0, 0x0, "WIS control 1"},
    {2, 0x1, 0x1, "WIS status 1"},
    {2, 0x2, 0x3, "WIS device identifier"},
    {2, 0x4, 0x4, "WIS speed ability"},
    {2, 0x5, 0x6, "WIS devices in package"},
    {2, 0x7, 0x7, "10G WIS control 2"},
    {2, 0x8, 0x8, "10G WIS status 2"},
    {2, 0x9, 0x9, "10G WIS test-pattern error counter"},
    {2, 0xE, 0xF, "WIS package identifier"},
    {2, 0x21, 0x21, "10G WIS status 3"},
    {2, 0x25, 0x25, "10G WIS far end path block error count"},
    {2, 0x27, 0x2E, "10G WIS J1 transmit"},
    {2, 0x2F, 0x36, "10G WIS J1 receive"},
    {2, 0x37, 0x38, "10G WIS far end line BIP errors"},
    {2, 0x39, 0x3A, "10G WIS line BIP errors"},
    {2, 0x3B, 0x3C, "10G WIS path block error count"},
    {2, 0x40, 0x47, "10G WIS J0 transmit"},
    {2, 0x48, 0x4F, "10G WIS J0 receive"},
    {2, 0x708, 0x708, "TimeSync WIS capability"},
    {2, 0x709, 0x70C, "TimeSync WIS transmit path data delay"},
    {2, 0x70D, 0x710, "TimeSync WIS receive path data delay"},
    {2, 0x8000, 0x8000, "Vendor specific"},
    {2, 0xFFFF, 0xFFFF, "Vendor specific"},
    {3, 0x0, 0x0, "PCS control 1"},
    {3, 0x1, 0x1, "PCS status 1"},
    {3, 0x2, 0x3, "PCS device identifier"},
    {3, 0x4, 0x4, "PCS speed ability"},
    {3, 0x5, 0x6, "PCS devices in package"},
    {3, 0x7, 0x7, "PCS control 2"},
    {3, 0x8, 0x8, "PCS status 2"},
    {3, 0x9, 0xD, "Reserved"},
    {3, 0xE, 0xF, "PCS package identifier"},
    {3, 0x10, 0x13, "Reserved"},
    {3, 0x14, 0x14, "EEE capability register"},
    {3, 0x15, 0x15, "Reserved"},
    {3, 0x16, 0x16, "EEE wake error counter"},
    {3, 0x17, 0x17, ""},
    {3, 0x18, 0x18, "10GBASE-X PCS status"},
    {3, 0x19, 0x19, "10GBASE-X PCS test control"},
    {3, 0x1A, 0x1F, "Reserved"},
    {3, 0x20, 0x20, "BASE-R and 10GBASE-T PCS status 1"},
    {3, 0x21, 0x21, "BASE-R and 10GBASE-T PCS status 2"},
    {3, 0x22, 0x25, "10GBASE-R PCS test pattern seed A"},
    {3, 0x26, 0x29, "10GBASE-R PCS test pattern seed B"},
    {3, 0x2A, 0x2A, "BASE-R PCS test pattern control"},
    {3, 0x2B, 0x2B, "BASE-R PCS test pattern error counter"},
    {3, 0x2C, 0x2C, "BER high order counter"},
    {3, 0x2D, 0x2D, "Errored blocks high order counter"},
    {3, 0x2E, 0x31, "Reserved"},
    {3, 0x32, 0x32, "Multi-lane BASE-R PCS alignment status 1"},
    {3, 0x33, 0x33, "Multi-lane BASE-R PCS alignment status 2"},
    {3, 0x34, 0x34, "Multi-lane BASE-R PCS alignment status 3"},
    {3, 0x35, 0x35, "Multi-lane BASE-R PCS alignment status 4"},
    {3, 0x36, 0x3B, "Reserved"},
    {3, 0x3C, 0x3C, "10P/2B capability"},
    {3, 0x3D, 0x3D, "10P/2B PCS control register"},
    {3, 0x3E, 0x3F, "10P/2B PME available"},
    {3, 0x40, 0x41, "10P/2B PME aggregate"},
    {3, 0x42, 0x42, "10P/2B PAF RX error counter"},
    {3, 0x43, 0x43, "10P/2B PAF small fragment counter"},
    {3, 0x44, 0x44, "10P/2B PAF large fragments counter"},
    {3, 0x45, 0x45, "10P/2B PAF overflow counter"},
    {3, 0x46, 0x46, "10P/2B PAF bad fragments counter"},
    {3, 0x47, 0x47, "10P/2B PAF lost fragments counter"},
    {3, 0x48, 0x48, "10P/2B PAF lost starts of fragments counter"},
    {3, 0x49, 0x49, "10P/2B PAF lost ends of fragments counter "},
    {3, 0x4A, 0x4A, "10GBASE-PR and 10/1GBASE-PRX FEC ability register"},
    {3, 0x4B, 0x4B, "10GBASE-PR and 10/1GBASE-PRX FEC control register"},
    {3, 0x4C, 0x4D, "10/1GBASE-PRX and 10GBASE-PR corrected FEC codewords counter"},
    {3, 0x4E, 0x4F, "10/1GBASE-PRX and 10GBASE-PR uncorrected FEC codewords counter"},
    {3, 0x50, 0x50, "10GBASE-PR and 10/1GBASE-PRX BER monitor timer control"},
    {3, 0x51, 0x51, "10GBASE-PR and 10/1GBASE-PRX BER monitor status"},
    {3, 0x52, 0x52, "10GBASE-PR and 10/1GBASE-PRX BER monitor threshold control"},
    {3, 0x53, 0x53, "Reserved"},
    {3, 0xC7, 0xC7, "Reserved"},
    {3, 0xC8, 0xDB, "BIP error counters, lanes 0 through 19"},
    {3, 0xDC, 0xDC, "Reserved"},
    {3, 0x18F, 0x18F, "Reserved"},
    {3, 0x190, 0x1A3, "PCS lane mapping registers, lanes 0 through 19"},
    {3, 0x1A4, 0x1A4, "Reserved"},
    {3, 0x707, 0x707, "Reserved"},
    {3, 0x708, 0x708, "TimeSync PCS capability"},
    {3, 0x709, 0x70C, "TimeSync PCS transmit path data delay"},
    {3, 0x70D, 0x710, "TimeSync PCS receive path data delay"},
    {3, 0x711, 0x711, "Reserved"},
    {3, 0x7FFF, 0x7FFF, "Reserved"},
    {3, 0x8000, 0x8000, "Vendor specific"},
    {3, 0xFFFF, 0xFFFF, "Vendor specific"},
    {4, 0x0, 0x0, "PHY XS control 1"},
    {4, 0x1, 0x1, "PHY XS status 1"},
    {4, 0x2, 0x3, "PHY XS device identifier"},
    {4, 0x4, 0x4, "PHY XS speed ability"},
    {4, 0x5, 0x6, "PHY XS devices in package"},
    {4, 0x7, 0x7, "Reserved"},
    {4, 0x8, 0x8, "PHY XS status 2"},
    {4, 0x9, 0xD, "Reserved"},
    {4, 0xE, 0xF, "PHY XS package identifier"},
    {4, 0x10, 0x13, "Reserved"},
    {4, 0x14, 0x14, "EEE capability register"},
    {4, 0x15, 0x15, "Reserved"},
    {4, 0x16, 0x16, "EEE wake error counter"},
    {4, 0x17, 0x17, ""},
    {4, 0x18, 0x18, "10G PHY XGXS lane status"},
    {4, 0x19, 0x19, "10G PHY XGXS test control"},
    {4, 0x1A, 0x1A, "Reserved"},
    {4, 0x707, 0x707, "Reserved"},
    {4, 0x708, 0x708, "TimeSync PHY XS capability"},
    {4, 0x709, 0x70C, "TimeSync PHY XS transmit path data delay"},
    {4, 0x70D, 0x710, "TimeSync PHY XS receive path data delay"},
    {4, 0x711, 0x711, "Reserved"},
    {4, 0x7FFF, 0x7FFF, "Reserved"},
    {4, 0x8000, 0x8000, "Vendor specific"},
    {4, 0xFFFF, 0xFFFF, "Vendor specific"},
    {5, 0x0, 0x0, "DTE XS control 1"},
    {5, 0x1, 0x1, "DTE XS status 1"},
    {5, 0x2, 0x3, "DTE XS device identifier"},
    {5, 0x4, 0x4, "DTE XS speed ability"},
    {5, 0x5, 0x6, "DTE XS devices in package"},
    {5, 0x7, 0x7, "Reserved"},
    {5, 0x8, 0x8, "DTE XS status 2"},
    {5, 0x9, 0xD, "Reserved"},
    {5, 0xE, 0xF, "DTE XS devices in package"},
    {5, 0x10, 0x13, "Reserved"},
    {5, 0x14, 0x14, "EEE capability register"},
    {5, 0x15, 0x15, "Reserved"},
    {5, 0x16, 0x16, "EEE wake error counter"},
    {5, 0x17, 0x17, "Reserved"},
    {5, 0x18, 0x18, "10G DTE XGXS lane status"},
    {5, 0x19, 0x19, "10G DTE XGXS test control"},
    {5, 0x1A, 0x1A, "Reserved"},
    {5, 0x707, 0x707, "Reserved"},
    {5, 0x708, 0x708, "TimeSync DTE XS capability"},
    {5, 0x709, 0x70C, "TimeSync DTE XS transmit path data delay"},
    {5, 0x70D, 0x710, "TimeSync DTE XS receive path data delay"},
    {5, 0x711, 0x711, "Reserved"},
    {5, 0x7FFF, 0x7FFF, "Reserved"},
    {5, 0x8000, 0x8000, "Vendor specific"},
    {5, 0xFFFF, 0xFFFF, "Vendor specific"},
};

// mdioDeviceName compares against the address of this array to tell an unnamed device from a named
// one, so the fallback must be this object and not another string with the same text.
const char kReserved[] = "Reserved";
// Stands for the inside of the vendor range, which would otherwise need a row on each device.
const char kVendorSpecific[] = "Vendor specific";

// Copies as much of the name as fits and always terminates it when there is room for at least one
// character. The name must not be null.
void copyName(const char* name, char* out, int outSize) {
    // Besides skipping a missing buffer, this keeps outSize - 1 from going negative and turning
    // into a huge size_t below.
    if (!out || outSize < 1)
        return;
    // One place is kept for the terminator: with outSize 5, "Reserved" gives min(8, 4) = 4, so out
    // holds "Rese" and the zero goes to out[4].
    const size_t n = std::min(std::strlen(name), size_t(outSize - 1));
    std::memcpy(out, name, n);
    // memcpy copied the characters without a terminator, so it is added here, also for a name that
    // was cut.
    out[n] = 0;
}

// Finds the run that holds an address, or null if the address falls in a gap or the device has no
// rows. It takes the first run that ends at or after the address and then checks that this run
// really contains it.
const RegisterRun* findRun(int device, int reg) {
    const RegisterRun* end = kRegisters + sizeof kRegisters / sizeof kRegisters[0];
    const RegisterRun* r =
        std::lower_bound(kRegisters, end, std::make_pair(device, reg),
                         [](const RegisterRun& run, const std::pair<int, int>& k) {
                             // A run comes before the key if its device is lower, or if it ends
                             // below the address on the same device. Comparing the last address is
                             // what lets the search stop on a run that contains the key: for
                             // device 3, address 0x24, the run 0x22 to 0x25 is not skipped because
                             // 0x25 is not below 0x24. Comparing the first address would skip it
                             // and land on 0x26.
                             return run.device < k.first || (run.device == k.first && run.last < k.second);
                         });
    // The search may stop at the end of the table, on the next device, or past a gap. For device
    // 1, address 0x22, it stops at the run starting at 0x24, and the test on first rejects it.
    // Device 0 lands on the first row of device 1 and fails the device test. The end check must
    // come first, since end cannot be dereferenced.
    return r != end && r->device == device && r->first <= reg && reg <= r->last ? r : nullptr;
}

// Addresses the device reserves without a row of their own.
bool inReservedRange(int device, int r) {
    // The bounds are strict because the addresses at both ends have rows of their own: 83 is 0x53,
    // 199 is 0xC7, 220 is 0xDC, 399 is 0x18F, 420 is 0x1A4, 1799 is 0x707 and 1809 is 0x711. These
    // ranges fill the gaps between the device's rows, so moving a boundary row means changing the
    // matching number here.
    if (device == 3)
        return (83 < r && r < 199) || (220 < r && r < 399) || (420 < r && r < 1799) ||
               (1809 < r && r < 0x7FFF);
    // The same scheme with fewer rows: 26 is 0x1A, the last row of the low block, and 1799 and
    // 1809 enclose the TimeSync rows, 0x708 to 0x710.
    if (device == 4 || device == 5)
        return (26 < r && r < 1799) || (1809 < r && r < 0x7FFF);
    // Devices 1 and 2 have gaps in the table but no ranges here, so an address in such a gap is
    // reported as not found.
    return false;
}

} // namespace

// Returns a pointer that stays valid for the whole run of the program and is never null. For an
// address without a name it is kReserved itself, which mdioDeviceName relies on.
const char* mdioDeviceNameText(int device) {
    // The report names a device per Clause 45 frame: a table by address.
    static const struct ByAddress {
        // One entry for each value of the five-bit device address in a Clause 45 frame.
        const char* name[32];
        // Runs once, on the first call; the language makes the initialisation of a local static
        // safe when several threads arrive together.
        ByAddress() {
            // The default goes in first, so that the rows below overwrite it and the addresses
            // without a row keep it.
            for (const char*& n : name)
                n = kReserved;
            // Stops at the -1 row before it can be used as an index.
            for (const DeviceRow* d = kDevices; d->device != -1; ++d)
                name[d->device] = d->name;
        }
    } table;
    // The range test guards the array against negative numbers and against 32 and above, which
    // read as "Reserved" too.
    return device >= 0 && device < 32 ? table.name[device] : kReserved;
}

// The name is written even when the result is false, so a caller may show out without looking at
// the result. The result is also correct when out is null and nothing is copied.
bool mdioDeviceName(int device, char* out, int outSize) {
    const char* name = mdioDeviceNameText(device);
    copyName(name, out, outSize);
    // Compares pointers, not text; this works because the lookup returns kReserved itself for an
    // unnamed address.
    return name != kReserved;
}

// Tries the device limit, the device's own rows, the vendor range and the fallback, in that order.
// Device 0 is not refused here: it has no rows, but address 0x9000 still gives "Vendor specific"
// and true. mdioMmdRegisterName is the variant that refuses it.
bool mdioRegisterName(int device, int reg, char* out, int outSize) {
    // Must come before the vendor test, or device 7 at 0x9000 would be named "Vendor specific".
    if (device > 5) {
        copyName(kReserved, out, outSize);
        return false;
    }
    // A row wins over the general rules that follow. Its name may itself be "Reserved", and the
    // result is still true.
    if (const RegisterRun* r = findRun(device, reg)) {
        copyName(r->name, out, outSize);
        return true;
    }
    // The ends are left out because devices 1 to 5 have rows for 0x8000 and 0xFFFF, which were
    // found above.
    if (0x8000 < reg && reg < 0xFFFF) {
        copyName(kVendorSpecific, out, outSize);
        return true;
    }
    // The text is the same for a known reserved range and for an unknown address; only the result
    // tells them apart.
    copyName(kReserved, out, outSize);
    // For example, address 0x60 is true on device 3, where it lies between 0x53 and 0xC7, but 0x70
    // on device 1 is false.
    return inReservedRange(device, reg);
}

// Makes the same choices as mdioRegisterName, in the same order, but returns the stored text
// without copying or cutting it. The true or false result is lost, so a caller that must tell a
// reserved range from an unknown address needs the other function. The text is constant and must
// not be freed.
const char* mdioRegisterNameText(int device, int reg) {
    if (device > 5)
        return kReserved;
    if (const RegisterRun* r = findRun(device, reg))
        return r->name;
    // Also covers the reserved ranges, since they read the same as the fallback.
    return 0x8000 < reg && reg < 0xFFFF ? kVendorSpecific : kReserved;
}

// Adds a lower device limit to mdioRegisterName, which already refuses devices above 5, so that
// only 1 to 5 get past both checks.
bool mdioMmdRegisterName(int device, int reg, char* out, int outSize) {
    // Without this test, device 0 would reach the vendor range and get a name there.
    if (device < 1) {
        copyName(kReserved, out, outSize);
        return false;
    }
    return mdioRegisterName(device, reg, out, outSize);
}

// Keeps the same lower limit as mdioMmdRegisterName, so that the copied and the uncopied text
// agree.
const char* mdioMmdRegisterNameText(int device, int reg) {
    return device < 1 ? kReserved : mdioRegisterNameText(device, reg);
}

// Counts addresses rather than table rows, by adding up the lengths of the device's runs. Rows
// named "Reserved" are included, while the inside of the vendor range and the gaps are not. Device
// 2 gives 63.
int mdioRegisterRowCount(int device) {
    int n = 0;
    // Both ends of a run count, hence the + 1: 0x27 to 0x2E adds 8.
    for (const RegisterRun& r : kRegisters)
        if (r.device == device)
            n += r.last - r.first + 1;
    return n;
}

namespace {
// Indexed by the two-bit operation code, so the order is fixed: code 2 is "Read Inc." and code 3
// is "Read".
const char* const kMdioClause45Ops[4] = {"Address", "Write", "Read Inc.", "Read"};
// Clause 22 names only 01 and 10.
const char* const kMdioClause22Ops[4] = {nullptr, "Write", "Read", nullptr};
// mdioOperationLabel recognises this text by its address, so the lookup must return this array and
// not a copy.
const char kMdioUnknownOp[] = "Unknown";
} // namespace

const char* mdioClauseName(bool clause45) {
    return clause45 ? "Clause 45" : "Clause 22";
}

// The result can be null in one case only: the Trigger spelling with an unused Clause 22 code.
// Callers that ask for the Report spelling always get a text.
const char* mdioOperationName(bool clause45, unsigned op, MdioOpSpelling spelling) {
    // Drops higher bits so that the tables below cannot be overrun; 6 is read as 2.
    op &= 3;
    const bool trigger = spelling == MdioOpSpelling::Trigger;
    // Code 2 is the only one whose Clause 45 name depends on the spelling.
    if (clause45)
        return trigger && op == 2 ? "Post Read Inc Addr" : kMdioClause45Ops[op];
    const char* name = kMdioClause22Ops[op];
    // A null name is passed on for Trigger and replaced for Report: Clause 22 code 3 gives null in
    // the first case and "Unknown" in the second.
    return name || trigger ? name : kMdioUnknownOp;
}

// Writes the prefix and name into out, cut to fit. Code 1 gives "OP: Write" in Clause 45 and
// "OP:Write" in Clause 22, and code 0 in Clause 22 gives plain "Unknown".
void mdioOperationLabel(bool clause45, unsigned op, char* out, int outSize) {
    if (!out || outSize < 1)
        return;
    // The Report spelling is needed here because it never yields null, which must not be passed to
    // %s.
    const char* name = mdioOperationName(clause45, op, MdioOpSpelling::Report);
    // A pointer comparison, valid because mdioOperationName returns kMdioUnknownOp itself.
    const char* prefix = name == kMdioUnknownOp ? "" : clause45 ? "OP: " : "OP:";
    // snprintf terminates the text even when it cuts it: outSize 6 turns "OP: Write" into "OP: W".
    snprintf(out, size_t(outSize), "%s%s", prefix, name);
}
