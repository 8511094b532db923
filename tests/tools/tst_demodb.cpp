// The demo database generator: deterministic, every table it owns filled, every relation
// resolved, every bill pattern the collection-rate and monthly reports tell apart present,
// and the demo logins as documented.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "DemoArea.h"
#include "DemoDatabase.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoGenerator.h"
#include "DemoOptions.h"
#include "reports/units/BoardQuery.h"
#include "reports/units/BoardWalk.h"
#include "reports/units/CustomerListing.h"
#include "reports/units/UnitCard.h"

using demodb::DemoGenerator;
using demodb::DemoOptions;

namespace {

// The databases the tests read: the demo on an ordinary day, on a leap day, on a day early in
// January (month arithmetic across the year), and a small estate of explicit counts.
struct Sample
{
    // Names both the QSQLITE connection and the file stem for the sample; bindDays also looks up
    // the sample's day by this key, so every query on a connection reads the dates of its own
    // estate.
    const char *key;
    // Parsed with Qt::ISODate wherever it is read, so it must stay YYYY-MM-DD; any other shape
    // yields an invalid QDate.
    const char *today;
    // The first three samples give 4 offices with 0 buildings and 0 units, the same shape
    // DemoOptions::parse yields when no counts are given (the "demo" row of parsesOptions_data
    // expects 4/0/0/4).
    int offices;
    int buildings;
    int units;
    // How many years of bills lie behind the sample's day; explicitCountsShapeTheEstate shows its
    // effect on the first bill month.
    int years;
};

// Order matters: samples[0] is read through the connection "demo" as the reference estate, and
// samples[3] through "counts" as the small one; initTestCase writes and opens every entry before
// any test runs.
const Sample samples[] = {
    { "demo", "2024-05-15", 4, 0, 0, 4 },
    { "leap-day", "2024-02-29", 4, 0, 0, 4 },
    { "early-january", "2025-01-03", 4, 0, 0, 4 },
    { "counts", "2024-05-15", 5, 2, 3, 2 },
};

// Copies only the estate's shape and day. Seed, commercial, contracts and staff stay at
// DemoOptions' defaults, so a caller that wants them changes the returned options before writing.
DemoOptions optionsFor(const Sample &sample, const QString &file)
{
    DemoOptions options;
    options.out = file;
    // An invalid string here leaves today invalid, and the generator's own checks decide what
    // happens then.
    options.today = QDate::fromString(QString::fromLatin1(sample.today), Qt::ISODate);
    options.offices = sample.offices;
    options.buildings = sample.buildings;
    options.units = sample.units;
    options.years = sample.years;
    return options;
}

// The smallest estate that still adds offices: one commercial step over the fewest residential
// buildings, units and years (several offices, the last with a building not filled up).
const Sample generatedSample { "generated", "2024-06-15", 4, 1, 1, 2 };
// Built once from the key. cleanupTestCase tests whether this connection exists to learn whether
// openGenerated ever ran.
const QString generatedConnection = QString::fromLatin1(generatedSample.key);

// A building's address as the board captions it, of 楼表's columns.
const QString buildingAddress = QStringLiteral(
    "coalesce(地址1, '') || coalesce(字1, '') || coalesce(地址2, '') || coalesce(字2, '') || coalesce(地址3, '')"
    " || coalesce(字3, '') || coalesce(地址4, '') || coalesce(字4, '')");

} // namespace

// Every database the tests read is written once in initTestCase and opened under its sample's key;
// later tests only query those connections by name, or write their own extra files into m_dir and
// remove their connection when done.
class DemoDbTest : public QObject
{
    Q_OBJECT

private slots:
    // Writes and opens every sample; any failure stops the whole run, because the later slots all
    // read these connections.
    void initTestCase();
    // Releases the sample connections, and the generated estate only if a test opened it.
    void cleanupTestCase();

    void sameSeedAndDayGiveSameDatabase();
    void seedChangesTheData();
    void ownedTableIsFilled_data();
    void ownedTableIsFilled();
    void foreignKeyResolves_data();
    void foreignKeyResolves();
    void billPatternOccurs_data();
    void billPatternOccurs();
    void contractPatternOccurs_data();
    void contractPatternOccurs();
    void invariantHolds_data();
    void invariantHolds();
    void paymentBalancesAgreeWithPayments_data();
    void paymentBalancesAgreeWithPayments();
    void demoLoginOffersPosts_data();
    void demoLoginOffersPosts();
    void listedLoginsLogIn();
    void specialPermission_data();
    void specialPermission();
    void departmentOffices_data();
    void departmentOffices();
    void explicitCountsShapeTheEstate();
    void parsesOptions_data();
    void parsesOptions();
    void extraContractsLeaveTheDemoAlone();
    void refusesMissingFolder();
    void replacesExistingFile();
    void extraStaffHaveCategoriesAndContracts();
    void generatedOfficesShowLikeTheNamedOnes();
    void generatedLeasesShowLikeTheNamedOnes();

private:
    // Empty on success; otherwise the DemoError message, so callers can compare the result with
    // QString() or show it in QVERIFY2.
    QString write(const DemoOptions &options);
    // Static and read-only: turns a whole database into text lines that can be compared.
    static QStringList dump(const QString &connection);
    // Prepares and runs the statement with the sample's day bound; returns the driver's error
    // text, or empty when the statement ran.
    static QString bindDays(QSqlQuery &query, const QString &connection, const QString &sql);
    // Returns the first column of every row as text; a prepare or exec failure comes back as a
    // single "error: …" entry, so a comparison against the expected list fails and shows the
    // driver's message.
    QStringList column(const QString &connection, const QString &sql, const QVariantList &values = {});
    // Writes the generated estate on first use only; afterwards it just reports that the
    // connection exists.
    bool openGenerated();

    // Holds every SQLite file the tests write. QTemporaryDir removes it, with its contents, when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    // Writes and opens the --commercial estate that openGenerated uses, and supplies the folder
    // its file goes in.
    DemoDatabase m_generated;
};

QString DemoDbTest::write(const DemoOptions &options)
{
    // The generator reports failures by throwing DemoError; any other exception is not caught and
    // would end the test run.
    try {
        DemoGenerator(options).run();
    } catch (const demodb::DemoError &error) {
        return error.message();
    }
    return QString();
}

void DemoDbTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The QVERIFYs inside the loop return from initTestCase at the first failure, so the samples
    // after it stay unwritten and unopened.
    for (const Sample &sample : samples) {
        const QString file = m_dir.filePath(QString::fromLatin1(sample.key) + QStringLiteral(".sqlite"));
        const QString failure = write(optionsFor(sample, file));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The connection name is the sample key, which is how every data function later picks the
        // estate a row runs against.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QString::fromLatin1(sample.key));
        db.setDatabaseName(file);
        QVERIFY(db.open());
    }
}

void DemoDbTest::cleanupTestCase()
{
    // Each connection is closed before removeDatabase; only temporaries refer to it here, so Qt
    // finds no handle still in use.
    for (const Sample &sample : samples) {
        QSqlDatabase::database(QString::fromLatin1(sample.key)).close();
        QSqlDatabase::removeDatabase(QString::fromLatin1(sample.key));
    }
    // The generated estate is opened as DbConnection too (see openGenerated), hence the
    // DemoDatabase::close() beside removing the named connection.
    if (QSqlDatabase::contains(generatedConnection)) {
        QSqlDatabase::database(generatedConnection).close();
        QSqlDatabase::removeDatabase(generatedConnection);
        DemoDatabase::close();
    }
}

// The estate with the offices --commercial adds, written once for the tests that read it: open as
// DbConnection, for the windows' own queries, and as the connection "generated".
bool DemoDbTest::openGenerated()
{
    // Both generated-estate tests call this; the second one reuses the file and connection the
    // first one made.
    if (QSqlDatabase::contains(generatedConnection))
        return true;
    // The file goes in m_generated's folder, not m_dir, so DemoDatabase owns where it lives.
    DemoOptions options = optionsFor(generatedSample, m_generated.filePath(QStringLiteral("generated.sqlite")));
    // Asks the generator for the extra offices that the two generated* tests compare with offices
    // 21, 22 and 23.
    options.commercial = 1;
    // A failure here returns before the named connection is added, so the next call tries again
    // from the start.
    if (!m_generated.open(options))
        return false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), generatedConnection);
    db.setDatabaseName(options.out);
    return db.open();
}

// First the schema objects as "type name sql", then every table's rows in rowid order. Two
// databases dump equal only if they have the same objects, the same rows in the same order, and
// the same stored types.
QStringList DemoDbTest::dump(const QString &connection)
{
    QStringList lines;
    QSqlDatabase db = QSqlDatabase::database(connection);
    QSqlQuery objects(db);
    // Sorting by type and name keeps the lines independent of the order in which the generator
    // created tables, views and indexes.
    objects.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    QStringList tables;
    while (objects.next()) {
        lines << objects.value(0).toString() + u' ' + objects.value(1).toString() + u' ' + objects.value(2).toString();
        if (objects.value(0).toString() == QLatin1String("table"))
            tables << objects.value(1).toString();
    }
    for (const QString &table : tables) {
        QSqlQuery rows(db);
        // Ordering by rowid compares rows in the order they were inserted, so two files holding
        // the same rows in a different order count as different.
        rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.next()) {
            QString line = table;
            for (int i = 0; i < rows.record().count(); ++i) {
                const QVariant value = rows.value(i);
                // Each value is written as its Qt type name, a colon and its text, and NULL as
                // NULL, so the integer 5 and the text "5" give different lines.
                line += u'|'
                    + (value.isNull() ? QStringLiteral("NULL")
                                      : QString::fromLatin1(value.typeName()) + u':' + value.toString());
            }
            lines << line;
        }
    }
    return lines;
}

QStringList DemoDbTest::column(const QString &connection, const QString &sql, const QVariantList &values)
{
    // Runs on the named connection; an unknown name gives an invalid database, and prepare then
    // fails with its error text.
    QSqlQuery query(QSqlDatabase::database(connection));
    if (!query.prepare(sql))
        return { QStringLiteral("error: ") + query.lastError().text() };
    // Values bind in the order of the statement's "?" placeholders.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return { QStringLiteral("error: ") + query.lastError().text() };
    QStringList result;
    // Only the first column is kept, converted to text; count(*) results therefore come back as
    // strings such as "0".
    while (query.next())
        result << query.value(0).toString();
    return result;
}

// Fills the named day placeholders :T (today), :M (its month), :Y (its year) of a statement.
QString DemoDbTest::bindDays(QSqlQuery &query, const QString &connection, const QString &sql)
{
    // Stays a null QDate for a connection that is not among the samples; bindDays is only called
    // with rows built from the samples' keys.
    QDate today;
    for (const Sample &sample : samples) {
        if (connection == QLatin1String(sample.key))
            today = QDate::fromString(QString::fromLatin1(sample.today), Qt::ISODate);
    }
    if (!query.prepare(sql))
        return query.lastError().text();
    // A placeholder is bound only when the statement contains it, so statements without day
    // placeholders run with nothing bound.
    if (sql.contains(QLatin1String(":T")))
        query.bindValue(QStringLiteral(":T"), demodb::isoDate(today));
    // :M is compared with ZJ_CNY, which the patterns also compare with strftime('%Y%m', …), so it
    // must be the month as yyyyMM, e.g. 202405 for 2024-05-15.
    if (sql.contains(QLatin1String(":M")))
        query.bindValue(QStringLiteral(":M"), demodb::monthText(demodb::monthIndex(today)));
    // Bound as an integer, so statements can compute with it, as ":Y - 1" does in the office 21
    // pattern.
    if (sql.contains(QLatin1String(":Y")))
        query.bindValue(QStringLiteral(":Y"), today.year());
    // On success the query is left positioned before its first row; the callers then call next()
    // and read column 0.
    if (!query.exec())
        return query.lastError().text();
    return QString();
}

void DemoDbTest::sameSeedAndDayGiveSameDatabase()
{
    // Written from samples[0] with the default seed and the same day, into a second file.
    const QString again = m_dir.filePath(QStringLiteral("again.sqlite"));
    QCOMPARE(write(optionsFor(samples[0], again)), QString());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("again"));
        db.setDatabaseName(again);
        QVERIFY(db.open());
        const QStringList first = dump(QStringLiteral("demo"));
        // Requires a large dump, so that two empty or nearly empty files cannot pass as equal.
        QVERIFY(first.size() > 10000);
        // The comparison is line by line, so one changed value, stored type or row order shows as
        // a differing line.
        QCOMPARE(dump(QStringLiteral("again")), first);
        db.close();
    }
    // Removed only after the block has destroyed db; removing a connection while a QSqlDatabase
    // handle is still alive makes Qt warn that it is still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("again"));
}

