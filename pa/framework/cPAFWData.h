#pragma once
// Base of the protocols' device word-stream decoders. So far only what the
// protocol instance needs to own one; the stream machinery builds on it.
class PAProtocolInstance;

class cPAFWData {
public:
    explicit cPAFWData(PAProtocolInstance* instance) : m_instance(instance) {}
    virtual ~cPAFWData() = default;
    cPAFWData(const cPAFWData&) = delete;
    cPAFWData& operator=(const cPAFWData&) = delete;
    PAProtocolInstance* instance() const { return m_instance; }

protected:
    PAProtocolInstance* m_instance;
};
