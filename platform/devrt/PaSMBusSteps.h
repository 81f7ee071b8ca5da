#pragma once
// The I2C-family scenes of the simulated instrument (SMBus, PMBus, HID over
// I2C): bus steps (a condition, a byte with its acknowledge, or an event)
// turned into device words at 100 kHz for the capture's sample rate.
//
// Protocol word: bit 0 not acknowledged, 1-8 the byte, 9 STOP, 10 repeated
// START, 11 START, 12 the word carries a byte, 13-16 event code (13 clock
// stretching, 14 clock-stretching time-out).
#include "PaWordGenerators.h"

#include <cstdint>
#include <vector>

namespace vqsim {

struct SMBusStep {
    enum Kind { Start, Restart, Stop, Byte, Event } kind;
    int value = 0; // the byte or the event code
    bool nack = false;
};

// The SMBus PEC: CRC-8, polynomial 07h, over the bytes.
uint8_t smbusPec(const std::vector<uint8_t>& bytes);

// The words of the steps at sampleRate, after 100 bit times of idle bus;
// each transaction starts after 20 more.
std::vector<uint32_t> smbusStepWords(const std::vector<SMBusStep>& steps, uint32_t sampleRate);

// A generator's state for a scene of transactions, one after another: their
// words at sampleRate, handed out by paWordListGenerate; null at a rate of 0.
void* smbusSceneState(const std::vector<std::vector<SMBusStep>>& transactions, uint32_t sampleRate);

// The generator of the scene that Scene() gives.
template <std::vector<std::vector<SMBusStep>> (*Scene)()> constexpr PaWordGenerator smbusSceneGenerator() {
    return {[](const PaGenContext& context) { return smbusSceneState(Scene(), context.sampleRate); },
            paWordListGenerate, paWordListDestroy};
}

} // namespace vqsim
