// The display-settings program: one dialog, run once. It works in its own folder,
// where the game looks for "VXL.cfg", whichever folder it was started from.
#include "config/app_icon.h"
#include "config/settings_dialog.h"
#include "config/settings_file.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VXLConfig"));
    QApplication::setWindowIcon(appIcon());

    const QString folder = QCoreApplication::applicationDirPath();
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "config: cannot change to the program folder %s\n", qPrintable(folder));
        return 1;
    }

    SettingsDialog dialog(settingsFilePath(QStringLiteral(".")));
    dialog.exec();
    if (dialog.writeFailed()) {
        std::fprintf(stderr, "config: could not write %s in %s\n", kSettingsFileName, qPrintable(folder));
        return 1;
    }
    return 0;
}
