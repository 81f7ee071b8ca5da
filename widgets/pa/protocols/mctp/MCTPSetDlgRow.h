#pragma once
// The settings page of both MCTP rows; their filter panel is set on its own.
void registerMCTPSettingsPage();