void DemoDbTest::seedChangesTheData()
{
    DemoOptions options = optionsFor(samples[0], m_dir.filePath(QStringLiteral("seeded.sqlite")));
    // Any seed other than the default one; the test only needs some line to differ from the "demo"
    // dump.
    options.seed = 7;
    QCOMPARE(write(options), QString());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seeded"));
        db.setDatabaseName(options.out);
        QVERIFY(db.open());
        // Passes on any difference at all, so it proves only that the seed reaches the data, not
        // how much of it changes.
        QVERIFY(dump(QStringLiteral("seeded")) != dump(QStringLiteral("demo")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seeded"));
}

void DemoDbTest::ownedTableIsFilled_data()
{
    QTest::addColumn<QString>("table");
    // One row per table that a generator area owns; the row is named "area: table", and each row
    // checks that table in every sample.
    for (const auto &area : DemoGenerator::areas()) {
        for (const QString &table : area->tables())
            QTest::addRow("%s: %s", qPrintable(area->name()), qPrintable(table)) << table;
    }
}

void DemoDbTest::ownedTableIsFilled()
{
    QFETCH(QString, table);
    for (const Sample &sample : samples) {
        // An "error: …" entry from column() has toInt() 0 and fails the check below, with the
        // message showing the sample key and what came back.
        const QStringList count
            = column(QString::fromLatin1(sample.key), QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
        QVERIFY2(count.size() == 1 && count.first().toInt() > 0,
            qPrintable(QString::fromLatin1(sample.key) + u' ' + count.join(u',')));
    }
}

void DemoDbTest::foreignKeyResolves_data()
{
    // The rows are built from each sample's own schema at data time, so a new foreign key is
    // tested without touching this code.
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("sql");
    // Every relation the schema documents, read from the schema itself.
    for (const Sample &sample : samples) {
        const QString connection = QString::fromLatin1(sample.key);
        // Skips SQLite's internal tables such as sqlite_sequence, which declare no relations of
        // the demo.
        const QStringList tables = column(connection,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"
                           " AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        for (const QString &table : tables) {
            QSqlQuery keys(QSqlDatabase::database(connection));
            keys.exec(QStringLiteral(
                "SELECT id, \"table\", \"from\", \"to\" FROM pragma_foreign_key_list('%1') ORDER BY id, seq")
                          .arg(table));
            struct Key
            {
                QString parent;
                QStringList from;
                QStringList to;
            };
            // A std::map so the keys come out in id order, which keeps the row names stable from
            // run to run.
            std::map<int, Key> byId;
            while (keys.next()) {
                // operator[] creates the entry at the first column of a key; the following columns
                // of that key append to it.
                Key &key = byId[keys.value(0).toInt()];
                key.parent = keys.value(1).toString();
                key.from << keys.value(2).toString();
                key.to << keys.value(3).toString();
            }
            for (const auto &[id, key] : byId) {
                QStringList present;
                QStringList match;
                for (int i = 0; i < key.from.size(); ++i) {
                    // NULL and '' refer to nothing.
                    present << QStringLiteral("c.\"%1\" IS NOT NULL AND c.\"%1\" <> ''").arg(key.from[i]);
                    match << QStringLiteral("p.\"%1\" = c.\"%2\"").arg(key.to[i], key.from[i]);
                }
                // For a one-column key from a of table T to b of parent P this reads: SELECT
                // count(*) FROM "T" c WHERE c."a" IS NOT NULL AND c."a" <> '' AND NOT EXISTS
                // (SELECT 1 FROM "P" p WHERE p."b" = c."a").
                const QString sql = QStringLiteral("SELECT count(*) FROM \"%1\" c WHERE %2 AND NOT EXISTS"
                                                   " (SELECT 1 FROM \"%3\" p WHERE %4)")
                                        .arg(table, present.join(QStringLiteral(" AND ")), key.parent,
                                            match.join(QStringLiteral(" AND ")));
                QTest::addRow("%s: %s.%s -> %s.%s", sample.key, qPrintable(table), qPrintable(key.from.join(u',')),
                    qPrintable(key.parent), qPrintable(key.to.join(u',')))
                    << connection << sql;
            }
        }
    }
}

void DemoDbTest::foreignKeyResolves()
{
    QFETCH(QString, connection);
    QFETCH(QString, sql);
    // Passes only on the single text "0"; an SQL error comes back as "error: …" and fails, showing
    // its text.
    QCOMPARE(column(connection, sql), QStringList { QStringLiteral("0") });
}

// Three groups of statements, each counting rows that must exist. The bill patterns are WHERE
// clauses on WYZJ and get a prefix below; the office-month and estate patterns are whole
// statements.
void DemoDbTest::billPatternOccurs_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("sql");
    // The name labels the test row; where is appended to "SELECT count(*) FROM WYZJ WHERE ".
    struct Pattern
    {
        const char *name;
        const char *where;
    };
    // Each names bills a collection-rate or monthly-report measure treats in its own way.
    const Pattern patterns[] = {
        { "collected in the bill month", "strftime('%Y%m', ZJ_SKRQ) = ZJ_CNY" },
        { "collected later in the bill's year",
            "strftime('%Y%m', ZJ_SKRQ) > ZJ_CNY AND substr(ZJ_SKRQ, 1, 4) = substr(ZJ_CNY, 1, 4)" },
        { "collected in a later year", "substr(ZJ_SKRQ, 1, 4) > substr(ZJ_CNY, 1, 4)" },
        { "prepaid", "strftime('%Y%m', ZJ_SKRQ) < ZJ_CNY" },
        { "January bill prepaid in December",
            "substr(ZJ_CNY, 5, 2) = '01' AND substr(ZJ_SKRQ, 6, 2) = '12'"
            " AND CAST(substr(ZJ_SKRQ, 1, 4) AS INTEGER) + 1 = CAST(substr(ZJ_CNY, 1, 4) AS INTEGER)" },
        { "bill of a coming month paid by today", "ZJ_CNY > :M AND ZJ_SKRQ <= :T" },
        { "never collected", "ZJ_SKRQ IS NULL AND ZJ_CNY <= :M" },
        { "refunded in the month collected", "strftime('%Y%m', ZJ_TKRQ) = strftime('%Y%m', ZJ_SKRQ)" },
        { "refunded in a later month of the year",
            "strftime('%Y%m', ZJ_TKRQ) > strftime('%Y%m', ZJ_SKRQ) AND substr(ZJ_TKRQ, 1, 4) = substr(ZJ_SKRQ, 1, 4)" },
        { "refunded in the next year", "substr(ZJ_TKRQ, 1, 4) > substr(ZJ_SKRQ, 1, 4)" },
        { "prepaid and refunded", "strftime('%Y%m', ZJ_SKRQ) < ZJ_CNY AND ZJ_TKRQ IS NOT NULL" },
        { "changed in the bill month", "strftime('%Y%m', ZJ_BDRQ) = ZJ_CNY" },
        { "changed after the bill month", "strftime('%Y%m', ZJ_BDRQ) > ZJ_CNY" },
        { "March bill changed in December before",
            "substr(ZJ_CNY, 5, 2) = '03' AND substr(ZJ_BDRQ, 6, 2) = '12'"
            " AND CAST(substr(ZJ_BDRQ, 1, 4) AS INTEGER) + 1 = CAST(substr(ZJ_CNY, 1, 4) AS INTEGER)" },
        { "early end entered after it took effect", "strftime('%Y%m', ZJ_TZRQ) > strftime('%Y%m', ZJ_JZRQ)" },
        { "early end entered before it took effect", "strftime('%Y%m', ZJ_TZRQ) < strftime('%Y%m', ZJ_JZRQ)" },
        { "bill after the early end, collected",
            "ZJ_TZRQ IS NOT NULL AND ZJ_CNY >= strftime('%Y%m', ZJ_JZRQ) AND ZJ_SKRQ IS NOT NULL" },
        { "bill before the early end", "ZJ_TZRQ IS NOT NULL AND ZJ_CNY < strftime('%Y%m', ZJ_JZRQ)" },
        { "early end without the entry date", "ZJ_JZRQ IS NOT NULL AND ZJ_TZRQ IS NULL" },
        { "entry date without the early end", "ZJ_TZRQ IS NOT NULL AND ZJ_JZRQ IS NULL" },
        { "zero amount", "ZJ_JE = 0" },
        { "credit", "ZJ_JE < 0" },
        { "contract bill", "合同编号 IS NOT NULL" },
        { "renter's parking bill", "DJ_ID IS NOT NULL AND ZJ_LX = '21' AND FWXZ_DH = '04'" },
        { "owner's parking bill", "CW_ID IS NOT NULL AND ZJ_LX = '21' AND FWXZ_DH = '04'" },
        { "collected today without a form (NULL)",
            "ZJ_SKRQ = :T AND 票据入库单编号 IS NULL AND 发票号码 IS NULL AND (合同编号 IS NOT NULL OR DJ_ID IS NOT "
            "NULL)" },
        { "collected today without a form ('')",
            "ZJ_SKRQ = :T AND 票据入库单编号 = '' AND 发票号码 = '' AND 合同编号 IS NOT NULL" },
        { "collected today with a form", "ZJ_SKRQ = :T AND 发票号码 <> '' AND 合同编号 IS NOT NULL" },
        { "collected in the last five days without a form",
            "ZJ_SKRQ >= date(:T, '-5 day') AND ZJ_SKRQ < :T AND coalesce(发票号码, '') = '' AND 合同编号 IS NOT NULL" },
        { "contract bill refunded today", "ZJ_TKRQ = :T AND 合同编号 IS NOT NULL" },
        { "parking bill refunded today", "ZJ_TKRQ = :T AND DJ_ID IS NOT NULL" },
    };
    // "Collected above its receivable" sums an office month's bills two ways. Receivable keeps
    // bills changed in or before their month, with no early end or with both early-end dates set
    // and one of them after the month. Collected keeps bills paid by the month's end and not
    // refunded by then. Example: 1000 receivable against 1210 collected is a month over 100 %.
    const char *const officeMonths[][2] = {
        // collections above the receivable: a rate over 100 %
        { "office month collected above its receivable",
            "SELECT count(*) FROM (SELECT 管理处, ZJ_CNY,"
            " sum(CASE WHEN (ZJ_BDRQ IS NULL OR strftime('%Y%m', ZJ_BDRQ) <= ZJ_CNY) AND ((ZJ_JZRQ IS NULL AND ZJ_TZRQ "
            "IS NULL)"
            " OR (ZJ_JZRQ IS NOT NULL AND ZJ_TZRQ IS NOT NULL AND (strftime('%Y%m', ZJ_TZRQ) > ZJ_CNY"
            " OR strftime('%Y%m', ZJ_JZRQ) > ZJ_CNY))) THEN ZJ_JE ELSE 0 END) AS receivable,"
            " sum(CASE WHEN strftime('%Y%m', ZJ_SKRQ) <= ZJ_CNY AND (ZJ_TKRQ IS NULL OR strftime('%Y%m', ZJ_TKRQ) > "
            "ZJ_CNY)"
            " THEN ZJ_JE ELSE 0 END) AS collected FROM 单据视图 WHERE ZJ_CNY <= :M GROUP BY 管理处, ZJ_CNY)"
            " WHERE collected > receivable AND receivable > 0" },
        // a month without bills between an office's first and last bill month
        { "office month without bills",
            "SELECT count(*) FROM (SELECT 管理处, count(DISTINCT ZJ_CNY) AS months,"
            " (CAST(substr(max(ZJ_CNY), 1, 4) AS INTEGER) * 12 + CAST(substr(max(ZJ_CNY), 5, 2) AS INTEGER))"
            " - (CAST(substr(min(ZJ_CNY), 1, 4) AS INTEGER) * 12 + CAST(substr(min(ZJ_CNY), 5, 2) AS INTEGER)) + 1 AS "
            "span"
            " FROM 单据视图 GROUP BY 管理处) WHERE months < span" },
        { "commercial bill through the contract's first unit",
            "SELECT count(*) FROM 商用_单据视图 v JOIN WYZJ ON WYZJ.ZJ_ID = v.ZJ_ID WHERE WYZJ.合同编号 IS NOT NULL" },
        // The monthly report's drill-down lists of office 21.
        { "office 21 bill of last year collected in the report month",
            "SELECT count(*) FROM 商用_单据视图 WHERE 管理处 = '21'"
            " AND CAST(substr(ZJ_CNY, 1, 4) AS INTEGER) = :Y - 1 AND strftime('%Y%m', ZJ_SKRQ) = :M" },
        { "office 21 renter's parking bill of the report month",
            "SELECT count(*) FROM WYZJ w JOIN 车位申请登记表 r ON r.登记ID = w.DJ_ID"
            " WHERE r.管理处 = '21' AND w.ZJ_CNY = :M" },
        { "office 21 owner's parking bill of the report month",
            "SELECT count(*) FROM WYZJ w JOIN 车位产权 p ON p.ID = w.CW_ID JOIN 车位说明表 s ON s.ID = p.车位ID"
            " WHERE s.管理处 = '21' AND w.ZJ_CNY = :M" },
    };
    // The units board and the customer listing: estate and charge standards they tell apart.
    const char *const estatePatterns[][2] = {
        { "office 21 current unit without floor area",
            "SELECT count(*) FROM 室表 s JOIN 楼表 l ON l.L_ID = s.L_ID WHERE l.管理处 = '21' AND s.建筑面积 IS NULL"
            " AND (s.结束日期 IS NULL OR s.结束日期 > :T) AND (l.终止日期 IS NULL OR l.终止日期 > :T)" },
        { "office 21 current buildings numbered 9 and 10",
            "SELECT count(DISTINCT 楼编号) = 2 FROM 楼表 WHERE 管理处 = '21' AND 楼编号 IN ('9', '10')"
            " AND (开始日期 IS NULL OR 开始日期 <= :T) AND (终止日期 IS NULL OR 终止日期 > :T)" },
        { "lease without charge standards",
            "SELECT count(*) FROM 合同信息 c WHERE NOT EXISTS (SELECT 1 FROM 合同收费标准设置 s WHERE s.合同编号 = c.合同编号)" },
        { "contract with several items at a non-zero fixed amount",
            "SELECT count(*) FROM (SELECT 合同编号 FROM 合同收费标准设置 WHERE 固定金额 <> 0 GROUP BY 合同编号"
            " HAVING count(DISTINCT 收费项目代号) > 1)" },
        { "standard with a fixed amount of 0", "SELECT count(*) FROM 合同收费标准设置 WHERE 固定金额 = 0" },
        { "standard without a fixed amount", "SELECT count(*) FROM 合同收费标准设置 WHERE 固定金额 IS NULL" },
        { "standard without an end date", "SELECT count(*) FROM 合同收费标准设置 WHERE 终止日期 IS NULL" },
        { "price 10 to 12 over two periods",
            "SELECT count(*) FROM 合同收费标准设置 a JOIN 合同收费标准设置 b ON a.合同编号 = b.合同编号"
            " AND a.收费项目代号 = b.收费项目代号 AND a.终止日期 < b.起始日期 WHERE a.单价 = 10 AND b.单价 = 12" },
        { "price 12 to 9 over two periods",
            "SELECT count(*) FROM 合同收费标准设置 a JOIN 合同收费标准设置 b ON a.合同编号 = b.合同编号"
            " AND a.收费项目代号 = b.收费项目代号 AND a.终止日期 < b.起始日期 WHERE a.单价 = 12 AND b.单价 = 9" },
        { "price 10 to 10 over two periods",
            "SELECT count(*) FROM 合同收费标准设置 a JOIN 合同收费标准设置 b ON a.合同编号 = b.合同编号"
            " AND a.收费项目代号 = b.收费项目代号 AND a.终止日期 < b.起始日期 WHERE a.单价 = 10 AND b.单价 = 10" },
        { "price 0 to 35 over two periods",
            "SELECT count(*) FROM 合同收费标准设置 a JOIN 合同收费标准设置 b ON a.合同编号 = b.合同编号"
            " AND a.收费项目代号 = b.收费项目代号 AND a.终止日期 < b.起始日期 WHERE a.单价 = 0 AND b.单价 = 35" },
        { "standard charged by the day", "SELECT count(*) = 1 FROM 合同收费标准设置 WHERE 按天计费 = 1" },
        { "standard charged by quantity", "SELECT count(*) = 1 FROM 合同收费标准设置 WHERE 按数量 = 1" },
        { "standard charged by area", "SELECT count(*) = 1 FROM 合同收费标准设置 WHERE 按面积 = 1" },
        { "standard charged by meter reading", "SELECT count(*) = 1 FROM 合同收费标准设置 WHERE 按抄见数 = 1" },
        { "standard charged by fixed amount",
            "SELECT count(*) FROM 合同收费标准设置 WHERE 按天计费 = 0 AND 按数量 = 0 AND 按面积 = 0 AND 按抄见数 = 0" },
        { "lease started in the current month",
            "SELECT count(*) FROM 合同信息 WHERE strftime('%Y%m', 起租日期) = :M" },
        { "item names are those of SetupSFXM",
            "SELECT count(*) = 0 FROM 合同收费标准设置 s JOIN SetupSFXM x ON x.DH = s.收费项目代号 WHERE s.收费项目名称 <> x.XM" },
        // The customer listing of this month: a contract's first row with the item of the row before it,
        // which belongs to another contract.
        { "listing rows of two contracts in a row with the same item",
            "WITH r AS (SELECT row_number() OVER (ORDER BY s.层次, c.合同编号, t.收费项目名称, t.起始日期) AS n,"
            " c.合同编号 AS k, t.收费项目名称 AS item FROM 合同信息 c LEFT JOIN 合同收费标准设置 t ON c.合同编号 = t.合同编号"
            " JOIN (SELECT 合同ID, MIN(单元ID) AS S_ID FROM 合同单元信息 GROUP BY 合同ID) h ON c.ID = h.合同ID"
            " JOIN 室表 s ON s.S_ID = h.S_ID WHERE strftime('%Y%m', c.起租日期) <= :M)"
            " SELECT count(*) FROM r a JOIN r b ON b.n = a.n + 1 WHERE a.k <> b.k AND a.item = b.item" },
        { "item name shared by two contracts",
            "SELECT count(*) FROM (SELECT 收费项目名称 FROM 合同收费标准设置 GROUP BY 收费项目名称"
            " HAVING count(DISTINCT 合同编号) > 1)" },
    };
    // Every pattern runs against every sample, with the row named "key: pattern", so a pattern
    // that holds on the ordinary day but not on the leap day or in early January shows which
    // estate lacks it.
    for (const Sample &sample : samples) {
        const QString connection = QString::fromLatin1(sample.key);
        for (const auto &estatePattern : estatePatterns)
            QTest::addRow("%s: %s", sample.key, estatePattern[0]) << connection << QString::fromUtf8(estatePattern[1]);
        for (const Pattern &pattern : patterns)
            QTest::addRow("%s: %s", sample.key, pattern.name)
                << connection << QStringLiteral("SELECT count(*) FROM WYZJ WHERE ") + QString::fromUtf8(pattern.where);
        for (const auto &officeMonth : officeMonths)
            QTest::addRow("%s: %s", sample.key, officeMonth[0]) << connection << QString::fromUtf8(officeMonth[1]);
    }
}

// One row per statement of the data function; the day placeholders are filled for the row's sample
// before the statement runs.
void DemoDbTest::billPatternOccurs()
{
    QFETCH(QString, connection);
    QFETCH(QString, sql);
    QSqlQuery query(QSqlDatabase::database(connection));
    const QString failure = bindDays(query, connection, sql);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Every statement is an aggregate and yields exactly one row; its first value must be
    // positive.
    QVERIFY(query.next());
    QVERIFY2(query.value(0).toInt() > 0, "no such bill");
}

// Covers the contract register, the payroll, the employee roster, the personnel statistics and the
// payment views. Every statement counts what must exist, and bindDays fills its day placeholders.
void DemoDbTest::contractPatternOccurs_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("sql");
    struct Pattern
    {
        const char *name;
        const char *sql;
    };
    // Each names contracts or instalments a listing of the contract register tells apart.
    const char *const registerContract
        = "SELECT count(*) FROM 合同信息 c JOIN 合同类型 t ON t.合同类型编号 = c.合同类型"
          " WHERE t.合同类型 <> '租赁合同' AND ";
    // Day windows follow SQLite date arithmetic. For 2024-05-15, "ended early" needs an end on or
    // after 2024-02-15, and "ending within 60 days" means up to 2024-07-14.
    const Pattern contractPatterns[] = {
        { "in force", "c.合同状态 = '履行中'" },
        { "signing", "c.合同状态 = '签约中'" },
        { "approved", "c.合同状态 = '审批通过'" },
        { "signed", "c.合同状态 = '签约完成'" },
        { "fulfilled", "c.合同状态 = '履行完成'" },
        { "ended early (中止)", "c.合同状态 = '中止' AND c.合同中止日期 >= date(:T, '-3 month')" },
        { "ended early (已中止)", "c.合同状态 = '已中止' AND c.合同中止日期 >= date(:T, '-3 month')" },
        { "fulfilled in recent months", "c.合同状态 = '履行完成' AND c.合同生效日期 >= date(:T, '-6 month')" },
        { "in force past its end", "c.合同状态 = '履行中' AND c.合同终止日期 < :T" },
        { "in force ending within 60 days",
            "c.合同状态 = '履行中' AND c.合同终止日期 >= :T AND c.合同终止日期 <= date(:T, '+60 day')" },
        { "in force ending later", "c.合同状态 = '履行中' AND c.合同终止日期 > date(:T, '+60 day')" },
        { "of the contract department 0104", "c.对应部门 = '0104'" },
        { "of 0101", "c.对应部门 = '0101'" },
        { "of 02", "c.对应部门 = '02'" },
        { "without a department", "c.对应部门 = ''" },
        { "service contract", "c.合同类型 = '02'" },
        { "purchase contract", "c.合同类型 = '03'" },
        { "works contract", "c.合同类型 = '04'" },
        { "renewed by a listed contract", "c.对应续约合同编号 IN (SELECT 合同编号 FROM 合同信息)" },
        { "payable with an open instalment overdue",
            "t.合同类别 = '付款合同' AND c.合同状态 = '履行中' AND c.合同编号 IN"
            " (SELECT 合同编号 FROM 合同付款计划表 WHERE 余额 > 0 AND 付款日期 < :T)" },
        { "payable with an open instalment within 60 days",
            "t.合同类别 = '付款合同' AND c.合同状态 = '履行中' AND c.合同编号 IN (SELECT 合同编号 FROM 合同付款计划表"
            " WHERE 余额 > 0 AND 付款日期 >= :T AND 付款日期 <= date(:T, '+60 day'))" },
        { "payable with an open instalment only later",
            "t.合同类别 = '付款合同' AND c.合同状态 = '履行中' AND c.合同编号 IN (SELECT 合同编号 FROM 合同付款计划表"
            " WHERE 余额 > 0 AND 付款日期 > date(:T, '+60 day')) AND c.合同编号 NOT IN (SELECT 合同编号 FROM"
            " 合同付款计划表 WHERE 余额 > 0 AND 付款日期 <= date(:T, '+60 day'))" },
        { "payable with a settled instalment",
            "t.合同类别 = '付款合同' AND c.合同编号 IN (SELECT 合同编号 FROM 合同付款计划表 WHERE 余额 = 0)" },
        { "receivable with an open instalment overdue",
            "t.合同类别 = '收款合同' AND c.合同状态 = '履行中' AND c.合同编号 IN"
            " (SELECT 合同编号 FROM 合同收款计划表 WHERE 余额 > 0 AND 收款日期 < :T)" },
        { "receivable with an open instalment within 60 days",
            "t.合同类别 = '收款合同' AND c.合同状态 = '履行中' AND c.合同编号 IN (SELECT 合同编号 FROM 合同收款计划表"
            " WHERE 余额 > 0 AND 收款日期 >= :T AND 收款日期 <= date(:T, '+60 day'))" },
        { "receivable with an open instalment later",
            "t.合同类别 = '收款合同' AND c.合同编号 IN (SELECT 合同编号 FROM 合同收款计划表"
            " WHERE 余额 > 0 AND 收款日期 > date(:T, '+60 day'))" },
        { "receivable with a settled instalment",
            "t.合同类别 = '收款合同' AND c.合同编号 IN (SELECT 合同编号 FROM 合同收款计划表 WHERE 余额 = 0)" },
    };
    // Some statements turn a count into a shortage: "count(*) - 1" is positive only for two or
    // more classless items. "13 - count(DISTINCT 年月)" covers the 13 months from start of month −13
    // to −1 (2023-04 to 2024-04 for 2024-05-15) and is positive when one has no sheet.
    const Pattern otherPatterns[] = {
        { "pay class with items not consecutive in code order",
            "SELECT count(*) FROM 工资项目 a, 工资项目 b, 工资项目 c WHERE a.分类编号 = c.分类编号"
            " AND (b.分类编号 IS NULL OR b.分类编号 <> a.分类编号)"
            " AND printf('%03d', length(a.项目编号)) || a.项目编号 < printf('%03d', length(b.项目编号)) || b.项目编号"
            " AND printf('%03d', length(b.项目编号)) || b.项目编号 < printf('%03d', length(c.项目编号)) || c.项目编号" },
        { "two classless pay items", "SELECT count(*) - 1 FROM 工资项目 WHERE 分类编号 IS NULL" },
        { "pay item \"2\" before \"10\"", "SELECT count(*) FROM 工资项目 WHERE 项目编号 IN ('2', '10')" },
        { "second December payroll sheet",
            "SELECT count(*) FROM (SELECT 年月 FROM 工资单 WHERE substr(年月, 5, 2) = '12' GROUP BY 年月"
            " HAVING count(*) = 2)" },
        { "a month a year ago without a payroll sheet",
            "SELECT 13 - count(DISTINCT 年月) FROM 工资单 WHERE 年月 >= strftime('%Y%m', date(:T, 'start of month',"
            " '-13 month')) AND 年月 <= strftime('%Y%m', date(:T, 'start of month', '-1 month'))" },
        { "payroll sheet of the current month", "SELECT count(*) FROM 工资单 WHERE 年月 = :M" },
        { "employee paid under two departments in one sheet",
            "SELECT count(*) FROM (SELECT p.员工编号 FROM 工资单明细 d JOIN 工资单项目明细 p ON p.明细ID = d.明细ID"
            " GROUP BY p.员工编号, d.工资单编号 HAVING count(DISTINCT d.部门编号) > 1)" },
        { "a raise during the range",
            "SELECT count(*) FROM 工资单项目明细 a JOIN 工资单项目明细 b ON b.员工编号 = a.员工编号"
            " AND b.部门编号 = a.部门编号 WHERE a.工资项目编号 = '1' AND b.工资项目编号 = '1' AND b.金额 > a.金额"
            " AND b.明细ID > a.明细ID" },
        { "the departed 1006 paid before he left",
            "SELECT count(*) FROM 工资单项目明细 WHERE 员工编号 = '1006'" },
        { "the departed 1006 not paid after he left",
            "SELECT count(*) = 0 FROM 工资单项目明细 p JOIN 工资单明细 d ON d.明细ID = p.明细ID"
            " JOIN 工资单 s ON s.工资单编号 = d.工资单编号"
            " WHERE p.员工编号 = '1006' AND s.年月 > strftime('%Y%m', date(:T, '-120 day'))" },
        { "current month's lines without gross and net",
            "SELECT count(*) FROM 工资单明细 d JOIN 工资单 s ON s.工资单编号 = d.工资单编号"
            " WHERE s.年月 = :M AND d.应发金额 IS NULL AND d.实发金额 IS NULL" },
        { "net below gross", "SELECT count(*) FROM 工资单明细 WHERE 实发金额 < 应发金额" },
        { "a line without some pay item",
            "SELECT count(*) FROM 工资单明细 d WHERE NOT EXISTS (SELECT 1 FROM 工资单项目明细 p"
            " WHERE p.明细ID = d.明细ID AND p.工资项目编号 = '5')" },
        { "a line with that pay item", "SELECT count(*) FROM 工资单项目明细 WHERE 工资项目编号 = '5'" },
        { "lease in force with an open receipt instalment within 60 days",
            "SELECT count(*) FROM 合同信息 c WHERE c.合同类型 = '01' AND c.合同状态 = '履行中' AND c.合同编号 IN"
            " (SELECT 合同编号 FROM 合同收款计划表 WHERE 余额 > 0 AND 收款日期 >= :T AND 收款日期 <= date(:T, '+60 "
            "day'))" },
        // The employee roster: categories, staff per department, people without a post, contracts.
        { "one employee without a category", "SELECT count(*) = 1 FROM 员工档案 WHERE 员工类别 IS NULL" },
        { "every category kind, with and without 人事部门修改",
            "SELECT count(*) = 4 AND sum(人事部门修改 = 1) > 0 AND sum(人事部门修改 = 0) > 0 FROM 员工类别 WHERE 类别名称 IN"
            " ('正式员工', '合同制员工', '临时工', '返聘人员')" },
        // 0501 stays out of the tree with its dissolved parent.
        { "every department in the tree lists two to five",
            "SELECT NOT EXISTS (SELECT 1 FROM 职能部门new d WHERE d.终止日期 IS NULL AND d.职能部门编号 <> '0501' AND"
            " (SELECT count(*) FROM 岗位信息new p JOIN 员工档案 e ON e.工号 = p.工号"
            " WHERE p.职能部门代号 = d.职能部门编号) NOT BETWEEN 2 AND 5)" },
        { "four without a post", "SELECT count(*) >= 4 FROM 员工档案 WHERE 岗位编号 IS NULL AND 离职日期 IS NULL" },
        { "five left without a post over several years",
            "SELECT count(*) >= 5 AND count(DISTINCT substr(离职日期, 1, 4)) >= 3 FROM 员工档案"
            " WHERE 岗位编号 IS NULL AND 离职日期 IS NOT NULL" },
        { "two posts in one department",
            "SELECT count(*) FROM (SELECT 工号 FROM 岗位信息new WHERE 工号 IS NOT NULL GROUP BY 工号, 职能部门代号"
            " HAVING count(*) > 1)" },
        { "正式工号 only, 临时工号 only and neither",
            "SELECT (SELECT count(*) FROM 员工档案 WHERE 正式工号 IS NOT NULL AND 临时工号 IS NULL) > 0"
            " AND (SELECT count(*) FROM 员工档案 WHERE 正式工号 IS NULL AND 临时工号 IS NOT NULL) > 0"
            " AND (SELECT count(*) FROM 员工档案 WHERE 正式工号 IS NULL AND 临时工号 IS NULL) > 0" },
        { "张 in 0401, 0402 and the grandchild 040101",
            "SELECT count(DISTINCT p.职能部门代号) = 3 FROM 岗位信息new p JOIN 员工档案 e ON e.工号 = p.工号"
            " WHERE e.姓名 LIKE '张%' AND p.职能部门代号 IN ('0401', '0402', '040101')"
            " AND EXISTS (SELECT 1 FROM 上级部门new WHERE 职能部门编号 = '040101' AND 上级部门编号 = '0401')" },
        { "contract approved, ending within 30 days",
            "SELECT count(*) FROM 员工合同信息 WHERE 合同中止日期 IS NULL AND 通过 = 1 AND 提交日期 IS NOT NULL"
            " AND 合同终止日期 > :T AND 合同终止日期 <= date(:T, '+30 day')" },
        { "contract approved, ending later",
            "SELECT count(*) FROM 员工合同信息 WHERE 合同中止日期 IS NULL AND 通过 = 1 AND 提交日期 IS NOT NULL"
            " AND 合同终止日期 > date(:T, '+30 day')" },
        { "contract under approval",
            "SELECT count(*) FROM 员工合同信息 WHERE 合同中止日期 IS NULL AND 提交日期 IS NOT NULL"
            " AND coalesce(通过, 0) <> 1 AND 流转结束日期 IS NULL AND 合同终止日期 > :T" },
        { "contract flow ended, not approved",
            "SELECT count(*) FROM 员工合同信息 WHERE 合同中止日期 IS NULL AND 提交日期 IS NOT NULL"
            " AND 通过 = 0 AND 流转结束日期 IS NOT NULL AND 合同终止日期 > :T" },
        { "contract never submitted",
            "SELECT count(*) FROM 员工合同信息 WHERE 合同中止日期 IS NULL AND 提交日期 IS NULL AND 合同终止日期 > :T" },
        { "contract expired, not terminated",
            "SELECT count(*) FROM 员工合同信息 WHERE 合同中止日期 IS NULL AND 合同终止日期 <= :T" },
        { "contract terminated", "SELECT count(*) FROM 员工合同信息 WHERE 合同中止日期 IS NOT NULL" },
        { "two current contracts for one employee",
            "SELECT count(*) FROM (SELECT 员工编号 FROM 员工合同信息 WHERE 合同中止日期 IS NULL GROUP BY 员工编号"
            " HAVING count(*) > 1)" },
        { "contract without an end",
            "SELECT count(*) FROM 员工合同信息 WHERE 合同终止日期 IS NULL AND 合同编号 IS NOT NULL" },
        { "contract without a number", "SELECT count(*) FROM 员工合同信息 WHERE 合同编号 IS NULL" },
        { "every value list with 无 and one value twice",
            "SELECT (SELECT count(DISTINCT Index_Text) FROM 编辑列表信息 WHERE NewAdd_Text = '无'"
            " AND Index_Text IN ('学历', '职称', '技术能级', '工种', '政治面貌')) = 5"
            " AND EXISTS (SELECT 1 FROM 编辑列表信息 GROUP BY Index_Text, NewAdd_Text HAVING count(*) > 1)" },
        { "every value the employees use is listed",
            "SELECT NOT EXISTS (SELECT 1 FROM 员工档案 e WHERE"
            " e.学历 NOT IN (SELECT NewAdd_Text FROM 编辑列表信息 WHERE Index_Text = '学历')"
            " OR e.职称 NOT IN (SELECT NewAdd_Text FROM 编辑列表信息 WHERE Index_Text = '职称')"
            " OR e.技能等级 NOT IN (SELECT NewAdd_Text FROM 编辑列表信息 WHERE Index_Text = '技术能级')"
            " OR e.工种 NOT IN (SELECT NewAdd_Text FROM 编辑列表信息 WHERE Index_Text = '工种')"
            " OR e.政治面貌 NOT IN (SELECT NewAdd_Text FROM 编辑列表信息 WHERE Index_Text = '政治面貌'))" },
        { "1016 opens the roster without the personnel right",
            "SELECT EXISTS (SELECT 1 FROM 岗位权限设置 WHERE 组代号 = '05' AND 岗位代号 = 'G13' AND 授权 = 1)"
            " AND NOT EXISTS (SELECT 1 FROM 专项审核权限表 WHERE 类型 = '人事' AND 部门代号 = '04')" },
        // The personnel statistics: every age and seniority bracket with its boundary days, joining
        // dates around the date boxes' day, value lists spread, departments of one name.
        { "ages in every bracket, born on D(30) and D(60)",
            "SELECT EXISTS (SELECT 1 FROM 员工档案 WHERE 出生日期 > date(:T, '-20 year'))"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 出生日期 > date(:T, '-30 year') AND 出生日期 < date(:T, '-20 year'))"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 出生日期 > date(:T, '-40 year') AND 出生日期 < date(:T, '-30 year'))"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 出生日期 > date(:T, '-50 year') AND 出生日期 < date(:T, '-40 year'))"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 出生日期 > date(:T, '-60 year') AND 出生日期 < date(:T, '-50 year'))"
            " AND (SELECT count(*) FROM 员工档案 WHERE 出生日期 < date(:T, '-60 year') AND 离职日期 IS NULL) >= 2"
            // D(n) moves a leap day to 28 February, as the program's date arithmetic does.
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 出生日期 = CASE WHEN strftime('%m', date(:T, '-30 year')) = strftime('%m', :T)"
            " THEN date(:T, '-30 year') ELSE date(:T, '-30 year', '-1 day') END)"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 出生日期 = CASE WHEN strftime('%m', date(:T, '-60 year')) = strftime('%m', :T)"
            " THEN date(:T, '-60 year') ELSE date(:T, '-60 year', '-1 day') END)" },
        { "seniority in every bracket, one on D(1), two over 30 years",
            "SELECT EXISTS (SELECT 1 FROM 员工档案 WHERE 参加工作日期 > date(:T, '-1 year'))"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 参加工作日期 = CASE WHEN strftime('%m', date(:T, '-1 year')) = strftime('%m', :T)"
            " THEN date(:T, '-1 year') ELSE date(:T, '-1 year', '-1 day') END)"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 参加工作日期 > date(:T, '-2 year') AND 参加工作日期 < date(:T, '-1 year'))"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 参加工作日期 > date(:T, '-5 year') AND 参加工作日期 < date(:T, '-2 year'))"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 参加工作日期 > date(:T, '-10 year') AND 参加工作日期 < date(:T, '-5 year'))"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 参加工作日期 > date(:T, '-20 year') AND 参加工作日期 < date(:T, '-10 year'))"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 参加工作日期 > date(:T, '-30 year') AND 参加工作日期 < date(:T, '-20 year'))"
            " AND (SELECT count(*) FROM 员工档案 WHERE 参加工作日期 < date(:T, '-30 year') AND 岗位编号 IS NOT NULL) >= 2" },
        { "joined before and after 2009-05-27 and within the last year",
            "SELECT EXISTS (SELECT 1 FROM 员工档案 WHERE 入职日期 < '2009-05-27')"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 入职日期 > '2009-05-27' AND 入职日期 < '2010-01-01')"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 入职日期 > date(:T, '-1 year'))" },
        { "无 in every value column of employees in post",
            "SELECT EXISTS (SELECT 1 FROM 员工档案 WHERE 学历 = '无' AND 岗位编号 IS NOT NULL)"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 职称 = '无' AND 岗位编号 IS NOT NULL)"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 技能等级 = '无' AND 岗位编号 IS NOT NULL)"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 工种 = '无' AND 岗位编号 IS NOT NULL)"
            " AND EXISTS (SELECT 1 FROM 员工档案 WHERE 政治面貌 = '无' AND 岗位编号 IS NOT NULL)"
            " AND (SELECT count(DISTINCT 员工类别) FROM 员工档案 WHERE 岗位编号 IS NOT NULL) >= 4" },
        { "综合组 under 02 and under 03, both with staff",
            "SELECT count(DISTINCT l.上级部门编号) = 2 FROM 职能部门new d JOIN 上级部门new l ON l.职能部门编号 = d.职能部门编号"
            " WHERE d.职能部门名称 = '综合组' AND d.终止日期 IS NULL AND l.上级部门编号 IN ('02', '03')"
            " AND EXISTS (SELECT 1 FROM 岗位信息new p JOIN 岗位员工new j ON j.岗位代号 = p.岗位代号 AND j.员工代号 = p.工号"
            " WHERE p.职能部门代号 = d.职能部门编号 AND j.离岗日期 IS NULL)" },
        { "a department name that wraps in the summary, with staff",
            "SELECT count(*) FROM 职能部门new d WHERE length(d.职能部门名称) >= 15 AND d.终止日期 IS NULL"
            " AND EXISTS (SELECT 1 FROM 岗位信息new p WHERE p.职能部门代号 = d.职能部门编号 AND p.工号 IS NOT NULL)" },
        // The payment view, the plan statistics and the fulfilment plan.
        { "payment of 0104 with an instalment paid by valid payments",
            "SELECT count(*) FROM 合同付款计划表 p JOIN 合同信息 c ON c.合同编号 = p.合同编号 WHERE c.对应部门 = '0104'"
            " AND p.ID IN (SELECT 合同付款计划ID FROM 合同付款记录 WHERE 作废 = 0)" },
        { "voided payment", "SELECT count(*) FROM 合同付款记录 WHERE 作废 = 1" },
        { "confirmed payment", "SELECT count(*) FROM 合同付款记录 WHERE 作废 = 0 AND 支付确认单编号 IS NOT NULL" },
        { "unconfirmed payment", "SELECT count(*) FROM 合同付款记录 WHERE 作废 = 0 AND 支付确认单编号 IS NULL" },
        { "paid contract's instalment without payments",
            "SELECT count(*) FROM 合同付款计划表 p WHERE p.ID NOT IN (SELECT 合同付款计划ID FROM 合同付款记录)"
            " AND p.合同编号 IN (SELECT q.合同编号 FROM 合同付款计划表 q JOIN 合同付款记录 r ON r.合同付款计划ID = q.ID)" },
        { "payment contract paid beyond its amount",
            "SELECT count(*) FROM 合同信息 c WHERE c.合同金额 < (SELECT sum(r.付款金额) FROM 合同付款记录 r JOIN"
            " 合同付款计划表 p ON p.ID = r.合同付款计划ID WHERE p.合同编号 = c.合同编号 AND r.作废 = 0)" },
        { "payment contract with instalments and no payment",
            "SELECT count(*) FROM 合同信息 c JOIN 合同类型 t ON t.合同类型编号 = c.合同类型 WHERE t.合同类别 = '付款合同'"
            " AND c.合同编号 IN (SELECT 合同编号 FROM 合同付款计划表) AND c.合同编号 NOT IN (SELECT p.合同编号 FROM"
            " 合同付款计划表 p JOIN 合同付款记录 r ON r.合同付款计划ID = p.ID)" },
        { "receipt contract with instalments and no receipt",
            "SELECT count(*) FROM 合同信息 c JOIN 合同类型 t ON t.合同类型编号 = c.合同类型 WHERE t.合同类别 = '收款合同'"
            " AND c.合同编号 IN (SELECT 合同编号 FROM 合同收款计划表) AND c.合同编号 NOT IN (SELECT p.合同编号 FROM"
            " 合同收款计划表 p JOIN 合同收款记录 r ON r.合同收款计划ID = p.ID)" },
        { "payment instalment of 0104 due today",
            "SELECT count(*) FROM 合同付款计划表 p JOIN 合同信息 c ON c.合同编号 = p.合同编号 WHERE c.对应部门 = '0104'"
            " AND p.付款日期 = :T" },
        { "receipt instalment of 0104 due today",
            "SELECT count(*) FROM 合同收款计划表 p JOIN 合同信息 c ON c.合同编号 = p.合同编号 JOIN 合同类型 t ON"
            " t.合同类型编号 = c.合同类型 WHERE c.对应部门 = '0104' AND t.合同类别 = '收款合同' AND p.收款日期 = :T" },
        { "two payment instalments of one 0104 contract within 30 days",
            "SELECT count(*) FROM (SELECT p.合同编号 FROM 合同付款计划表 p JOIN 合同信息 c ON c.合同编号 = p.合同编号"
            " WHERE c.对应部门 = '0104' AND p.付款日期 BETWEEN date(:T, '-30 day') AND date(:T, '+30 day')"
            " GROUP BY p.合同编号 HAVING count(*) >= 2)" },
        { "two receipt instalments of one 0104 contract within 30 days",
            "SELECT count(*) FROM (SELECT p.合同编号 FROM 合同收款计划表 p JOIN 合同信息 c ON c.合同编号 = p.合同编号"
            " WHERE c.对应部门 = '0104' AND p.收款日期 BETWEEN date(:T, '-30 day') AND date(:T, '+30 day')"
            " GROUP BY p.合同编号 HAVING count(*) >= 2)" },
        { "fulfilment plan of 3 to 5 nodes",
            "SELECT count(*) FROM (SELECT 合同编号 FROM 合同履行计划表 GROUP BY 合同编号 HAVING count(*) BETWEEN 3 AND 5)" },
        { "fulfilment requirement of three lines",
            "SELECT count(*) FROM 合同履行计划表 WHERE length(要求) - length(replace(要求, char(10), '')) = 2" },
        { "fulfilment node not yet inspected",
            "SELECT count(*) FROM 合同履行计划表 WHERE 完成情况 IS NULL AND 检查日期 IS NULL" },
    };
    // Contract patterns get the register prefix; the other patterns run as written, all against
    // every sample.
    for (const Sample &sample : samples) {
        const QString connection = QString::fromLatin1(sample.key);
        for (const Pattern &pattern : contractPatterns)
            QTest::addRow("%s: register contract %s", sample.key, pattern.name)
                << connection << QString::fromUtf8(registerContract) + QString::fromUtf8(pattern.sql);
        for (const Pattern &pattern : otherPatterns)
            QTest::addRow("%s: %s", sample.key, pattern.name) << connection << QString::fromUtf8(pattern.sql);
    }
}

// Same shape as billPatternOccurs; only the failure text differs.
void DemoDbTest::contractPatternOccurs()
{
    QFETCH(QString, connection);
    QFETCH(QString, sql);
    QSqlQuery query(QSqlDatabase::database(connection));
    const QString failure = bindDays(query, connection, sql);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(query.next());
    QVERIFY2(query.value(0).toInt() > 0, "no such contract");
}

// Each rule is a statement whose single value counts the rows breaking it. Rows are named "key:
// rule N" by position, so inserting a rule renames every rule after it.
void DemoDbTest::invariantHolds_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("sql");
    // A GLOB shape check: four digits, a dash, 0–1 and a digit, a dash, 0–3 and a digit. It checks
    // the text's shape, not the calendar; the rule coalesces NULL to a day that matches.
    const char *const isoDay = "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'";
    // Each statement counts the rows that break a rule; the rule holds when it counts none.
    const QStringList rules = {
        QStringLiteral("SELECT count(*) FROM WYZJ WHERE ZJ_SKRQ > :T OR ZJ_TKRQ > :T"),
        QStringLiteral(
            "SELECT count(*) FROM WYZJ WHERE ZJ_TKRQ IS NOT NULL AND (ZJ_SKRQ IS NULL OR ZJ_TKRQ < ZJ_SKRQ)"),
        QStringLiteral("SELECT count(*) FROM WYZJ WHERE abs(ZJ_JE * 100 - round(ZJ_JE * 100)) > 0.000001"),
        QStringLiteral(
            "SELECT count(*) FROM WYZJ WHERE NOT (coalesce(ZJ_SKRQ, '2000-01-01') GLOB %1 AND coalesce(ZJ_TKRQ,"
            " '2000-01-01') GLOB %1 AND coalesce(ZJ_BDRQ, '2000-01-01') GLOB %1 AND coalesce(ZJ_JZRQ, '2000-01-01')"
            " GLOB %1 AND coalesce(ZJ_TZRQ, '2000-01-01') GLOB %1)")
            .arg(QString::fromLatin1(isoDay)),
        QStringLiteral(
            "SELECT count(*) FROM WYZJ WHERE ZJ_CNY > strftime('%Y%m', date(:T, 'start of month', '+3 month'))"),
        QStringLiteral("SELECT count(*) FROM WYSZ WHERE abs(SZ_je * 100 - round(SZ_je * 100)) > 0.000001"),
        QStringLiteral("SELECT count(*) FROM WYZQ WHERE abs(QC_yszj * 100 - round(QC_yszj * 100)) > 0.000001"),
        QStringLiteral("SELECT count(*) FROM 设置管理处 WHERE length(GYD_DH) <> 2"),
        QStringLiteral("SELECT count(*) FROM SetupSFXM WHERE length(DH) <> 2"),
        QStringLiteral("SELECT (SELECT count(*) FROM 设置管理处 WHERE GYD_DH LIKE '% %' OR GYD_DH LIKE '%''%')"
                       " + (SELECT count(*) FROM 员工档案 WHERE 工号 LIKE '% %' OR 工号 GLOB '*[^0-9]*')"
                       " + (SELECT count(*) FROM 合同信息 WHERE 合同编号 LIKE '% %')"
                       " + (SELECT count(*) FROM 职能部门new WHERE 职能部门编号 GLOB '*[^0-9]*')"),
        // every bill reaches exactly one office through the views
        QStringLiteral("SELECT count(*) FROM WYZJ WHERE (SELECT count(*) FROM 单据视图 v WHERE v.ZJ_ID = WYZJ.ZJ_ID)"
                       " + (SELECT count(*) FROM 商用_单据视图 v WHERE v.ZJ_ID = WYZJ.ZJ_ID) <> 1"),
        // the statistics of employees in post join assignments to posts on both employee and post
        QStringLiteral("SELECT count(*) FROM 岗位员工new j JOIN 岗位信息new p ON p.岗位代号 = j.岗位代号"
                       " WHERE j.离岗日期 IS NULL AND coalesce(p.工号, '') <> j.员工代号"),
        QStringLiteral(
            "SELECT count(*) FROM 员工档案 e WHERE e.岗位编号 IS NOT NULL AND e.离职日期 IS NULL AND NOT EXISTS"
            " (SELECT 1 FROM 岗位员工new j WHERE j.员工代号 = e.工号 AND j.岗位代号 = e.岗位编号 AND j.主要岗位 = 1"
            " AND j.离岗日期 IS NULL)"),
        QStringLiteral("SELECT count(*) FROM 岗位员工new WHERE 主要岗位 IS NULL"),
        QStringLiteral("SELECT (SELECT count(*) FROM 业主属性 WHERE 颜色 IN (11451834, 16777215))"
                       " + (SELECT count(*) FROM 客户属性 WHERE 颜色 IN (11451834, 16777215))"),
        QStringLiteral("SELECT count(*) FROM 合同信息 c WHERE c.合同类型 = '01' AND NOT EXISTS"
                       " (SELECT 1 FROM 合同单元信息 u WHERE u.合同ID = c.ID)"),
        QStringLiteral("SELECT count(*) FROM 合同信息 WHERE 合同名称 IS NULL OR 合同金额 IS NULL"
                       " OR (客户编号 IS NULL AND 合同类型 = '01')"),
        QStringLiteral("SELECT count(*) FROM 车位产权 WHERE ID IN (SELECT 登记ID FROM 车位申请登记表)"),
        QStringLiteral(
            "SELECT count(*) FROM WYZJ WHERE ZJ_SKRQ IS NOT NULL AND (合同编号 IS NOT NULL OR DJ_ID IS NOT NULL"
            " OR CW_ID IS NOT NULL) AND (收款人 IS NULL OR 收款方式 NOT IN (SELECT 收款方式 FROM 收款方式列表))"),
        QStringLiteral("SELECT count(*) FROM (SELECT 职能部门编号 FROM 上级部门new GROUP BY 职能部门编号, 起始日期 "
                       "HAVING count(*) > 1)"),
        // a charge standard names its item as SetupSFXM does
        QStringLiteral("SELECT count(*) FROM 合同收费标准设置 s LEFT JOIN SetupSFXM i ON i.DH = s.收费项目代号"
                       " WHERE i.XM IS NULL OR i.XM <> s.收费项目名称"),
        // the register's own contracts fill every column the register lists
        QStringLiteral(
            "SELECT count(*) FROM 合同信息 WHERE 合同类型 <> '01' AND (对方单位 IS NULL OR 对方开户行 IS NULL"
            " OR 对方帐号 IS NULL OR 合同签订日期 IS NULL OR 合同生效日期 IS NULL OR 合同期限 IS NULL"
            " OR 合同终止日期 IS NULL OR 合同状态 IS NULL OR 签约人 IS NULL OR 对方签约人 IS NULL"
            " OR 提交日期 IS NULL OR 流转结束日期 IS NULL OR 流转通过 IS NULL"
            " OR (合同状态 IN ('中止', '已中止')) <> (合同中止日期 IS NOT NULL))"),
        // plan instalments belong to contracts
        QStringLiteral(
            "SELECT (SELECT count(*) FROM 合同付款计划表 WHERE 合同编号 NOT IN (SELECT 合同编号 FROM 合同信息))"
            " + (SELECT count(*) FROM 合同收款计划表 WHERE 合同编号 NOT IN (SELECT 合同编号 FROM 合同信息))"),
        // a contract receipt stands on a form issued on its day for what the receipts on it add up to,
        // with a line of that amount
        QStringLiteral(
            "SELECT count(*) FROM 合同收款记录 r WHERE NOT EXISTS (SELECT 1 FROM 票据 f WHERE"
            " f.入库单编号 = r.入库单编号 AND f.票据编号 = r.票据编号 AND f.开票日期 = r.收款日期"
            " AND round(f.金额 * 100) = (SELECT round(sum(s.收款金额) * 100) FROM 合同收款记录 s"
            " WHERE s.入库单编号 = r.入库单编号 AND s.票据编号 = r.票据编号)"
            " AND EXISTS (SELECT 1 FROM 票据开票数据 l WHERE l.票据ID = f.ID AND round(l.金额 * 100) = round(f.金额 * 100)))"),
    };
    // Every rule is checked on every sample, so the leap-day and early-January estates must keep
    // it too.
    for (const Sample &sample : samples) {
        for (int i = 0; i < rules.size(); ++i)
            QTest::addRow("%s: rule %d", sample.key, i + 1) << QString::fromLatin1(sample.key) << rules[i];
    }
}

// Fails with the number of breaking rows as the actual value.
void DemoDbTest::invariantHolds()
{
    QFETCH(QString, connection);
    QFETCH(QString, sql);
    QSqlQuery query(QSqlDatabase::database(connection));
    const QString failure = bindDays(query, connection, sql);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

void DemoDbTest::paymentBalancesAgreeWithPayments_data()
{
    // plans names the table whose NULL balances are listed; sql yields one readable line per
    // instalment that disagrees.
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("plans");
    QTest::addColumn<QString>("sql");
    // Lists the contract numbers, in instalment ID order, that are allowed a NULL balance.
    QTest::addColumn<QStringList>("nullBalances"); // contracts of the instalments whose balance is NULL
    // The payment view shows what an instalment's valid payments add up to beside the balance its
    // plan row holds: what they leave open of its amount, nothing once it is paid in full or beyond.
    const QString payments = QStringLiteral(
        "SELECT p.合同编号 || ' ' || p.付款日期 || ' 付款金额 ' || printf('%.2f', p.付款金额) || ' 余额 '"
        " || printf('%.2f', coalesce(p.余额, 0)) || ' 已付金额 ' || printf('%.2f', coalesce(r.已付金额, 0))"
        " FROM 合同付款计划表 p LEFT JOIN (SELECT 合同付款计划ID, sum(付款金额) AS 已付金额 FROM 合同付款记录"
        " WHERE 作废 = 0 GROUP BY 合同付款计划ID) r ON r.合同付款计划ID = p.ID"
        " WHERE round(coalesce(p.余额, 0) * 100)"
        " <> max(0, round(p.付款金额 * 100) - round(coalesce(r.已付金额, 0) * 100)) ORDER BY p.ID");
    // The plan statistics add up the receipts beside the balances: a receipt instalment's balance is
    // what its receipts leave open of its amount. A balance left NULL is one nothing was received on.
    const QString receipts = QStringLiteral(
        "SELECT p.合同编号 || ' ' || p.收款日期 || ' 收款金额 ' || printf('%.2f', p.收款金额) || ' 余额 '"
        " || coalesce(printf('%.2f', p.余额), 'NULL') || ' 已收金额 ' || printf('%.2f', coalesce(r.已收金额, 0))"
        " FROM 合同收款计划表 p LEFT JOIN (SELECT 合同收款计划ID, sum(收款金额) AS 已收金额 FROM 合同收款记录"
        " GROUP BY 合同收款计划ID) r ON r.合同收款计划ID = p.ID"
        " WHERE CASE WHEN p.余额 IS NULL THEN r.已收金额 IS NOT NULL ELSE round(p.余额 * 100)"
        " <> max(0, round(p.收款金额 * 100) - round(coalesce(r.已收金额, 0) * 100)) END ORDER BY p.ID");
    // Two rows per sample: payments and receipts.
    for (const Sample &sample : samples) {
        const QString connection = QString::fromLatin1(sample.key);
        // The receipt row's one NULL-balance contract is numbered by the sample's year, e.g.
        // HT20240017 for 2024-05-15 and HT20250017 for 2025-01-03.
        const int year = QDate::fromString(QString::fromLatin1(sample.today), Qt::ISODate).year();
        QTest::addRow("%s: payments", sample.key)
            << connection << QStringLiteral("合同付款计划表") << payments << QStringList();
        // The one left NULL on purpose, which the receipt window shows.
        QTest::addRow("%s: receipts", sample.key) << connection << QStringLiteral("合同收款计划表") << receipts
                                                  << QStringList { QStringLiteral("HT") + QString::number(year) + QStringLiteral("0017") };
    }
}

// Both checks must pass: no instalment disagrees with its payments, and exactly the listed
// contracts keep a NULL balance.
void DemoDbTest::paymentBalancesAgreeWithPayments()
{
    QFETCH(QString, connection);
    QFETCH(QString, plans);
    QFETCH(QString, sql);
    QFETCH(QStringList, nullBalances);
    const QStringList disagreeing = column(connection, sql);
    // The failure message lists the disagreeing instalments, joined with "; ".
    QVERIFY2(disagreeing.isEmpty(), qPrintable(disagreeing.join(QStringLiteral("; "))));
    // plans comes from the data rows only, so placing it in the statement with %1 stays within the
    // two plan tables.
    QCOMPARE(column(connection, QStringLiteral("SELECT 合同编号 FROM %1 WHERE 余额 IS NULL ORDER BY ID").arg(plans)),
        nullBalances);
}

// Each expected line is "department post(主要|兼职)", with the main post first, in the form the login
// query builds.
void DemoDbTest::demoLoginOffersPosts_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("posts");
    QTest::addRow("1001, one post") << "1001" << QStringList { "住宅物业部 住宅物业部经理(主要)" };
    QTest::addRow("1002, main and part-time post")
        << "1002" << QStringList { "商业物业部 商业物业部经理(主要)", "写字楼管理部 写字楼主管(兼职)" };
    QTest::addRow("1003, personnel") << "1003" << QStringList { "人事部 人事部经理(主要)" };
    QTest::addRow("1004, contracts") << "1004" << QStringList { "合同管理部 合同管理部经理(主要)" };
    QTest::addRow("1005, maintenance") << "1005" << QStringList { "维修班 维修班长(主要)" };
    // A departed employee (离职日期 set) is offered no post, because the query keeps only employees
    // without a leaving date.
    QTest::addRow("1006, departed") << "1006" << QStringList {};
    // An assignment with 离岗日期 set is dropped, so an employee whose only assignment has ended gets
    // no post.
    QTest::addRow("1007, only an ended assignment") << "1007" << QStringList {};
}

void DemoDbTest::demoLoginOffersPosts()
{
    QFETCH(QString, user);
    QFETCH(QStringList, posts);
    // Builds the demo password for this user from the user number.
    const QString password = QStringLiteral("demo") + user;
    // The same statement as the login check: a right pair must return exactly this user's number.
    QCOMPARE(column(QStringLiteral("demo"), QStringLiteral("Select 工号 From 员工档案 Where 工号 =? and 帐号密码=?"),
                 { user, password }),
        QStringList { user });
    // A wrong password must return nothing, which proves the password column is compared at all.
    QCOMPARE(column(QStringLiteral("demo"), QStringLiteral("Select 工号 From 员工档案 Where 工号 =? and 帐号密码=?"),
                 { user, QStringLiteral("demo") }),
        QStringList {});
    // The inner joins drop any assignment whose post, department, post category, department
    // category or employee row is missing, so each table must be filled for a post to be offered.
    QStringList offered = column(QStringLiteral("demo"),
        QStringLiteral("Select 职能部门new.职能部门名称 || ' ' || 岗位信息new.岗位名称 || '(' || CASE WHEN "
                       "岗位员工new.主要岗位 = 1"
                       " THEN '主要' ELSE '兼职' END || ')' From 岗位员工new"
                       " Inner joIn 岗位信息new on 岗位员工new.岗位代号 = 岗位信息new.岗位代号"
                       " Inner joIn 职能部门new on 岗位信息new.职能部门代号 = 职能部门new.职能部门编号"
                       " Inner joIn 岗位类别 on 岗位信息new.岗位类别代号 = 岗位类别.岗位类别编号"
                       " Inner joIn 职能部门类别 on 职能部门new.职能部门类别代号 = 职能部门类别.部门类别代号"
                       " Inner joIn 员工档案 on 岗位员工new.员工代号 = 员工档案.工号"
                       " Where 岗位员工new.员工代号=? and 员工档案.离职日期 is null AND (岗位员工new.离岗日期 IS NULL)"
                       " ORDER BY 岗位员工new.主要岗位 DESC"),
        { user });
    // Only the main post's place is fixed by the ORDER BY; two part-time posts would come in an
    // order SQLite chooses.
    QCOMPARE(offered, posts);
}

