#include "engine/protocols/profibus/ProfiBusVocabulary.h"

const ProfiBusBaudRate profiBusBaudRates[kProfiBusBaudRateCount + 1] = {
    {"9600", 9600, false},       {"19200", 19200, false},       {"45450", 45450, false},
    {"93750", 93750, false},     {"187500", 187500, false},     {"500000", 500000, false},
    {"1500000", 1500000, false}, {"3000000", 3000000, false},   {"6000000", 6000000, false},
    {"9000000", 9000000, true},  {"12000000", 12000000, false}, {"0", 0, false},
};

const char* profiBusStartDelimiterName(int byte) {
    for (const ProfiBusStartDelimiter& d : kProfiBusStartDelimiters)
        if (d.byte == (byte & 0xFF))
            return d.name;
    return nullptr;
}

const ProfiBusFunction profiBusRequestFunctions[kProfiBusRequestFunctionCount] = {
    {4, "SDN low (Send Data with No acknowledge)"},
    {6, "SDN high (Send Data with No acknowledge)"},
    {7, "Reserved/Request Diagnostic Data"},
    {9, "Request FDL Status With Reply"},
    {12, "SRD low (Send and Request Data with acknowledge)"},
    {13, "SRD high (Send and Request Data with acknowledge)"},
    {14, "Request ID With Reply"},
    {15, "Request LSAP Status With Reply"},
};

const ProfiBusFunction profiBusResponseFunctions[kProfiBusResponseFunctionCount] = {
    {0, "ACK Positive"},
    {1, "ACK Negative (FDL/FMA1/2 user error UE, interface error)"},
    {2, "ACK Negative (No resource/memory space for Send Data (RR)"},
    {3, "ACK Negative (No service activated (RS), SAP not activated)"},
    {8, "Response FDL/FMA1/2 Data low and Send Data OK)"},
    {9, "ACK Negative (No response FDL/FMA1/2 Data & Send Data OK)"},
    {10, "Response FDL Data High and Send Data OK"},
    {12, "Response FDL Data Low, No resource for Send Data"},
    {13, "Response FDL Data High Resource For Send Data"},
};

const ProfiBusFunction kProfiBusServices[] = {
    {0, "Write_Read_Data"}, {54, "M-M Communication"}, {55, "Set_Slave_Add"}, {56, "Rd_Inp"},
    {57, "Rd_Outp"},        {58, "Global_Control"},    {59, "Get_Cfg"},       {60, "Slave_Diagnosis"},
    {61, "Set_Prm"},        {62, "Chk_Cfg"},
};

namespace {
const char* lookup(const ProfiBusFunction* table, int n, int code) {
    for (int i = 0; i < n; ++i)
        if (table[i].code == code)
            return table[i].text;
    return nullptr;
}
} // namespace

const char* profiBusFunctionText(int fc) {
    const int code = fc & 0x0F;
    return (fc & 0x40) ? lookup(profiBusRequestFunctions, kProfiBusRequestFunctionCount, code)
                       : lookup(profiBusResponseFunctions, kProfiBusResponseFunctionCount, code);
}

ProfiBusDirection profiBusDirection(int fc) {
    if (!profiBusFunctionText(fc))
        return kProfiBusNoDirection;
    return (fc & 0x40) ? kProfiBusRequest : kProfiBusResponse;
}

const char* profiBusServiceName(int dsap) {
    return lookup(kProfiBusServices, int(sizeof kProfiBusServices / sizeof kProfiBusServices[0]), dsap);
}
