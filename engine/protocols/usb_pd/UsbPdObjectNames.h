#pragma once
// USB PD data-object, VDO and extended-message value names that the plug-in
// and the PA module both give, letter for letter: one table each, indexed by
// the field's value.

namespace usb_pd {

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
// The USB highest speed of a cable, PD 2.0.
extern const char* const kPdCableSpeeds20[8];
// The USB highest speed of a cable, PD 3.0.
extern const char* const kPdCableSpeeds30[8];
// The USB highest speed of an AMA, PD 2.0.
extern const char* const kPdAmaSpeeds20[8];
// The USB highest speed of an AMA, PD 3.0.
extern const char* const kPdAmaSpeeds30[8];
// The USB U3 to U0 power of an active cable.
extern const char* const kPdU3Power[8];
// The UFP VDO device capability bits.
extern const char* const kPdDeviceCapabilities[4];
// The UFP VDO alternate modes bits.
extern const char* const kPdAlternateModes[3];
// The DFP VDO host capability bits.
extern const char* const kPdHostCapabilities[3];
// The load step of Source Capabilities Extended.
extern const char* const kPdLoadSteps[4];
// The temperature status.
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

} // namespace usb_pd
