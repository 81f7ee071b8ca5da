#pragma once
// Statistics of a USB Power Delivery capture: a flat list under the root
// "USB PD", one item per message code in order of first appearance, each
// with a "Data" child counting the payload carried.
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/pa/protocols/usb_pd/USB_PDNames.h"

class cUSB_PDStat : public cProtocolStat {
public:
    explicit cUSB_PDStat(PAProtocolInstance* instance);

    // Only the root item stays.
    void rebuild() override;
    void finishCapture() override {}

    // Callers hold mutex(). One decoded header of a message code.
    void countMessage(int code);
    // Payload bytes of the current message; countItem for its first data
    // object or an extended payload.
    void countPayload(int bytes, bool countItem);

    int messageTypeCount = 0;
    int currentItem = 0;

protected:
    void discardCounts() override;

private:
    void buildTree() override;

    // By message code, its item's position, 0 for none yet: a message finds
    // its item without comparing names.
    int m_itemAt[kUSBPDCodeCount] = {};
};
