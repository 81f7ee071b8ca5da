#pragma once
// Registers the pictures of ShellIcons.qrc, drawn by gen_shell_icons.py: the
// start page's add buttons (":/image/res/PA_128Icon.png",
// ":/image/res/LA_128Icon.png"), the new-page buttons (":/icon/res/NewPA.png",
// ":/icon/res/NewLA.png") and the crash report's ":/icon/res/RptIcon_Find.png"
// and ":/icon/res/VAV_Refresh.png". Call before the first load; calling again
// does nothing.
void initShellIconResources();
