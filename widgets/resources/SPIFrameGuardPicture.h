#pragma once
// Links in the frame-guard-time picture of the SPI trigger dialog.
void initSPIFrameGuardResources();
