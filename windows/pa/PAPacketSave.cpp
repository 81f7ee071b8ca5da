// The PA window's Save as PCAP: the name and format asked from the user, the
// current report's records handed to the packet writer.
#include "engine/foundation/EnvSettings.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/reports/PAFilterModel.h"
#include "engine/reports/PAPacketExport.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PASubWindow.h"

#include <QFileDialog>

void PASubWindow::on_SavePCAP() {
    if (!m_session->instance() || !m_session->instance()->supportsPcapExport()) {
        vQMessageBox::warning(this, tr("Save as PCAP"),
                              tr("Save as PCAP is only supported for protocols with PCAP support."));
        return;
    }
    const int t = pcapTable();
    PADataModel* m = reportModel(t);
    if (!m || m->lockedRecordCount() == 0)
        return;
    QString path = fileName();
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        path.truncate(dot);
    if (untitled)
        path = getWorkingDirectory() + path;
    path += QStringLiteral(".pcap");

    const QString title = tr("Save as PCAP/PCAPNG");
    QString filter = tr("PCAP files (*.pcap)");
    QString name = packetSaveNameRequest
                       ? packetSaveNameRequest(path, &filter)
                       : QFileDialog::getSaveFileName(
                             this, title, path, tr("PCAP files (*.pcap);;PCAPNG files (*.pcapng)"), &filter);
    if (name.isEmpty())
        return;
    const PAPacketExport::Format format = PAPacketExport::formatForName(&name, filter);
    const bool ok = format == PAPacketExport::Pcapng ? writePcapngFile(name) : writePcapFile(name);
    if (!ok)
        vQMessageBox::warning(this, title, tr("Failed to save packet file!"));
}

bool PASubWindow::writePcapFile(const QString& fileName) {
    return writePacketFile(fileName, PAPacketExport::Pcap);
}

bool PASubWindow::writePcapngFile(const QString& fileName) {
    return writePacketFile(fileName, PAPacketExport::Pcapng);
}

bool PASubWindow::writePacketFile(const QString& fileName, int format) {
    const int t = pcapTable();
    PADataModel* m = reportModel(t);
    // The list is read without its lock: never while a capture appends.
    if (!m || !m_session->instance() || !m_session->instance()->supportsPcapExport() || isCaptureRunning())
        return false;
    // The rows the table shows: the filter's accepted rows while it hides,
    // else the whole list.
    const PAFilterModel* filter = filterModel(t);
    const bool hiding = filter && filter->isHidingRows();
    const PARecordList* list = m_session->recordList(t);
    const qint64 count = hiding ? filter->acceptedCount() : qint64(m_session->recordCount(t));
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
