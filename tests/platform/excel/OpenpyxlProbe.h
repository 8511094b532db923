#pragma once

// Reads workbooks with openpyxl under Debian's own interpreter, a reader independent of the client's
// workbook code, and makes fixtures with it (see workbook_probe.py).

#include <QByteArray>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace OpenpyxlProbe {

// Debian's interpreter carries python3-openpyxl; another python3 earlier on PATH may not.
inline const QString Python = QStringLiteral("/usr/bin/python3");
inline const QString Script = QStringLiteral(ORV_SOURCE_DIR "/tests/platform/excel/workbook_probe.py");

inline std::optional<QByteArray> run(const QStringList &args)
{
    QProcess p;
    p.start(Python, QStringList { Script } + args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << "openpyxl probe failed:" << p.readAllStandardError();
        return std::nullopt;
    }
    return p.readAllStandardOutput();
}

// {"sheets": [...], "active": the sheet it opens on, "<sheet>": {"cells": {"A1": {value, type, format, size, h, v, border}}, "merges": [...],
// "widths": {"A": file width}}}
inline QJsonObject read(const QString &path, const QStringList &sheets)
{
    const auto out = run(QStringList { QStringLiteral("read"), path } + sheets);
    return out ? QJsonDocument::fromJson(*out).object() : QJsonObject();
}

inline QJsonObject cells(const QJsonObject &workbook, const QString &sheet)
{
    return workbook.value(sheet).toObject().value(QStringLiteral("cells")).toObject();
}

inline QStringList strings(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &x : v.toArray())
        out << x.toString();
    return out;
}

// One cell as "A1=value|format|size|h<code>|v<code>|thin or -", alignment codes as the spreadsheet counts
// them (horizontal 1 general, 3 centre, 4 right; vertical 3 bottom, 5 distributed).
inline QString cellLine(const QJsonObject &cells, const QString &a1)
{
    const QJsonObject c = cells.value(a1).toObject();
    static const QHash<QString, int> h { { QString(), 1 }, { QStringLiteral("general"), 1 },
        { QStringLiteral("left"), 2 }, { QStringLiteral("center"), 3 }, { QStringLiteral("right"), 4 } };
    static const QHash<QString, int> v { { QString(), 3 }, { QStringLiteral("top"), 1 },
        { QStringLiteral("center"), 2 }, { QStringLiteral("bottom"), 3 }, { QStringLiteral("distributed"), 5 } };
    const QJsonArray edges = c.value(QStringLiteral("border")).toArray();
    bool thin = edges.size() == 4;
    for (const QJsonValue &e : edges)
        thin = thin && e.toString() == u"thin";
    const QJsonValue value = c.value(QStringLiteral("value"));
    return QStringLiteral("%1=%2|%3|%4|h%5|v%6|%7")
        .arg(a1, value.isDouble() ? QString::number(value.toDouble()) : value.toString(),
            c.value(QStringLiteral("format")).toString())
        .arg(c.value(QStringLiteral("size")).toDouble())
        .arg(h.value(c.value(QStringLiteral("h")).toString()))
        .arg(v.value(c.value(QStringLiteral("v")).toString()))
        .arg(thin ? QStringLiteral("thin") : QStringLiteral("-"));
}

} // namespace OpenpyxlProbe
