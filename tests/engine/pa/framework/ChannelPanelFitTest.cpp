// The channel panel with the protocol's own port offered, as each page that
// has a port sets it up in its 701 x 291 channel area: every text has its
// room, the port buttons, the connector picture and the detection column
// keep apart inside the panel's group, and the rows stay where the LA
// button places them.
#include "tests/common/TextRoomKit.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"

#include <QComboBox>
#include <QFrame>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

struct PortPanelCase {
    const char* page;
    int kind;
    const char* port;
    int rows;
    const char* rateCaption; // null: no data-rate row
    bool freeEdit;
    const char* version;
};

const PortPanelCase kPortPanels[] = {
    {"CAN", 2, "CAN Port", 1, "Data Rate:", true, "CAN Ver. 2.0B"},
    {"Modbus", 3, "RS485 Port", 2, "Baud Rate:", false, ""},
    {"UART", 3, "RS485 Port", 2, "Baud Rate:", false, ""},
    {"DALI", 4, "RS485 Tx Port", 1, "Data Rate:", true, ""},
    {"ProfiBus", 4, "RS485 Tx Port", 1, "Baud Rate:", false, "ProfiBus Ed. 1.0"},
    {"DP AUX", 5, "DP Aux port", 2, "Data Rate:", true, ""},
    {"10BASE-T1S", 5, "10BASE-T1S port", 1, nullptr, false, ""},
    {"I2C", 1, "I2C Port", 2, nullptr, false, ""},
};

TEST(ChannelPanelFit, PortTextsFitBesideThePictureOnEveryPortPage) {
    for (const PortPanelCase& c : kPortPanels) {
        SCOPED_TRACE(c.page);
        QWidget area;
        area.resize(701, 291);
        auto* grid = new QGridLayout(&area);
        grid->setContentsMargins(0, 0, 0, 0);
        cThresWidget thres;
        auto* panel = new cChannelWidget(nullptr);
        grid->addWidget(panel);
        panel->setupChannels(16, c.rows, c.kind, &thres, false, false);
        panel->setExtPortName(QString::fromLatin1(c.port), true, false);
        panel->setVersionText(QString::fromLatin1(c.version));
        for (int r = 0; r < c.rows; ++r)
            panel->setChannelName(r, r ? QStringLiteral("HPD") : QStringLiteral("Aux"));
        if (c.rateCaption)
            panel->showDataRate(QString::fromLatin1(c.rateCaption), c.freeEdit, 0);
        panel->UpdateUI();

        int texts = 0;
        const QStringList cut = sxatest::shownTextFaults(&area, &texts);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        EXPECT_GE(texts, 3);
        ASSERT_TRUE(panel->m_ExtnedPort_Btn->isVisibleTo(&area));

        const QRect box = panel->Channel_Box->rect();
        const QRect picture = panel->m_ConnectorObj->geometry();
        const QRect la = panel->m_LA_Port_Btn->geometry();
        for (const QWidget* w :
             panel->Channel_Box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!w->isVisibleTo(&area))
                continue;
            const QRect at = w->geometry();
            EXPECT_TRUE(box.contains(at)) << w->objectName().toStdString();
        }
        // The port buttons left of the picture, the detection column right of it.
        const QWidget* const beside[] = {
            panel->m_ExtnedPort_Btn,    panel->m_LA_Port_Btn, panel->m_DataRateName, panel->m_DataRateEdit,
            panel->m_DataRateCombo,     panel->line,          panel->m_ChName,       panel->m_Freq,
            panel->m_DetectDataRateWft, panel->m_Version};
        for (const QWidget* w : beside)
            if (w->isVisibleTo(&area))
                EXPECT_FALSE(w->geometry().intersects(picture)) << w->objectName().toStdString();
        // The rows follow the LA button's rectangle, 6 px taller.
        EXPECT_EQ(panel->m_label[0]->geometry(), QRect(la.left() + 50, la.bottom() + 7, la.width() - 20, 28));
    }
}

} // namespace
