#pragma once
// Registers the icons of WindowIcons.qrc (":/icon/res/VAV_TOOLBAR_MAX.png",
// ":/icon/res/VAV_LARpt.png", ":/icon/res/VAV_PARpt.png", and the scope
// signal of scope rows as ":/icon/res/MSO_DS_SIG.png"), drawn by
// gen_window_icons.py. Call before the first load; calling again does nothing.
void initWindowIconResources();
