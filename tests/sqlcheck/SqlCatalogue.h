#pragma once

#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Every statement the client can send to SQL Server, as its builders write it for one edition.
// An entry is labelled "subsystem/Builder[variant]"; the variant names the conditions that change
// the text. A builder that only writes a piece of other statements is listed as a part of one.
class SqlCatalogue
{
public:
    struct Entry
    {
        QString edition;
        QString subsystem;
        QString builder;
        QString label; // subsystem/builder[variant]#n
        db::SqlText text;
        // How a traced run sent it (path and cursor); none for a statement taken from its builder.
        std::optional<db::SentStatement> sent;
    };
    struct Part
    {
        QString subsystem;
        QString builder;
        QString within; // the builder whose statements carry it; empty: it sends nothing to SQL Server
    };

    // Opens DbConnection trace-only for the edition, through the engine's Qt driver or the one named.
    // Without that driver no statement's cursor can be known: throws plat::PlatformError naming it.
    explicit SqlCatalogue(db::SqlDialect::Kind kind, const QString &driver = QString());

    const db::SqlDialect &dialect() const { return m_dialect; }
    QString edition() const;

    // One statement of a builder.
    void add(const QString &subsystem, const QString &builder, const QString &variant, const db::SqlText &text);
    void add(const QString &subsystem, const QString &builder, const QString &variant, const QList<db::SqlText> &texts);
    // Every statement `run` sends on a trace-only SQL Server connection of this edition (DbConnection),
    // with the path and cursor it was sent with.
    void traced(
        const QString &subsystem, const QString &builder, const QString &variant, const std::function<void()> &run);
    void part(const QString &subsystem, const QString &builder, const QString &within);

    const QList<Entry> &entries() const { return m_entries; }
    const QList<Part> &parts() const { return m_parts; }

private:
    void add(const QString &subsystem, const QString &builder, const QString &variant, const db::SqlText &text,
        const std::optional<db::SentStatement> &sent);

    void openTraceOnly() const;

    db::SqlDialect m_dialect;
    QString m_driver;
    QList<Entry> m_entries;
    QList<Part> m_parts;
};

// The statements of each subsystem, for the catalogue's edition.
void catalogueDatabase(SqlCatalogue &c);
void catalogueServices(SqlCatalogue &c);
void catalogueShell(SqlCatalogue &c);
void catalogueCollectionRate(SqlCatalogue &c);
void catalogueMonthly(SqlCatalogue &c);
void catalogueReceipts(SqlCatalogue &c);
void catalogueUnits(SqlCatalogue &c);
void catalogueContracts(SqlCatalogue &c);
void cataloguePayroll(SqlCatalogue &c);
void cataloguePersonnel(SqlCatalogue &c);
