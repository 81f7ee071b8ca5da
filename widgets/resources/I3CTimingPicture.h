#pragma once
// Links in the timing diagram of the I3C timing-violation dialog.
void initI3CTimingResources();
