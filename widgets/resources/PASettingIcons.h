#pragma once
// Links in the icons of the PA settings pages' buttons.
void initPASettingIconResources();
