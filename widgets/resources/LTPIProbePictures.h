#pragma once
// Links in the two probe pictures of the LTPI settings page.
void initLTPIProbeResources();
