#pragma once
// The PA window's packet-file export part: Save as PCAP asks for the name and
// format and hands the current report's records to the packet writer.
#include <QObject>
#include <QString>

class PASubWindow;

class PASubWindowPacketSave : public QObject {
    Q_OBJECT
public:
    explicit PASubWindowPacketSave(PASubWindow* window);

    // The tool bar's Save as PCAP.
    void save();
    // The records of the current report as Ethernet frames; false when the
    // protocol has no packet export, no record gives a frame or the file
    // cannot be written (an earlier file then stays as it was).
    bool writePcapFile(const QString& fileName);
    bool writePcapngFile(const QString& fileName);

private:
    bool writeFile(const QString& fileName, int format);
    PASubWindow* w;
};
