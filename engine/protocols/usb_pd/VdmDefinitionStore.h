#pragma once
// The user's names for vendor-defined messages: "USBPD_VDM.txt" parsed into
// one flat store of at most 32 definitions of 128 field items each. Header
// items name the SVID and command fields of a VDM header; VDO items describe
// field values of the VDOs that the command carries.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <type_traits>

struct VdmFieldItem {
    quint32 mask;
    qint32 width;
    qint32 highBit, lowBit;
    quint8 inHeader;
    // 1 = the first VDO after the header; 0 for header fields.
    qint32 vdoNumber;
    // -1: any value.
    qint32 value;
    char key[16];
    char description[64];
};

struct VdmDefinition {
    qint32 number;
    // Items 0 to lastItem are valid.
    qint32 lastItem;
    VdmFieldItem items[128];
};

class VdmDefinitionStore {
public:
    static constexpr int kMaxDefinitions = 32;
    static constexpr int kMaxItems = 128;
    static constexpr int kNameSize = 64;

    VdmDefinition definitions[kMaxDefinitions];
    double version;
    qint32 currentVdmNumber;
    // Completed definitions; also the index of the one being filled.
    qint32 definitionCount;
    qint32 itemIndex;
    bool inHeader;
    bool headerLinesMode;
    bool vdoToggle;
    bool vdoLinesMode;
    qint32 currentVdoNumber;

    void clear();
    // Reads the file at the path whole and parses it; false only when it
    // cannot be read.
    bool load(const QString& path);
    // Parses text with LF or CRLF line ends into the store. A field whose
    // bit range names no bit of a 32-bit object (reversed, past bit 31) is
    // dropped with its continuation lines.
    void parse(const QByteArray& text);

    // Copies the names of the matching header items into the two
    // zero-filled 64-byte buffers; true when any header item matched.
    bool matchHeader(quint32 header, char svidName[kNameSize], char commandName[kNameSize]) const;
    // Appends the description and a line feed of every VDO item of the
    // command's definitions at this position (1 = first VDO) that matches
    // vdo, as far as `capacity` bytes with the terminating zero allow
    // (cut on a character boundary); true when any description was appended.
    bool matchVdo(int command, int position, quint32 vdo, char* out, int capacity) const;
};

static_assert(std::is_trivially_copyable<VdmDefinitionStore>::value, "the store is cleared bytewise");

// The definition file's name in the working folder, and the text of its
// default copy (the program's resource ":/Text/res/Text/USBPD_VDM.txt").
extern const char kVdmDefinitionFileName[];
QByteArray defaultVdmDefinitionFile();
