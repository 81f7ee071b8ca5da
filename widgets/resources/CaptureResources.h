#pragma once
// Registers the pictures of capture.qrc (":/icon/res/…", ":/image/res/…") that
// the capture dialogs show; the resource sits in a static library, so its
// users call this before their first load. Calling it again does nothing.
void initCaptureResources();