// The logins that README.md lists and scripts/run prints (both through scripts/demo-logins) are the
// demo's own: each employee's password opens it.
void DemoDbTest::listedLoginsLogIn()
{
    // Runs the script under bash from the source tree given at build time by ORV_SOURCE_DIR.
    QProcess lister;
    lister.start(QStringLiteral("bash"), { QStringLiteral(ORV_SOURCE_DIR "/scripts/demo-logins") });
    // A script that runs longer than 30 seconds fails the test rather than blocking it.
    QVERIFY(lister.waitForFinished(30000));
    QCOMPARE(lister.exitCode(), 0);
    // Empty lines are dropped; every other line must be a login.
    const QStringList lines = QString::fromUtf8(lister.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // A line is the login, " / ", its password, then two spaces before a description; a line in
    // any other shape fails with that line as the message.
    static const QRegularExpression login(QStringLiteral("^(\\S+) / (\\S+)  \\S"));
    QStringList users;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = login.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        users << m.captured(1);
        // This login is not an employee number in 员工档案, so only the password the script prints is
        // checked.
        if (m.captured(1) == QLatin1String("qorTa")) {
            QCOMPARE(m.captured(2), QStringLiteral("vantel"));
            continue;
        }
        // Each listed pair must log in to the "demo" estate exactly as the login query does.
        QCOMPARE(
            column(QStringLiteral("demo"), QStringLiteral("Select 工号 From 员工档案 Where 工号 =? and 帐号密码=?"),
                { m.captured(1), m.captured(2) }),
            QStringList { m.captured(1) });
    }
    // Each once, the kinds of login the demo offers among them.
    QCOMPARE(QSet<QString>(users.begin(), users.end()).size(), users.size());
    // The list must include each kind of login the demo offers: one post, main and part-time
    // posts, departed, ended assignment, and the one outside 员工档案.
    for (const char *user : { "1001", "1002", "1006", "1007", "qorTa" })
        QVERIFY2(users.contains(QString::fromLatin1(user)), user);
}

// rows is how many 专项审核权限表 rows match department, post and kind together: 1 where the right is
// granted, 0 where it is not.
void DemoDbTest::specialPermission_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("post");
    QTest::addColumn<int>("rows");
    QTest::addRow("1002 sees every commercial office") << "商用项目管理"
                                                       << "03"
                                                       << "G09" << 1;
    QTest::addRow("1002's part-time post does not") << "商用项目管理"
                                                    << "0302"
                                                    << "G11" << 0;
    QTest::addRow("1001 does not") << "商用项目管理"
                                   << "02"
                                   << "G07" << 0;
    QTest::addRow("1004 may choose any department") << "合同管理"
                                                    << "0104"
                                                    << "G05" << 1;
    QTest::addRow("1003 sees the company, with a post row") << "人事"
                                                            << "0102"
                                                            << "G02" << 1;
    QTest::addRow("finance has personnel at level 1") << "人事"
                                                      << "0103"
                                                      << "G04" << 1;
}

void DemoDbTest::specialPermission()
{
    QFETCH(QString, kind);
    QFETCH(QString, department);
    QFETCH(QString, post);
    QFETCH(int, rows);
    // Compared as text, because column() returns its values as strings.
    QCOMPARE(column(QStringLiteral("demo"),
                 QStringLiteral(
                     "SELECT count(*) From 专项审核权限表 WHERE (部门代号 = ?) AND (岗位代号 = ?) AND (类型 = ?)"),
                 { department, post, kind }),
        QStringList { QString::number(rows) });
    // For personnel, at least one row must also match by department alone, since that is the only
    // thing those windows compare.
    if (kind == QLatin1String("人事")) {
        // The personnel windows compare the department only.
        QVERIFY(column(QStringLiteral("demo"),
                    QStringLiteral("Select count(*) From 专项审核权限表 Where 类型 = '人事' AND 部门代号 =?"),
                    { department })
                    .first()
                    .toInt()
            >= 1);
    }
}

