#pragma once
// The QSPI plug-in's configuration files: JSON profile sets (and the single
// profile of version 1), "QSPI_Params.csv" and "VqQSPI.txt" of the working
// folder, and the image-restoration page's store into the settings words.
// Every reader leaves its output as it was when it fails; the set writer
// replaces its file only once the whole text is out.
#include "plugins/qspi/QspiFormat.h"

#include <QByteArray>

#include <string>

namespace qspi {

constexpr int kSetFileLimit = 0x80000;
constexpr int kProfileFileLimit = 65535;

// Error buffers: the message on failure (cut to size - 1, always terminated),
// emptied on success; a null buffer or size 0 takes nothing.
bool writeProfileSetFile(const char* path, const QSPIProfileSet* set, char* error, int size);
bool readProfileSetFile(const char* path, QSPIProfileSet* out, char* error, int size);
bool readProfileFile(const char* path, QSPIUserProfile* out, char* error, int size);

// The writer's pieces, into a byte buffer.
void writeJsonString(QByteArray* out, const char* text, int field);
void writeProfileObject(QByteArray* out, const QSPIUserProfile& profile, const char* indent);
QByteArray profileSetText(const QSPIProfileSet& set);

bool readParamsFile(const char* path, uint32_t* words);
// The values of a "QSPI_Params.csv" line after its key, each trimmed and cut
// to 31 bytes, at most 16; a trailing "," adds no empty field.
int splitParamFields(const char* line, char fields[16][32]);
bool readImageRestorationFile(const char* path, uint32_t* words);
// Only for words without a valid block: the built-in block, then both files.
bool loadFormatFiles(const char* textPath, const char* csvPath, uint32_t* words);

// The image-restoration page of the configuration editor, its fields as typed.
struct ImagePage {
    std::string cmd1, cmd2, vsync, hsync, width, height, addressBytes;
    bool cmdMode = true;
    bool hsyncAuto = false;
    int rgbFormat = 0; // 0 RGB888, 1 RGB565, 2 RGB666
    int rgbOrder = 0;  // RGB, RBG, GRB, GBR, BRG, BGR
};
// The checks (when `enabled`) and the image words of the page into the
// caller's 32 words; false with the message for the user's box and the words
// untouched when a check fails.
bool storeImageSettings(const ImagePage& page, bool enabled, uint32_t* words, const char** message);

} // namespace qspi
