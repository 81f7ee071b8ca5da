#pragma once
// Links in the PA channel panel's pictures (connectors, pins, detect icons).
void initPAChannelResources();