// commercial is the 设置管理处.商用物业 flag that the window passes; offices are listed in the order of the
// query below.
void DemoDbTest::departmentOffices_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<int>("commercial");
    QTest::addColumn<QStringList>("offices");
    QTest::addRow("residential department") << "02" << 0 << QStringList { "01", "02", "03" };
    QTest::addRow("commercial department") << "03" << 1 << QStringList { "21", "22" };
    QTest::addRow("office building department") << "0302" << 1 << QStringList { "22" };
    QTest::addRow("maintenance, restricted") << "0401" << 0 << QStringList { "02" };
    // The commercial department asked for residential offices gets none, so the flag, not only the
    // department, chooses the offices.
    QTest::addRow("commercial department, residential kind") << "03" << 0 << QStringList {};
}

// Sorting by length first puts "9" before "10"; only assignments whose 终止日期 is NULL count.
void DemoDbTest::departmentOffices()
{
    QFETCH(QString, department);
    QFETCH(int, commercial);
    QFETCH(QStringList, offices);
    QCOMPARE(column(QStringLiteral("demo"),
                 QStringLiteral(
                     "Select GYD_DH From 设置管理处 Inner Join 职能部门对应管理项目设置"
                     " On 设置管理处.GYD_DH=职能部门对应管理项目设置.管理处代号"
                     " Where 职能部门对应管理项目设置.职能部门编号=? AND 职能部门对应管理项目设置.终止日期 is Null"
                     " AND 设置管理处.商用物业=? Order by length(GYD_DH),GYD_DH"),
                 { department, commercial }),
        offices);
}

void DemoDbTest::explicitCountsShapeTheEstate()
{
    const QString counts = QStringLiteral("counts");
    // The counts sample asked for 5 offices; the query counts only residential ones.
    QCOMPARE(column(counts, QStringLiteral("SELECT count(*) FROM 设置管理处 WHERE 商用物业 = 0")), QStringList { "5" });
    // DISTINCT over the per-office counts yields the single value "2" only if every residential
    // office has exactly 2 buildings.
    QCOMPARE(column(counts,
                 QStringLiteral("SELECT DISTINCT count(*) FROM 楼表 JOIN 设置管理处 ON GYD_DH = 管理处"
                                " WHERE 商用物业 = 0 GROUP BY 管理处")),
        QStringList { "2" });
    // In the same way, "3" proves that every residential building has exactly 3 units.
    QCOMPARE(column(counts,
                 QStringLiteral("SELECT DISTINCT count(*) FROM 室表 JOIN 楼表 ON 楼表.L_ID = 室表.L_ID"
                                " JOIN 设置管理处 ON GYD_DH = 管理处 WHERE 商用物业 = 0 GROUP BY 室表.L_ID")),
        QStringList { "3" });
    // With 2 years and 2024-05-15, bills run from January 2022, two years before today's year, to
    // 202408, three months past May.
    QCOMPARE(column(counts, QStringLiteral("SELECT min(ZJ_CNY) || '-' || max(ZJ_CNY) FROM WYZJ")),
        QStringList { "202201-202408" });
    // With 4 years and 2025-01-03: from 202101 to 202504, which carries the year over from
    // January.
    QCOMPARE(
        column(QStringLiteral("early-january"), QStringLiteral("SELECT min(ZJ_CNY) || '-' || max(ZJ_CNY) FROM WYZJ")),
        QStringList { "202101-202504" });
}

void DemoDbTest::parsesOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The exact message DemoOptions::parse must report.
    QTest::addColumn<QString>("error"); // empty: accepted
    // Written as offices/buildings/units/years, e.g. "--scale 10" must give 40/10/20/4.
    QTest::addColumn<QString>("shape"); // offices/buildings/units/years when accepted
    QTest::addRow("demo") << QStringList { "--out", "a.sqlite", "--today", "2024-05-15" } << QString() << "4/0/0/4";
    QTest::addRow("inline values") << QStringList { "--out=a.sqlite", "--seed=9" } << QString() << "4/0/0/4";
    QTest::addRow("scale") << QStringList { "--out", "a.sqlite", "--scale", "10" } << QString() << "40/10/20/4";
    QTest::addRow("counts") << QStringList { "--out", "a", "--offices", "6", "--buildings", "2", "--units", "8",
        "--years", "3" } << QString()
                            << "6/2/8/3";
    QTest::addRow("no output") << QStringList { "--seed", "1" } << "--out FILE is required" << QString();
    QTest::addRow("empty output") << QStringList { "--out=" } << "--out FILE is required" << QString();
    QTest::addRow("unknown option") << QStringList { "--out", "a", "--size", "3" } << "unknown option \"--size\""
                                    << QString();
    QTest::addRow("stray argument") << QStringList { "a.sqlite" } << "unexpected argument \"a.sqlite\"" << QString();
    QTest::addRow("missing value") << QStringList { "--out", "a", "--seed" } << "--seed needs a value" << QString();
    QTest::addRow("option twice") << QStringList { "--out", "a", "--out", "b" } << "--out is given twice" << QString();
    QTest::addRow("scale zero") << QStringList { "--out", "a", "--scale", "0" }
                                << "--scale needs a whole number from 1 to 22, not \"0\"" << QString();
    QTest::addRow("scale with counts") << QStringList { "--out", "a", "--scale", "2", "--years", "3" }
                                       << "--scale cannot be combined with --offices, --buildings, --units or --years"
                                       << QString();
    QTest::addRow("too few offices") << QStringList { "--out", "a", "--offices", "3" }
                                     << "--offices needs a whole number from 4 to 90, not \"3\"" << QString();
    QTest::addRow("one year") << QStringList { "--out", "a", "--years", "1" }
                              << "--years needs a whole number from 2 to 30, not \"1\"" << QString();
    QTest::addRow("units not a number") << QStringList { "--out", "a", "--units", "many" }
                                        << "--units needs a whole number from 1 to 400, not \"many\"" << QString();
    QTest::addRow("no such day") << QStringList { "--out", "a", "--today", "2024-02-30" }
                                 << "--today needs a date YYYY-MM-DD between 1990 and 2200, not \"2024-02-30\""
                                 << QString();
    QTest::addRow("day in another form") << QStringList { "--out", "a", "--today", "15.05.2024" }
                                         << "--today needs a date YYYY-MM-DD between 1990 and 2200, not \"15.05.2024\""
                                         << QString();
    QTest::addRow("extra contracts") << QStringList { "--out", "a", "--contracts", "10000" } << QString() << "4/0/0/4";
    QTest::addRow("negative contracts") << QStringList { "--out", "a", "--contracts", "-1" }
                                        << "--contracts needs a whole number from 0 to 1000000, not \"-1\""
                                        << QString();
    QTest::addRow("extra staff") << QStringList { "--out", "a", "--staff", "3000" } << QString() << "4/0/0/4";
    QTest::addRow("too much staff") << QStringList { "--out", "a", "--staff", "20001" }
                                    << "--staff needs a whole number from 0 to 20000, not \"20001\"" << QString();
    QTest::addRow("negative seed") << QStringList { "--out", "a", "--seed", "-1" }
                                   << "--seed needs a whole number from 0 to 18446744073709551615, not \"-1\""
                                   << QString();
}

void DemoDbTest::parsesOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, shape);
    QString message;
    // parse fills message on failure and returns an empty optional; on success message must stay
    // empty.
    const std::optional<DemoOptions> options = DemoOptions::parse(arguments, &message);
    QCOMPARE(message, error);
    // Options exist exactly when no error is expected, so a row must never get both a message and
    // options.
    QCOMPARE(options.has_value(), error.isEmpty());
    if (options) {
        QCOMPARE(QStringLiteral("%1/%2/%3/%4")
                     .arg(options->offices)
                     .arg(options->buildings)
                     .arg(options->units)
                     .arg(options->years),
            shape);
        // today must be valid even where --today is not given, so parse supplies a day of its own.
        QVERIFY(options->today.isValid());
        // Every accepted row that passes --contracts uses 10000, and every one passing --staff
        // uses 3000; a row with another value needs these checks changed.
        QCOMPARE(options->contracts, arguments.contains(QStringLiteral("--contracts")) ? 10000 : 0);
        QCOMPARE(options->staff, arguments.contains(QStringLiteral("--staff")) ? 3000 : 0);
    }
}

void DemoDbTest::extraContractsLeaveTheDemoAlone()
{
    // Built on the small counts estate, so it can be compared with the "counts" connection opened
    // in initTestCase.
    DemoOptions options = optionsFor(samples[3], m_dir.filePath(QStringLiteral("contracts.sqlite")));
    options.contracts = 40;
    QCOMPARE(write(options), QString());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("contracts"));
        db.setDatabaseName(options.out);
        QVERIFY(db.open());
        const QString counts = QStringLiteral("SELECT count(*) FROM 合同信息");
        // value(0) gives 0 for an empty list, so a failed query shows up as a wrong count rather
        // than a crash.
        QCOMPARE(column(QStringLiteral("contracts"), counts).value(0).toInt(),
            column(QStringLiteral("counts"), counts).value(0).toInt() + 40);
        // Every row of the demo stays as it is; the extra contracts come after it (only the table's
        // id counter moves on).
        const auto rows = [](QStringList lines) {
            // sqlite_sequence holds the AUTOINCREMENT counters, which the extra rows advance;
            // those lines are dropped so that the demo's own lines match.
            lines.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("sqlite_sequence|")); });
            return lines;
        };
        QStringList extra = rows(dump(QStringLiteral("contracts")));
        // removeOne takes one copy per demo line, so a row that appears twice must appear twice in
        // the larger dump too.
        for (const QString &line : rows(dump(QStringLiteral("counts"))))
            QVERIFY2(extra.removeOne(line), qPrintable(line));
        // What is left is only the extra contracts; the check on the first line shows they are
        // 合同信息 rows.
        QCOMPARE(extra.size(), 40);
        QVERIFY(extra.first().startsWith(QStringLiteral("合同信息|")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("contracts"));
}

void DemoDbTest::refusesMissingFolder()
{
    // The folder is left uncreated, so the generator has nowhere to write.
    DemoOptions options = optionsFor(samples[0], m_dir.filePath(QStringLiteral("no/such/folder/demo.sqlite")));
    const QString failure = write(options);
    // The message must say the folder does not exist.
    QVERIFY2(failure.contains(QLatin1String("does not exist")), qPrintable(failure));
    // Neither the target nor its ".part" file may be left behind after the failure.
    QVERIFY(!QFile::exists(options.out));
    QVERIFY(!QFile::exists(options.out + QStringLiteral(".part")));
}

void DemoDbTest::replacesExistingFile()
{
    // A file that is not a database, which the generator has to replace rather than open.
    const QString file = m_dir.filePath(QStringLiteral("old.sqlite"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a database");
    }
    QCOMPARE(write(optionsFor(samples[3], file)), QString());
    // After a successful write the generator's ".part" file must be gone.
    QVERIFY(!QFile::exists(file + QStringLiteral(".part")));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        // The file now holds bills, so the old contents did not survive.
        QCOMPARE(column(QStringLiteral("old"), QStringLiteral("SELECT count(*) > 0 FROM WYZJ")), QStringList { "1" });
        // The finished file must use SQLite's default rollback journal ("delete"), not WAL.
        QCOMPARE(column(QStringLiteral("old"), QStringLiteral("PRAGMA journal_mode")), QStringList { "delete" });
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
}

// The roster lists the --staff employees like the named ones: each has a category and a current
// contract, and the one employee without a category stays the only one.
void DemoDbTest::extraStaffHaveCategoriesAndContracts()
{
    // Adds 40 employees to the demo estate.
    DemoOptions options = optionsFor(samples[0], m_dir.filePath(QStringLiteral("staff.sqlite")));
    options.staff = 40;
    const QString failure = write(options);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("staff"));
        db.setDatabaseName(options.out);
        QVERIFY(db.open());
        // Three counts joined by "/": employees without a category, extra employees without a
        // current contract, and extra employees. The extra ones are told apart by 工号 numbers above
        // 200000.
        const QStringList counts = column(QStringLiteral("staff"),
            QStringLiteral("SELECT (SELECT count(*) FROM 员工档案 WHERE 员工类别 IS NULL) || '/'"
                           " || (SELECT count(*) FROM 员工档案 e WHERE e.工号 NOT IN (SELECT 员工编号 FROM 员工合同信息"
                           " WHERE 合同中止日期 IS NULL) AND CAST(e.工号 AS INTEGER) > 200000)"
                           " || '/' || (SELECT count(*) FROM 员工档案 WHERE CAST(工号 AS INTEGER) > 200000)"));
        // "1/0/40": the demo's single employee without a category stays the only one, and none of
        // the 40 lacks a current contract.
        QCOMPARE(counts, QStringList { QStringLiteral("1/0/40") });
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("staff"));
}

