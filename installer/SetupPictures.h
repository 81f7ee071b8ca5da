#pragma once
// The launcher's pictures: loading them from the resources, the window shape
// cut from the background picture and the background's keyed colours.
#include <QImage>
#include <QRegion>
#include <QSize>

namespace setup {

enum Picture {
    kBackground = 211,
    kInstallX64 = 210,
    kInstallX64Pressed = 213,
    kInstallX86 = 209,
    kInstallX86Pressed = 212,
    kExit = 186,
    kIcon = 183,
};

constexpr int kBackgroundWidth = 470;
constexpr int kBackgroundHeight = 400;

// The picture of that id, or a null image when it cannot be loaded.
QImage loadPicture(int id);

// The window region over a client area of that size: per picture row (all
// but the last) the first span that follows a pixel other than pure red,
// up to the next pure red pixel or the row's end, scaled to the client.
// Empty for a null picture (the window keeps its rectangle).
QRegion windowRegionFromImage(const QImage& picture, QSize client);

// True for the reds painted transparent over the grey background: red
// 0x75 to 0xFF, green and blue 0x00 to 0x46.
bool keyedColour(QRgb pixel);

// The picture with its keyed colours made transparent.
QImage keyedBackground(const QImage& picture);

} // namespace setup
