#pragma once
// The DPCD register description table of the DisplayPort AUX module and its
// trigger editor: one row per register address, with its variants, bit fields
// and value texts. The table's rows are fixed; readers bound their walks by
// this count.

constexpr int kDpcdRegisterRowCount = 1350;
