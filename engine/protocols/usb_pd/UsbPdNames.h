#pragma once
// USB PD's message-type and header-field names: one table read by the
// plug-in's report, the PA module's cells and statistics and the PA filter
// panel. Where a reader spells a name its own way, its spelling is declared
// beside the table, not kept in a table of its own.
#include <cstdint>

namespace usb_pd {

// Control messages have no data object, extended ones the header's bit 15.
enum class MessageClass : uint8_t { Control, Data, Extended };

// Module: the PA module's cells and statistics (the table's own spelling).
// Plugin: the plug-in's report, which names a reserved type by its bits.
// Filter: the PA filter panel's message list.
enum class NameReader : uint8_t { Module, Plugin, Filter };

// Message type 0..31 of the class; "" past 31. A reserved type reads
// "Reserved", or "Reserved(b_bbbb)" with its bits for the plug-in.
const char* messageTypeName(MessageClass cls, uint32_t type, NameReader reader = NameReader::Module);
bool messageTypeReserved(MessageClass cls, uint32_t type);

// The ordered sets by kind: 0..4 the SOP* kinds, 5 Hard Reset, 6 Cable
// Reset, 7 none of them ("Unknown SOP"); "" past 7.
constexpr int kOrderedSetNames = 8;
inline constexpr const char* kOrderedSetTexts[kOrderedSetNames] = {
    "SOP", "SOP'", "SOP''", "SOP'_Debug", "SOP''_Debug", "Hard Reset", "Cable Reset", "Unknown SOP"};
const char* orderedSetName(uint32_t kind);

// Header fields by their value: the revision (bits 7..6), the
// cable plug bit (8 on SOP'/SOP''), the extended bit (15), and the data
// (5) and power (8) roles as the plug-in writes them into one cell.
const char* revisionName(uint32_t revision, NameReader reader = NameReader::Module);
const char* cablePlugName(uint32_t bit, NameReader reader = NameReader::Module);
const char* extendedFlagName(uint32_t bit);
const char* dataRoleName(uint32_t bit);
const char* powerRoleName(uint32_t bit);

} // namespace usb_pd
