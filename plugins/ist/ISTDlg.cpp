/*
 * Builds the settings dialog from data alone: the constructor hands the section layout below and
 * the rows of ist::kSettings to the DeclaredSectionDlg base and adds no widget code of its own.
 */
#include "plugins/ist/ISTDlg.h"

#include "plugins/ist/VkIST.h"

namespace {

// {8, 3, 5, 13} stands again in ist::kSettings, so a change here does not reach that copy.
const SectionLayout kIstLayout = {{"Parameters", "Color", "Decode Range"},
                                  {4017, 4018, 4019},
                                  {8, 3, 5, 13},
                                  nullptr,
                                  nullptr,
                                  1,
                                  false,
                                  {nullptr, nullptr},
                                  nullptr,
                                  false,
                                  false,
                                  nullptr,
                                  0,
                                  "Button"};

} // namespace

ISTDlg::ISTDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSectionDlg(context, ist::kSettings, kIstLayout, nullptr, "ISTDlg", parent) {}
