#pragma once
// The rows that the build generates from the DPCD row lists (data/dpcd_*.txt,
// turned into C++ by dpcd_rows.py); read through DpcdRegisterTable.h.
#include "engine/protocols/dpaux/DpcdRegisterTable.h"

extern const DpcdRegisterEntry kDpcdRows[];
extern const int kDpcdRowCount;
