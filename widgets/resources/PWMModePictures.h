#pragma once
// Links in the chart-mode pictures of the PWM settings page.
void initPWMModeResources();
