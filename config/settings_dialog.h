#pragma once
#include "config/settings_file.h"

#include <QDialog>
#include <QString>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;

// The one dialog of the program: resolution, colour depth, refresh rate and sound,
// three presets, OK and Cancel. It starts from the settings file (or the defaults),
// and only OK writes the file; Cancel, Escape and the close box leave it alone.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingsDialog(QString settingsPath, QWidget* parent = nullptr);

    // The four members as the controls last set them or were set from them.
    const DialogValues& values() const { return values_; }
    // True after an OK whose file could not be written.
    bool writeFailed() const { return writeFailed_; }

    void accept() override;

private:
    void buildControls();
    void applyPreset(const DialogValues& preset);
    // Members to controls, and controls to members (an empty group gives -1).
    void updateControls();
    void updateMembers();

    QString settingsPath_;
    DialogValues values_;
    bool writeFailed_ = false;
    QCheckBox* useSoundBox_ = nullptr;
    QButtonGroup* resolutionGroup_ = nullptr;
    QButtonGroup* bitDepthGroup_ = nullptr;
    QButtonGroup* refreshGroup_ = nullptr;
};
