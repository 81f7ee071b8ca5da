// The settings bytes every product plug-in writes: after DefaultSettings,
// after its dialog's OK without an edit, and after OK on a scripted edit,
// against the bytes recorded under tests/fixtures/plugins/settings/
// (SXA_RECORD_SETTINGS=1 writes them instead). What stores a record, the host
// and every capture file with a decode row, relies on these bytes.
#include "FakeHost.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/ModalAnswer.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

QString pluginDir() {
    return sxatest::binDir() + "/plugin/x64/";
}

QString fixtureName(const std::string& plugin) {
    return QStringLiteral("plugins/settings/%1.hex").arg(QString::fromStdString(plugin));
}

std::vector<std::string> baseNames(const QStringList& files) {
    std::vector<std::string> names;
    for (const QString& f : files)
        names.push_back(f.section(QLatin1Char('.'), 0, 0).toStdString());
    return names;
}

// The product's plug-ins beside the tests' own, which are all VqTest*.
std::vector<std::string> productPlugins() {
    QStringList files = QDir(pluginDir()).entryList({QStringLiteral("Vq*64.so")}, QDir::Files, QDir::Name);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const QString& f) { return f.startsWith(QLatin1String("VqTest")); }),
                files.end());
    return baseNames(files);
}

std::vector<std::string> recordedPlugins() {
    return baseNames(QDir(sxatest::fixturePath(QStringLiteral("plugins/settings")))
                         .entryList({QStringLiteral("*.hex")}, QDir::Files, QDir::Name));
}

// Checked against the recorded ones; recording takes every product plug-in.
std::vector<std::string> settingsPlugins() {
    return qEnvironmentVariableIsSet("SXA_RECORD_SETTINGS") ? productPlugins() : recordedPlugins();
}


// The host's pointers and the capture's extent differ from run to run.
void maskRunFields(QByteArray& b) {
    const std::pair<int, int> runFields[] = {{24, 48},   {88, 152},    {184, 200},
                                             {296, 312}, {1856, 1864}, {1936, 1952}};
    for (const auto& f : runFields)
        memset(b.data() + f.first, 0, size_t(f.second - f.first));
}

QByteArray recordBytes(const DecodeDataSetting& ctx) {
    QByteArray b(reinterpret_cast<const char*>(&ctx), int(sizeof ctx));
    maskRunFields(b);
    return b;
}

// Rows of 16 bytes at their offset, rows of zeros left out.
std::vector<std::string> hexRows(const QByteArray& b) {
    std::vector<std::string> rows;
    for (int at = 0; at < b.size(); at += 16) {
        const QByteArray row = b.mid(at, 16);
        if (row.count('\0') == row.size())
            continue;
        rows.push_back(QStringLiteral("%1 ").arg(at, 4, 16, QLatin1Char('0')).toStdString() +
                       row.toHex(' ').toStdString());
    }
    return rows;
}

// Every named, shown and enabled control changed in the order of its name
// (the same controls get the same changes however the dialog is built):
// check boxes flip, lists take the next item, up-downs the next value, the
// radio buttons at odd places are chosen.
void scriptedEdit(QDialog* d) {
    QList<QWidget*> controls;
    for (QWidget* w : d->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && w->isVisible() && w->isEnabled() &&
            (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QComboBox*>(w) ||
             qobject_cast<QSpinBox*>(w)))
            controls.append(w);
    std::stable_sort(controls.begin(), controls.end(),
                     [](QWidget* a, QWidget* b) { return a->objectName() < b->objectName(); });
    int place = 0;
    for (QWidget* w : controls) {
        ++place;
        if (!w->isVisible() || !w->isEnabled())
            continue; // an earlier change hid or disabled it
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->click();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            if (place % 2)
                radio->click();
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            if (list->count() > 0) {
                const int next = (list->currentIndex() + 1) % list->count();
                list->setCurrentIndex(next);
                emit list->activated(next);
            }
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            spin->setValue(spin->value() < spin->maximum() ? spin->value() + 1 : spin->minimum());
        }
    }
}

// OK as the user presses it: the button captioned so, else the default one.
void pressOk(QDialog* d) {
    QPushButton* ok = nullptr;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("OK") || b->text() == QLatin1String("Confirm") ||
            (!ok && b->isDefault()))
            ok = b;
    if (ok && ok->isEnabled())
        ok->click();
    else if (!ok)
        d->accept();
}

