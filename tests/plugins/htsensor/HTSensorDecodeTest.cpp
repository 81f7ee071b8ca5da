// The sensor decoder core: windows in samples, bit classification, and the
// one-pass decode over generated readings.
#include "HTSensorTestKit.h"

#include "engine/plugins/DecodeMessage.h"

namespace {

using namespace htsensor;
using httest::Item;
using httest::Traffic;

// Marks the settings block as filled in. With this bit clear the decoder writes its defaults over
// the words, as ModelsAndSettings checks.
constexpr uint32_t kValid = kSettingsValid;
// Packs the options word: the model from bit 4 and the tolerance in percent from bit 16. Model 3
// with tolerance 20 gives 0x00140030 plus the valid bit.
uint32_t htOptions(int model, int tolerance = 0) {
    return kValid | uint32_t(model) << 4 | uint32_t(tolerance) << 16;
}

TEST(HTSensorWindows, SamplesFromMicrosecondsWithTolerance) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    httest::initHtContext(&ctx, &abortWord, 1000000, htOptions(0));
    Window w[kPhases];
    // At 1 MHz a sample lasts one microsecond, so with both factors at 1 the windows come out as
    // the plain microsecond values.
    ASSERT_TRUE(VkHTSensor::buildWindows(&ctx, 1, 1, 1000000, w));
    EXPECT_DOUBLE_EQ(w[kZeroHigh].min, 22);
    EXPECT_DOUBLE_EQ(w[kZeroHigh].max, 30);
    EXPECT_DOUBLE_EQ(w[kStartLow].max, 20000);
    // The first factor scales the maxima and the second the minima: 30 * 1.1 = 33 and 22 * 0.9 =
    // 19.8.
    ASSERT_TRUE(VkHTSensor::buildWindows(&ctx, 1.1, 0.9, 1000000, w));
    EXPECT_NEAR(w[kZeroHigh].min, 19.8, 1e-9);
    EXPECT_NEAR(w[kZeroHigh].max, 33, 1e-9);
    // The custom words widen alike.
    ctx.settingWords[kWordOptions] = int32_t(htOptions(kCustomModel, 10));
    // A custom word holds the maximum in its high half and the minimum in its low half.
    ctx.settingWords[kWordCustom + kZeroHigh] = (30 << 16) | 22;
    ASSERT_TRUE(VkHTSensor::buildWindows(&ctx, 1.1, 0.9, 1000000, w));
    EXPECT_NEAR(w[kZeroHigh].min, 19.8, 1e-9);
    EXPECT_NEAR(w[kZeroHigh].max, 33, 1e-9);
    // A model past the custom entry has no windows.
    ctx.settingWords[kWordOptions] = int32_t(htOptions(5));
    EXPECT_FALSE(VkHTSensor::buildWindows(&ctx, 1, 1, 1000000, w));
}

TEST(HTSensorWindows, ClassifyBit) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    httest::initHtContext(&ctx, &abortWord, 1000000, htOptions(0));
    Window w[kPhases];
    ASSERT_TRUE(VkHTSensor::buildWindows(&ctx, 1, 1, 1000000, w));
    struct Case {
        int64_t low, high;
        bool first;
        // 0 or 1 for a recognised bit, 2 when the low or the high time lies outside its windows.
        int bit;
    } cases[] = {
        {50, 26, false, 0},
        {50, 70, false, 1},
        {50, 22, false, 0},
        {50, 30, false, 0},
        {50, 31, false, 2},
        {50, 21, false, 2},
        {50, 45, false, 2},
        {47, 26, false, 2},
        {56, 26, false, 2},
        {48, 75, false, 1},
        // The first bit of a byte: 18.7..37.5 for a 0, 40.8..68.75 for the low time.
        {50, 19, true, 0},
        {50, 18, true, 2},
        {50, 37, true, 0},
        {41, 26, true, 0},
        {40, 26, true, 2},
        {68, 26, true, 0},
        {69, 26, true, 2},
        {50, 93, true, 1},
        {50, 94, true, 2},
    };
    // The limits themselves count as inside: 22 and 30 are a 0, while 21 and 31 are nothing. For a
    // first bit the 1 window ends at 75 * 1.25 = 93.75, so 93 passes and 94 does not.
    for (const Case& c : cases)
        EXPECT_EQ(VkHTSensor::classifyBit(w, c.low, c.high, c.first), c.bit)
            << c.low << "/" << c.high << (c.first ? " first" : "");
    // A high time inside both windows is a 0.
    w[kOneHigh] = {40, 25};
    EXPECT_EQ(VkHTSensor::classifyBit(w, 50, 27, false), 0);
    EXPECT_EQ(VkHTSensor::classifyBit(w, 50, 35, false), 1);
}

