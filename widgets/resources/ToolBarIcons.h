#pragma once
// Registers the pictures of ToolBarIcons.qrc, drawn by gen_toolbar_icons.py:
// the LA/PA tool bar's buttons, search arrows and language pictures
// (":/icon/res/…", ":/image/res/…"). Call before the first load; calling
// again does nothing.
void initToolBarIconResources();
