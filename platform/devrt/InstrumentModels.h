#pragma once
// The instrument models by model code: one table for the program and for the
// simulated instrument, so that both name a model alike. Plain C++, no Qt.

struct InstrumentModel {
    int code;
    const char* name;
};

inline constexpr InstrumentModel kInstrumentModels[] = {
    {100, "SX472E"},   {102, "SX472B"},   {101, "SX472B+"},  {111, "SX473B"},   {112, "SX473F"},
    {110, "SX473E"},   {130, "SX475E"},   {131, "SX475B"},   {132, "SX475F"},   {133, "SX475T"},
    {140, "SX475ES"},  {141, "SX475BS"},  {142, "SX475FS"},  {143, "SX475TS"},  {280, "NV527E"},
    {281, "NV527B"},   {290, "NV528E"},   {291, "NV528B"},   {283, "NV527E+"},  {284, "NV527B+"},
    {293, "NV528E+"},  {294, "NV528B+"},  {270, "NV927E"},   {271, "NV927B"},   {272, "NV928E"},
    {273, "NV928B"},   {275, "NV927E"},   {276, "NV927B"},   {277, "NV928E"},   {278, "NV928B"},
    {200, "KV815B"},   {201, "KV815E"},   {210, "KV835B"},   {211, "KV835B+"},  {220, "KV835B"},
    {221, "KV835B+"},  {222, "KV835Pro"}, {225, "KV835B"},   {226, "KV835B+"},  {227, "KV835Pro"},
    {300, "QM284E"},   {301, "QM285E"},   {302, "QM285B"},   {305, "QM285B-"},  {303, "QM595B+"},
    {311, "QM685E"},   {312, "QM685B"},   {313, "QM695B"},   {-320, "ZORX-A1"}, {-321, "ZORX-A2"},
    {-322, "ZORX-A3"}, {-323, "ZORX-A4"}, {331, "ZORX-B2"},  {332, "ZORX-B3"},  {333, "ZORX-B4"},
    {400, "YVS547E"},  {401, "YVS549E"},  {402, "YVS549B"},  {403, "YVS557B+"}, {404, "YVS557B"},
    {410, "YVS547W"},  {411, "YVS549W"},  {420, "YVS347E"},  {421, "YVS349E"},  {422, "YVS357B"},
    {415, "YVS547N"},  {416, "YVS549N"},  {432, "YVS549M"},  {433, "YVS557MP"}, {434, "YVS557M"},
    {443, "YVS559B+"}, {406, "YVS549E+"}, {407, "YVS549B+"}, {500, "YVS759H"},  {501, "YVS759D"},
    {502, "YVS759E"},  {503, "YVS759B"},  {504, "YVS759V"},  {550, "RM798H"},   {551, "RM798E"},
    {552, "RM798B"},   {554, "RM798V"},
};

// The row of a model code; null for a code no model has.
inline const InstrumentModel* findInstrumentModel(int code) {
    for (const InstrumentModel& m : kInstrumentModels)
        if (m.code == code)
            return &m;
    return nullptr;
}
