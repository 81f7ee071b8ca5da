#pragma once
// USB PD data-object, VDO and extended-message value names that the plug-in
// and the PA module both give: one table each, indexed by the field's value,
// and where the two spell a name apart, the plug-in's spelling beside it.

#include "engine/protocols/usb_pd/UsbPdNames.h"

#include <cstdint>

namespace usb_pd {

// A name one reader spells otherwise than the table.
struct ValueRespelling {
    NameReader reader;
    uint8_t value;
    const char* text;
};

// A field's value names in the PA module's spelling, with the plug-in's
// respellings declared beside them.
struct ValueNames {
    const char* const* names;
    uint32_t count;
    const ValueRespelling* respellings;
    uint32_t respellingCount;
    const char* beyond; // the name of every value past the table

    const char* name(uint32_t value, NameReader reader) const;
};

// The UFP product types of an ID Header VDO, PD 2.0.
extern const char* const kPdUfpTypes20[8];
// The connector types of the ID Header VDO.
extern const char* const kPdConnectorTypes[4];
// The cable plug types, PD 2.0.
extern const char* const kPdPlugTypes20[4];
// The passive cable termination.
extern const char* const kPdPassiveTermination[4];
// The active cable termination.
extern const char* const kPdActiveTermination[4];
// A bit read as No/Yes.
extern const char* const kPdNoYes[2];
// A bit read as Yes/No.
extern const char* const kPdYesNo[2];
// The maximum VBUS voltage of a cable.
extern const char* const kPdMaxVbus[4];
// The USB highest speed of a cable or UFP, PD 2.0.
extern const char* const kPdCableSpeeds20[8];
// The USB highest speed of a cable or UFP, PD 3.0.
extern const char* const kPdCableSpeeds30[8];
// The USB signalling with USB 2.0 and billboard (an AMA's), PD 2.0.
extern const char* const kPdAmaSpeeds20[8];
// The USB signalling with USB 2.0 and billboard (an AMA's), PD 3.0.
extern const char* const kPdAmaSpeeds30[8];
// The USB U3 to U0 power of an active cable.
extern const char* const kPdU3Power[8];
// The UFP VDO device capability bits.
extern const char* const kPdDeviceCapabilities[4];
// The UFP VDO alternate modes bits.
extern const char* const kPdAlternateModes[3];
// The DFP VDO host capability bits.
extern const char* const kPdHostCapabilities[3];
// The load step of Sink Capabilities Extended.
extern const char* const kPdLoadSteps[4];
// The temperature status of Status and PPS_Status.
extern const char* const kPdTemperatureStates[4];
// The new power state of Status.
extern const char* const kPdPowerStates[8];
// The new power state indicator of Status.
extern const char* const kPdPowerIndicators[8];
// The augmented PDO types.
extern const char* const kPdApdoTypes[4];
// The peak current of a fixed source PDO.
extern const char* const kPdPeakCurrents[4];
// The EPR_Mode Enter Failed data.
extern const char* const kPdEprEnterFailures[6];
// The battery charging status of an Alert.
extern const char* const kPdChargingStates[4];
// The extended alert event types.
extern const char* const kPdAlertEvents[5];
// The USB mode of an Enter_USB data object.
extern const char* const kPdEnterUsbModes[8];
// The cable speed of an Enter_USB data object.
extern const char* const kPdEnterUsbSpeeds[8];
// The cable type of an Enter_USB data object.
extern const char* const kPdEnterUsbCableTypes[4];
// The cable current of an Enter_USB data object.
extern const char* const kPdEnterUsbCableCurrents[4];
// The command types of a structured VDM header.
extern const char* const kPdVdmCommandTypes[4];

// The UFP product types of an ID Header VDO, PD 3.0.
extern const ValueNames kPdUfpTypes30;
// The cable plug product types of an ID Header VDO.
extern const ValueNames kPdCablePlugTypes;
// The cable plug types, PD 3.0.
extern const ValueNames kPdPlugTypes30;
// The VCONN power of a UFP VDO or an AMA.
extern const ValueNames kPdVconnPower;
// The fast role swap current of a fixed sink PDO.
extern const ValueNames kPdFastRoleSwap;
// The type of alert bits of an Alert data object.
extern const ValueNames kPdAlertBits;
// The actions of an EPR_Mode data object.
extern const ValueNames kPdEprModeActions;
// The structured VDM versions.
extern const ValueNames kPdVdmVersions;
// A cable's latency by its 4-bit code; an active cable names 8 to 10 by
// its own lengths.
const char* cableLatencyName(uint32_t code, bool active);
// A bit read as Fixed/Configurable.
extern const char* const kPdFixedOrConfigurable[2];

} // namespace usb_pd