// The offices --commercial adds show on the units board and in the reports by building and street
// block as the named ones do: every building has an address, every unit a letting status the named
// offices use, every lease bill an account, and every share of the board's pies lies in 0 … 100 %.
void DemoDbTest::generatedOfficesShowLikeTheNamedOnes()
{
    // The first of the two generated* tests to run writes the estate; the other reuses it.
    QVERIFY(openGenerated());
    const QString &connection = generatedConnection;
    // The generated offices are those whose code starts with S.
    const QStringList generated
        = column(connection, QStringLiteral("SELECT GYD_DH FROM 设置管理处 WHERE GYD_DH LIKE 'S%' ORDER BY GYD_DH"));
    // More than one is required, so the checks below cover several generated offices, not a single
    // one.
    QVERIFY2(generated.size() > 1, qPrintable(generated.join(u',')));

    const QString &address = buildingAddress;
    // Building addresses are concatenated from every address and separator column, so only a
    // building with all of them empty or NULL shows here.
    QCOMPARE(column(connection,
                 QStringLiteral("SELECT L_ID FROM 楼表 WHERE 管理处 LIKE 'S%' AND %1 = ''").arg(address)),
        QStringList());
    // Apart from one another, so the rows by building tell them apart.
    QCOMPARE(column(connection,
                 QStringLiteral("SELECT count(DISTINCT %1) = count(*) FROM 楼表 WHERE 管理处 LIKE 'S%'").arg(address)),
        QStringList { "1" });

    // Exactly one status today per unit, and the statuses those of the named offices.
    const QString today = QString::fromLatin1(generatedSample.today);
    // %1 takes the office filter; both "?" get today. The LEFT JOIN keeps units without a status
    // row on that day, which then count 0.
    const QString unitsOf = QStringLiteral(
        "FROM 室表 JOIN 楼表 ON 楼表.L_ID = 室表.L_ID LEFT JOIN 单元出租状态 z ON z.单元ID = 室表.S_ID"
        " AND z.设置日期 <= ? AND (z.终止日期 IS NULL OR z.终止日期 > ?) WHERE 管理处 %1");
    // Lists every generated unit with no status, or with more than one, on the day.
    QCOMPARE(column(connection,
                 QStringLiteral("SELECT 室表.S_ID %1 GROUP BY 室表.S_ID HAVING count(z.状态) <> 1")
                     .arg(unitsOf.arg(QStringLiteral("LIKE 'S%'"))),
                 { today, today }),
        QStringList());
    const QString statuses = QStringLiteral("SELECT DISTINCT z.状态 %1 AND z.状态 IS NOT NULL ORDER BY z.状态");
    // The named offices must show exactly three statuses on the day; the generated ones must show
    // the same three, in the same order.
    const QStringList named
        = column(connection, statuses.arg(unitsOf.arg(QStringLiteral("IN ('21', '22', '23')"))), { today, today });
    QVERIFY2(named.size() == 3, qPrintable(named.join(u',')));
    QCOMPARE(column(connection, statuses.arg(unitsOf.arg(QStringLiteral("LIKE 'S%'"))), { today, today }), named);

    // Every lease bill is on the account of the contract's unit, so the rows by street block get it.
    QCOMPARE(column(connection,
                 QStringLiteral("SELECT count(*) FROM WYZJ JOIN 合同信息 c ON c.合同编号 = WYZJ.合同编号"
                                " JOIN 合同单元信息 t ON t.合同ID = c.ID JOIN 室表 s ON s.S_ID = t.单元ID"
                                " JOIN 楼表 l ON l.L_ID = s.L_ID"
                                " LEFT JOIN 业主表 a ON a.ZH_ID = WYZJ.Zh_ID AND a.S_ID = s.S_ID"
                                " WHERE l.管理处 LIKE 'S%' AND a.ZH_ID IS NULL")),
        QStringList { "0" });

    // The board of each office: an address over every building, units on it, the shares in range.
    const QDateTime now(QDate::fromString(today, Qt::ISODate), QTime(12, 0));
    for (const QString &office : generated) {
        units::BoardWalk walk(20, { 0, 1, 2, 3, 4, 5 });
        // Runs the board's own query for one office and collects its buildings into walk.
        units::runBoardQuery(office, now, walk);
        for (const units::BuildingSummary &building : walk.buildingSummaries()) {
            // The message shows the office, the building and its four shares, whichever check
            // fails.
            const QString shares = QStringLiteral("%1 %2: %3 %4 %5 %6")
                                       .arg(office, building.Address)
                                       .arg(building.RentedShare)
                                       .arg(building.UnrentedShare)
                                       .arg(building.ReservedShare)
                                       .arg(building.SelfUseShare);
            QVERIFY2(!building.Address.isEmpty() && building.TotalArea > 0, qPrintable(shares));
            // Each share is a percentage and must lie from 0 to 100 inclusive.
            for (double share :
                { building.RentedShare, building.UnrentedShare, building.ReservedShare, building.SelfUseShare })
                QVERIFY2(share >= 0 && share <= 100, qPrintable(shares));
        }
    }
}

// The leases --commercial adds read on the unit card and in the customer listing as the named offices'
// leases do: charge standards of the kinds the named leases have, the management fee and the rent at
// the amounts billed, over the lease's own dates, and its unit's address as its location.
void DemoDbTest::generatedLeasesShowLikeTheNamedOnes()
{
    // Reads the generated leases through the listing and the unit card, the same functions the
    // windows use.
    QVERIFY(openGenerated());
    const QString &connection = generatedConnection;
    QSqlDatabase db = QSqlDatabase::database(connection);
    // The contracts of the generated offices, placed by their first unit as the listing places them,
    // with that unit's address: the building's address, the room and "室".
    const QString leases = QStringLiteral(
        "(SELECT c.ID, c.合同编号, c.合同名称, c.座落, c.起租日期, c.终止日期, f.S_ID, l.L_ID, l.管理处 LIKE 'S%' AS generated,"
        " %1 || s.室 || '室' AS address"
        " FROM 合同信息 c JOIN (SELECT 合同ID, min(单元ID) AS S_ID FROM 合同单元信息 GROUP BY 合同ID) f ON f.合同ID = c.ID"
        " JOIN 室表 s ON s.S_ID = f.S_ID JOIN 楼表 l ON l.L_ID = s.L_ID)")
                               .arg(buildingAddress);
    // More than 100 generated leases are required, so the checks below see many of them.
    const QStringList generated
        = column(connection, QStringLiteral("SELECT 合同编号 FROM %1 WHERE generated ORDER BY 合同编号").arg(leases));
    QVERIFY2(generated.size() > 100, qPrintable(generated.join(u',')));

    // Located at their unit's address, and named after it as the named leases are.
    QCOMPARE(column(connection,
                 QStringLiteral("SELECT 合同编号 || ': ' || coalesce(座落, 'NULL') || ' / ' || address FROM %1"
                                " WHERE generated AND (座落 IS NOT address OR 合同名称 IS NOT address || '租赁合同')")
                     .arg(leases)),
        QStringList());

    // Each has the management fee and the rent at an amount the card shows.
    const QString shown = QStringLiteral(
        "SELECT 1 FROM 合同收费标准设置 g WHERE g.合同编号 = x.合同编号 AND g.收费项目代号 = '%1'"
        " AND g.固定金额 IS NOT NULL AND g.固定金额 <> 0");
    // Items 01 and 11 are the two every lease must carry, which the card test below names 物业管理费
    // and 房屋租金.
    QCOMPARE(column(connection,
                 QStringLiteral("SELECT 合同编号 FROM %1 x WHERE generated AND (NOT EXISTS (%2) OR NOT EXISTS (%3))")
                     .arg(leases, shown.arg(QStringLiteral("01")), shown.arg(QStringLiteral("11")))),
        QStringList());

    // Every standard of a kind the named leases have: item, its name and charging method; and more
    // kinds than the two every lease has, as the named leases show.
    const QString kind = QStringLiteral(
        "g.收费项目代号 || ' ' || g.收费项目名称 || ' ' || g.按天计费 || g.按数量 || g.按面积 || g.按抄见数");
    // %3 is "NOT" for the named leases and empty for the generated ones, which turns the WHERE
    // clause into "NOT generated" or "generated".
    const QString kindsOf = QStringLiteral(
        "SELECT DISTINCT %1 FROM 合同收费标准设置 g JOIN %2 x ON x.合同编号 = g.合同编号 WHERE %3 generated");
    const QStringList named = column(connection, kindsOf.arg(kind, leases, QStringLiteral("NOT")));
    const QStringList generatedKinds = column(connection, kindsOf.arg(kind, leases, QString()));
    // More than two kinds are required, so the generated leases carry more than the two items
    // every lease has.
    QVERIFY2(generatedKinds.size() > 2, qPrintable(generatedKinds.join(u',')));
    for (const QString &k : generatedKinds)
        QVERIFY2(named.contains(k), qPrintable(k + QStringLiteral(" not among ") + named.join(u',')));

    // Over the lease's own dates, and at the amounts its bills ask for every month.
    QCOMPARE(column(connection,
                 QStringLiteral("SELECT g.合同编号 || ' ' || g.收费项目代号 FROM 合同收费标准设置 g JOIN %1 x"
                                " ON x.合同编号 = g.合同编号 WHERE generated"
                                " AND (g.起始日期 IS NOT x.起租日期 OR g.终止日期 IS NOT x.终止日期)")
                     .arg(leases)),
        QStringList());
    // Each non-zero fixed amount needs at least one bill of its item and no bill of that item at
    // another amount.
    QCOMPARE(column(connection,
                 QStringLiteral("SELECT g.合同编号 || ' ' || g.收费项目代号 FROM 合同收费标准设置 g JOIN %1 x"
                                " ON x.合同编号 = g.合同编号 WHERE generated AND g.固定金额 <> 0 AND (NOT EXISTS"
                                " (SELECT 1 FROM WYZJ b WHERE b.合同编号 = g.合同编号 AND b.ZJ_LX = g.收费项目代号)"
                                " OR EXISTS (SELECT 1 FROM WYZJ b WHERE b.合同编号 = g.合同编号"
                                " AND b.ZJ_LX = g.收费项目代号 AND b.ZJ_JE <> g.固定金额))")
                     .arg(leases)),
        QStringList());

    // What the customer listing of every generated building shows: each contract with a charge
    // item, a unit price and a standard amount, at its unit's address.
    const QStringList buildings = column(
        connection, QStringLiteral("SELECT DISTINCT L_ID FROM %1 WHERE generated ORDER BY L_ID").arg(leases));
    // Maps each generated contract to the address the listing must show for it.
    QMap<QString, QString> addresses;
    {
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT 合同编号, address FROM %1 WHERE generated").arg(leases)));
        while (query.next())
            addresses.insert(query.value(0).toString(), query.value(1).toString());
    }
    const QDate today = QDate::fromString(QString::fromLatin1(generatedSample.today), Qt::ISODate);
    // The listing of the sample's month, as yyyyMM, over those buildings.
    const std::vector<QStringList> rows
        = units::listingRows(units::readCustomerListing(buildings, today.toString(QStringLiteral("yyyyMM"))));
    QSet<QString> listed;
    QSet<QString> charged;
    for (const QStringList &row : rows) {
        // Column 1 holds the contract number, column 3 its location.
        listed.insert(row[1]);
        QCOMPARE(row[3], addresses.value(row[1]));
        // A contract counts as charged once one of its rows fills columns 8 and 12 and the amount
        // column.
        if (!row[8].isEmpty() && !row[12].isEmpty() && !row[units::ListingAmountCol].isEmpty())
            charged.insert(row[1]);
    }
    // Each generated contract must appear in the listing, with no other contract among those
    // buildings.
    QCOMPARE(listed.size(), generated.size());
    // Each listed contract must have at least one fully charged row.
    QCOMPARE(charged, listed);

    // And the unit card of every let unit: its contract and the standards with an amount.
    QSqlQuery let(db);
    QVERIFY(let.exec(QStringLiteral("SELECT S_ID, 合同编号 FROM %1 WHERE generated").arg(leases)));
    int cards = 0;
    while (let.next()) {
        // Loads the card of the lease's first unit on the sample's day; it must show this very
        // contract.
        const units::CardContract contract = units::loadCardContract(let.value(0).toInt(), today);
        QCOMPARE(contract.number, let.value(1).toString());
        QStringList items;
        for (const QStringList &standard : units::loadChargeStandards(contract.number))
            items << standard.value(0);
        // Items are read by name, so both names must match the 收费项目名称 that the standards store.
        QVERIFY2(items.contains(QStringLiteral("物业管理费")) && items.contains(QStringLiteral("房屋租金")),
            qPrintable(contract.number + u' ' + items.join(u',')));
        ++cards;
    }
    // One card per generated lease, so none was skipped.
    QCOMPARE(cards, generated.size());
}

// Runs the tests under QCoreApplication, with no widgets; everything here works through the
// databases and the report functions.
QTEST_GUILESS_MAIN(DemoDbTest)
#include "tst_demodb.moc"
