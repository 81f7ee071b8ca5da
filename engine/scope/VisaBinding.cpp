/*
 * Finds a VISA library by name, loads it and fills the function pointers through which the scope
 * drivers call it. load() has to succeed before resolve(), which looks every function up afresh
 * and compares those found with the caller's required bits.
 */
#include "engine/scope/VisaBinding.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <type_traits>

VisaBinding::VisaBinding() = default;

VisaBinding::~VisaBinding() = default;

std::unique_ptr<QLibrary> VisaBinding::loadLibrary(const QStringList& names) {
    for (const QString& base : names) {
        QStringList candidates;
        // The program's folder can be asked for only once an application object exists; without
        // one, just the bare name is tried.
        if (QCoreApplication::instance())
            candidates << QDir(QCoreApplication::applicationDirPath()).filePath(base);
        candidates << base;
        for (const QString& name : candidates) {
            auto lib = std::make_unique<QLibrary>(name);
            if (lib->load())
                return lib;
        }
    }
    return nullptr;
}

bool VisaBinding::load(const QStringList& names) {
    if (isLoaded())
        return true;
    m_library = loadLibrary(names);
    return m_library != nullptr;
}

bool VisaBinding::isLoaded() const {
    return m_library && m_library->isLoaded();
}

bool VisaBinding::resolve(quint32 required) {
    // Cleared first, so that a call without a library reports no functions from an earlier one.
    m_resolved = 0;
    if (!isLoaded())
        return false;
    const auto take = [this](auto& fn, const char* name, quint32 bit) {
        // A name the library lacks leaves its pointer null, which callers test before using an
        // optional function.
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(m_library->resolve(name));
        if (fn)
            m_resolved |= bit;
    };
    take(viOpenDefaultRM, "viOpenDefaultRM", FnOpenDefaultRM);
    take(viFindRsrc, "viFindRsrc", FnFindRsrc);
    take(viOpen, "viOpen", FnOpen);
    take(viClose, "viClose", FnClose);
    take(viSetAttribute, "viSetAttribute", FnSetAttribute);
    take(viRead, "viRead", FnRead);
    take(viWrite, "viWrite", FnWrite);
    take(viPrintf, "viPrintf", FnPrintf);
    take(viScanf, "viScanf", FnScanf);
    take(viQueryf, "viQueryf", FnQueryf);
    take(viFlush, "viFlush", FnFlush);
    take(viSetBuf, "viSetBuf", FnSetBuf);
    take(viFindNext, "viFindNext", FnFindNext);
    take(viClear, "viClear", FnClear);
    take(viGetAttribute, "viGetAttribute", FnGetAttribute);
    // Only required bits count: with kCommon (0x1FFF), a library without viClear (bit 13) still
    // passes.
    return (m_resolved & required) == required;
}
