/*
 * Keeps two copies of the start-up text: the one start-up stores, and CommandLineText, which the
 * login window copies from it at each load.
 */
#include "shell/CommandLine.h"

#include <QStringList>

namespace shell {

namespace {
    QString g_received;
}

QString &CommandLineText()
{
    static QString text;
    return text;
}

void setProgramCommandLine(const QString &text) { g_received = text; }

const QString &programCommandLine() { return g_received; }

std::optional<db::LoginRecord> splitCommandLine(const QString &text)
{
    // KeepEmptyParts keeps ",," as an empty field, so every field keeps its position; eleven
    // fields give the first FieldCount, fewer than FieldCount give nothing.
    const QStringList fields = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (fields.size() < db::LoginRecord::FieldCount)
        return std::nullopt;
    return db::LoginRecord::fromFields(fields.mid(0, db::LoginRecord::FieldCount));
}

} // namespace shell
