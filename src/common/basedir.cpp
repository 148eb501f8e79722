/*
 * Finds and creates the program's base folder: DefaultBaseDir picks it from the KORVANE_BASE_DIR
 * environment variable or the platform, and InitBaseDir stores the result in WPBaseDir, then
 * creates it and each folder named in kBaseSubFolders.
 */
#include "common/basedir.h"

#include "common/dmxpublic.h"

#include <QDir>
#include <QStandardPaths>

QString DefaultBaseDir()
{
    QString dir = qEnvironmentVariable("KORVANE_BASE_DIR");
    if (dir.isEmpty()) {
#ifdef Q_OS_MACOS
        dir = QStringLiteral("/Library/Korvane/");
#else
        // The writable data folder is named after the application; it needs no organization.
        const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        dir = home + QStringLiteral("/Korvane");
#endif
    }
    // A trailing "/" lets callers append file names directly.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

bool InitBaseDir(const QString& dir)
{
    WPBaseDir = dir.isEmpty() ? DefaultBaseDir() : dir;
    if (!WPBaseDir.endsWith(QLatin1Char('/')))
        WPBaseDir += QLatin1Char('/');
    QDir base(WPBaseDir);
    if (!base.mkpath(QStringLiteral(".")))
        return false;
    bool ok = true;
    for (const char* sub : kBaseSubFolders)
        ok = base.mkpath(QString::fromLatin1(sub)) && ok;
    return ok;
}
