#include "engine/triggers/TriggerEditor.h"

#include <QCoreApplication>
#include <QtEndian>
#include <cstring>

namespace {

struct Row {
    int type;
    TriggerEditorKind kind;
    qint32 laMode;
    const char* title; // protocol types: the name before "Trigger Settings"
    int portGroup;
    bool portFlag;
};

constexpr qint32 kBasic = 0x110041A;
using K = TriggerEditorKind;

const Row kRows[] = {
    {2, K::Basic, kBasic, QT_TRANSLATE_NOOP("LaCapture", "Single Level Trigger Settings"), -1, false},
    {5, K::Basic, kBasic, QT_TRANSLATE_NOOP("LaCapture", "Width Trigger Settings"), -1, false},
    {6, K::Basic, kBasic, QT_TRANSLATE_NOOP("LaCapture", "Timeout Trigger Settings"), -1, false},
    {8, K::Clause, 104, "CAN ", 1, false},
    {9, K::Clause, 100, "I2C ", 0, false},
    {10, K::Simple, 113, "I2S ", -1, false},
    {11, K::Clause, 110, "LIN ", -1, false},
    {12, K::Clause, 103, "MDIO ", -1, false},
    {13, K::Clause, 112, "ProfiBus ", 2, true},
    {14, K::Clause, 101, "SPI ", -1, false},
    {15, K::Clause, 102, "UART ", 2, true},
    {16, K::Clause, 111, "USB 1.1 ", -1, false},
    {25, K::Clause, 124, "USB PD ", -1, false},
    {27, K::Clause, 118, "SMBus ", 0, false},
    {28, K::Clause, 119, "PMBus ", 0, false},
    {29, K::Clause, 121, "HIDoverI2C ", 0, false},
    {31, K::Clause, 122, "DALI2 ", 2, false},
    {32, K::Clause, 125, "I3C ", -1, false},
    {33, K::Clause, 117, "Modbus ", 2, true},
    {34, K::Clause, 126, "DP_AuxCh ", 3, false},
    {44, K::Clause, 0x11003E8, "SENT ", -1, false},
    {45, K::Clause, 115, "BiSS-C ", -1, false},
    {48, K::Clause, 0x1100514, "10BASE-T1S ", -1, false},
    {49, K::Clause, 125, "MCTP over I3C ", -1, false},
    {50, K::Clause, 100, "MCTP over SMBus/I2C ", -1, false},
};

const Row* rowOf(int type) {
    for (const Row& r : kRows)
        if (r.type == type)
            return &r;
    return nullptr;
}

constexpr int kTypes = 53;
BasicTrigFactory g_basic[kTypes] = {};
ClauseTrigFactory g_clause[kTypes] = {};
SimpleTrigFactory g_simple[kTypes] = {};

bool inRange(int type) {
    return type >= 0 && type < kTypes;
}

} // namespace

TriggerEditorInfo triggerEditorInfo(int type) {
    TriggerEditorInfo info;
    const Row* r = rowOf(type);
    if (!r)
        return info;
    info.kind = r->kind;
    info.laMode = r->laMode;
    info.portGroup = r->portGroup;
    info.takesPortFlag = r->portFlag;
    if (r->kind == K::Basic)
        info.title = QCoreApplication::translate("LaCapture", r->title);
    else
        info.title =
            QString::fromLatin1(r->title) + QCoreApplication::translate("LaCapture", "Trigger Settings");
    return info;
}

int triggerTypeOfPaProtocol(qint32 paCode) {
    switch (paCode) {
    case 100:
        return 9;
    case 101:
        return 14;
    case 102:
        return 15;
    case 103:
        return 12;
    case 104:
        return 8;
    case 110:
        return 11;
    case 111:
        return 16;
    case 112:
        return 13;
    case 113:
        return 10;
    case 115:
        return 45;
    case 117:
        return 33;
    case 118:
        return 27;
    case 119:
        return 28;
    case 121:
        return 29;
    case 122:
        return 31;
    case 124:
        return 25;
    case 125:
        return 32;
    case 126:
        return 34;
    case 0x11003E8:
        return 44;
    case 0x1100514:
        return 48;
    case 0x1100578:
        return 50;
    case 0x11005AA:
        return 49;
    default:
        return 0;
    }
}

void registerBasicTriggerEditor(int type, BasicTrigFactory factory) {
    if (inRange(type))
        g_basic[type] = factory;
}

void registerClauseTriggerEditor(int type, ClauseTrigFactory factory) {
    if (inRange(type))
        g_clause[type] = factory;
}

void registerSimpleTriggerEditor(int type, SimpleTrigFactory factory) {
    if (inRange(type))
        g_simple[type] = factory;
}

BasicTriggerEditor* createBasicTriggerEditor(int type, TRIG* block, int channelCount, QObject* parent) {
    if (!inRange(type) || !g_basic[type] || triggerEditorInfo(type).kind != K::Basic)
        return nullptr;
    BasicTriggerEditor* dlg = g_basic[type](block, channelCount, parent);
    if (dlg)
        dlg->setEditorTitle(triggerEditorInfo(type).title);
    return dlg;
}

ClauseTriggerEditor* createClauseTriggerEditor(int type, TRIG* block, int channelCount, bool portFlag,
                                               QObject* parent) {
    if (!inRange(type) || !g_clause[type] || triggerEditorInfo(type).kind != K::Clause)
        return nullptr;
    // Only the port-capable dialogs are told the port flag.
    const TriggerEditorInfo info = triggerEditorInfo(type);
    ClauseTriggerEditor* dlg = g_clause[type](block, channelCount, info.takesPortFlag && portFlag, parent);
    if (dlg)
        dlg->setEditorTitle(info.title);
    return dlg;
}

SimpleTriggerEditor* createSimpleTriggerEditor(int type, TRIG* block, int channelCount, QObject* parent) {
    if (!inRange(type) || !g_simple[type] || triggerEditorInfo(type).kind != K::Simple)
        return nullptr;
    SimpleTriggerEditor* dlg = g_simple[type](block, channelCount, parent);
    if (dlg)
        dlg->setEditorTitle(triggerEditorInfo(type).title);
    return dlg;
}
