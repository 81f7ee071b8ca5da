/*
 * Decides which editor serves a trigger type and builds it. A constant table gives each listed
 * type its kind, mode, title and port data, while three arrays indexed by type hold the factories
 * that get registered at run time. A create call yields an editor only when both sides agree: the
 * table gives the type that kind, and a factory of that kind is in place. Registration therefore
 * has to come before the create call for a type.
 */
#include "engine/triggers/TriggerEditor.h"

#include <QCoreApplication>
#include <QtEndian>
#include <cstring>

namespace {

struct Row {
    int type;
    TriggerEditorKind kind;
    qint32 laMode;
    qint32 paCode;     // the PA protocol whose captures open this editor; 0 none
    const char* title; // protocol types: the name before "Trigger Settings"
    int portGroup;
    bool portFlag;
};

constexpr qint32 kBasic = 0x110041A;
using K = TriggerEditorKind;

// Type and paCode are both lookup keys and the first matching row wins, so each has to stay
// unique, apart from paCode 0. laMode may repeat: types 32 and 49 share 125 but differ in paCode.
// Protocol names end in a space because the suffix is appended directly.
const Row kRows[] = {
    {2, K::Basic, kBasic, 0, QT_TRANSLATE_NOOP("LaCapture", "Single Level Trigger Settings"), -1, false},
    {5, K::Basic, kBasic, 0, QT_TRANSLATE_NOOP("LaCapture", "Width Trigger Settings"), -1, false},
    {6, K::Basic, kBasic, 0, QT_TRANSLATE_NOOP("LaCapture", "Timeout Trigger Settings"), -1, false},
    {8, K::Clause, 104, 104, "CAN ", 1, false},
    {9, K::Clause, 100, 100, "I2C ", 0, false},
    {10, K::Simple, 113, 113, "I2S ", -1, false},
    {11, K::Clause, 110, 110, "LIN ", -1, false},
    {12, K::Clause, 103, 103, "MDIO ", -1, false},
    {13, K::Clause, 112, 112, "ProfiBus ", 2, true},
    {14, K::Clause, 101, 101, "SPI ", -1, false},
    {15, K::Clause, 102, 102, "UART ", 2, true},
    {16, K::Clause, 111, 111, "USB 1.1 ", -1, false},
    {25, K::Clause, 124, 124, "USB PD ", -1, false},
    {27, K::Clause, 118, 118, "SMBus ", 0, false},
    {28, K::Clause, 119, 119, "PMBus ", 0, false},
    {29, K::Clause, 121, 121, "HIDoverI2C ", 0, false},
    {31, K::Clause, 122, 122, "DALI2 ", 2, false},
    {32, K::Clause, 125, 125, "I3C ", -1, false},
    {33, K::Clause, 117, 117, "Modbus ", 2, true},
    {34, K::Clause, 126, 126, "DP_AuxCh ", 3, false},
    {44, K::Clause, 0x11003E8, 0x11003E8, "SENT ", -1, false},
    {45, K::Clause, 115, 115, "BiSS-C ", -1, false},
    {48, K::Clause, 0x1100514, 0x1100514, "10BASE-T1S ", -1, false},
    {49, K::Clause, 125, 0x11005AA, "MCTP over I3C ", -1, false},
    {50, K::Clause, 100, 0x1100578, "MCTP over SMBus/I2C ", -1, false},
};

const Row* rowOf(int type) {
    for (const Row& r : kRows)
        if (r.type == type)
            return &r;
    return nullptr;
}

// Length of the factory arrays, which are indexed by the type itself, so types 0 to 52 fit. A row
// with a higher type gets no editor until this grows.
constexpr int kTypes = 53;
BasicTrigFactory g_basic[kTypes] = {};
ClauseTrigFactory g_clause[kTypes] = {};
SimpleTrigFactory g_simple[kTypes] = {};

bool inRange(int type) {
    return type >= 0 && type < kTypes;
}

// The editor of the type from its kind's factories, titled; null where the
// table gives the type another kind or none is registered.
template <class Factory, class... Args>
auto createEditor(const Factory (&factories)[kTypes], int type, TriggerEditorKind kind, Args... args)
    -> decltype(factories[0](args...)) {
    // The range test comes first because type indexes the array. The kind test keeps type 10, a
    // Simple row, from opening through a factory stored in g_clause.
    if (!inRange(type) || !factories[type] || triggerEditorInfo(type).kind != kind)
        return nullptr;
    auto* dlg = factories[type](args...);
    if (dlg)
        dlg->setEditorTitle(triggerEditorInfo(type).title);
    return dlg;
}
} // namespace

TriggerEditorInfo triggerEditorInfo(int type) {
    TriggerEditorInfo info;
    const Row* r = rowOf(type);
    // An unlisted type returns the struct's defaults; kind None matches no create function.
    if (!r)
        return info;
    info.kind = r->kind;
    info.laMode = r->laMode;
    info.portGroup = r->portGroup;
    info.takesPortFlag = r->portFlag;
    // Basic titles are translated whole. For a protocol the name stays as written and only the
    // suffix is translated: type 9 gives "I2C " plus "Trigger Settings".
    if (r->kind == K::Basic)
        info.title = QCoreApplication::translate("LaCapture", r->title);
    else
        info.title =
            QString::fromLatin1(r->title) + QCoreApplication::translate("LaCapture", "Trigger Settings");
    return info;
}

int triggerTypeOfPaProtocol(qint32 paCode) {
    // The basic rows hold paCode 0, so without the test for 0 that code would return type 2.
    for (const Row& r : kRows)
        if (paCode != 0 && r.paCode == paCode)
            return r.type;
    return 0;
}

void registerBasicTriggerEditor(int type, BasicTrigFactory factory) {
    // A type outside the array is ignored without notice, and a later registration replaces an
    // earlier one.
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
    return createEditor(g_basic, type, K::Basic, block, channelCount, parent);
}

ClauseTriggerEditor* createClauseTriggerEditor(int type, TRIG* block, int channelCount, bool portFlag,
                                               QObject* parent) {
    // Only the port-capable dialogs are told the port flag.
    const bool flag = triggerEditorInfo(type).takesPortFlag && portFlag;
    ClauseTriggerEditor* editor = createEditor(g_clause, type, K::Clause, block, channelCount, flag, parent);
    // Runs after the factory has returned, and before the caller can change anything in the
    // editor.
    if (editor)
        editor->opened();
    return editor;
}

SimpleTriggerEditor* createSimpleTriggerEditor(int type, TRIG* block, int channelCount, QObject* parent) {
    return createEditor(g_simple, type, K::Simple, block, channelCount, parent);
}
