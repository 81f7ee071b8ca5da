/*
 * Declares the C interface between scope drivers and a VISA library: handle types, status codes,
 * attributes and function prototypes. A caller gets a resource manager session first, uses it to
 * find and open instruments, then reads and writes through the session it was given, and closes
 * each handle with `viClose`. Every `vi` function returns a `ViStatus` whose sign separates
 * failure from success. A small lookup interface at the end turns such codes into their names.
 */
#pragma once
// The VISA function interface as the scope drivers call it, with the status
// codes and attributes of the published VISA standard. Ours, written for the
// stand-in library of this folder (libVISA64.so and its copies under the
// other vendors' names); the drivers resolve the functions by name.
#include <cstdarg>
#include <cstdint>

// Must stay signed and 32 bits wide: error codes have the top bit set, and callers detect them as
// negative values.
typedef int32_t ViStatus;
typedef uint32_t ViUInt32;
typedef int32_t ViInt32;
typedef uint32_t ViObject;
// Sessions and find lists are plain aliases of `ViObject`, which lets `viClose` take either, but
// the compiler won't notice when one is passed for the other.
typedef ViObject ViSession;
typedef ViObject ViFindList;
typedef uint32_t ViAccessMode;
typedef uint32_t ViAttr;
// Wider than the 32-bit attributes below, so that a value of pointer size fits as well.
typedef uint64_t ViAttrState;
typedef unsigned char ViByte;
typedef char ViChar;

// These codes are positive: 0x3FFF0006 is 1073676294. A check for failure must therefore be
// `status < 0`, since `status != 0` would also reject successful calls.
#define VQ_VI_SUCCESS_CODE(n) ViStatus(0x3FFF0000 + (n))
// The sum is formed unsigned and then converted, which makes it negative: `VI_ERROR_TMO` is
// 0xBFFF0015, or -1073807339 as a `ViStatus`.
#define VQ_VI_ERROR_CODE(n) ViStatus(0xBFFF0000u + (n))

// Completion codes and warnings.
constexpr ViStatus VI_SUCCESS = 0;
constexpr ViStatus VI_SUCCESS_EVENT_EN = VQ_VI_SUCCESS_CODE(0x02);
constexpr ViStatus VI_SUCCESS_EVENT_DIS = VQ_VI_SUCCESS_CODE(0x03);
constexpr ViStatus VI_SUCCESS_QUEUE_EMPTY = VQ_VI_SUCCESS_CODE(0x04);
// The read ended at the termination character, so the message may be shorter than the buffer.
constexpr ViStatus VI_SUCCESS_TERM_CHAR = VQ_VI_SUCCESS_CODE(0x05);
// The read filled the requested count; more of the message may be waiting, and a caller fetching a
// long block reads again.
constexpr ViStatus VI_SUCCESS_MAX_CNT = VQ_VI_SUCCESS_CODE(0x06);
// Warnings share the positive range with the success codes, so the sign can't tell the two apart.
constexpr ViStatus VI_WARN_QUEUE_OVERFLOW = VQ_VI_SUCCESS_CODE(0x0C);
constexpr ViStatus VI_WARN_CONFIG_NLOADED = VQ_VI_SUCCESS_CODE(0x77);
constexpr ViStatus VI_SUCCESS_DEV_NPRESENT = VQ_VI_SUCCESS_CODE(0x7D);
constexpr ViStatus VI_SUCCESS_TRIG_MAPPED = VQ_VI_SUCCESS_CODE(0x7E);
constexpr ViStatus VI_SUCCESS_QUEUE_NEMPTY = VQ_VI_SUCCESS_CODE(0x80);
constexpr ViStatus VI_WARN_NULL_OBJECT = VQ_VI_SUCCESS_CODE(0x82);
constexpr ViStatus VI_WARN_NSUP_ATTR_STATE = VQ_VI_SUCCESS_CODE(0x84);
constexpr ViStatus VI_WARN_UNKNOWN_STATUS = VQ_VI_SUCCESS_CODE(0x85);
constexpr ViStatus VI_WARN_NSUP_BUF = VQ_VI_SUCCESS_CODE(0x88);
constexpr ViStatus VI_SUCCESS_NCHAIN = VQ_VI_SUCCESS_CODE(0x98);
constexpr ViStatus VI_SUCCESS_NESTED_SHARED = VQ_VI_SUCCESS_CODE(0x99);
constexpr ViStatus VI_SUCCESS_NESTED_EXCLUSIVE = VQ_VI_SUCCESS_CODE(0x9A);
constexpr ViStatus VI_SUCCESS_SYNC = VQ_VI_SUCCESS_CODE(0x9B);
constexpr ViStatus VI_WARN_EXT_FUNC_NIMPL = VQ_VI_SUCCESS_CODE(0xA9);

// Errors.
constexpr ViStatus VI_ERROR_SYSTEM_ERROR = VQ_VI_ERROR_CODE(0x00);
// The codes run in ascending order here, which makes a gap or a duplicate easy to spot when one is
// added.
constexpr ViStatus VI_ERROR_INV_OBJECT = VQ_VI_ERROR_CODE(0x0E);
constexpr ViStatus VI_ERROR_RSRC_LOCKED = VQ_VI_ERROR_CODE(0x0F);
constexpr ViStatus VI_ERROR_INV_EXPR = VQ_VI_ERROR_CODE(0x10);
// Also the normal result of a search that matches no instrument, so callers often treat it as an
// empty list.
constexpr ViStatus VI_ERROR_RSRC_NFOUND = VQ_VI_ERROR_CODE(0x11);
constexpr ViStatus VI_ERROR_INV_RSRC_NAME = VQ_VI_ERROR_CODE(0x12);
constexpr ViStatus VI_ERROR_INV_ACC_MODE = VQ_VI_ERROR_CODE(0x13);
// A read that times out may already have delivered some bytes, so the returned count still
// matters.
constexpr ViStatus VI_ERROR_TMO = VQ_VI_ERROR_CODE(0x15);
constexpr ViStatus VI_ERROR_CLOSING_FAILED = VQ_VI_ERROR_CODE(0x16);
constexpr ViStatus VI_ERROR_INV_DEGREE = VQ_VI_ERROR_CODE(0x1B);
constexpr ViStatus VI_ERROR_INV_JOB_ID = VQ_VI_ERROR_CODE(0x1C);
constexpr ViStatus VI_ERROR_NSUP_ATTR = VQ_VI_ERROR_CODE(0x1D);
constexpr ViStatus VI_ERROR_NSUP_ATTR_STATE = VQ_VI_ERROR_CODE(0x1E);
constexpr ViStatus VI_ERROR_ATTR_READONLY = VQ_VI_ERROR_CODE(0x1F);
constexpr ViStatus VI_ERROR_INV_LOCK_TYPE = VQ_VI_ERROR_CODE(0x20);
constexpr ViStatus VI_ERROR_INV_ACCESS_KEY = VQ_VI_ERROR_CODE(0x21);
constexpr ViStatus VI_ERROR_INV_EVENT = VQ_VI_ERROR_CODE(0x26);
constexpr ViStatus VI_ERROR_INV_MECH = VQ_VI_ERROR_CODE(0x27);
constexpr ViStatus VI_ERROR_HNDLR_NINSTALLED = VQ_VI_ERROR_CODE(0x28);
constexpr ViStatus VI_ERROR_INV_HNDLR_REF = VQ_VI_ERROR_CODE(0x29);
constexpr ViStatus VI_ERROR_INV_CONTEXT = VQ_VI_ERROR_CODE(0x2A);
constexpr ViStatus VI_ERROR_QUEUE_OVERFLOW = VQ_VI_ERROR_CODE(0x2D);
constexpr ViStatus VI_ERROR_NENABLED = VQ_VI_ERROR_CODE(0x2F);
constexpr ViStatus VI_ERROR_ABORT = VQ_VI_ERROR_CODE(0x30);
constexpr ViStatus VI_ERROR_RAW_WR_PROT_VIOL = VQ_VI_ERROR_CODE(0x34);
constexpr ViStatus VI_ERROR_RAW_RD_PROT_VIOL = VQ_VI_ERROR_CODE(0x35);
constexpr ViStatus VI_ERROR_OUTP_PROT_VIOL = VQ_VI_ERROR_CODE(0x36);
constexpr ViStatus VI_ERROR_INP_PROT_VIOL = VQ_VI_ERROR_CODE(0x37);
constexpr ViStatus VI_ERROR_BERR = VQ_VI_ERROR_CODE(0x38);
constexpr ViStatus VI_ERROR_IN_PROGRESS = VQ_VI_ERROR_CODE(0x39);
constexpr ViStatus VI_ERROR_INV_SETUP = VQ_VI_ERROR_CODE(0x3A);
constexpr ViStatus VI_ERROR_QUEUE_ERROR = VQ_VI_ERROR_CODE(0x3B);
constexpr ViStatus VI_ERROR_ALLOC = VQ_VI_ERROR_CODE(0x3C);
constexpr ViStatus VI_ERROR_INV_MASK = VQ_VI_ERROR_CODE(0x3D);
constexpr ViStatus VI_ERROR_IO = VQ_VI_ERROR_CODE(0x3E);
constexpr ViStatus VI_ERROR_INV_FMT = VQ_VI_ERROR_CODE(0x3F);
constexpr ViStatus VI_ERROR_NSUP_FMT = VQ_VI_ERROR_CODE(0x41);
constexpr ViStatus VI_ERROR_LINE_IN_USE = VQ_VI_ERROR_CODE(0x42);
constexpr ViStatus VI_ERROR_NSUP_MODE = VQ_VI_ERROR_CODE(0x46);
constexpr ViStatus VI_ERROR_SRQ_NOCCURRED = VQ_VI_ERROR_CODE(0x4A);
constexpr ViStatus VI_ERROR_INV_SPACE = VQ_VI_ERROR_CODE(0x4E);
constexpr ViStatus VI_ERROR_INV_OFFSET = VQ_VI_ERROR_CODE(0x51);
constexpr ViStatus VI_ERROR_INV_WIDTH = VQ_VI_ERROR_CODE(0x52);
constexpr ViStatus VI_ERROR_NSUP_OFFSET = VQ_VI_ERROR_CODE(0x54);
constexpr ViStatus VI_ERROR_NSUP_VAR_WIDTH = VQ_VI_ERROR_CODE(0x55);
constexpr ViStatus VI_ERROR_WINDOW_NMAPPED = VQ_VI_ERROR_CODE(0x57);
constexpr ViStatus VI_ERROR_RESP_PENDING = VQ_VI_ERROR_CODE(0x59);
constexpr ViStatus VI_ERROR_NLISTENERS = VQ_VI_ERROR_CODE(0x5F);
constexpr ViStatus VI_ERROR_NCIC = VQ_VI_ERROR_CODE(0x60);
constexpr ViStatus VI_ERROR_NSYS_CNTLR = VQ_VI_ERROR_CODE(0x61);
constexpr ViStatus VI_ERROR_NSUP_OPER = VQ_VI_ERROR_CODE(0x67);
constexpr ViStatus VI_ERROR_INTR_PENDING = VQ_VI_ERROR_CODE(0x68);
constexpr ViStatus VI_ERROR_ASRL_PARITY = VQ_VI_ERROR_CODE(0x6A);
constexpr ViStatus VI_ERROR_ASRL_FRAMING = VQ_VI_ERROR_CODE(0x6B);
constexpr ViStatus VI_ERROR_ASRL_OVERRUN = VQ_VI_ERROR_CODE(0x6C);
constexpr ViStatus VI_ERROR_TRIG_NMAPPED = VQ_VI_ERROR_CODE(0x6E);
constexpr ViStatus VI_ERROR_NSUP_ALIGN_OFFSET = VQ_VI_ERROR_CODE(0x70);
constexpr ViStatus VI_ERROR_USER_BUF = VQ_VI_ERROR_CODE(0x71);
constexpr ViStatus VI_ERROR_RSRC_BUSY = VQ_VI_ERROR_CODE(0x72);
constexpr ViStatus VI_ERROR_NSUP_WIDTH = VQ_VI_ERROR_CODE(0x76);
constexpr ViStatus VI_ERROR_INV_PARAMETER = VQ_VI_ERROR_CODE(0x78);
constexpr ViStatus VI_ERROR_INV_PROT = VQ_VI_ERROR_CODE(0x79);
constexpr ViStatus VI_ERROR_INV_SIZE = VQ_VI_ERROR_CODE(0x7B);
constexpr ViStatus VI_ERROR_WINDOW_MAPPED = VQ_VI_ERROR_CODE(0x80);
constexpr ViStatus VI_ERROR_NIMPL_OPER = VQ_VI_ERROR_CODE(0x81);
constexpr ViStatus VI_ERROR_INV_LENGTH = VQ_VI_ERROR_CODE(0x83);
constexpr ViStatus VI_ERROR_INV_MODE = VQ_VI_ERROR_CODE(0x91);
constexpr ViStatus VI_ERROR_SESN_NLOCKED = VQ_VI_ERROR_CODE(0x9C);
constexpr ViStatus VI_ERROR_MEM_NSHARED = VQ_VI_ERROR_CODE(0x9D);
constexpr ViStatus VI_ERROR_LIBRARY_NFOUND = VQ_VI_ERROR_CODE(0x9E);
constexpr ViStatus VI_ERROR_NSUP_INTR = VQ_VI_ERROR_CODE(0x9F);
constexpr ViStatus VI_ERROR_INV_LINE = VQ_VI_ERROR_CODE(0xA0);
constexpr ViStatus VI_ERROR_FILE_ACCESS = VQ_VI_ERROR_CODE(0xA1);
constexpr ViStatus VI_ERROR_FILE_IO = VQ_VI_ERROR_CODE(0xA2);
constexpr ViStatus VI_ERROR_NSUP_LINE = VQ_VI_ERROR_CODE(0xA3);
constexpr ViStatus VI_ERROR_NSUP_MECH = VQ_VI_ERROR_CODE(0xA4);
constexpr ViStatus VI_ERROR_INTF_NUM_NCONFIG = VQ_VI_ERROR_CODE(0xA5);
constexpr ViStatus VI_ERROR_CONN_LOST = VQ_VI_ERROR_CODE(0xA6);
constexpr ViStatus VI_ERROR_MACHINE_NAVAIL = VQ_VI_ERROR_CODE(0xA7);
constexpr ViStatus VI_ERROR_NPERMISSION = VQ_VI_ERROR_CODE(0xA8);

