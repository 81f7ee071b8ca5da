#include "engine/pa/protocols/dali/DALINames.h"

#include "engine/pa/framework/PAProtocolHelpers.h"

#include <QStringList>
#include <QVector>
#include <iterator>

namespace {

QString hex2(int v) {
    return QString::number(v & 0xFF, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

const QStringList& commandNames() {
    static const QStringList names = [] {
        QStringList n;
        const char* const first[] = {"OFF",
                                     "UP",
                                     "DOWN",
                                     "STEP UP",
                                     "STEP DOWN",
                                     "RECALL MAX LEVEL",
                                     "RECALL MIN LEVEL",
                                     "STEP DOWN AND OFF",
                                     "ON AND STEP UP",
                                     "RESERVED",
                                     "GO TO LAST ACTIVE LEVEL"};
        for (const char* s : first)
            n << QString::fromUtf8(s);
        while (n.size() < 16)
            n << QStringLiteral("RESERVED");
        for (int i = 0; i < 16; ++i)
            n << QStringLiteral("GO TO SCENE %1").arg(i);
        n << QStringLiteral("RESET") << QStringLiteral("STORE ACTUAL LEVEL IN THE DTR")
          << QStringLiteral("SAVE PERSISTENT VARIABLES") << QStringLiteral("SET OPERATION MODE(DTR0)")
          << QStringLiteral("RESET MEMORY BANK(DTR0)") << QStringLiteral("IDENTIFY DEVICE");
        while (n.size() < 42)
            n << QStringLiteral("RESERVED");
        n << QStringLiteral("STORE THE DTR AS MAX LEVEL") << QStringLiteral("STORE THE DTR AS MIN LEVEL")
          << QStringLiteral("STORE THE DTR AS SYSTEM FAILURE LEVEL")
          << QStringLiteral("STORE THE DTR AS POWER ON LEVEL") << QStringLiteral("STORE THE DTR AS FADE TIME")
          << QStringLiteral("STORE THE DTR AS FADE RATE") << QStringLiteral("SET EXTENDED FADE TIME(DTR0)");
        while (n.size() < 64)
            n << QStringLiteral("RESERVED");
        for (int i = 0; i < 16; ++i)
            n << QStringLiteral("STORE THE DTR AS SCENE %1").arg(i);
        for (int i = 0; i < 16; ++i)
            n << QStringLiteral("REMOVE FROM SCENE %1").arg(i);
        for (int i = 0; i < 16; ++i)
            n << QStringLiteral("ADD TO GROUP %1").arg(i);
        for (int i = 0; i < 16; ++i)
            n << QStringLiteral("REMOVE FROM GROUP %1").arg(i);
        n << QStringLiteral("STORE DTR AS SHORT ADDRESS");
        while (n.size() < 144)
            n << QStringLiteral("RESERVED");
        n << QStringLiteral("QUERY STATUS") << QStringLiteral("QUERY BALLAST")
          << QStringLiteral("QUERY LAMP FAILURE") << QStringLiteral("QUERY LAMP POWER ON")
          << QStringLiteral("QUERY LIMIT ERROR") << QStringLiteral("QUERY RESET STATE")
          << QStringLiteral("QUERY MISSING SHORT ADDRESS") << QStringLiteral("QUERY VERSION NUMBER")
          << QStringLiteral("QUERY CONTENT DTR") << QStringLiteral("QUERY DEVICE TYPE")
          << QStringLiteral("QUERY PHYSICAL MINIMUM LEVEL") << QStringLiteral("QUERY POWER FAILURE")
          << QStringLiteral("RESERVED") << QStringLiteral("QUERY OPERATION MODE")
          << QStringLiteral("QUERY LIGHT SOURCE TYPE") << QStringLiteral("RESERVED")
          << QStringLiteral("QUERY ACTUAL LEVEL") << QStringLiteral("QUERY MAX LEVEL")
          << QStringLiteral("QUERY MIN LEVEL") << QStringLiteral("QUERY POWER ON LEVEL")
          << QStringLiteral("QUERY SYSTEM FAILURE LEVEL") << QStringLiteral("QUERY FADE TIME / FADE RATE")
          << QStringLiteral("QUERY MANUFACTURER SPECIFIC MODE") << QStringLiteral("QUERY NEXT DEVICE TYPE")
          << QStringLiteral("QUERY EXTENDED FADE TIME") << QStringLiteral("RESERVED")
          << QStringLiteral("QUERY CONTROL GEAR FAILURE") << QStringLiteral("RESERVED")
          << QStringLiteral("RESERVED") << QStringLiteral("PING") << QStringLiteral("RESERVED")
          << QStringLiteral("RESERVED");
        for (int i = 0; i < 16; ++i)
            n << QStringLiteral("QUERY SCENE %1 LEVEL").arg(i);
        n << QStringLiteral("QUERY GROUPS 0-7") << QStringLiteral("QUERY GROUPS 8-15")
          << QStringLiteral("QUERY RANDOM ADDRESS (H)") << QStringLiteral("QUERY RANDOM ADDRESS (M)")
          << QStringLiteral("QUERY RANDOM ADDRESS (L)");
        while (n.size() < 201)
            n << QStringLiteral("RESERVED");
        n << QStringLiteral("WRITE MEMORY LOCATION - NO REPLY");
        while (n.size() < 224)
            n << QStringLiteral("RESERVED");
        while (n.size() < 256)
            n << QStringLiteral("APPLICATION EXTENDED COMMANDS");
        return n;
    }();
    return names;
}

// Special-command rows 16..47 (codes 256..287).
const char* const kSpecialNames[32] = {
    "TERMINATE",
    "DATA TRANSFER REGISTER (DTR)",
    "INITIALISE",
    "RANDOMISE",
    "COMPARE",
    "WITHDRAW",
    "RESERVED",
    "RESERVED",
    "SEARCHADDRH",
    "SEARCHADDRM",
    "SEARCHADDRL",
    "PROGRAM SHORT ADDRESS",
    "VERIFY SHORT ADDRESS",
    "QUERY SHORT ADDRESS",
    "PHYSICAL SELECTION",
    "RESERVED",
    "ENABLE DEVICE TYPE",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
    "RESERVED",
};

struct Named {
    int index;
    const char* name;
};

const Named kDeviceCommands[] = {
    {0, "IDENTIFY DEVICE"},
    {1, "RESET POWER CYCLE SEEN"},
    {16, "RESET"},
    {17, "RESET MEMORY BANK (DTR0)"},
    {20, "SET SHORT ADDRESS (DTR0)"},
    {21, "ENABLE WRITE MEMORY"},
    {22, "ENABLE APPLICATION CONTROLLER"},
    {23, "DISABLE APPLICATION CONTROLLER"},
    {24, "SET OPERATING MODE (DTR0)"},
    {25, "ADD TO DEVICE GROUPS 0-15 (DTR2:DTR1)"},
    {26, "ADD TO DEVICE GROUPS 16-31 ( DTR2:DTR1 )"},
    {27, "REMOVE FROM DEVICE GROUPS 0-15 (DTR2:DTR1)"},
    {28, "REMOVE FROM DEVICE GROUPS 16-31 (DTR2:DTR1)"},
    {29, "START QUIESCENT MODE"},
    {30, "STOP QUIESCENT MODE"},
    {31, "ENABLE POWER CYCLE NOTIFICATION"},
    {32, "DISABLE POWER CYCLE NOTIFICATION"},
    {33, "SAVE PERSISTENT VARIABLES"},
    {48, "QUERY DEVICE STATUS"},
    {49, "QUERY APPLICATION CONTROLLER ERROR"},
    {50, "QUERY INPUT DEVICE ERROR"},
    {51, "QUERY MISSING SHORT ADDRESS"},
    {52, "QUERY VERSION NUMBER"},
    {53, "QUERY NUMBER OF INSTANCES"},
    {54, "QUERY CONTENT DTR0"},
    {55, "QUERY CONTENT DTR1"},
    {56, "QUERY CONTENT DTR2"},
    {57, "QUERY RANDOM ADDRESS (H)"},
    {58, "QUERY RANDOM ADDRESS (M)"},
    {59, "QUERY RANDOM ADDRESS (L)"},
    {60, "READ MEMORY LOCATION (DTR1, DTR0)"},
    {61, "QUERY APPLICATION CONTROL ENABLED"},
    {62, "QUERY OPERATING MODE"},
    {63, "QUERY MANUFACTURER SPECIFIC MODE"},
    {64, "QUERY QUIESCENT MODE"},
    {65, "QUERY DEVICE GROUPS 0-7"},
    {66, "QUERY DEVICE GROUPS 8-15"},
    {67, "QUERY DEVICE GROUPS 16-23"},
    {68, "QUERY DEVICE GROUPS 24-31"},
    {69, "QUERY POWER CYCLE NOTIFICATION"},
    {70, "QUERY DEVICE CAPABILITIES"},
    {71, "QUERY EXTENDED VERSION NUMBER(DTR0)"},
    {72, "QUERY RESET STATE"},
};

const Named kInstanceCommands[] = {
    {97, "SET EVENT PRIORITY (DTR0)"},
    {98, "ENABLE INSTANCE"},
    {99, "DISABLE INSTANCE"},
    {100, "SET PRIMARY INSTANCE GROUP (DTR0)"},
    {101, "SET INSTANCE GROUP 1 (DTR0)"},
    {102, "SET INSTANCE GROUP 2 (DTR0)"},
    {103, "SET EVENT SCHEME (DTR0)"},
    {104, "SET EVENT FILTER (DTR2, DTR1, DTR0)"},
    {128, "QUERY INSTANCE TYPE"},
    {129, "QUERY RESOLUTION"},
    {130, "QUERY INSTANCE ERROR"},
    {131, "QUERY INSTANCE STATUS"},
    {132, "QUERY EVENT PRIORITY"},
    {134, "QUERY INSTANCE ENABLED"},
    {136, "QUERY PRIMARY INSTANCE GROUP"},
    {137, "QUERY INSTANCE GROUP 1"},
    {138, "QUERY INSTANCE GROUP 2"},
    {139, "QUERY EVENT SCHEME"},
    {140, "QUERY INPUT VALUE"},
    {141, "QUERY INPUT VALUE LATCH"},
    {142, "QUERY FEATURE TYPE"},
    {143, "QUERY NEXT FEATURE TYPE"},
    {144, "QUERY EVENT FILTER 0-7"},
    {145, "QUERY EVENT FILTER 8-15"},
    {146, "QUERY EVENT FILTER 16-23"},
};

// The byte 0xA1 of the product's name text is no UTF-8: it shows as the
// replacement character, which is what is kept here.
const Named kSpecialDeviceCommands[] = {
    {0, "TERMINATE"},
    {1, "INITIALISE (device)"},
    {2, "RANDOMISE"},
    {3, "COMPARE"},
    {4, "WITHDRAW"},
    {5, "SEARCHADDRH (data)"},
    {6, "SEARCHADDRM (data)"},
    {7, "SEARCHADDRL (data)"},
    {8, "PROGRAM SHORT ADDRESS (data)"},
    {9, "VERIFY SHORT ADDRESS (data)"},
    {10, "QUERY SHORT ADDRESS"},
    {32, "WRITE MEMORY LOCATION (DTR1, DTR0, data)"},
    {33, "WRITE MEMORY LOCATION \xEF\xBF\xBD"
         "V NO REPLY (DTR1, DTR0, data)"},
    {48, "DTR0 (data)"},
    {49, "DTR1 (data)"},
    {50, "DTR2 (data)"},
    {51, "SEND TESTFRAME (data)"},
};

template <size_t N> QString lookup(const Named (&table)[N], int index, int rows) {
    if (index < 0 || index >= rows)
        return QString();
    for (const Named& e : table)
        if (e.index == index)
            return QString::fromUtf8(e.name);
    return QString();
}

// Answer description rows.
struct Field {
    int low, high, min, max;
};
struct AnswerRule {
    int kind; // 0 nothing, 1 yes/no, 2 list entry, 3 fields in range, 4 fields with binary digits
    QStringList texts;
    QList<Field> fields;
};

const QVector<AnswerRule>& answerRules() {
    static const QVector<AnswerRule> rules = [] {
        QVector<AnswerRule> r(kDALIAnswerRows);
        const Field byte{0, 7, 0, 255};
        QList<Field> statusBits;
        for (int b = 0; b < 8; ++b)
            statusBits << Field{b, b, 0, 1};
        r[144] = {3, {}, statusBits};
        for (int row : {145, 146, 147, 148, 149, 150, 155, 260, 268})
            r[row] = {1, {}, {}};
        r[151] = {3, {QStringLiteral("VERSION NUMBER = ")}, {byte}};
        r[152] = {3, {QStringLiteral("DTR = ")}, {}};
        r[153] = {2,
                  {QStringLiteral("device for fluorescent lamps"),
                   QStringLiteral("device for emergency lighting"), QStringLiteral("device for HID lamps"),
                   QStringLiteral("device for low voltage halogen lamps"),
                   QStringLiteral("device for dimming of incandescent lamps "),
                   QStringLiteral("device for conversion of digital signals according E.4 into d.c. signals "
                                  "according E.2"),
                   QStringLiteral("device for light-emitting diodes (LED) ")},
                  {}};
        r[154] = {3, {QStringLiteral("PHYSICAL MIN. LEVEL = ")}, {byte}};
        for (int row = 160; row <= 164; ++row)
            r[row] = {3, {QStringLiteral("level = ")}, {byte}};
        for (int row = 176; row <= 191; ++row)
            r[row] = {3, {QStringLiteral("level = ")}, {byte}};
        r[165] = {0,
                  {QStringLiteral("Fade time = "), QStringLiteral("Fade rate = ")},
                  {Field{0, 3, 0, 255}, Field{4, 7, 0, 255}}};
        for (int row : {192, 193})
            r[row] = {3,
                      {QStringLiteral("not belonging to group, belonging to group"),
                       QStringLiteral("random address = ")},
                      {Field{7, 7, 0, 1}}};
        for (int row : {194, 195, 196, 264, 265, 266})
            r[row] = {3, {QStringLiteral("random address = ")}, {byte}};
        r[257] = {3, {QStringLiteral("DTR = ")}, {byte}};
        r[269] = {4, {QStringLiteral("0AAAAAA1 = "), QStringLiteral("MASK")}, {Field{0, 7, 1, 127}}};
        r[272] = {3, {}, {byte}};
        return r;
    }();
    return rules;
}

QString binary8(int v) {
    return QString::number(v & 0xFF, 2).rightJustified(8, QLatin1Char('0'));
}

} // namespace

QString daliCommandName(int command) {
    const QStringList& n = commandNames();
    return command >= 0 && command < n.size() ? n.at(command) : QString();
}

int daliSpecialCode(int row) {
    return row >= 16 && row < 48 ? 256 + row - 16 : 0;
}

QString daliSpecialName(int row) {
    return row >= 16 && row < 48 ? QString::fromUtf8(kSpecialNames[row - 16]) : QString();
}

QString daliListedCommandName(int code) {
    if (code >= 256 && code < 288)
        return daliSpecialName(code - 256 + 16);
    return daliCommandName(code);
}

QString dali103TableName(DALI103Table table, int opcode, int rows) {
    switch (table) {
    case DALI103Table::Device:
        return lookup(kDeviceCommands, opcode, rows);
    case DALI103Table::Instance:
        return lookup(kInstanceCommands, opcode, rows);
    case DALI103Table::SpecialDevice:
        return lookup(kSpecialDeviceCommands, opcode, rows);
    }
    return QString();
}

QString daliDeviceCommandName(int opcode) {
    return dali103TableName(DALI103Table::Device, opcode, kDALIDeviceCommandCount);
}

QString daliInstanceCommandName(int opcode) {
    return dali103TableName(DALI103Table::Instance, opcode, kDALIInstanceCommandCount);
}

QString daliSpecialDeviceCommandName(int instance) {
    return dali103TableName(DALI103Table::SpecialDevice, instance, 256);
}

QString daliDescribeAnswer(int command, int answer) {
    const QString hex = QStringLiteral("0x") + hex2(answer);
    QString text;
    if (command >= 0 && command < kDALIAnswerRows) {
        const AnswerRule& rule = answerRules().at(command);
        switch (rule.kind) {
        case 1:
            text = answer == 255 ? QStringLiteral("YES\n") : QStringLiteral("NO\n");
            break;
        case 2:
            if (answer >= 0 && answer < rule.texts.size())
                text = rule.texts.at(answer) + QLatin1Char('\n');
            break;
        case 3:
        case 4:
            for (int j = 0; j < rule.fields.size(); ++j) {
                const Field& f = rule.fields.at(j);
                const int v = extractBits(answer, f.low, f.high);
                const bool inside = f.min <= v && v <= f.max;
                if (rule.kind == 3) {
                    if (inside && j < rule.texts.size())
                        text += rule.texts.at(j) + QString::number(v) + QLatin1Char('\n');
                } else if (!inside && j + 1 < rule.texts.size()) {
                    text += rule.texts.at(j + 1) + binary8(v) + QLatin1Char('\n');
                } else if (inside && j < rule.texts.size()) {
                    text += rule.texts.at(j) + binary8(v) + QLatin1Char('\n');
                }
            }
            break;
        default:
            break;
        }
    }
    if (text.isEmpty())
        text = QStringLiteral("Res = %1").arg(answer);
    return text + QStringLiteral("(%1h)").arg(hex);
}
