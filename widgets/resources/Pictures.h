#pragma once
// Registers the pictures of Pictures.qrc (":/image/res/…", ":/icon/res/…").
// The resource lives in a static library, so its users call this once before
// their first load; calling it again does nothing.
void initPictureResources();
