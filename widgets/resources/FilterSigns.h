#pragma once
// Links in the greater-or-equal and less-or-equal signs of the filter panels.
void initFilterSignResources();