// Runs the decoder over readings made by a Python generator. run() leaves the traffic in m_t and
// the context in m_ctx, so a test can compare item positions with the generator's marks and look
// at the settings words after the decode.
class HTSensorDecodeTest : public ::testing::Test {
protected:
    // Decodes the generator's readings; `custom` sets words 2 to 9 first.
    std::vector<Item> run(const QByteArray& json, uint32_t options, int64_t rate = 1000000, int64_t cut = 0,
                          int32_t* count = nullptr, int64_t* end = nullptr) {
        m_t = httest::generate(m_dir, json);
        EXPECT_TRUE(m_t.ok);
        // A cut of 0 decodes the whole traffic; another value is the sample at which the range
        // ends.
        httest::install(m_t, cut);
        httest::initHtContext(&m_ctx, &m_abort, rate, options);
        // Applied after the context is set up so that these values replace the ones written there.
        for (const auto& [word, value] : m_words)
            m_ctx.settingWords[word] = value;
        return httest::decodeItems(m_d, &m_ctx, count, end);
    }
    void SetUp() override {
        // The readings come from a Python script, so without the interpreter the tests are skipped
        // rather than failed.
        if (httest::python().isEmpty())
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(m_dir.isValid());
    }

    QTemporaryDir m_dir;
    Traffic m_t;
    DecodeDataSetting m_ctx;
    // The context is set up with the address of this word, so it has to live as long as m_ctx.
    int32_t m_abort = 0;
    VkHTSensor m_d;
    // Settings word index to value. The map stays in force for later run() calls in the same test
    // until it is cleared.
    std::map<int, int32_t> m_words;
};

TEST_F(HTSensorDecodeTest, CompleteReadingItemsAndPositions) {
    int32_t count = 0;
    int64_t end = 0;
    const auto items = run(R"({"rate":1000000,"readings":[{"hum":652,"temp":101},{"hum":1,"temp":32869}]})",
                           htOptions(0), 1000000, 0, &count, &end);
    std::vector<Item> want = {{0, kIdle}};
    // Humidity, temperature and checksum, the last being the low byte of the sum of the four data
    // bytes. 652 is 028Ch and 101 is 0065h, so the sum is F3h; 0001h and 8065h give E6h.
    const uint32_t values[2][3] = {{652, 101, (2 + 0x8C + 0 + 0x65) & 0xFF},
                                   {1, 32869, (1 + 0x80 + 0x65) & 0xFF}};
    // A reading adds seven items, its separator included; with the leading idle item, two readings
    // make 15.
    for (size_t r = 0; r < 2; ++r) {
        want.push_back({m_t.mark("start", r), kStart});
        want.push_back({m_t.mark("echo", r), kEcho});
        want.push_back({m_t.mark("hum", r), kHumidity | values[r][0]});
        want.push_back({m_t.mark("temp", r), kTemperature | values[r][1]});
        want.push_back({m_t.mark("chk", r), kChecksumOk | values[r][2]});
        want.push_back({m_t.mark("end", r), kEnd});
        want.push_back({m_t.mark("sep", r), kIdle});
    }
    EXPECT_EQ(items, want);
    EXPECT_EQ(count, int32_t(want.size()));
    EXPECT_EQ(end, m_t.tail) << "the range end closes the last item";
    // The code behind the last counted item is the idle code, so the result array is read one past
    // `count` on purpose.
    EXPECT_EQ(m_ctx.resultCodes[count], kIdle);
}

