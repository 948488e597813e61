/*
 * Builds the fixed-size settings dialog, fills it from the settings file and writes the choices
 * back when OK is pressed. The member values_ stands between file and widgets: updateControls
 * copies it into the widgets, updateMembers copies the widgets back into it. The constructor must
 * build the controls before it reads the file, because showing the values needs the widgets. A
 * preset replaces values_ and refreshes the widgets without touching the file, which only accept
 * writes.
 */
#include "config/settings_dialog.h"

#include "config/app_icon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <utility>

namespace {
// The dialog is laid out in dialog units: a quarter of the font's average character
// width across, an eighth of its line height down, so it grows with the user's font
// the way its texts do.
struct DialogUnits {
    int baseX = 6;
    int baseY = 13;

    explicit DialogUnits(const QFont& font)
    {
        QFontMetrics metrics(font);
        int alphabet = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // The text has 52 letters, so dividing by 26 gives twice the average width, and adding 1
        // before halving rounds to the nearest pixel: a width of 340 gives 13, then 14 / 2 = 7.
        baseX = (alphabet / 26 + 1) / 2;
        baseY = metrics.height();
    }
    // Adding half the divisor rounds to the nearest pixel for the positive units used here: with
    // baseX 6, 7 units are (42 + 2) / 4 = 11 pixels.
    int x(int units) const { return (units * baseX + 2) / 4; }
    int y(int units) const { return (units * baseY + 4) / 8; }
    QRect rect(int left, int top, int width, int height) const
    {
        // Both edges are rounded and then subtracted, so controls that meet in dialog units also
        // meet in pixels. With baseX 6, left 7 and width 55 the edges are 11 and 93, a width of
        // 82, where x(55) alone would give 83.
        return QRect(x(left), y(top), x(left + width) - x(left), y(top + height) - y(top));
    }
};

// In dialog units, not pixels: with baseX 6 the dialog comes out 302 pixels wide.
constexpr int kDialogWidth = 201;
constexpr int kDialogHeight = 201;

struct Place {
    int x, y, width, height;
};

// Each radio group in the order its buttons come: the position in the group is the
// value the group stands for.
struct RadioButtonSpec {
    const char* text;
    Place place;
};

// The texts are only labels; the presets and the settings values refer to a button by its
// position, so reordering a list changes what existing numbers select.
constexpr std::array<RadioButtonSpec, 6> kResolutionButtons{{
    {"640x480", {15, 18, 62, 15}},
    {"800x600", {15, 32, 62, 15}},
    {"1024x768", {15, 46, 62, 15}},
    {"1152x864", {15, 60, 62, 15}},
    {"1280x1024", {15, 74, 62, 15}},
    {"1600x1200", {15, 88, 62, 15}},
}};

constexpr std::array<RadioButtonSpec, 2> kBitDepthButtons{{
    {"16", {93, 18, 26, 13}},
    {"32", {93, 31, 26, 13}},
}};

// "Default" sits at the top of its box but is the group's last button (value 7).
constexpr std::array<RadioButtonSpec, 8> kRefreshButtons{{
    {"60", {146, 31, 36, 13}},
    {"70", {146, 44, 36, 13}},
    {"72", {146, 57, 36, 13}},
    {"75", {146, 70, 36, 13}},
    {"85", {146, 83, 36, 13}},
    {"100", {146, 96, 36, 13}},
    {"120", {146, 109, 36, 13}},
    {"Default", {146, 18, 41, 9}},
}};

struct PresetSpec {
    const char* text;
    const char* objectName;
    Place place;
    DialogValues values;
};

// The numbers in the last braces are button positions, not the settings themselves: a final 7
// selects the refresh button "Default", 3 selects "75" and 5 selects "100".
constexpr std::array<PresetSpec, 3> kPresets{{
    {"Compatability", "presetCompatability", {7, 148, 55, 16}, {1, 0, 0, 7}},
    {"Default", "presetDefault", {73, 148, 55, 16}, {1, 2, 1, 3}},
    {"Perferred", "presetPerferred", {139, 148, 55, 16}, {1, 2, 1, 5}},
}};

void place(QWidget* widget, const DialogUnits& units, const Place& at)
{
    widget->setGeometry(units.rect(at.x, at.y, at.width, at.height));
}

template <size_t N>
QButtonGroup* addRadioGroup(QDialog* dialog, const DialogUnits& units, const char* namePrefix,
                            const std::array<RadioButtonSpec, N>& buttons)
{
    // All radio buttons are children of the dialog itself, and Qt would treat such siblings as one
    // exclusive set; a QButtonGroup for each list lets each keep its own selection.
    auto* group = new QButtonGroup(dialog);
    for (size_t i = 0; i < N; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(buttons[i].text), dialog);
        button->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(namePrefix)).arg(i));
        place(button, units, buttons[i].place);
        // The id is given explicitly so that checkedId returns the position; ids that Qt assigns
        // itself are negative.
        group->addButton(button, static_cast<int>(i));
    }
    return group;
}

