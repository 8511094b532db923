#pragma once

// Opens workbooks with Debian's spreadsheet program (LibreOffice Calc, headless), which computes the
// formulas and draws the cells as a user's spreadsheet would.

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

// poppler-utils' reader of PDF files, for what a printed workbook shows.
inline QString pdfToTextPath() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")); }

// Both programs printedText() runs are there.
inline bool canPrint() { return !path().isEmpty() && !pdfToTextPath().isEmpty(); }

// Runs the program on workbooks with a profile of its own (the tests run side by side, and the user's
// profile stays untouched), converting each with `filter` into `out`. False when the conversion failed.
// Each run starts the whole program, which takes most of a minute on a busy machine: a test reads what
// it needs from one run where it can.
inline bool convert(
    const QString &soffice, const QStringList &workbooks, const QString &filter, const QTemporaryDir &out)
{
    const QString profile = QUrl::fromLocalFile(out.filePath(QStringLiteral("profile"))).toString();
    QProcess p;
    p.start(soffice,
        QStringList { QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
            QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), out.path() }
            + workbooks);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << "conversion failed:" << p.readAllStandardError();
        return false;
    }
    return true;
}

// Every sheet of the workbook as the program prints it, cell texts as they are drawn in their columns
// ("###" where a figure does not fit), read from its PDF with pdftotext. Empty when a step failed.
inline QString printedText(const QString &workbook)
{
    QTemporaryDir out;
    if (!convert(path(), { workbook }, QStringLiteral("pdf"), out))
        return {};
    const QString pdf = out.filePath(QFileInfo(workbook).completeBaseName() + QStringLiteral(".pdf"));
    QProcess p;
    p.start(pdfToTextPath(), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << "pdftotext failed on" << QDir(out.path()).entryList() << p.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A sheet of a workbook, by the workbook's path and the sheet's name.
struct Sheet
{
    QString workbook;
    QString sheet;
};

// Sheets as the program shows them after opening their workbooks, read from their CSV export (values
// as computed, unformatted), all from one run of the program; the workbooks' names differ. One text
// per sheet asked, in that order; empty where the conversion failed.
inline QStringList csv(const QString &soffice, const QList<Sheet> &sheets)
{
    QStringList workbooks;
    for (const Sheet &s : sheets) {
        if (!workbooks.contains(s.workbook))
            workbooks << s.workbook;
    }
    QTemporaryDir out;
    // UTF-8, every sheet into a file of its own.
    const QString filter
        = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1");
    QStringList texts;
    const bool converted = convert(soffice, workbooks, filter, out);
    for (const Sheet &s : sheets) {
        const QString name = QFileInfo(s.workbook).completeBaseName() + u'-' + s.sheet + QStringLiteral(".csv");
        QFile file(out.filePath(name));
        if (!converted || !file.open(QIODevice::ReadOnly)) {
            if (converted)
                qWarning().noquote() << "no" << name << "among" << QDir(out.path()).entryList();
            texts << QString();
            continue;
        }
        texts << QString::fromUtf8(file.readAll()).trimmed();
    }
    return texts;
}

// One sheet, as csv() of several reads it.
inline QString csv(const QString &soffice, const QString &workbook, const QString &sheet)
{
    return csv(soffice, QList<Sheet> { { workbook, sheet } }).value(0);
}

} // namespace SpreadsheetProgram
