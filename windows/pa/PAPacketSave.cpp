// The PA window's Save as PCAP: the name and format asked from the user, the
// current report's records handed to the packet writer.
#include "windows/pa/PASubWindowPacketSave.h"

#include "engine/foundation/EnvSettings.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/reports/PAFilterModel.h"
#include "engine/reports/PAPacketExport.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"

#include <QFileDialog>

PASubWindowPacketSave::PASubWindowPacketSave(PASubWindow* window) : QObject(window), w(window) {}

void PASubWindowPacketSave::save() {
    PAProtocolInstance* instance = w->protocolInstance();
    if (!instance || !instance->supportsPcapExport()) {
        vQMessageBox::warning(w, PASubWindow::tr("Save as PCAP"),
                              PASubWindow::tr("Save as PCAP is only supported for protocols with PCAP support."));
        return;
    }
    const int t = w->modelsPart()->pcapTable();
    PADataModel* m = w->reportModel(t);
    if (!m || m->lockedRecordCount() == 0)
        return;
    QString path = w->fileName();
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        path.truncate(dot);
    if (w->untitled)
        path = getWorkingDirectory() + path;
    path += QStringLiteral(".pcap");

    const QString title = PASubWindow::tr("Save as PCAP/PCAPNG");
    QString filter = PASubWindow::tr("PCAP files (*.pcap)");
    QString name = w->packetSaveNameRequest
                       ? w->packetSaveNameRequest(path, &filter)
                       : QFileDialog::getSaveFileName(w, title, path,
                                                      PASubWindow::tr("PCAP files (*.pcap);;PCAPNG files (*.pcapng)"),
                                                      &filter);
    if (name.isEmpty())
        return;
    const PAPacketExport::Format format = PAPacketExport::formatForName(&name, filter);
    const bool ok = format == PAPacketExport::Pcapng ? writePcapngFile(name) : writePcapFile(name);
    if (!ok)
        vQMessageBox::warning(w, title, PASubWindow::tr("Failed to save packet file!"));
}

bool PASubWindowPacketSave::writePcapFile(const QString& fileName) {
    return writeFile(fileName, PAPacketExport::Pcap);
}

bool PASubWindowPacketSave::writePcapngFile(const QString& fileName) {
    return writeFile(fileName, PAPacketExport::Pcapng);
}

bool PASubWindowPacketSave::writeFile(const QString& fileName, int format) {
    const int t = w->modelsPart()->pcapTable();
    PADataModel* m = w->reportModel(t);
    PACaptureSession* session = w->session();
    // The list is read without its lock: never while a capture appends.
    if (!m || !session->instance() || !session->instance()->supportsPcapExport() || w->isCaptureRunning())
        return false;
    // The rows the table shows: the filter's accepted rows while it hides,
    // else the whole list.
    const PAFilterModel* filter = w->filterModel(t);
    const bool hiding = filter && filter->isHidingRows();
    const PARecordList* list = session->recordList(t);
    const qint64 count = hiding ? filter->acceptedCount() : qint64(session->recordCount(t));
    if (count <= 0)
        return false;
    const PAPacketExport::Times times =
        PAPacketExport::timesOf(list, m->timeDisplayMode(), m->startDateTime());
    const PAPacketExport::RecordAt recordAt = [&](qint64 i, PAReportRecord* buffer) -> const PAReportRecord* {
        if (hiding)
            return filter->acceptedRecord(i, buffer) ? buffer : nullptr;
        return list->at(quint64(i));
    };
    return PAPacketExport::save(fileName, PAPacketExport::Format(format), count, recordAt,
                                m->columnCount() - 1, times) == PAPacketExport::Saved;
}