// Readings that go wrong, each as its codes without separators.
TEST_F(HTSensorDecodeTest, ReadingsOutOfTheirWindows) {
    // The codes of an undisturbed reading of 652 and 101. A case replaces the ones its fault
    // changes, which shows that a fault in one field leaves the others readable.
    const uint32_t okHum = kHumidity | 0x028C, okTemp = kTemperature | 0x0065, okChk = kChecksumOk | 0xF3;
    struct Case {
        const char* what;
        // Start and echo times may go down to 0.85 of the minimum and up to 1.1 of the maximum:
        // Start Low 1000 gives 850, Start High 200 gives 220, Echo Low 75 gives 63.75 and Echo
        // High 85 gives 93.5. End Low keeps its plain 45 to 55.
        const char* reading; // fields of the reading besides hum and temp
        uint32_t options;
        // Bits are numbered through the reading: 0 to 15 humidity, 16 to 31 temperature, 32 to 39
        // checksum. A failed data field keeps the bits read before the fault. With bit 9 invalid,
        // 028Ch keeps its first nine bits and becomes 0280h, and the checksum F3h no longer agrees
        // with the data.
        std::vector<uint32_t> codes;
    } cases[] = {
        {"Start Low short",
         R"("t":{"startlow":849})",
         htOptions(0),
         {kTimingError, kEcho, okHum, okTemp, okChk, kEnd}},
        {"Start Low at 0.85 min",
         R"("t":{"startlow":850})",
         htOptions(0),
         {kStart, kEcho, okHum, okTemp, okChk, kEnd}},
        {"Start High at 1.1 max",
         R"("t":{"starthigh":220})",
         htOptions(0),
         {kStart, kEcho, okHum, okTemp, okChk, kEnd}},
        {"Start High long",
         R"("t":{"starthigh":221})",
         htOptions(0),
         {kTimingError, kEcho, okHum, okTemp, okChk, kEnd}},
        {"Echo Low short",
         R"("t":{"echolow":63})",
         htOptions(0),
         {kStart, kTimingError, okHum, okTemp, okChk, kEnd}},
        {"Echo High long",
         R"("t":{"echohigh":94})",
         htOptions(0),
         {kStart, kTimingError, okHum, okTemp, okChk, kEnd}},
        {"End Low at its max",
         R"("t":{"endlow":55})",
         htOptions(0),
         {kStart, kEcho, okHum, okTemp, okChk, kEnd}},
        {"End Low long",
         R"("t":{"endlow":56})",
         htOptions(0),
         {kStart, kEcho, okHum, okTemp, okChk, kTimingError}},
        {"End Low short",
         R"("t":{"endlow":44})",
         htOptions(0),
         {kStart, kEcho, okHum, okTemp, okChk, kTimingError}},
        // Bit 6 of the humidity (a 1 of 02h) in neither high window: the rest of
        // the field shifts in as zeros; the next field starts clean.
        {"invalid bit",
         R"("bits":{"6":{"high":45}})",
         htOptions(0),
         {kStart, kEcho, kTimingError | 0x0000, okTemp, kChecksumError | 0xF3, kEnd}},
        {"invalid checksum bit",
         R"("bits":{"32":{"low":70}})",
         htOptions(0),
         {kStart, kEcho, okHum, okTemp, kTimingError, kEnd}},
        {"checksum wrong",
         R"("chk":244)",
         htOptions(0),
         {kStart, kEcho, okHum, okTemp, kChecksumError | 0xF4, kEnd}},
        // The first bit of a byte takes 0.85 min .. 1.25 max; the others not.
        {"first bit widened",
         R"("bits":{"16":{"high":19}})",
         htOptions(0),
         {kStart, kEcho, okHum, okTemp, okChk, kEnd}},
        {"later bit not widened",
         R"("bits":{"9":{"high":19}})",
         htOptions(0),
         {kStart, kEcho, kTimingError | 0x0280, okTemp, kChecksumError | 0xF3, kEnd}},
        // Tolerance 10 %: Logic 0 High up to 33.
        {"tolerance 0",
         R"("bits":{"17":{"high":33}})",
         htOptions(0),
         {kStart, kEcho, okHum, kTimingError, kChecksumError | 0xF3, kEnd}},
        {"tolerance 10",
         R"("bits":{"17":{"high":33}})",
         htOptions(0, 10),
         {kStart, kEcho, okHum, okTemp, okChk, kEnd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The raw string ends inside the reading object, so the case's fragment becomes further
        // fields of it and the last literal closes the brackets.
        const QByteArray json =
            QByteArray(R"({"rate":1000000,"readings":[{"hum":652,"temp":101,)") + c.reading + "}]}";
        const auto items = run(json, c.options);
        EXPECT_EQ(httest::codesOf(items), c.codes);
        // The leading idle, the six items of a reading and its separator. It is an ASSERT because
        // the lines below index up to 7.
        ASSERT_EQ(items.size(), 8u);
        // The following items keep their positions whatever failed.
        EXPECT_EQ(items[6].pos, m_t.mark("end"));
        EXPECT_EQ(items[7].pos, m_t.mark("sep"));
    }
}

TEST_F(HTSensorDecodeTest, ModelsAndSettings) {
    const QByteArray am = R"({"rate":1000000,"readings":[{"hum":652,"temp":101}]})";
    const std::vector<Item> reference = run(am, htOptions(0));
    ASSERT_EQ(reference.size(), 8u);

    // Bit 24 clear: every decode writes the defaults, whatever the words held.
    m_words = {{kWordColours, 0x12345678}, {kWordCustom, 7}, {kWordCustom + 7, -1}};
    // Model 3 and tolerance 20 are in the word too, but with the valid bit clear they have no
    // effect and the items equal those of model 0.
    EXPECT_EQ(run(am, htOptions(3, 20) & ~kValid), reference);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColours]), kDefaultColours);
    // The options word becomes 0, so the valid bit stays clear after the defaults are written.
    EXPECT_EQ(m_ctx.settingWords[kWordOptions], 0);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordCustom]), (20000u << 16) | 1000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordCustom + 7]), (55u << 16) | 45u);

    // Custom windows as the AM2120 row decode as AM2120; a narrower Start Low fails.
    m_words.clear();
    // The overrides have to be cleared first, otherwise the 7 and -1 from above would be used as
    // custom windows now that the valid bit is set.
    EXPECT_EQ(run(am, htOptions(kCustomModel)), reference);
    // Raises the Start Low minimum from 1000 to 3000 and leaves the maximum alone. The reading's
    // Start Low is shorter than even the widened limit, 2550.
    m_words = {{kWordCustom, (20000 << 16) | 3000}};
    EXPECT_EQ(httest::codesOf(run(am, htOptions(kCustomModel)))[0], kTimingError);
    m_words.clear();

    // DHT11 at its own times.
    const auto dht =
        run(R"({"rate":1000000,"readings":[{"model":"DHT11","hum":11520,"temp":6400}]})", htOptions(3));
    // 11520 is 2D00h and 6400 is 1900h, so the checksum is 2Dh + 19h = 46h.
    EXPECT_EQ(httest::codesOf(dht), (std::vector<uint32_t>{kStart, kEcho, kHumidity | 11520,
                                                           kTemperature | 6400, kChecksumOk | 0x46, kEnd}));
    // AM2120 times are no DHT11 reading.
    EXPECT_EQ(httest::codesOf(run(am, htOptions(3)))[0], kTimingError);

    // The quick set-up's 500 kHz under the defaults.
    EXPECT_EQ(httest::codesOf(run(R"({"rate":500000,"readings":[{"hum":652,"temp":101}]})", 0, 500000)),
              httest::codesOf(reference));
}

