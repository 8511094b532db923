#pragma once

// A test's own offscreen desktop of a given size, set up before its QApplication is made:
//
//     QTemporaryDir dir;
//     if (!offscreen::useDesktop(dir, QSize(1920, 1080)))
//         return 1;
//     QApplication app(argc, argv);

#include <QFile>
#include <QSize>
#include <QTemporaryDir>

namespace offscreen {

// Points the offscreen platform at one screen of `size` at 96 dpi, described in a file in `dir`
// (which must outlive the application). False where the file cannot be written.
inline bool useDesktop(const QTemporaryDir &dir, QSize size)
{
    const QString config = dir.filePath(QStringLiteral("desktop.json"));
    QFile file(config);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral(R"({"screens":[{"name":"Desktop","x":0,"y":0,"width":%1,"height":%2,)"
                              R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
            .arg(size.width())
            .arg(size.height())
            .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    return true;
}

} // namespace offscreen