// Attributes the stand-in knows.
constexpr ViAttr VI_ATTR_TMO_VALUE = 0x3FFF001A;
constexpr ViAttr VI_ATTR_ASRL_BAUD = 0x3FFF0021;
constexpr ViAttr VI_ATTR_TERMCHAR = 0x3FFF0018;
// The character in `VI_ATTR_TERMCHAR` ends reads only while this attribute is on.
constexpr ViAttr VI_ATTR_TERMCHAR_EN = 0x3FFF0038;
// Read as text: `viGetAttribute` writes a string into the caller's buffer, not a number.
constexpr ViAttr VI_ATTR_RSRC_NAME = 0xBFFF0002u;

// An integer variable, not a null pointer constant; pointer parameters need `nullptr`.
constexpr ViUInt32 VI_NULL = 0;
// A value for `VI_ATTR_TMO_VALUE`, which otherwise counts milliseconds.
constexpr ViUInt32 VI_TMO_INFINITE = 0xFFFFFFFFu;
// The search functions take no buffer size, so the caller's text buffers must hold this many
// characters, the terminator included.
constexpr ViUInt32 VI_FIND_BUFLEN = 256;

// The exported functions, as the stand-in defines them.
extern "C" {
// C linkage keeps these names unmangled and rules out overloads.
ViStatus viOpenDefaultRM(ViSession* rm);
// `first` receives the first match and `count` the total, so three matches need two `viFindNext`
// calls. The list is a handle of its own and is released with `viClose`.
ViStatus viFindRsrc(ViSession rm, const ViChar* expr, ViFindList* list, ViUInt32* count, ViChar* first);
ViStatus viFindNext(ViFindList list, ViChar* next);
// `timeout` concerns the opening only; later transfers follow `VI_ATTR_TMO_VALUE`.
ViStatus viOpen(ViSession rm, const ViChar* name, ViAccessMode mode, ViUInt32 timeout, ViSession* session);
ViStatus viClose(ViObject object);
ViStatus viSetAttribute(ViObject object, ViAttr attr, ViAttrState value);
// `value` must point to the attribute's own type: a `ViUInt32` for the timeout, a character buffer
// for the resource name.
ViStatus viGetAttribute(ViObject object, ViAttr attr, void* value);
// The data isn't zero-terminated; use `returned` for its length. The simulated scope library
// exports `viRead` and `viWrite` with other parameters, so its source can't include this header.
ViStatus viRead(ViSession session, ViByte* buffer, ViUInt32 count, ViUInt32* returned);
ViStatus viWrite(ViSession session, const ViByte* buffer, ViUInt32 count, ViUInt32* returned);
ViStatus viPrintf(ViSession session, const ViChar* format, ...);
ViStatus viScanf(ViSession session, const ViChar* format, ...);
// One argument list serves both formats: first the values to write, then the pointers to read
// into. The compiler checks neither.
ViStatus viQueryf(ViSession session, const ViChar* writeFormat, const ViChar* readFormat, ...);
ViStatus viFlush(ViSession session, uint16_t mask);
ViStatus viSetBuf(ViSession session, uint16_t mask, ViUInt32 size);
ViStatus viClear(ViSession session);
// Takes no size either; `text` needs room for 256 characters.
ViStatus viStatusDesc(ViObject object, ViStatus status, ViChar* text);
}

// The names of the completion and error codes above, in that order.
struct VisaStatusName {
    ViStatus code;
    const char* name;
};
// Returns the first entry of a table and stores its length in `count`. Both lookup functions stand
// outside the C block, so their exported names are mangled.
const VisaStatusName* visaStatusNames(int* count);
// The code's standard name; null for a code the standard does not name.
const char* visaStatusName(ViStatus code);
