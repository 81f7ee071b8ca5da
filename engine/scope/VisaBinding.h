#pragma once
// A scope driver's hold on a VISA library: loaded by name when the driver
// connects (the program's folder first), its functions resolved by name.
// The library stays loaded while the driver lives.
#include "platform/visa/VisaApi.h"

#include <QStringList>

#include <memory>

class QLibrary;

class VisaBinding {
public:
    // The functions a driver may need, as bits of a required set.
    enum Function : quint32 {
        FnOpenDefaultRM = 1u << 0,
        FnFindRsrc = 1u << 1,
        FnOpen = 1u << 2,
        FnClose = 1u << 3,
        FnSetAttribute = 1u << 4,
        FnRead = 1u << 5,
        FnWrite = 1u << 6,
        FnPrintf = 1u << 7,
        FnScanf = 1u << 8,
        FnQueryf = 1u << 9,
        FnFlush = 1u << 10,
        FnSetBuf = 1u << 11,
        FnFindNext = 1u << 12,
        FnClear = 1u << 13,
        FnGetAttribute = 1u << 14,
    };
    // The 13 functions every VISA driver resolves.
    static constexpr quint32 kCommon = (1u << 13) - 1;

    VisaBinding();
    ~VisaBinding();
    VisaBinding(const VisaBinding&) = delete;
    VisaBinding& operator=(const VisaBinding&) = delete;

    // The first library of `names` that loads, searched in the program's
    // folder first, then by the system's rules; null when none does.
    static std::unique_ptr<QLibrary> loadLibrary(const QStringList& names);

    // Loads the first library of `names` (base names such as "VISA64") that
    // loads; true when one is loaded, also from an earlier call.
    bool load(const QStringList& names);
    bool isLoaded() const;
    // Resolves every function; true when all of `required` were found.
    bool resolve(quint32 required);
    // Functions found by the last resolve().
    quint32 resolved() const { return m_resolved; }

    decltype(&::viOpenDefaultRM) viOpenDefaultRM = nullptr;
    decltype(&::viFindRsrc) viFindRsrc = nullptr;
    decltype(&::viOpen) viOpen = nullptr;
    decltype(&::viClose) viClose = nullptr;
    decltype(&::viSetAttribute) viSetAttribute = nullptr;
    decltype(&::viRead) viRead = nullptr;
    decltype(&::viWrite) viWrite = nullptr;
    decltype(&::viPrintf) viPrintf = nullptr;
    decltype(&::viScanf) viScanf = nullptr;
    decltype(&::viQueryf) viQueryf = nullptr;
    decltype(&::viFlush) viFlush = nullptr;
    decltype(&::viSetBuf) viSetBuf = nullptr;
    decltype(&::viFindNext) viFindNext = nullptr;
    decltype(&::viClear) viClear = nullptr;
    decltype(&::viGetAttribute) viGetAttribute = nullptr;

private:
    std::unique_ptr<QLibrary> m_library;
    quint32 m_resolved = 0;
};
