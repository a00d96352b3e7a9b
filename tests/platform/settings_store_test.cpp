// The per-user settings store: integers written by one reader reach the next
// (also in another process), and a hand-damaged file gives the defaults.
#include "platform/vid_settings_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using korvane::TSettingsStore;

namespace {

// The helper executable's path comes from the PLATFORM_TEST_HELPER macro.
const QString kHelper = QStringLiteral(PLATFORM_TEST_HELPER);

// The expected store location, under XDG_CONFIG_HOME, which initTestCase requires to be set.
QString ConfigFile() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quillmar/Korvane.conf";
}

// Runs the helper and returns its output without the line end.
QString RunHelper(const QStringList& args, int* exitCode = nullptr,
                  const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.start(kHelper, args);
    // QProcess waits 30 seconds by default; a helper that runs longer yields this text, which then
    // fails the caller's comparison.
    if (!helper.waitForFinished()) {
        return "did not finish";
    }
    // exitCode is written only when the helper finished, so callers start it at -1 to notice a
    // miss.
    if (exitCode) {
        *exitCode = helper.exitCode();
    }
    return QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
}

} // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")); }
    // Each test starts with no config file, so no value carries over between tests.
    void init() { QFile::remove(ConfigFile()); }

    void valuesReachTheNextReader() {
        {
            // The block ends the first store's life before the file's existence is checked and a
            // fresh store reads it back.
            TSettingsStore first;
            QCOMPARE(first.FileName(), ConfigFile());
            QVERIFY(!first.ValueExists("defc"));
            QVERIFY(first.WriteInteger("defc", 0x123456));
            // A negative value close to the int32 minimum must round-trip unchanged.
            QVERIFY(first.WriteInteger("samec", -2147483643)); // a system colour number
        }
        QVERIFY(QFile::exists(ConfigFile()));
        TSettingsStore second;
        QVERIFY(second.ValueExists("defc"));
        QCOMPARE(second.ReadInteger("defc", 0), 0x123456);
        QCOMPARE(second.ReadInteger("samec", 0), -2147483643);
        // A name that was never written gives the caller's default.
        QCOMPARE(second.ReadInteger("exdc", 0xC0DCC0), 0xC0DCC0);

        QCOMPARE(RunHelper({"read-setting", "defc"}), QString::number(0x123456));
        QCOMPARE(RunHelper({"read-setting", "exdc"}), QString("missing"));
        int exitCode = -1;
        // The helper writes from another process; new stores in this process must then see its
        // value and keep the earlier one.
        RunHelper({"write-setting", "exdc", "777"}, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(TSettingsStore().ReadInteger("exdc", 0), 777);
        QCOMPARE(TSettingsStore().ReadInteger("defc", 0), 0x123456);
    }

    void damagedValuesGiveTheDefault() {
        QVERIFY(QDir().mkpath(QFileInfo(ConfigFile()).path()));
        QFile file(ConfigFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only plain decimal text within int32 counts: 99999999999 is above the maximum and
        // -2147483649 is one below the minimum, so both give the default, while surrounding spaces
        // are tolerated, as "spaced" reading 42 shows.
        file.write("[General]\n"
                   "word=hello\n"
                   "empty=\n"
                   "huge=99999999999\n"
                   "below=-2147483649\n"
                   "fraction=1.5\n"
                   "list=1, 2\n"
                   "hexadecimal=0x10\n"
                   "negative=-5\n"
                   "spaced=  42  \n"
                   "variant=@Variant(garbage)\n"
                   "\x01\xFF=7\n"
                   "good=65280\n");
        file.close();

        TSettingsStore store;
        const struct {
            const char* name;
            int32_t expected;
        } fullRange[] = {
            {"word", -1},     {"empty", -1},    {"huge", -1},        {"below", -1},
            {"fraction", -1}, {"list", -1},     {"hexadecimal", -1}, {"variant", -1},
            {"missing", -1},  {"negative", -5}, {"spaced", 42},      {"good", 65280},
        };
        for (const auto& c : fullRange) {
            QCOMPARE_EQ(store.ReadInteger(c.name, -1), c.expected);
        }
        QVERIFY(store.ValueExists("word"));
        // A key can exist yet hold no readable integer; ValueExists and TryReadInteger answer
        // these separately.
        QVERIFY(!store.TryReadInteger("word").has_value());
        // The caller's range: a colour number without the system bit.
        QCOMPARE(store.ReadInteger("negative", 0xFFFFFF, 0, 0xFFFFFF), 0xFFFFFF);
        QCOMPARE(store.ReadInteger("good", 0, 0, 0xFEFF), 0);
        QCOMPARE(store.ReadInteger("good", 0, 0xFF00, 0xFF00), 0xFF00);

        // Writing over a damaged file keeps it usable.
        QVERIFY(store.WriteInteger("word", 12));
        // After rewriting one damaged key, a fresh store reads the new value, and the untouched
        // key "good" keeps its old value.
        QCOMPARE(TSettingsStore().ReadInteger("word", -1), 12);
        QCOMPARE(TSettingsStore().ReadInteger("good", -1), 65280);
    }

    void failedWriteIsReported() {
        QTemporaryDir folder;
        const QString notAFolder = folder.filePath("file");
        QFile blocker(notAFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // XDG_CONFIG_HOME names an existing regular file, so no config folder can be made beneath
        // it, and the helper must report the failed write with exit code 4.
        env.insert("XDG_CONFIG_HOME", notAFolder);
        int exitCode = -1;
        RunHelper({"write-setting", "defc", "1"}, &exitCode, env);
        QCOMPARE(exitCode, 4);
    }
};

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
