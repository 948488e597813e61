// The display-settings program: one dialog, run once. It keeps "VXL.cfg" where the
// game looks for it (beside both programs in a game folder, the XDG config folder in
// an installed tree), whichever folder it was started from.
#include "config/app_icon.h"
#include "config/settings_dialog.h"
#include "config/settings_file.h"
#include "base/paths.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VXLConfig"));
    QApplication::setWindowIcon(appIcon());

    const GameFolders folders = gameFoldersFor(QCoreApplication::applicationDirPath().toStdString(), kSettingsFileName);
    const std::string unmade = makeUserFolders(folders);
    if (!unmade.empty()) {
        std::fprintf(stderr, "config: %s\n", unmade.c_str());
        return 1;
    }
    const QString folder = QString::fromStdString(folders.config.string());

    SettingsDialog dialog(settingsFilePath(folder));
    dialog.exec();
    if (dialog.writeFailed()) {
        std::fprintf(stderr, "config: could not write %s in %s\n", kSettingsFileName, qPrintable(folder));
        return 1;
    }
    return 0;
}
