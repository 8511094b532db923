/*
 * Collects SQL statements into labelled entries for one SQL Server edition, and fills the
 * catalogue with the platform database, services and shell statements. The constructor opens the
 * shared DbConnection trace-only for the catalogue's dialect. add stores a builder's text
 * directly, while traced reopens that connection, points its trace at a local list, runs the given
 * code and stores every caught statement with how it was sent. Statement lists are numbered #1, #2
 * within their variant, and part records a builder that only adds a piece to another builder's
 * statements.
 */
#include "SqlCatalogue.h"

#include "platform/core/PlatformError.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ScratchTable.h"
#include "platform/db/Session.h"
#include "services/ChargeItemTree.h"
#include "services/DepartmentOffices.h"
#include "services/DepartmentTree.h"
#include "services/OfficeBuildingTree.h"
#include "services/SpecialPermission.h"
#include "shell/LoginQueries.h"
#include "shell/Permissions.h"

SqlCatalogue::SqlCatalogue(db::SqlDialect::Kind kind, const QString &driver)
    : m_dialect(kind)
    , m_driver(driver)
{
    // Builders that take the dialect from the connection see this edition.
    openTraceOnly();
}

// Without the driver the open fails, and the error carries code 0 and reads "SQL Server 2005: " or
// "SQL Server 2000: " followed by the driver's message.
void SqlCatalogue::openTraceOnly() const
{
    QString error;
    if (!db::DbConnection().openTraceOnly(m_dialect, &error, m_driver))
        throw plat::PlatformError(0, QStringLiteral("SQL Server %1: %2").arg(edition(), error));
}

QString SqlCatalogue::edition() const
{
    // Only the SqlServer2005 kind reads "2005"; any other dialect kind is labelled "2000".
    return m_dialect.kind() == db::SqlDialect::Kind::SqlServer2005 ? QStringLiteral("2005") : QStringLiteral("2000");
}

void SqlCatalogue::add(
    const QString &subsystem, const QString &builder, const QString &variant, const db::SqlText &text)
{
    // A statement taken from its builder has no sent record.
    add(subsystem, builder, variant, text, std::nullopt);
}

void SqlCatalogue::add(const QString &subsystem, const QString &builder, const QString &variant,
    const db::SqlText &text, const std::optional<db::SentStatement> &sent)
{
    // The label is subsystem/builder, with [variant] only when the variant is non-empty:
    // "receipts/paymentMethodsQuery" versus "receipts/writeOffContractQuery[3 buildings]".
    QString label = subsystem + QLatin1Char('/') + builder;
    if (!variant.isEmpty())
        label += QLatin1Char('[') + variant + QLatin1Char(']');
    m_entries.append(Entry { edition(), subsystem, builder, label, text, sent });
}

void SqlCatalogue::add(
    const QString &subsystem, const QString &builder, const QString &variant, const QList<db::SqlText> &texts)
{
    // A builder with nothing to send to SQL Server (the embedded database's indexes) is still listed.
    if (texts.isEmpty())
        m_parts.append(Part { subsystem, builder, QString() });
    // Texts are numbered from 1 after a '#'. Two texts under an empty variant become "[#1]" and
    // "[#2]", since the suffix makes the variant non-empty.
    for (qsizetype i = 0; i < texts.size(); ++i)
        add(subsystem, builder, variant + QLatin1Char('#') + QString::number(i + 1), texts[i]);
}

void SqlCatalogue::traced(
    const QString &subsystem, const QString &builder, const QString &variant, const std::function<void()> &run)
{
    QList<db::SentStatement> trace;
    // The connection is reopened before every run, so each run starts on a freshly opened
    // trace-only connection of this edition.
    openTraceOnly();
    db::Connection &connection = db::DbConnection();
    // The connection writes into this local list only while run executes.
    connection.setTrace(&trace);
    try {
        run();
    } catch (...) {
        // The trace is cleared before rethrowing, so the connection never keeps pointing at this
        // list once it goes out of scope.
        connection.setTrace(nullptr);
        throw;
    }
    connection.setTrace(nullptr);
    // A run that sent nothing is an error, not an empty listing. The message keeps the brackets
    // even for an empty variant, e.g. "contracts/readPaymentMethods[] sent nothing".
    if (trace.isEmpty())
        throw plat::PlatformError(0, QStringLiteral("%1/%2[%3] sent nothing").arg(subsystem, builder, variant));
    // Each traced statement becomes its own entry: its text is rebuilt from the sent SQL and
    // parameters, and the sent record is kept beside it.
    for (qsizetype i = 0; i < trace.size(); ++i)
        add(subsystem, builder, variant + QLatin1Char('#') + QString::number(i + 1),
            db::SqlText(trace[i].sql, trace[i].params), trace[i]);
}

void SqlCatalogue::part(const QString &subsystem, const QString &builder, const QString &within)
{
    // A part carries no text; within names the builder whose statements contain it.
    m_parts.append(Part { subsystem, builder, within });
}

void catalogueDatabase(SqlCatalogue &c)
{
    const QString sub = QStringLiteral("platform/db");
    // A scratch table on the shared connection. Its statements are taken by running its methods
    // under traced, not from a builder.
    const db::ScratchTable t(db::DbConnection(), QStringLiteral("DanJu_4711_2"));
    const QString columns = QStringLiteral("ZJ_JE,ZJ_CNY");
    const QString source = QStringLiteral("单据视图");
    // The scratch table's statements as create, fill and the drops send them.
    c.traced(sub, QStringLiteral("ScratchTable::createStatement"), {}, [&] { t.create(columns, source); });
    c.traced(sub, QStringLiteral("ScratchTable::fillStatement"), {}, [&] {
        // The filter appends inList of two codes to a Where clause, which is why inList is
        // recorded as a part of the fill statement below.
        t.fill(columns, source, db::SqlText(QStringLiteral(" Where 管理处 In "), {}) + db::inList({ "01", "02" }));
    });
    c.part(sub, QStringLiteral("inList"), QStringLiteral("ScratchTable::fillStatement"));
    c.traced(sub, QStringLiteral("ScratchTable::dropStatement"), {}, [&] { t.drop(); });
    c.traced(sub, QStringLiteral("ScratchTable::dropOnCloseStatement"), {}, [&] { t.dropOnClose(); });
    const db::SqlDialect &d = c.dialect();
    // The monthly report's scratch tables, dropped by name when its window closes.
    for (const QString &prefix : { QStringLiteral("Danju"), QStringLiteral("QCB") })
        c.traced(sub, QStringLiteral("SqlDialect::dropScratchOnClose"), prefix, [&] {
            db::executeDirect(
                db::SqlText(d.dropScratchOnClose(prefix + QStringLiteral("_4711"))), QStringLiteral("删除临时表"));
        });
    // A writing transaction's bounded lock wait, and the connection's own wait put back after it.
    c.traced(sub, QStringLiteral("SqlDialect::setLockWait"), QStringLiteral("writing transaction"),
        [] { const db::Transaction writing(db::DbConnection(), std::chrono::milliseconds(3000)); });
    // The pattern holds %, _, [, ] and a backslash, so the entry shows how the dialect escapes
    // each one in a LIKE.
    c.add(sub, QStringLiteral("SqlDialect::likeContains"), {},
        db::SqlText(QStringLiteral("Select 姓名 From 员工档案 Where "))
            + d.likeContains(QStringLiteral("姓名"), "a%_[b]\\"));
    // Every dialect expression sits in one SELECT over 单据视图, so a single entry shows them all for
    // the edition.
    c.add(sub, QStringLiteral("SqlDialect::expressions"), {},
        db::SqlText(QStringLiteral("Select ") + d.monthIndex("ZJ_SKRQ") + ", " + d.yearIndex("ZJ_SKRQ") + ", "
            + d.billMonthIndex("ZJ_CNY") + ", " + d.left("ZJ_CNY", 4) + ", " + d.right("ZJ_CNY", 2) + ", "
            + d.yyyymm("ZJ_SKRQ") + ", " + d.yyyymmdd("ZJ_SKRQ") + ", " + d.ymdSlash("ZJ_SKRQ") + ", "
            + d.concat({ "楼编号", "'-'", "室" }) + ", " + d.len("室") + ", " + d.intToText("L_ID") + ", "
            + d.roundMoney("ZJ_JE*2") + ", " + d.quoteIdent("MI_CNY") + " From 单据视图"));
}

void catalogueServices(SqlCatalogue &c)
{
    const QString sub = QStringLiteral("services");
    const db::SqlDialect &d = c.dialect();
    c.add(sub, QStringLiteral("chargeCategoryQuery"), {}, chargeCategoryQuery());
    // A null QVariant and a real category are listed as separate variants.
    c.add(sub, QStringLiteral("chargeItemQuery"), QStringLiteral("null category"), chargeItemQuery(QVariant()));
    c.add(
        sub, QStringLiteral("chargeItemQuery"), QStringLiteral("category"), chargeItemQuery(QStringLiteral("物业费")));
    const QString post = QStringLiteral("0301");
    // A null post pointer and a pointer to "0301" give the department-only and the
    // department-and-post forms.
    c.add(sub, QStringLiteral("specialPermissionQuery"), QStringLiteral("department"),
        specialPermissionQuery(QStringLiteral("合同管理"), QStringLiteral("03"), nullptr));
    c.add(sub, QStringLiteral("specialPermissionQuery"), QStringLiteral("department and post"),
        specialPermissionQuery(QStringLiteral("合同管理"), QStringLiteral("03"), &post));
    c.add(sub, QStringLiteral("officeBuildingQuery"), {}, officeBuildingQuery(d, QStringLiteral("21")));
    c.add(sub, QStringLiteral("DepartmentTree::query"), QStringLiteral("by code"),
        DepartmentTree::query(DepartmentTree::ByCode));
    c.add(sub, QStringLiteral("DepartmentTree::query"), QStringLiteral("by display position"),
        DepartmentTree::query(DepartmentTree::ByDisplayPosition));
    // Two office kinds, each widened or not, give four variants such as "commercial,widened".
    for (const OfficeKind kind : { OfficeKind::Residential, OfficeKind::Commercial })
        for (const bool widened : { false, true })
            c.add(sub, QStringLiteral("departmentOfficeQuery"),
                QStringLiteral("%1,%2").arg(
                    kind == OfficeKind::Commercial ? "commercial" : "residential", widened ? "widened" : "department"),
                departmentOfficeQuery(d, kind, QStringLiteral("03"), widened));
}

void catalogueShell(SqlCatalogue &c)
{
    const QString sub = QStringLiteral("shell");
    // The login lookups, run with a sample employee code and password.
    c.add(sub, QStringLiteral("employeeQuery"), {}, shell::employeeQuery(QStringLiteral("1001"), QStringLiteral("pw")));
    c.add(sub, QStringLiteral("postQuery"), {}, shell::postQuery(QStringLiteral("1001")));
    c.add(sub, QStringLiteral("permissionQuery"), {},
        shell::permissionQuery(QStringLiteral("0301"), QStringLiteral("物业管理报表")));
}