class ProductPluginSettings : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        m_lib.setFileName(pluginDir() + QString::fromStdString(GetParam()) + ".so");
        ASSERT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
        m_defaults = reinterpret_cast<PFN_DefaultSettings>(m_lib.resolve("DefaultSettings"));
        m_dialog = reinterpret_cast<PFN_ConfigDialog>(m_lib.resolve("ConfigDialog"));
        ASSERT_TRUE(m_defaults);
    }
    void TearDown() override {
        // What the dialog left to delete runs the library's code.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_lib.unload();
    }

    void freshDefaults() {
        fakehost::initContext(&ctx, &m_abort);
        ctx.channelCount = 16;
        ctx.sampleCount = 1000;
        ctx.PositionTable[0] = 1000;
        ctx.captureEnd = 1000;
        ctx.roleCount = 0;
        ctx.dialogResult = 0;
        m_defaults(&ctx);
    }
    // The dialog on the record, `edit` applied before OK; a box it shows on
    // OK is answered with OK.
    void runDialog(const std::function<void(QDialog*)>& edit) {
        if (!m_dialog)
            return;
        bool inside = false;
        bool acted = false;
        sxatest::answerNextModal(
            [&](QWidget* w) {
                auto* d = qobject_cast<QDialog*>(w);
                if (!d || inside)
                    return false;
                inside = acted = true;
                edit(d);
                sxatest::answerNextModal(
                    [](QWidget* box) {
                        auto* m = qobject_cast<QMessageBox*>(box);
                        if (m)
                            m->done(QMessageBox::Ok);
                        return m != nullptr;
                    },
                    3000);
                pressOk(d);
                if (d->isVisible())
                    d->reject(); // OK refused: the record as Cancel leaves it
                inside = false;
                return true;
            },
            10000);
        m_dialog(&ctx);
        EXPECT_TRUE(acted);
    }

    DecodeDataSetting ctx;

private:
    QLibrary m_lib;
    PFN_DefaultSettings m_defaults = nullptr;
    PFN_ConfigDialog m_dialog = nullptr;
    int32_t m_abort = 0;
};

TEST_P(ProductPluginSettings, BytesAsRecorded) {
    std::vector<std::string> rows;
    const auto section = [&rows](const char* name, const QByteArray& bytes) {
        rows.push_back(name);
        for (std::string& r : hexRows(bytes))
            rows.push_back(std::move(r));
    };
    freshDefaults();
    section("defaults", recordBytes(ctx));
    runDialog([](QDialog*) {});
    section("accepted", recordBytes(ctx));
    freshDefaults();
    runDialog(scriptedEdit);
    section("edited", recordBytes(ctx));

    const QString name = fixtureName(GetParam());
    if (qEnvironmentVariableIsSet("SXA_RECORD_SETTINGS")) {
        QFile f(sxatest::fixturePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            QByteArray("# ") + GetParam().c_str() +
            ": the record after DefaultSettings, after the dialog's OK and after the scripted edit's OK\n");
        for (const std::string& r : rows)
            f.write(QByteArray::fromStdString(r + "\n"));
        return;
    }
    const std::vector<std::string> recorded = sxatest::fixtureRows(name);
    ASSERT_FALSE(recorded.empty()) << qPrintable(name);
    EXPECT_EQ(rows, recorded);
}

INSTANTIATE_TEST_SUITE_P(Each, ProductPluginSettings, ::testing::ValuesIn(settingsPlugins()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A product plug-in without its recorded bytes would go unchecked.
TEST(ProductPluginSettingsFixtures, EveryProductPluginHasOne) {
    const std::vector<std::string> recorded = recordedPlugins();
    const std::vector<std::string> shipped = productPlugins();
    ASSERT_FALSE(shipped.empty()) << qPrintable(pluginDir());
    for (const std::string& name : shipped)
        EXPECT_NE(std::find(recorded.begin(), recorded.end(), name), recorded.end())
            << name << ": no " << qPrintable(fixtureName(name));
    for (const std::string& name : recorded)
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), name), shipped.end())
            << qPrintable(fixtureName(name)) << " names no plug-in in " << qPrintable(pluginDir());
}

} // namespace
