// The whole road of a QSPI row: the simulated instrument plays a scene of
// quad-SPI transactions, an LA capture takes it, the row bound to the QSPI
// plug-in on channels 0 (CS), 1 (CLK) and 2..5 (D0..D3) decodes it at its
// defaults (four lines, "CMD+ADDR", MSB, rising edge, CS low active), and
// every whole pass of the scene gives the transactions' items in order.
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "tests/app/MainWindowTestKit.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/la/LaViewKit.h"
#include "widgets/waveform/WaveformArea.h"
#include "windows/la/LaSubWindow.h"

#include <vector>

namespace {

using sxatest::waitFor;

// A capture and its decode on a loaded machine.
constexpr int kQspiSlowMs = 120000;

class QspiDecodeRoad : public MainWindowFixture {
protected:
    void SetUp() override {
        setDecoderPluginLists(DecoderPluginLists());
        qputenv("VQ_SIM_SCENE", sxatest::fixturePath("plugins/qspi/qspi_scene.vcd").toUtf8());
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        MainWindowFixture::TearDown();
        qunsetenv("VQ_SIM_SCENE");
    }
};

// The scene's three transactions as make_scene.py writes them, each ended by its idle marker.
std::vector<uint32_t> sceneCodes() {
    std::vector<uint32_t> c;
    const auto transaction = [&](uint32_t command, uint32_t address, std::initializer_list<uint32_t> data) {
        c.push_back(0xD0000000u | command);
        for (uint32_t a : {0u, address, 0u})
            c.push_back(0xC0000000u | a);
        for (uint32_t d : data)
            c.push_back(0xE0000000u | d);
        c.push_back(0xF0000000u);
    };
    transaction(0xEB, 0x10, {0x41, 0x42, 0x43, 0x44});
    transaction(0x02, 0x20, {0xA5, 0x5A});
    transaction(0x32, 0x30, {0x12, 0x34});
    return c;
}

} // namespace

TEST_F(QspiDecodeRoad, SceneDecodesIntoItsTransactions) {
    main->show();
    LaSubWindow* w = latk::addLaPage(*main);
    ASSERT_TRUE(w);
    ASSERT_TRUE(latk::useSmallestMemory(w));
    WaveformArea* v = w->waveform;
    const int idx = findDecoderIndex("QSPI");
    ASSERT_GE(idx, 0);
    const int row = v->labelTable().count();
    ASSERT_TRUE(latk::addProtocolRow(*v, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, idx, "QSPI", QRect(0, 200, 100, 30)));

    ASSERT_TRUE(latk::captureOnce(w, kQspiSlowMs));
    LaDecodeHandler* host = v->labelTable().decoder(row);
    ASSERT_TRUE(host);
    ASSERT_TRUE(waitFor([&] { return !v->isDecoding() && host->isDecoded(); }, kQspiSlowMs));
    EXPECT_TRUE(boxes.filter("Decoder").isEmpty()) << qPrintable(boxes.join('|'));
    ASSERT_GT(host->results(), 0u);
    ASSERT_TRUE(host->resultCodes());

    // Wherever the first command stands, the scene's items follow.
    const std::vector<uint32_t> want = sceneCodes();
    const std::vector<uint32_t> got(host->resultCodes(), host->resultCodes() + host->results());
    int whole = 0;
    for (size_t i = 0; i + want.size() <= got.size(); ++i) {
        if (got[i] != want[0])
            continue;
        EXPECT_EQ(std::vector<uint32_t>(got.begin() + long(i), got.begin() + long(i + want.size())), want)
            << "from item " << i;
        ++whole;
    }
    EXPECT_GE(whole, 2);

    // The row shows the bytes as the item texts give them.
    QString text;
    for (quint32 i = 0; i < host->results(); ++i)
        if (host->resultCodes()[i] == 0xD00000EBu) {
            ASSERT_TRUE(host->itemText(qint32(i), &text));
            EXPECT_EQ(text, "EB");
            break;
        }
}
