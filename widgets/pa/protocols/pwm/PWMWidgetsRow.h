#pragma once
// The widgets side of the PWM row: its chart in the window's chart container.
class PAProtocolInstance;
class VqGraphicContainer;

// Builds the PWM chart in the container, or takes over the one it holds (a
// chart kept from an earlier attach or loaded with a capture), and points
// each measured PWM at its series. Always true for a PWM instance.
bool pwmAttachGraph(PAProtocolInstance* instance, VqGraphicContainer* chart);
// The engine row with its settings page, filter panel and AttachGraph.
void registerPWMWidgets();
