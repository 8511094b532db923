#include "DemoGenerator.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include "DemoArea.h"
#include "DemoContext.h"
#include "DemoError.h"
#include "DemoWriter.h"
#include "SchemaScript.h"
#include "areas/BillsArea.h"
#include "areas/ChargeItemsArea.h"
#include "areas/ChargeStandardsArea.h"
#include "areas/CommercialComparisonArea.h"
#include "areas/ContractsArea.h"
#include "areas/CurrentLeaseArea.h"
#include "areas/EstateArea.h"
#include "areas/LeasesArea.h"
#include "areas/MonthlyDrillDownArea.h"
#include "areas/MonthlyReportArea.h"
#include "areas/OpeningBalancesArea.h"
#include "areas/OrganisationArea.h"
#include "areas/ParkingArea.h"
#include "areas/PayrollArea.h"
#include "areas/PermissionsArea.h"
#include "areas/PersonnelArea.h"
#include "areas/ReceiptFormsArea.h"
#include "areas/StaffArea.h"
#include "areas/StatisticsStaffArea.h"
#include "areas/StreetBlocksArea.h"
#include "areas/DailyReceiptFormsArea.h"
#include "areas/WriteOffBillsArea.h"

namespace demodb {

namespace {

    QString nextConnectionName()
    {
        static QAtomicInt counter;
        return QStringLiteral("demodb_%1").arg(counter.fetchAndAddRelaxed(1));
    }

} // namespace

DemoGenerator::DemoGenerator(const DemoOptions &options)
    : m_options(options)
{
}

std::vector<std::unique_ptr<DemoArea>> DemoGenerator::areas()
{
    std::vector<std::unique_ptr<DemoArea>> list;
    list.push_back(std::make_unique<ChargeItemsArea>());
    list.push_back(std::make_unique<OrganisationArea>());
    list.push_back(std::make_unique<PermissionsArea>());
    list.push_back(std::make_unique<EstateArea>());
    list.push_back(std::make_unique<StreetBlocksArea>());
    list.push_back(std::make_unique<LeasesArea>());
    list.push_back(std::make_unique<ParkingArea>());
    list.push_back(std::make_unique<BillsArea>());
    list.push_back(std::make_unique<OpeningBalancesArea>());
    list.push_back(std::make_unique<ChargeStandardsArea>());
    // These number their leases after every lease before them; the register contracts, which are
    // no leases, take their numbers after all of them.
    list.push_back(std::make_unique<MonthlyReportArea>());
    list.push_back(std::make_unique<CurrentLeaseArea>());
    list.push_back(std::make_unique<ContractsArea>());
    list.push_back(std::make_unique<ReceiptFormsArea>());
    list.push_back(std::make_unique<StaffArea>());
    list.push_back(std::make_unique<PayrollArea>());
    list.push_back(std::make_unique<PersonnelArea>());
    // Its own contract numbers and random stream: the rows before it stay as they are.
    list.push_back(std::make_unique<CommercialComparisonArea>());
    list.push_back(std::make_unique<StatisticsStaffArea>());
    // Receipt forms of the last days and this year's write-off cases (own random streams).
    list.push_back(std::make_unique<DailyReceiptFormsArea>());
    list.push_back(std::make_unique<WriteOffBillsArea>());
    // Its own random stream, after every lease it may bill.
    list.push_back(std::make_unique<MonthlyDrillDownArea>());
    // Later areas come here, after the ones whose rows they refer to.
    return list;
}

std::map<QString, qint64> DemoGenerator::run() const
{
    if (m_options.out.isEmpty())
        throw DemoError(QStringLiteral("no output file given"));
    if (!m_options.today.isValid())
        throw DemoError(QStringLiteral("no valid day to date the data from"));

    const QFileInfo target(m_options.out);
    if (!target.absoluteDir().exists())
        throw DemoError(QStringLiteral("the folder of %1 does not exist").arg(target.absoluteFilePath()));
    if (target.exists() && !target.isFile())
        throw DemoError(QStringLiteral("%1 exists and is not a file").arg(target.absoluteFilePath()));

    // Written beside the target and renamed over it at the end, so a failed run never leaves
    // a half-filled database where a good one is expected.
    const QString partial = target.absoluteFilePath() + QStringLiteral(".part");
    QFile::remove(partial);

    const QString connectionName = nextConnectionName();
    std::map<QString, qint64> counts;
    try {
        counts = fill(connectionName);
    } catch (...) {
        QSqlDatabase::removeDatabase(connectionName);
        QFile::remove(partial);
        throw;
    }
    QSqlDatabase::removeDatabase(connectionName);

    if (target.exists() && !QFile::remove(target.absoluteFilePath())) {
        QFile::remove(partial);
        throw DemoError(QStringLiteral("cannot replace %1").arg(target.absoluteFilePath()));
    }
    if (!QFile::rename(partial, target.absoluteFilePath())) {
        QFile::remove(partial);
        throw DemoError(QStringLiteral("cannot write %1").arg(target.absoluteFilePath()));
    }
    return counts;
}

std::map<QString, qint64> DemoGenerator::fill(const QString &connectionName) const
{
    const QString partial = QFileInfo(m_options.out).absoluteFilePath() + QStringLiteral(".part");
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setDatabaseName(partial);
    if (!database.open())
        throw DemoError(QStringLiteral("cannot create %1: %2").arg(partial, database.lastError().text()));

    const SchemaScript schema = SchemaScript::builtIn();
    std::map<QString, qint64> counts;
    {
        DemoWriter writer(connectionName);
        // A fresh file that is renamed into place only when complete needs no journal.
        writer.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        writer.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        writer.exec(QStringLiteral("PRAGMA cache_size = -262144"));
        writer.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        for (const QString &statement : schema.objects())
            writer.exec(statement);

        if (!database.transaction())
            throw DemoError(QStringLiteral("cannot begin the transaction: %1").arg(database.lastError().text()));
        try {
            DemoContext context(m_options);
            for (const auto &area : areas())
                area->fill(context, writer);
            for (const QString &statement : schema.indexes())
                writer.exec(statement);
            if (!database.commit())
                throw DemoError(QStringLiteral("cannot commit: %1").arg(database.lastError().text()));
        } catch (...) {
            database.rollback();
            throw;
        }
        counts = writer.counts();
        writer.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    database.close();
    return counts;
}

} // namespace demodb
