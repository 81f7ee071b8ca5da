#pragma once
// Registers the pictures of MainIcons.qrc, drawn by gen_main_icons.py: the
// main window's command icons (":/icon/res/VAV_New.png" ...), the dialog
// buttons ":/icon/res/VAV_BTN_OK.png" and ":/icon/res/VAV_BTN_CANCEL.png", and
// the start page placeholder ":/image/res/StartPage.png". Call before the
// first load; calling again does nothing.
void initMainIconResources();
