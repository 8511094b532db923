#pragma once

// Opens workbooks with Debian's spreadsheet program (LibreOffice Calc, headless), which computes the
// formulas as a user's spreadsheet would.

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace SpreadsheetProgram {

inline QString path()
{
    QString path = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    return path.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("libreoffice")) : path;
}

// One sheet as the program shows it after opening the workbook, read from its CSV export (values as
// computed, unformatted). Empty when the conversion failed.
inline QString csv(const QString &soffice, const QString &workbook, const QString &sheet)
{
    const QFileInfo in(workbook);
    QTemporaryDir out;
    // A profile of its own: the tests run side by side, and the user's profile stays untouched.
    const QString profile = QUrl::fromLocalFile(out.filePath(QStringLiteral("profile"))).toString();
    // UTF-8, every sheet into a file of its own.
    const QString filter
        = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1");
    QProcess p;
    p.start(soffice,
        { QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
            QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), out.path(), workbook });
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        qWarning().noquote() << "conversion failed:" << p.readAllStandardError();
        return {};
    }
    const QString name = in.completeBaseName() + u'-' + sheet + QStringLiteral(".csv");
    QFile file(out.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "no" << name << "among" << QDir(out.path()).entryList() << p.readAllStandardOutput();
        return {};
    }
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace SpreadsheetProgram
