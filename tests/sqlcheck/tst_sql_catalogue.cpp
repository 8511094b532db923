// Writes every statement the client can send to SQL Server, for both editions, with the builder
// each comes from; tools/sqlcheck/check.js parses them with a T-SQL grammar.
#include "SqlCatalogue.h"

#include "platform/core/PlatformError.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QTest>

class SqlCatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stopsWithoutTheDriver();
    void writeCatalogue();
};

void SqlCatalogueTest::initTestCase()
{
    db::CurrentLogin() = db::LoginRecord::fromFields(
        { "1004", "经办人", "03", "合同管理部", "0301", "经理", "01", "职能部门", "01", "管理岗" });
}

namespace {

// A Qt SQL driver no installation has.
const QString missingDriver = QStringLiteral("QODBC_NOT_INSTALLED");

QJsonValue paramJson(const QVariant &v)
{
    if (v.isNull())
        return QJsonValue::Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble();
    default:
        return v.toString();
    }
}

bool save(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

// Without the engine's Qt driver a trace-only connection cannot tell how a statement would be sent (every
// one would read as sent with a scrollable cursor): the connection stays closed and says which driver is
// missing, and the catalogue stops on it instead of recording a cursor it cannot know.
void SqlCatalogueTest::stopsWithoutTheDriver()
{
    for (const auto kind : { db::SqlDialect::Kind::SqlServer2000, db::SqlDialect::Kind::SqlServer2005 }) {
        db::Connection connection(QStringLiteral("trace_without_driver"));
        QString error;
        QVERIFY(!connection.openTraceOnly(db::SqlDialect(kind), &error, missingDriver));
        QVERIFY(!connection.isOpen());
        QVERIFY(!connection.isTraceOnly());
        QVERIFY2(error.contains(missingDriver), qPrintable(error));

        try {
            SqlCatalogue c(kind, missingDriver);
            catalogueDatabase(c);
            QFAIL(qPrintable(QStringLiteral("recorded %1 statements without the driver").arg(c.entries().size())));
        } catch (const plat::PlatformError &e) {
            QVERIFY2(e.description().contains(missingDriver), qPrintable(e.description()));
        }
        QVERIFY(!db::DbConnection().isOpen());
    }
}

void SqlCatalogueTest::writeCatalogue()
{
    QByteArray statements;
    QMap<QString, QMap<QString, int>> counts; // subsystem → builder → entries
    QMap<QString, QMap<QString, QString>> parts; // subsystem → builder → within
    QSet<QString> labels;
    for (const auto kind : { db::SqlDialect::Kind::SqlServer2000, db::SqlDialect::Kind::SqlServer2005 }) {
        std::optional<SqlCatalogue> catalogue;
        try {
            catalogue.emplace(kind);
        } catch (const plat::PlatformError &e) {
            QFAIL(qPrintable(e.description()
                + QStringLiteral(". The catalogue records how each statement is sent, which only the driver knows: "
                                 "install it (libqt6sql6-odbc, scripts/setup)")));
        }
        SqlCatalogue &c = *catalogue;
        catalogueDatabase(c);
        catalogueServices(c);
        catalogueShell(c);
        catalogueCollectionRate(c);
        catalogueMonthly(c);
        catalogueReceipts(c);
        catalogueUnits(c);
        catalogueContracts(c);
        cataloguePayroll(c);
        cataloguePersonnel(c);
        for (const SqlCatalogue::Entry &e : c.entries()) {
            QVERIFY2(!e.text.sql.trimmed().isEmpty(), qPrintable(e.label));
            QVERIFY2(!labels.contains(e.edition + e.label), qPrintable(QStringLiteral("label twice: ") + e.label));
            labels.insert(e.edition + e.label);
            QJsonArray params;
            for (const QVariant &v : e.text.params)
                params.append(paramJson(v));
            // How a traced run sent it; null for a statement taken from its builder alone.
            const QJsonValue path = !e.sent                       ? QJsonValue()
                : e.sent->path == db::SentStatement::Path::Direct ? QJsonValue(QStringLiteral("direct"))
                                                                  : QJsonValue(QStringLiteral("prepared"));
            const QJsonValue forwardOnly = e.sent ? QJsonValue(e.sent->forwardOnly) : QJsonValue();
            const QJsonObject o { { "edition", e.edition }, { "subsystem", e.subsystem }, { "builder", e.builder },
                { "label", e.label }, { "sql", e.text.sql }, { "params", params }, { "path", path },
                { "forwardOnly", forwardOnly } };
            statements += QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
            ++counts[e.subsystem][e.builder];
        }
        for (const SqlCatalogue::Part &p : c.parts())
            parts[p.subsystem][p.builder] = p.within;
    }
    db::DbConnection().close();

    // The builders per subsystem: what check.js compares with the builders declared in src/.
    QByteArray builders;
    for (auto s = counts.cbegin(); s != counts.cend(); ++s)
        for (auto b = s.value().cbegin(); b != s.value().cend(); ++b)
            builders += QStringLiteral("%1\t%2\t%3 statements\n").arg(s.key(), b.key()).arg(b.value()).toUtf8();
    for (auto s = parts.cbegin(); s != parts.cend(); ++s)
        for (auto b = s.value().cbegin(); b != s.value().cend(); ++b)
            builders += (b.value().isEmpty() ? QStringLiteral("%1\t%2\tnothing on SQL Server\n").arg(s.key(), b.key())
                                             : QStringLiteral("%1\t%2\tpart of %3\n").arg(s.key(), b.key(), b.value()))
                            .toUtf8();

    const QString dir = QStringLiteral(ORV_SQLCHECK_DIR);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(save(dir + QStringLiteral("/sqlserver-statements.jsonl"), statements));
    QVERIFY(save(dir + QStringLiteral("/sqlserver-builders.txt"), builders));
    qInfo("%lld statements of %lld subsystems written to %s", qlonglong(labels.size()), qlonglong(counts.size()),
        qPrintable(dir));
}

QTEST_MAIN(SqlCatalogueTest)
#include "tst_sql_catalogue.moc"
