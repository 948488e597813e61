// The settings dialog as the user meets it: the selection it opens with, the bytes
// OK writes, and the ways out that write nothing.
#include "config/settings_dialog.h"
#include "config/settings_file.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The cast lets callers write bytes such as 0xff, which would be a narrowing error in a braced
// list of signed chars.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// The layout of "VXL.cfg": sound byte, then resolution, depth and refresh indices.
QByteArray settingsBytes(int sound, int32_t resolution, int32_t depth, int32_t refresh)
{
    // The three indices are 32-bit little-endian, so (1, 2, 1, 3) becomes 1, then 2 0 0 0, 1 0 0 0
    // and 3 0 0 0: 13 bytes. This goes through the program's own encoder, so a few tests spell out
    // raw bytes with bytesOf to check the layout independently.
    return encodeSettings(DialogValues{sound, resolution, depth, refresh});
}

// Replaces any earlier content. A failed check returns from this helper only; the failure is
// recorded but the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, so comparing the result with non-empty bytes also
// proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The checked button of each radio group, by its object name; empty when none is.
QStringList checkedRadioButtons(const QDialog& dialog)
{
    QStringList names;
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>()) {
        if (button->isChecked()) names << button->objectName();
    }
    // Sorting makes the result independent of the order in which the widgets were created;
    // expected lists must therefore be alphabetical: bitDepth, refresh, resolution.
    names.sort();
    return names;
}

template <typename T>
T* control(const QDialog& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    // Stops the whole run, because the callers use the returned pointer without testing it.
    if (!widget) qFatal("no control %s", name);
    return widget;
}

void click(const QDialog& dialog, const char* name)
{
    QTest::mouseClick(control<QAbstractButton>(dialog, name), Qt::LeftButton);
}
} // namespace

// All tests share one temporary folder for the life of this object. They stay independent because
// init() empties it before each of them, so a test that changes the folder's permissions must
// restore them itself.
class ConfigDialogTest : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;
    QString settingsPath_;

    void showDialog(SettingsDialog& dialog)
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }

private slots:
    // Qt Test calls this before every test function and again before every data row. Only files
    // are removed, hidden ones included; subfolders and special files such as FIFOs are not listed
    // by this filter.
    void init()
    {
        QVERIFY(folder_.isValid());
        QDir dir(folder_.path());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) QVERIFY(dir.remove(name));
        settingsPath_ = dir.filePath(kSettingsFileName);
    }

    void firstRunSelectsDefaultsAndOkWritesThem()
    {
        SettingsDialog dialog(settingsPath_);
        showDialog(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("VXLConfig"));
        // The number in each object name is the index stored in the file, so the defaults are
        // resolution 2, depth 1 and refresh 3.
        QCOMPARE(checkedRadioButtons(dialog),
                 (QStringList{"bitDepth1", "refresh3", "resolution2"}));
        QCOMPARE(control<QRadioButton>(dialog, "resolution2")->text(), QStringLiteral("1024x768"));
        QCOMPARE(control<QRadioButton>(dialog, "refresh3")->text(), QStringLiteral("75"));
        QVERIFY(control<QCheckBox>(dialog, "useSound")->isChecked());

        click(dialog, "ok");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.writeFailed());
        // Raw bytes on purpose: an error in encodeSettings would go unnoticed if both sides were
        // built with it.
        QCOMPARE(readFile(settingsPath_), bytesOf({1, 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0}));
    }

    void untickingSoundWritesZero()
    {
        SettingsDialog dialog(settingsPath_);
        showDialog(dialog);
        QCheckBox* sound = control<QCheckBox>(dialog, "useSound");
        // The key press stands for a player using the keyboard; setChecked would bypass the
        // widget's own event handling.
        sound->setFocus();
        QTest::keyClick(sound, Qt::Key_Space);
        QVERIFY(!sound->isChecked());
        click(dialog, "ok");
        QCOMPARE(readFile(settingsPath_), settingsBytes(0, 2, 1, 3));
    }

    void presetThenOk_data()
    {
        // Object name of the preset button, the label it must show, and the file expected after
        // OK. The spellings have to match the dialog's exactly.
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("compatability") << QByteArray("presetCompatability") << QByteArray("Compatability")
                                       << bytesOf({1, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0});
        QTest::newRow("default") << QByteArray("presetDefault") << QByteArray("Default")
                                 << settingsBytes(1, 2, 1, 3);
        QTest::newRow("perferred") << QByteArray("presetPerferred") << QByteArray("Perferred")
                                   << settingsBytes(1, 2, 1, 5);
    }

    void presetThenOk()
    {
        QFETCH(QByteArray, button);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        // Start from a file that no preset matches, sound off, so every field must change.
        writeFile(settingsPath_, settingsBytes(0, 5, 0, 1));
        SettingsDialog dialog(settingsPath_);
        showDialog(dialog);
        QCOMPARE(control<QPushButton>(dialog, button.constData())->text(), QString::fromLatin1(text));
        click(dialog, button.constData());
        QVERIFY(dialog.isVisible());
        // A preset changes only the controls; the file keeps its old bytes until OK.
        QCOMPARE(readFile(settingsPath_), settingsBytes(0, 5, 0, 1));
        click(dialog, "ok");
        QCOMPARE(readFile(settingsPath_), expected);
    }

    // The index does not follow the drawing order: the button drawn first in the box carries the
    // last index, 7, and that index is what the file must receive.
    void refreshDefaultButtonIsIndexSeven()
    {
        SettingsDialog dialog(settingsPath_);
        showDialog(dialog);
        QRadioButton* rate = control<QRadioButton>(dialog, "refresh7");
        QCOMPARE(rate->text(), QStringLiteral("Default"));
        // Drawn at the top of its box, above "60".
        QVERIFY(rate->y() < control<QRadioButton>(dialog, "refresh0")->y());
        QTest::mouseClick(rate, Qt::LeftButton);
        QCOMPARE(checkedRadioButtons(dialog), (QStringList{"bitDepth1", "refresh7", "resolution2"}));
        click(dialog, "ok");
        QCOMPARE(readFile(settingsPath_), settingsBytes(1, 2, 1, 7));
    }

    void leavingWithoutOkWritesNothing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("fileBefore");
        // Each way out runs once without a file and once with one, which gives six rows.
        for (const char* way : {"cancel", "escape", "close"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, no file").arg(way))) << QString(way) << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, file").arg(way))) << QString(way) << true;
        }
    }

    void leavingWithoutOkWritesNothing()
    {
        QFETCH(QString, way);
        QFETCH(bool, fileBefore);
        const QByteArray before = settingsBytes(1, 4, 1, 6);
        if (fileBefore) writeFile(settingsPath_, before);

        SettingsDialog dialog(settingsPath_);
        showDialog(dialog);
        // Change the selection first, so that a write on the way out would leave bytes that differ
        // from the old ones.
        click(dialog, "presetCompatability");
        control<QCheckBox>(dialog, "useSound")->setChecked(false);
        if (way == "cancel") click(dialog, "cancel");
        if (way == "escape") QTest::keyClick(&dialog, Qt::Key_Escape);
        if (way == "close") QVERIFY(dialog.close());

        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(QFile::exists(settingsPath_), fileBefore);
        if (fileBefore) QCOMPARE(readFile(settingsPath_), before);
        // Counting hidden files as well catches a temporary file left behind, not just a changed
        // settings file.
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), fileBefore ? 1 : 0);
    }

    // Values no button stands for clear their group; OK then writes -1 for each
    // group left empty, and the sound byte 2 is not "ticked".
    void outOfRangeValuesShowEmptyGroups_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Depth 2 and refresh 8 are the first values past their last buttons, 1 and 7; resolution
        // 9 is well past its last button, 5.
        QTest::newRow("past the end") << bytesOf({2, 9, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0});
        QTest::newRow("negative") << settingsBytes(2, -7, -2, -1);
    }

    void outOfRangeValuesShowEmptyGroups()
    {
        QFETCH(QByteArray, file);
        writeFile(settingsPath_, file);
        SettingsDialog dialog(settingsPath_);
        showDialog(dialog);
        QCOMPARE(checkedRadioButtons(dialog), QStringList{});
        QVERIFY(!control<QCheckBox>(dialog, "useSound")->isChecked());
        click(dialog, "ok");
        // An empty group is stored as -1, which is four 0xff bytes. Three such groups after a
        // sound byte of 0 make up the 13 bytes.
        QCOMPARE(readFile(settingsPath_), bytesOf({0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                   0xff, 0xff}));
    }

    void oneEmptyGroupStillTakesAChoice()
    {
        // Resolution 6 is one past the last button, so only that group starts empty while the
        // other two keep their values.
        writeFile(settingsPath_, settingsBytes(1, 6, 1, 3));
        SettingsDialog dialog(settingsPath_);
        showDialog(dialog);
        QCOMPARE(checkedRadioButtons(dialog), (QStringList{"bitDepth1", "refresh3"}));
        QTest::mouseClick(control<QRadioButton>(dialog, "resolution4"), Qt::LeftButton);
        // Choosing bitDepth0 must clear bitDepth1 and leave the other groups alone, which shows
        // that the groups exclude separately.
        QTest::mouseClick(control<QRadioButton>(dialog, "bitDepth0"), Qt::LeftButton);
        QCOMPARE(checkedRadioButtons(dialog), (QStringList{"bitDepth0", "refresh3", "resolution4"}));
        click(dialog, "ok");
        QCOMPARE(readFile(settingsPath_), settingsBytes(1, 4, 0, 3));
    }

    // Whatever a short file does not hold in full keeps its default.
    void shortFileKeepsDefaults_data()
    {
        // Byte 0 is the sound, bytes 1 to 4 the resolution, 5 to 8 the depth and 9 to 12 the
        // refresh rate. A field counts only when all its bytes are there.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("empty") << QByteArray() << settingsBytes(1, 2, 1, 3);
        QTest::newRow("sound byte only") << bytesOf({0}) << settingsBytes(0, 2, 1, 3);
        // Two of the four resolution bytes are present, so the 5 is dropped and the default 2 is
        // written, while the sound byte 0 is kept.
        QTest::newRow("part of the resolution") << bytesOf({0, 5, 0}) << settingsBytes(0, 2, 1, 3);
        QTest::newRow("resolution and part of the depth")
            << bytesOf({1, 0, 0, 0, 0, 0, 0}) << settingsBytes(1, 0, 1, 3);
        // Twelve bytes hold resolution 5 and depth 0 in full. The refresh rate has three of its
        // four bytes, so its 6 gives way to the default 3.
        QTest::newRow("all but the last byte")
            << bytesOf({1, 5, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0}) << settingsBytes(1, 5, 0, 3);
    }

    void shortFileKeepsDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, written);
        writeFile(settingsPath_, file);
        SettingsDialog dialog(settingsPath_);
        showDialog(dialog);
        click(dialog, "ok");
        QCOMPARE(readFile(settingsPath_), written);
    }

    void longerFileIsReadForItsFirstThirteenBytes()
    {
        // The extra text must neither disturb the values read nor survive OK, which leaves exactly
        // 13 bytes.
        writeFile(settingsPath_, settingsBytes(1, 1, 0, 4) + QByteArray("trailing"));
        SettingsDialog dialog(settingsPath_);
        QCOMPARE(dialog.values(), (DialogValues{1, 1, 0, 4}));
        showDialog(dialog);
        click(dialog, "ok");
        QCOMPARE(readFile(settingsPath_), settingsBytes(1, 1, 0, 4));
    }

    // A write cut short (here by a file-size limit of 5 bytes) must leave the old
    // file whole and no temporary file behind; the dialog still closes.
    void failedWriteKeepsThePreviousFile()
    {
        const QByteArray before = settingsBytes(1, 0, 0, 7);
        writeFile(settingsPath_, before);
        SettingsDialog dialog(settingsPath_);
        showDialog(dialog);
        // The preset makes the new values differ from the old file, so unchanged bytes afterwards
        // prove that the old content was kept.
        click(dialog, "presetPerferred");

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignoring it makes
        // the write fail with an error that the program can handle.
        auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        // Only the soft limit is lowered; with the hard limit untouched, the process may raise it
        // again without privileges.
        tight.rlim_cur = 5;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
        click(dialog, "ok");
        // Limit and handler are restored before the checks, because a failing check returns at
        // once and would leave the limit in force for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(dialog.writeFailed());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(readFile(settingsPath_), before);
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kSettingsFileName});
    }

    void unwritableFolderClosesWithoutAFile()
    {
        const QString missing = QDir(folder_.path()).filePath(QStringLiteral("gone/VXL.cfg"));
        SettingsDialog dialog(missing);
        showDialog(dialog);
        click(dialog, "ok");
        QVERIFY(dialog.writeFailed());
        // The dialog still ends as accepted when the write fails; only writeFailed() tells the two
        // outcomes apart.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!QFile::exists(missing));
    }

    // A FIFO under the name would hang a plain open; the alarm turns a hang into a failure.
    void fifoGivesTheDefaultsWithoutWaiting()
    {
        const QByteArray name = QFile::encodeName(settingsPath_);
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        ::alarm(20);
        const DialogValues read = readSettingsFile(settingsPath_);
        ::alarm(0);
        ::unlink(name.constData());
        // The FIFO is removed before this check can leave the function, since init() would not
        // clear it away for the next test.
        QCOMPARE(read, DialogValues{});
    }

    void replacedFileKeepsItsModeAndOwner()
    {
        writeFile(settingsPath_, settingsBytes(0, 0, 0, 0));
        const QByteArray name = QFile::encodeName(settingsPath_);
        const bool root = ::geteuid() == 0;
        // Root gives the file to another user, so that a replacement owned by root would show.
        // Other users cannot give files away, so for them the owner is simply themselves.
        const uid_t owner = root ? 65534 : ::geteuid();
        if (root) QCOMPARE(::chown(name.constData(), owner, 65534), 0);
        // Read-only even for its owner: the write must succeed all the same and leave this mode in
        // place.
        QCOMPARE(::chmod(name.constData(), 0444), 0);
        QVERIFY(writeSettingsFile(settingsPath_, DialogValues{1, 2, 1, 3}));
        struct stat after {};
        QCOMPARE(::stat(name.constData(), &after), 0);
        // The mask drops the file-type bits that stat also stores in st_mode.
        QCOMPARE(after.st_mode & 07777, mode_t{0444});
        QCOMPARE(after.st_uid, owner);
        QCOMPARE(readFile(settingsPath_), settingsBytes(1, 2, 1, 3));
    }

    // A player who may write the file but not the folder (as root, the write is done by
    // nobody, since root may write any folder).
    void readOnlyFolderGetsAWritableFileRewrittenInPlace()
    {
        writeFile(settingsPath_, settingsBytes(0, 0, 0, 0));
        const QByteArray folder = QFile::encodeName(folder_.path());
        QCOMPARE(::chmod(QFile::encodeName(settingsPath_).constData(), 0666), 0);
        // Nobody can add or rename files here now, but others may still enter the folder. The
        // private mode of a temporary folder would shut out the child process below.
        QCOMPARE(::chmod(folder.constData(), 0555), 0);
        bool written = false;
        if (::geteuid() != 0) {
            written = writeSettingsFile(settingsPath_, DialogValues{1, 4, 0, 7});
        } else if (const pid_t child = ::fork(); child == 0) {
            // The group has to change first, because after setuid the process no longer has the
            // right to do so. The child leaves through _exit so that it does not run the parent's
            // exit handlers or flush its copied buffers.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(writeSettingsFile(settingsPath_, DialogValues{1, 4, 0, 7}) ? 0 : 1);
        } else {
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child ended by a signal, or one that could not change its user, counts as a failed
            // write.
            written = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        ::chmod(folder.constData(), 0700);
        // The folder is writable again by this point, so a failing check cannot stop init() from
        // emptying it.
        QVERIFY(written);
        QCOMPARE(readFile(settingsPath_), settingsBytes(1, 4, 0, 7));
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kSettingsFileName});
    }

    // The game finds "vxl.cfg" as readily as "VXL.cfg"; the dialog must edit that
    // same file rather than add a second one beside it.
    void fileSpelledInOtherCaseIsTheOneEdited()
    {
        const QString lower = QDir(folder_.path()).filePath(QStringLiteral("vxl.cfg"));
        writeFile(lower, settingsBytes(0, 1, 0, 0));
        // The existing spelling must come back as it is on disk, not the standard name.
        QCOMPARE(settingsFilePath(folder_.path()), lower);
        SettingsDialog dialog(settingsFilePath(folder_.path()));
        QCOMPARE(dialog.values(), (DialogValues{0, 1, 0, 0}));
        showDialog(dialog);
        click(dialog, "presetDefault");
        click(dialog, "ok");
        QCOMPARE(readFile(lower), settingsBytes(1, 2, 1, 3));
        QCOMPARE(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vxl.cfg"});
    }

    // The controls sit where their dialog units put them, in proportion to the
    // dialog's 201 x 201 units, whatever the font.
    void controlsFollowTheDialogUnitGrid()
    {
        SettingsDialog dialog(settingsPath_);
        // Pixels per dialog unit, taken from the actual size, so the test holds for any font.
        const double unitX = dialog.width() / 201.0;
        const double unitY = dialog.height() / 201.0;
        QVERIFY(unitX >= 1.0 && unitY >= 1.0);
        // Compares a widget with a rectangle in dialog units. In a dialog 402 pixels wide a unit
        // is 2 pixels, so x = 50 is expected at pixel 100. The few pixels of tolerance allow for
        // rounding.
        auto near = [&](QWidget* widget, int x, int y, int w, int h) {
            const QRect r = widget->geometry();
            return std::abs(r.x() - x * unitX) <= 1.5 && std::abs(r.y() - y * unitY) <= 1.5 &&
                   std::abs(r.width() - w * unitX) <= 2 && std::abs(r.height() - h * unitY) <= 2;
        };
        QVERIFY(near(control<QPushButton>(dialog, "ok"), 50, 180, 50, 14));
        QVERIFY(near(control<QPushButton>(dialog, "cancel"), 104, 180, 50, 14));
        QVERIFY(near(control<QPushButton>(dialog, "presetPerferred"), 139, 148, 55, 16));
        QVERIFY(near(control<QRadioButton>(dialog, "resolution5"), 15, 88, 62, 15));
        QVERIFY(near(control<QRadioButton>(dialog, "refresh7"), 146, 18, 41, 9));
        QVERIFY(near(control<QCheckBox>(dialog, "useSound"), 7, 115, 54, 13));
        QVERIFY(near(dialog.findChild<QWidget*>(QStringLiteral("presetLabel")), 44, 133, 112, 11));
        // Being the default button means that Enter accepts the dialog.
        QVERIFY(control<QPushButton>(dialog, "ok")->isDefault());
        QVERIFY(!dialog.windowIcon().isNull());
        QVERIFY(dialog.windowIcon().availableSizes().contains(QSize(16, 16)));
        QVERIFY(dialog.windowIcon().availableSizes().contains(QSize(32, 32)));
    }
};

// Generates a main() that creates the application object and runs the private slots as tests. The
// moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ConfigDialogTest)
#include "config_dialog_test.moc"