TEST_F(HTSensorDecodeTest, LineLowAtTheStartAndRangeEndingMidReading) {
    const auto low =
        run(R"({"rate":1000000,"low_start":true,"readings":[{"hum":652,"temp":101}]})", htOptions(0));
    EXPECT_EQ(httest::codesOf(low), (std::vector<uint32_t>{kStart, kEcho, kHumidity | 0x028C,
                                                           kTemperature | 0x65, kChecksumOk | 0xF3, kEnd}));
    // Item 0 is the idle item at the start of the range, so the low level there produces no item
    // of its own ahead of the first start.
    EXPECT_EQ(low[1].pos, m_t.mark("start"));

    // Cut inside the temperature: its open item takes the separator code.
    int32_t count = 0;
    int64_t end = 0;
    const QByteArray json = R"({"rate":1000000,"readings":[{"hum":652,"temp":101}]})";
    // Generated once in advance just to learn where the temperature begins; run() generates the
    // same reading again and applies the cut.
    Traffic whole = httest::generate(m_dir, json);
    // 200 samples are 200 microseconds at this rate, too few for the 16 bits of the temperature,
    // so the field is still open at the cut.
    const int64_t cut = whole.mark("temp") + 200;
    const auto items = run(json, htOptions(0), 1000000, cut, &count, &end);
    // The temperature keeps its start position but none of its value, and no checksum or end item
    // follows.
    const std::vector<Item> want = {{0, kIdle},
                                    {m_t.mark("start"), kStart},
                                    {m_t.mark("echo"), kEcho},
                                    {m_t.mark("hum"), kHumidity | 0x028C},
                                    {m_t.mark("temp"), kIdle}};
    EXPECT_EQ(items, want);
    EXPECT_EQ(count, 5) << "one item less than the positions stored";
    EXPECT_EQ(end, cut);
}