QPushButton* addPushButton(QDialog* dialog, const DialogUnits& units, const char* text, const char* objectName,
                           const Place& at)
{
    auto* button = new QPushButton(QString::fromLatin1(text), dialog);
    button->setObjectName(QLatin1String(objectName));
    place(button, units, at);
    return button;
}

void addGroupBox(QDialog* dialog, const DialogUnits& units, const char* title, const Place& at)
{
    // The box is only a frame behind the buttons, not their parent. It has to be created before
    // them, since later siblings are stacked on top.
    auto* box = new QGroupBox(QString::fromLatin1(title), dialog);
    place(box, units, at);
}

// An exclusive group refuses to uncheck its last button, so it is opened up while
// the selection is cleared. A value outside the group leaves nothing selected.
void selectIndex(QButtonGroup* group, int32_t index)
{
    // Gives null for an id the group lacks, such as 9 among the eight refresh buttons or the -1
    // that stands for no selection.
    QAbstractButton* chosen = group->button(index);
    if (chosen) {
        chosen->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(false);
    group->setExclusive(true);
}
} // namespace

SettingsDialog::SettingsDialog(QString settingsPath, QWidget* parent)
    : QDialog(parent), settingsPath_(std::move(settingsPath))
{
    setWindowTitle(QStringLiteral("VXLConfig"));
    // CustomizeWindowHint switches off the default title bar hints, so the ones wanted are named
    // one by one.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(appIcon());
    buildControls();

    values_ = readSettingsFile(settingsPath_);
    updateControls();
}

void SettingsDialog::buildControls()
{
    // The font is measured once, here, and every position below depends on it.
    const DialogUnits units(font());
    setFixedSize(units.x(kDialogWidth), units.y(kDialogHeight));

    // Created in the order the keyboard walks them.
    QPushButton* ok = addPushButton(this, units, "OK", "ok", {50, 180, 50, 14});
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
    QPushButton* cancel = addPushButton(this, units, "Cancel", "cancel", {104, 180, 50, 14});
    connect(cancel, &QPushButton::clicked, this, &SettingsDialog::reject);

    addGroupBox(this, units, "Resolution", {7, 7, 74, 100});
    resolutionGroup_ = addRadioGroup(this, units, "resolution", kResolutionButtons);

    useSoundBox_ = new QCheckBox(QStringLiteral("Use Sound"), this);
    useSoundBox_->setObjectName(QStringLiteral("useSound"));
    place(useSoundBox_, units, {7, 115, 54, 13});

    addGroupBox(this, units, "Bit Depth", {87, 7, 44, 40});
    bitDepthGroup_ = addRadioGroup(this, units, "bitDepth", kBitDepthButtons);

    addGroupBox(this, units, "Refresh Rate", {137, 7, 57, 118});
    refreshGroup_ = addRadioGroup(this, units, "refresh", kRefreshButtons);

    for (const PresetSpec& preset : kPresets) {
        QPushButton* button = addPushButton(this, units, preset.text, preset.objectName, preset.place);
        const DialogValues values = preset.values;
        connect(button, &QPushButton::clicked, this, [this, values] { applyPreset(values); });
    }

    auto* label = new QLabel(QStringLiteral("preconfigured option settings"), this);
    label->setObjectName(QStringLiteral("presetLabel"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(label, units, {44, 133, 112, 11});

    ok->setFocus();
}

void SettingsDialog::applyPreset(const DialogValues& preset)
{
    values_ = preset;
    updateControls();
}

void SettingsDialog::updateControls()
{
    // Only exactly 1 ticks the box; any other number shows as unticked and becomes 0 in
    // updateMembers.
    useSoundBox_->setChecked(values_.useSound == 1);
    selectIndex(resolutionGroup_, values_.resolutionIndex);
    selectIndex(bitDepthGroup_, values_.bitDepthIndex);
    selectIndex(refreshGroup_, values_.refreshIndex);
}

void SettingsDialog::updateMembers()
{
    values_.useSound = useSoundBox_->isChecked() ? 1 : 0;
    // checkedId gives -1 when no button of the group is selected, as after selectIndex met a value
    // outside the group.
    values_.resolutionIndex = resolutionGroup_->checkedId();
    values_.bitDepthIndex = bitDepthGroup_->checkedId();
    values_.refreshIndex = refreshGroup_->checkedId();
}

void SettingsDialog::accept()
{
    updateMembers();
    // The result is stored before the dialog closes, and it closes even if writing failed: the
    // caller learns of that from writeFailed() once exec has returned.
    writeFailed_ = !writeSettingsFile(settingsPath_, values_);
    QDialog::accept();
}
