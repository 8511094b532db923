#pragma once

#include <QDate>
#include <QString>

#include <vector>

#include "DemoOptions.h"
#include "SplitMix64.h"

namespace demodb {

// What the areas share: the options, the dates everything is placed relative to, and what the
// earlier areas have written, so that later areas refer only to rows that exist.
class DemoContext
{
public:
    explicit DemoContext(const DemoOptions &options);

    const DemoOptions &options() const { return m_options; }

    // An independent random stream per area (see SplitMix64::stream).
    SplitMix64 random(const QString &area) const;

    QDate today; // T
    int year; // Y
    int month; // M, as a month index (DemoDates)
    int firstMonth; // first bill month: January of Y - years
    int lastMonth; // last bill month: M + 3

    struct Employee
    {
        QString number; // 工号
        QString name;
        QString department; // of the main post; empty without a post
        QString post; // main post; empty without a post
        bool departed = false;
        QDate left; // the day they left; invalid while employed
    };
    struct Office
    {
        QString code;
        QString name;
        bool commercial = false;
        int quality = 900; // share of bills collected, per mille
    };
    struct Building
    {
        int id = 0;
        int office = 0; // index into offices
        bool current = true;
    };
    struct Unit
    {
        int id = 0; // S_ID
        QString room; // 室
        int account = 0; // ZH_ID of its owner account
        int building = 0; // index into buildings
        int office = 0; // index into offices
        qint64 area = -1; // cents of a square metre; -1 = not recorded
        QString nature; // FWXZ_DH
        QString status; // current letting status; empty = none
        QDate opened; // 开始日期; invalid = always there
        bool current = true;
    };
    struct Lease
    {
        int id = 0; // 合同信息.ID
        QString number; // 合同编号
        int office = 0;
        std::vector<int> units; // indexes into units; the first is the contract's first unit
        QDate start; // 起租日期
        QDate end; // 终止日期
        QDate stopped; // 合同中止日期; invalid = not ended early
        QDate earlyEnd; // ZJ_JZRQ of its bills; invalid = none
        QDate endEntered; // ZJ_TZRQ of its bills
        int firstBill = 0; // bill months
        int lastBill = 0;
        qint64 rent = 0; // cents a month
        qint64 fee = 0;
    };
    // A contract receipt taken on a numbered form of the receipt-forms area's books, which that
    // area issues with one line for it.
    struct ContractReceipt
    {
        QString book; // 入库单编号
        int form = 0; // 票据编号 as a number
        QDate day;
        QString payer;
        qint64 amount = 0; // cents
        QString item; // the line's 项目
        QString summary; // the line's 摘要
        QString account; // 科目代号
    };
    struct ParkingRenter
    {
        int id = 0; // 登记ID
        int office = 0;
        int firstBill = 0;
        qint64 fee = 0;
        QString payer;
    };
    struct ParkingOwner
    {
        int id = 0; // 车位产权.ID
        int office = 0;
        int firstBill = 0;
        qint64 fee = 0;
    };

    std::vector<Employee> employees;
    // How many of the employees the organisation names; areas after it add theirs behind them.
    size_t namedEmployees = 0;
    std::vector<QString> departments;
    std::vector<Office> offices;
    std::vector<Building> buildings;
    std::vector<Unit> units;
    std::vector<Lease> leases;
    std::vector<ContractReceipt> contractReceipts;
    std::vector<ParkingRenter> renters;
    std::vector<ParkingOwner> owners;
    std::vector<QString> paymentMethods;
    std::vector<QString> collectors;

    int officeIndex(const QString &code) const; // -1 when absent

private:
    DemoOptions m_options;
};

} // namespace demodb