// The hook is a plain function pointer and cannot carry a test object, so the text goes through a
// global.
std::string g_htMessage;
void htMessageHook(const char*, const char* text) {
    g_htMessage = text;
}

TEST_F(HTSensorDecodeTest, RefusedDecodes) {
    const QByteArray am = R"({"rate":1000000,"readings":[{"hum":652,"temp":101}]})";
    vqplugin::setDecodeMessageHook(htMessageHook);
    struct Case {
        const char* what;
        int64_t rate;
        uint32_t options;
        // Whether the refusal has to reach the user as a message through the hook.
        bool message;
    } cases[] = {
        {"sample rate 0", 0, htOptions(0), true},
        {"model 5 in a stored block", 1000000, htOptions(5), true},
        {"model 15", 1000000, htOptions(15), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_htMessage.clear();
        // A value the decoder would not produce, so a count of 0 afterwards shows that the decoder
        // wrote it.
        int32_t count = -5;
        EXPECT_TRUE(run(am, c.options, c.rate, 0, &count).empty());
        EXPECT_EQ(count, 0);
        EXPECT_EQ(!g_htMessage.empty(), c.message);
    }
    // The hook is global to the process; removing it keeps later decodes from writing to
    // g_htMessage.
    vqplugin::setDecodeMessageHook(nullptr);

    // The host's check asks to stop: no items, never -1, no report.
    run(am, htOptions(0));
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    strcpy(m_ctx.reportName, "x");
    int32_t count = -5;
    // Calls decodeItems() directly, because run() would set the context up again before decoding.
    EXPECT_TRUE(httest::decodeItems(m_d, &m_ctx, &count).empty());
    EXPECT_EQ(count, 0);
    // The codes of the decode before must not remain in the context after a stopped one.
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}

} // namespace
