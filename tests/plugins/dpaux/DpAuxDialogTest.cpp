// The settings dialog through ConfigDialog, offscreen, driven while it runs
// modally: stored and older settings shown, the eDP/DP pairing and coding
// enabling, the reply timeout's texts, colours and clamping, the OK words
// and the close box.
#include "DpAuxPlugin.h"
#include "tests/plugins/PluginDialogKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

namespace {

// Fixture for driving the settings dialog through the plugin's ConfigDialog entry point. A test
// prepares m_ctx, hands run() a callback that works the widgets while the dialog is open, and
// checks m_ctx after run() returns. dialogResult then reads 1 for OK and 2 for a cancel.
class DpAuxDialog : public DpAuxPluginTest {
protected:
    // Runs ConfigDialog; `act` gets the open dialog and must close it.
    void run(const std::function<void(QDialog*)>& act) {
        sxatest::runConfigDialog(configDialog, &m_ctx, act);
    }
    // Looks a widget up by type and object name together, so changing either one in the dialog
    // shows here as a failure carrying the name.
    template <class T> static T* child(QDialog* d, const char* name) {
        T* w = d->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void ok(QDialog* d) { child<QPushButton>(d, "okButton")->click(); }
    // setCurrentIndex alone does not emit activated, which Qt keeps for a user's pick. It is
    // emitted by hand so that handlers tied to a user's choice run as well.
    static void choose(QDialog* d, const char* combo, int index) {
        auto* c = child<QComboBox>(d, combo);
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    static int index(QDialog* d, const char* combo) { return child<QComboBox>(d, combo)->currentIndex(); }
    // Puts three packed words in place and sets settingsFlags to 1, which makes the dialog read
    // them; with 0 it opens with its defaults.
    void stored(uint32_t option, uint32_t colour, uint32_t timing) {
        m_ctx.settingsFlags = 1;
        m_ctx.settingWords[0] = int32_t(option);
        m_ctx.settingWords[1] = int32_t(colour);
        m_ctx.settingWords[2] = int32_t(timing);
    }
};

TEST_F(DpAuxDialog, NeverWrittenSettingsOpenWithTheDefaultsAndOkStoresThem) {
    m_ctx.settingsFlags = 0;
    // The role count and channel start at values other than the defaults, so the 1 and 0 checked
    // after OK must have been written by the dialog.
    m_ctx.roleCount = 3;
    m_ctx.roleChannels[0] = 4;
    run([](QDialog* d) {
        EXPECT_EQ(QString("DP AUX CH Settings"), d->windowTitle());
        EXPECT_EQ(0, child<QSpinBox>(d, "channel")->value());
        EXPECT_EQ(15, child<QSpinBox>(d, "channel")->maximum());
        const char* colours[] = {"colourRequest", "colourReply", "colourCommand",
                                 "colourAddress", "colourData",  "colourStop"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(i, index(d, colours[i])) << colours[i];
        EXPECT_TRUE(child<QRadioButton>(d, "dpVersion")->isChecked());
        EXPECT_EQ(8, index(d, "dpCombo"));
        EXPECT_EQ(5, index(d, "edpCombo"));
        EXPECT_FALSE(child<QCheckBox>(d, "showDpcd")->isChecked());
        // The version and coding controls stay disabled while showDpcd is unchecked, though their
        // combos already hold the default indexes.
        EXPECT_FALSE(child<QRadioButton>(d, "edpVersion")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "coding")->isEnabled());
        EXPECT_EQ(QString("400"), child<QLineEdit>(d, "replyTimeout")->text());
        EXPECT_TRUE(child<QLineEdit>(d, "replyTimeout")->isHidden());
        EXPECT_EQ(QString("us"), child<QPushButton>(d, "timeoutUnit")->text());
        ok(d);
    });
    EXPECT_EQ(1, m_ctx.dialogResult);
    EXPECT_EQ(1, m_ctx.roleCount);
    EXPECT_EQ(1, m_ctx.settingsFlags);
    EXPECT_EQ(0, m_ctx.roleChannels[0]);
    // Marker 3 is in the top byte and timeout unit 1 (us) starts at bit 17: 3 << 24 | 1 << 17.
    EXPECT_EQ(0x03020000u, uint32_t(m_ctx.settingWords[0]));
    // Four bits a colour, Request lowest and Stop highest.
    EXPECT_EQ(0x543210u, uint32_t(m_ctx.settingWords[1]));
    // 400 us, DP index 8 chosen, eDP index 5.
    EXPECT_EQ(0x16864000u, uint32_t(m_ctx.settingWords[2]));
}

// The timing word holds the whole part from bit 10 up and the thousandths in the low ten bits; the
// unit index (ns, us, ms, s) starts at bit 17 of the option word. So 12 << 10 | 250 with unit 3
// shows as 12.25 s, and trailing zeros are dropped. The marker 2 row stores 12.5 s and startup 1,
// yet must show 400 us and Request.
TEST_F(DpAuxDialog, StoredSettingsAreShownAndOlderMarkersKeepTheTimeoutDefaults) {
    struct {
        const char* name;
        uint32_t option, timing;
        int startup;
        const char *timeout, *unit;
    } rows[] = {
        {"marker 2: Request, 400 us whatever is stored", 0x02010000u | 3u << 17, 12u << 10 | 500, 0, "400",
         "us"},
        {"thousandths by tens", 0x03010000u | 2u << 17, 12u << 10 | 500, 1, "12.5", "ms"},
        {"thousandths by ones", 0x03000000u | 3u << 17, 12u << 10 | 250, 0, "12.25", "s"},
        {"single thousandths", 0x03000000u, 12u << 10 | 5, 0, "12.005", "ns"},
        {"whole", 0x03000000u | 1u << 17, 7u << 10, 0, "7", "us"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each colour digit differs from its default place: the lowest, 5, belongs to Request and
        // the highest, 0, to Stop.
        stored(r.option, 0x012345, r.timing);
        m_ctx.roleChannels[0] = 3;
        run([&](QDialog* d) {
            EXPECT_EQ(r.startup, index(d, "startup"));
            EXPECT_EQ(QString(r.timeout), child<QLineEdit>(d, "replyTimeout")->text());
            EXPECT_EQ(QString(r.unit), child<QPushButton>(d, "timeoutUnit")->text());
            EXPECT_EQ(3, child<QSpinBox>(d, "channel")->value());
            EXPECT_EQ(5, index(d, "colourRequest"));
            EXPECT_EQ(0, index(d, "colourStop"));
            d->reject();
        });
        EXPECT_EQ(2, m_ctx.dialogResult);
    }
}

TEST_F(DpAuxDialog, StoredIndexesPastTheListsShowTheFirstEntry) {
    // Mode 7, range 12 to 13, coding 9, DP index 20, eDP index 31 and chosen.
    stored(0x93007000u | 12u | 13u << 4 | 1u << 8, 0xFFFFFF, 20u << 20 | 31u << 26 | 1u << 31);
    // The DP combo shows 2 rather than 0 because the eDP choice decides it: index 31 falls back to
    // 0, and that entry's partner is DP index 2. Colour 15 is kept, as the list has an entry for
    // every four-bit value.
    run([](QDialog* d) {
        EXPECT_EQ(0, index(d, "mode"));
        EXPECT_EQ(0, index(d, "rangeFrom"));
        EXPECT_EQ(0, index(d, "rangeTo"));
        EXPECT_EQ(0, index(d, "coding"));
        EXPECT_EQ(0, index(d, "edpCombo"));
        EXPECT_TRUE(child<QRadioButton>(d, "edpVersion")->isChecked());
        EXPECT_EQ(2, index(d, "dpCombo")); // paired with eDP 1.2
        EXPECT_EQ(15, index(d, "colourStop"));
        d->reject();
    });
}

// Follows one dialog through a chain of choices, so each step depends on the state left by the one
// before it.
TEST_F(DpAuxDialog, VersionPairingAndCodingEnabling) {
    m_ctx.settingsFlags = 0;
    run([](QDialog* d) {
        child<QCheckBox>(d, "showDpcd")->click();
        EXPECT_TRUE(child<QComboBox>(d, "dpCombo")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "edpCombo")->isEnabled());
        EXPECT_TRUE(child<QComboBox>(d, "coding")->isEnabled()); // DP 2.1
        // Coding moves off 0 first; otherwise the reset to 0 by the next choice could not be seen.
        choose(d, "coding", 1);
        choose(d, "dpCombo", 5); // DP 1.4: one coding only
        EXPECT_FALSE(child<QComboBox>(d, "coding")->isEnabled());
        EXPECT_FALSE(child<QLabel>(d, "codingLabel")->isEnabled());
        EXPECT_EQ(0, index(d, "coding"));
        child<QRadioButton>(d, "edpVersion")->click(); // eDP 1.5 goes with DP 2.0
        EXPECT_TRUE(child<QComboBox>(d, "edpCombo")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "dpCombo")->isEnabled());
        EXPECT_EQ(7, index(d, "dpCombo"));
        EXPECT_TRUE(child<QComboBox>(d, "coding")->isEnabled());
        choose(d, "edpCombo", 4); // eDP 1.4b: DP 1.3, 8b/10b only
        EXPECT_EQ(4, index(d, "dpCombo"));
        EXPECT_EQ(0, index(d, "coding"));
        EXPECT_FALSE(child<QComboBox>(d, "coding")->isEnabled());
        // Switching the DPCD display off disables the version controls but keeps their choice: OK
        // still stores eDP as chosen (bit 31) with both indexes at 4.
        child<QCheckBox>(d, "showDpcd")->click();
        EXPECT_FALSE(child<QRadioButton>(d, "dpVersion")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "edpCombo")->isEnabled());
        ok(d);
    });
    // eDP index 4 chosen, DP index 4.
    EXPECT_EQ(uint32_t(4u << 20 | 4u << 26 | 1u << 31 | 400u << 10), uint32_t(m_ctx.settingWords[2]));
}

TEST_F(DpAuxDialog, OkWordsTimeoutClampingTextColoursAndUnits) {
    struct {
        const char* text;
        bool red, okEnabled;
        uint32_t thousandths;
    } rows[] = {
        {"0", true, true, 1},         {"1234.5", true, true, 999999}, {"1000", true, true, 999999},
        {"12.5", false, true, 12500}, {"0.0004", false, true, 1},     {"abc", true, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        stored(0x03000000u, 0x543210, 0x664000);
        // Cleared for each row, so that the 1 checked below comes from this run.
        m_ctx.dialogResult = 0;
        run([&](QDialog* d) {
            auto* edit = child<QLineEdit>(d, "replyTimeout");
            edit->setText(QString::fromLatin1(r.text));
            EXPECT_EQ(r.red ? QColor(Qt::red) : QColor(Qt::black), edit->palette().color(QPalette::Text));
            EXPECT_EQ(QColor(Qt::white), edit->palette().color(QPalette::Base));
            EXPECT_EQ(r.okEnabled, child<QPushButton>(d, "okButton")->isEnabled());
            if (r.okEnabled)
                ok(d);
            else
                d->reject();
        });
        if (r.okEnabled) {
            EXPECT_EQ(1, m_ctx.dialogResult);
            const uint32_t timing = uint32_t(m_ctx.settingWords[2]);
            // Rebuilds the value in thousandths: 12.5 is stored as 12 << 10 | 500 and gives 12 *
            // 1000 + 500 = 12500.
            EXPECT_EQ(r.thousandths, ((timing >> 10) & 0x3FF) * 1000 + (timing & 0x3FF));
        }
    }

    // Every choice into the words: DP 2.1 with 128b/132b gives marker byte 0x13.
    stored(0x03000000u, 0x543210, 0x664000);
    run([](QDialog* d) {
        child<QSpinBox>(d, "channel")->setValue(9);
        choose(d, "mode", 2);
        child<QCheckBox>(d, "showDpcd")->click();
        child<QCheckBox>(d, "showEdid")->click();
        // The DP version comes before the coding, since picking a version with a single coding
        // sets the coding back to 0.
        choose(d, "dpCombo", 8);
        choose(d, "coding", 1);
        choose(d, "startup", 1);
        choose(d, "rangeFrom", 2);
        choose(d, "rangeTo", 6);
        choose(d, "colourStop", 12);
        choose(d, "colourRequest", 9);
        auto* unit = child<QPushButton>(d, "timeoutUnit");
        EXPECT_EQ(QString("ns"), unit->text()); // unit 0 stored
        // Five clicks go once round the four units and one further, which proves the wrap from s
        // to ns and leaves us selected.
        for (const char* u : {"us", "ms", "s", "ns", "us"}) {
            unit->click();
            EXPECT_EQ(QString(u), unit->text());
        }
        child<QLineEdit>(d, "replyTimeout")->setText("2.5");
        ok(d);
    });
    EXPECT_EQ(9, m_ctx.roleChannels[0]);
    // From the top: coding 1 above marker 3, unit us, startup Reply, mode 2, both show options,
    // then range end 6 and range start 2 in four bits each.
    EXPECT_EQ(0x13000000u | 1u << 17 | 1u << 16 | 2u << 12 | 1u << 9 | 1u << 8 | 6u << 4 | 2u,
              uint32_t(m_ctx.settingWords[0]));
    // Only the outer digits change, Stop to 12 (C) and Request to 9; the four colours between them
    // keep their stored values.
    EXPECT_EQ(0xC43219u, uint32_t(m_ctx.settingWords[1]));
    // 2.5 becomes 2 << 10 | 500. DP index 8 starts at bit 20 and bit 25 marks DP as the chosen
    // version; the eDP index from bit 26 stays 0, as stored.
    EXPECT_EQ(uint32_t(2u << 10 | 500u | 8u << 20 | 1u << 25), uint32_t(m_ctx.settingWords[2]));
}

TEST_F(DpAuxDialog, TheCloseBoxCancels) {
    stored(0x03000000u, 0x543210, 0x664000);
    // Starts at the OK result, so the 2 checked below must be written by the cancel.
    m_ctx.dialogResult = 1;
    run([](QDialog* d) { d->close(); });
    EXPECT_EQ(2, m_ctx.dialogResult);
    EXPECT_EQ(0x03000000u, uint32_t(m_ctx.settingWords[0]));
}

} // namespace

namespace {

// The dialog takes its language from the default QLocale, which has to be set before each run
// opens it. The mode names stay the same in every language.
TEST_F(DpAuxDialog, ChineseTextsComeFromTheTranslations) {
    struct {
        QLocale locale;
        const char *title, *edid, *request;
    } rows[] = {
        {QLocale(QLocale::Chinese, QLocale::Taiwan), "DP AUX CH 設定", "顯示 EDID", "請求"},
        {QLocale(QLocale::Chinese, QLocale::China), "DP AUX CH 设置", "显示 EDID", "请求"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "DP AUX CH Settings", "Show EDID", "Request"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.locale.name().toStdString());
        QLocale::setDefault(r.locale);
        m_ctx.settingsFlags = 0;
        run([&](QDialog* d) {
            EXPECT_EQ(QString::fromUtf8(r.title), d->windowTitle());
            EXPECT_EQ(QString::fromUtf8(r.edid), child<QCheckBox>(d, "showEdid")->text());
            EXPECT_EQ(QString::fromUtf8(r.request), child<QComboBox>(d, "startup")->itemText(0));
            EXPECT_EQ(QString("DP_Aux"), child<QComboBox>(d, "mode")->itemText(0));
            d->reject();
        });
    }
    // The default locale is shared by the whole process, so English is put back for tests that
    // compare English texts.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace
