#pragma once
// The widget slots of both MCTP rows: the filter panel of each list and the
// settings page.
void registerMCTPWidgets();
