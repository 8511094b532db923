/*
 * Exercises the contract receipt workflow against a fresh SQLite database that init() builds from
 * a SQL script before every test and every data row. It covers three areas: the read queries for
 * plan rows, accounts, budget lines, books, handlers and forms; the pure helpers that spread an
 * amount over plan lines and sum the ticked ones; and ContractReceiptRecording's check() and
 * record() pair. Most write tests take a dump() snapshot of the four tables a recording touches
 * and compare it afterwards, so a refusal or failure is shown to leave no row behind. Failures are
 * injected through aborting triggers, a deferred foreign key, edits and locks held on a second
 * connection, and a second thread. One test repeats the all-or-nothing checks over ODBC.
 */
#include "Prerequisite.h"
#include "ReceiptFixture.h"
#include "TestDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "reports/contracts/ContractReceiptQueries.h"
#include "reports/contracts/ContractReceiptRecording.h"
#include "reports/contracts/ReceiptAllocation.h"

#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <future>
#include <thread>

using namespace contracts;
using plat::Money;

namespace {


// The four tables a recording writes, row by row.
QStringList dump(db::Connection &c = db::DbConnection())
{
    // Each row becomes "table:v1|v2|…", where table is the word after FROM and NULL cells are
    // written as the text NULL. Snapshots therefore compare as plain string lists, in table order
    // and then ID order.
    QStringList out;
    // Only ID and 余额 are taken from 合同收款计划表, so other columns of the plan can change without
    // disturbing any snapshot.
    const char *const statements[] = {
        "SELECT * FROM 票据开票数据 ORDER BY ID",
        "SELECT * FROM 票据 ORDER BY ID",
        "SELECT * FROM 合同收款记录 ORDER BY ID",
        "SELECT ID, 余额 FROM 合同收款计划表 ORDER BY ID",
    };
    for (const char *sql : statements) {
        QSqlQuery q(c.database());
        // On a failed statement the whole snapshot becomes the error text alone, so a comparison
        // with a good snapshot fails and shows that error.
        if (!q.exec(QString::fromUtf8(sql)))
            return { q.lastError().text() };
        while (q.next()) {
            QStringList fields;
            for (int i = 0; i < q.record().count(); ++i)
                fields << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            // section(" FROM ", 1) gives e.g. "合同收款计划表 ORDER BY ID", and section(' ', 0, 0) keeps
            // its first word, the table name.
            out << QString::fromUtf8(sql).section(QStringLiteral(" FROM "), 1).section(QLatin1Char(' '), 0, 0)
                    + QLatin1Char(':') + fields.join(QLatin1Char('|'));
        }
    }
    return out;
}

// Arguments are the balance text, the taken text and the tick, in that order; the defaults
// describe an untouched, unticked line.
PlanLine line(const char *balance, const char *taken = "", bool ticked = false)
{
    return { QString::fromUtf8(balance), QString::fromUtf8(taken), ticked };
}

} // namespace

class ContractReceiptRecordingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void planRowsAndTheDueRule();
    void accountDetailsAndBudgetLines();
    void booksHandlersMethodsAndForms();
    void spreading_data();
    void spreading();
    void tickingSums();
    void recordingWritesTheReceipt();
    void refusals_data();
    void refusals();
    void nothingLandsOnAFailure_data();
    void nothingLandsOnAFailure();
    void commitFailureLeavesNothing();
    void retryAfterAFailureWritesOnce();
    void settling_data();
    void settling();
    void anotherUsersRecordingHoldsTheLock();
    void checksWaitNoLongerThanTheWriting();
    void waitsForARecordingThatEnds();
    void odbcPathIsAllOrNothing();

private:
    // Recreated in init() before each test function and each data row, so every case starts from
    // the script's state.
    std::unique_ptr<TestDatabase> m_db;
};

void ContractReceiptRecordingTest::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isValid(), qPrintable(m_db->lastError()));
    QFile fixture(QStringLiteral(ORV_SOURCE_DIR "/tests/reports/contracts/fixtures/receipts.sql"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // The whole script runs in one exec. The tests below depend on its contracts C01 and C02,
    // accounts, budget lines, books and plan rows.
    QVERIFY2(m_db->exec(QString::fromUtf8(fixture.readAll())), qPrintable(m_db->lastError()));
    // Makes the test database the global db::DbConnection, which the query functions and the
    // default argument of dump() use.
    QVERIFY(m_db->openAsDbConnection());
}

void ContractReceiptRecordingTest::cleanup()
{
    // Closes the global connection first and then drops the database object, the reverse of init's
    // order.
    db::DbConnection().close();
    m_db.reset();
}

void ContractReceiptRecordingTest::planRowsAndTheDueRule()
{
    // A fixed date makes the due flag predictable. A row is due when it is dated on or before this
    // day and has a positive balance.
    const QDate today(2024, 6, 15);
    QStringList seen;
    // C01's rows come first, then C02's. C02's rows are not in ID order: row 6, the earliest date,
    // comes before 4 and 5.
    for (const char *contract : { "C01", "C02" })
        for (const ReceiptPlanRow &r : readReceiptPlan(QString::fromUtf8(contract), today))
            seen << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(r.id)
                        .arg(r.dateText, r.amount.toString(), r.balance.toString(), r.due ? "due" : "-");
    QCOMPARE(seen,
        QStringList({ "1 2024-05-01 100 100 due", "2 2024-06-01 50 50 due", "3 2024-07-15 200 200 -",
            // NULL balance counts 0 and is never due; today with 0 is not due, today with 10 is.
            "6 2024-03-01 40 0 -", "4 2024-06-15 10 10 due", "5 2024-06-15 30 0 -" }));
}

void ContractReceiptRecordingTest::accountDetailsAndBudgetLines()
{
    // 5102 is found, and its flags decide nature while 预算 NULL is ignored. 6601 yields an empty
    // nature, and 9999 is not found at all.
    const AccountDetails service = readAccountDetails(QStringLiteral("5102"));
    QVERIFY(service.found);
    // 预算 NULL counts as not set: the first flag set is 非预算.
    QCOMPARE(QStringList({ service.name, service.nature, service.category }),
        QStringList({ "服务收入", "非预算", "管理费用" }));
    QCOMPARE(readAccountDetails(QStringLiteral("6601")).nature, QString());
    QVERIFY(!readAccountDetails(QStringLiteral("9999")).found);

    // Encodes each BudgetLineFlags as two digits, formula then extracted; "10", for example, means
    // formula set and extracted clear.
    auto flags = [](const char *account, int year) {
        const BudgetLineFlags f = readBudgetLineFlags(QStringLiteral("0104"), year, QString::fromUtf8(account));
        return QString::number(f.formula) + QString::number(f.extracted);
    };
    // Only the approved line of the year counts.
    QCOMPARE(flags("5102", 2024), QStringLiteral("00"));
    QCOMPARE(flags("5201", 2024), QStringLiteral("10"));
    QCOMPARE(flags("5202", 2024), QStringLiteral("01"));
    QCOMPARE(flags("5203", 2024), QStringLiteral("11"));
    // 5102 is flagged in 2023 but not in 2024, and 5201 is flagged in 2024 but not in 2025, so the
    // year selects which line counts.
    QCOMPARE(flags("5102", 2023), QStringLiteral("10"));
    QCOMPARE(flags("5201", 2025), QStringLiteral("00"));
}

void ContractReceiptRecordingTest::booksHandlersMethodsAndForms()
{
    // Own books: open, neither written off nor returned, invoices without a face value; then the books
    // 0302 shares, whose types carry all four flags.
    QCOMPARE(readInvoiceBooks(QStringLiteral("0104"), QStringLiteral("0104")),
        QStringList({ "B01 服务业发票", "B06 普通发票", "S01 服务业发票" }));
    QCOMPARE(readInvoiceBooks(QStringLiteral("0302"), QStringLiteral("0302")),
        QStringList({ "S01 服务业发票", "S02 普通发票" }));
    // An empty first argument drops the books B01 and B06 and keeps only S01.
    QCOMPARE(readInvoiceBooks(QString(), QStringLiteral("0104")), QStringList({ "S01 服务业发票" }));

    // The same entry "1004 刘洋" appears twice in the expected result, so duplicates from the query
    // are kept.
    const std::vector<ListItem> handlers = readHandlers(QStringLiteral("0104"), QStringLiteral("1004"));
    QCOMPARE(handlers, std::vector<ListItem>({ { "1004 刘洋", 1 }, { "1009 吴敏", 0 }, { "1004 刘洋", 1 } }));
    QCOMPARE(readPaymentMethods(), std::vector<ListItem>({ { "现金", 3 }, { "银行-网上银行", 7 } }));
    // The book code is passed with a trailing space and still matches B01's forms. B02 has no free
    // forms.
    QCOMPARE(readFreeForms(QStringLiteral("B01 ")), std::vector<ListItem>({ { "0001", 2 }, { "0003", 1 } }));
    QVERIFY(readFreeForms(QStringLiteral("B02")).empty());
}

void ContractReceiptRecordingTest::spreading_data()
{
    // Each row gives the lines before spreading, the amount text, the lines expected afterwards
    // and the text of SpreadResult::spread, which is empty when spread is unset.
    QTest::addColumn<std::vector<PlanLine>>("lines");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<std::vector<PlanLine>>("expected");
    QTest::addColumn<QString>("spread");

    // Shared start: three untouched lines and a fourth already ticked with 80.00 taken. The second
    // line, with balance 0.00, is never taken from.
    const std::vector<PlanLine> four = { line("100.00"), line("0.00"), line("50.00"), line("80.00", "80.00", true) };
    // 120 takes 100 from the first line, skips the zero line and puts the remaining 20 on the 50
    // line. The amount is used up before the fourth line, so its earlier tick is cleared.
    QTest::addRow("120 stops in the third row, clears the fourth")
        << four << "120"
        << std::vector<PlanLine>(
               { line("100.00", "100.00", true), line("0.00"), line("50.00", "20", true), line("80.00") })
        << "";
    // 300 exceeds the 230 of all balances. Each positive balance is therefore taken in full, and
    // spread reports 230, the part that was actually placed.
    QTest::addRow("300 takes every balance and tells what was spread")
        << four << "300"
        << std::vector<PlanLine>({ line("100.00", "100.00", true), line("0.00"), line("50.00", "50.00", true),
               line("80.00", "80.00", true) })
        << "230";
    // After 100, the remainder 50 equals the second balance. It is written as the remainder's text
    // "50", not the balance text "50.00", and the third line is cleared.
    QTest::addRow("a balance equal to the remainder takes it as plain text")
        << std::vector<PlanLine>({ line("100.00"), line("50.00"), line("10.00", "10.00", true) }) << "150"
        << std::vector<PlanLine>({ line("100.00", "100.00", true), line("50.00", "50", true), line("10.00") }) << "";
    // 120.5 − 100 leaves 20.5 for the second line, with the decimal kept as given.
    QTest::addRow("decimals of the remainder are kept")
        << std::vector<PlanLine>({ line("100.00"), line("50.00") }) << "120.5"
        << std::vector<PlanLine>({ line("100.00", "100.00", true), line("50.00", "20.5", true) }) << "";
    // A ticked line with balance 0.00 keeps its tick and its taken text, and the whole 20 goes to
    // the next line.
    QTest::addRow("a settled row ticked by the user is left as it is")
        << std::vector<PlanLine>({ line("0.00", "0.00", true), line("50.00") }) << "20"
        << std::vector<PlanLine>({ line("0.00", "0.00", true), line("50.00", "20", true) }) << "";
    // Zero leaves the lines exactly as given, including the fourth line's tick, and reports
    // nothing spread.
    QTest::addRow("nothing for zero") << four << "0" << four << "";
}

void ContractReceiptRecordingTest::spreading()
{
    QFETCH(std::vector<PlanLine>, lines);
    QFETCH(QString, amount);
    QFETCH(std::vector<PlanLine>, expected);
    QFETCH(QString, spread);
    // The parsed amount is dereferenced without a check, so every amount in the data must parse.
    const SpreadResult result = spreadAmount(lines, *Money::parse(amount));
    QCOMPARE(result.lines, expected);
    QCOMPARE(result.spread ? result.spread->toString() : QString(), spread);
    // When nothing is reported as spread and the amount is not zero, the ticked shares must add up
    // exactly to the amount. The 300 row is excluded because only 230 could be placed.
    if (spread.isEmpty() && amount != QLatin1String("0"))
        QCOMPARE(takenSum(result.lines), *Money::parse(amount));
}

void ContractReceiptRecordingTest::tickingSums()
{
    // Ticked taken amounts of 100 and 50 give 150; the unticked 200 line adds nothing.
    std::vector<PlanLine> lines = { line("100.00", "100.00", true), line("50.00", "50.00", true), line("200.00") };
    QCOMPARE(takenSum(lines).toString(), QStringLiteral("150"));
    // Unticking clears the taken text and gives back a plain line. Ticking again refills it with
    // the full balance text 100.00, so the sum returns to 150.
    toggleLine(lines[0]);
    QCOMPARE(lines[0], line("100.00"));
    QCOMPARE(takenSum(lines).toString(), QStringLiteral("50"));
    toggleLine(lines[0]);
    QCOMPARE(lines[0], line("100.00", "100.00", true));
    QCOMPARE(takenSum(lines).toString(), QStringLiteral("150"));
}

void ContractReceiptRecordingTest::recordingWritesTheReceipt()
{
    // check() and record() are called on the same object, in that order. record() reports its
    // progress through the callback, here in a single stage.
    const QStringList before = dump();
    ContractReceiptRecording recording(db::DbConnection());
    const ReceiptRequest request = c01Receipt();
    QVERIFY(recording.check(request).ok());
    QStringList stages;
    const ReceiptOutcome outcome = recording.record(request, [&](const QString &s) { stages << s; });
    QVERIFY2(outcome.ok(), qPrintable(outcome.text));
    QCOMPARE(stages, QStringList({ "正在处理收款记录........." }));

    // The expected snapshot is built from the earlier one: a new invoice line, form 0001 of B01
    // filled in, two receipt records, and balances of rows 1 and 2 reduced.
    QStringList expected = before;
    // Inserted at the front because 票据开票数据 is dumped first, and the new row's ID 1 shows the table
    // held no rows before.
    expected.insert(0, "票据开票数据:1|2|0001|B01|服务收入|空调维保合同款|NULL|NULL|NULL|130|NULL|5102");
    const qsizetype form
        = expected.indexOf("票据:2|B01|0001|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL");
    QVERIFY(form >= 0);
    expected[form]
        = "票据:2|B01|0001|2024-06-15|0104|蔚朔机电|刘洋|130|2024-06-15|0|刘洋|现金|NULL|NULL|NULL|NULL|NULL";
    // New records follow the last existing 合同收款记录 row. Inserting ID 4 and then ID 3 at the same
    // position leaves 3 before 4.
    const qsizetype lastRecord = expected.lastIndexOf(QRegularExpression("合同收款记录:.*"));
    expected.insert(lastRecord + 1, "合同收款记录:4|2|2024-06-15|30|0001|B01|5102|NULL");
    expected.insert(lastRecord + 1, "合同收款记录:3|1|2024-06-15|100|0001|B01|5102|NULL");
    // The 130 receipt is split as 100 on row 1 and 30 on row 2, so the balances become 100 − 100 =
    // 0 and 50 − 30 = 20.
    expected[expected.indexOf("合同收款计划表:1|100")] = "合同收款计划表:1|0";
    expected[expected.indexOf("合同收款计划表:2|50")] = "合同收款计划表:2|20";
    QCOMPARE(dump(), expected);

    // The form is issued: the same number again is refused and nothing more is written.
    const ReceiptOutcome again = recording.record(request);
    QCOMPARE(again.failure, ReceiptFailure::FormNotFree);
    QCOMPARE(dump(), expected);
}

void ContractReceiptRecordingTest::refusals_data()
{
    // Each row names the part of the C01 request to alter and its new value, then the expected
    // failure code, message and title. Rows without a title expect an empty one.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    auto row = [](const char *name, const char *field, const char *value, ReceiptFailure f, const char *text,
                   const char *title = "") {
        QTest::addRow("%s", name) << QString::fromUtf8(field) << QString::fromUtf8(value) << int(f)
                                  << QString::fromUtf8(text) << QString::fromUtf8(title);
    };
    row("formula account", "account", "5201", ReceiptFailure::FormulaAccount, "科目是有公式项，不可使用，请更改。",
        "提示!");
    row("extracted account", "account", "5202", ReceiptFailure::ExtractedAccount, "科目是提取项目，不可使用，请更改。",
        "提示!");
    // Account 5203 is both a formula and an extracted account (flags "11"). The formula refusal is
    // reported, so that check runs first.
    row("both: the formula first", "account", "5203", ReceiptFailure::FormulaAccount,
        "科目是有公式项，不可使用，请更改。", "提示!");
    row("no handler", "handler", "", ReceiptFailure::NoHandler, "请确定经办人");
    row("no payer", "payer", "", ReceiptFailure::NoPayer, "收款单位不能为空!");
    // Payer and invoice number are both empty, and the payer refusal is reported, so the payer is
    // checked before the number.
    row("payer before number", "payer+number", "", ReceiptFailure::NoPayer, "收款单位不能为空!");
    row("no number", "number", "", ReceiptFailure::NoInvoiceNumber, "你未输入发票编号，请核对");
    // Cut down to 64 bits this amount would read 0.1617 and agree with shares of 0.1617.
    row("an amount beyond 64 bits", "amount, shares 0.1617", "1844674407370955.3233", ReceiptFailure::AmountNotNumber,
        "请输入正确的数字");
    // Two largest shares and 100.0002 add up past 64 bits; cut down, the sum would read 100.0002.
    row("shares adding up past 64 bits", "shares past 64 bits", "100", ReceiptFailure::AmountUnequal,
        "收款金额与本次收款金额合计不符，请核对", "提示");
    row("negative amount", "amount", "-130", ReceiptFailure::AmountNotPositive, "收款金额必须大于0", "提示");
    // 150.00 against the request's shares of 100 and 30, which total 130.
    row("amount unequal to the shares", "amount", "150.00", ReceiptFailure::AmountUnequal,
        "收款金额与本次收款金额合计不符，请核对", "提示");
    // taken[1], the second share, is reported as row 2 in the message.
    row("a negative share", "share2", "-30", ReceiptFailure::NegativeShare, "第2行的本次收款金额不能为负数，请核对",
        "提示");
    // 3-0 cannot be read as a number, which is a refusal of its own, separate from a negative
    // share.
    row("a share that is no number", "share2", "3-0", ReceiptFailure::ShareNotNumber,
        "第2行的本次收款金额不是数字，请核对", "提示");
}

void ContractReceiptRecordingTest::refusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, failure);
    QFETCH(QString, text);
    QFETCH(QString, title);
    ReceiptRequest r = c01Receipt();
    // The field name chooses which part of the request to replace; any other name leaves the
    // request as c01Receipt builds it.
    if (field == QLatin1String("account"))
        r.accountCode = value;
    else if (field == QLatin1String("handler"))
        r.handler = value;
    else if (field == QLatin1String("payer"))
        r.payer = value;
    else if (field == QLatin1String("payer+number"))
        r.payer = r.invoiceNumber = value;
    else if (field == QLatin1String("number"))
        r.invoiceNumber = value;
    else if (field == QLatin1String("amount"))
        r.amountText = value;
    else if (field == QLatin1String("amount, shares 0.1617")) {
        r.amountText = value;
        r.taken[0].amountText = QStringLiteral("0.1617");
        r.taken[1].amountText = QStringLiteral("0");
    } else if (field == QLatin1String("shares past 64 bits")) {
        r.amountText = value;
        // Both shares use the digits of the largest signed 64-bit integer with four decimals, so
        // their sum alone already overflows.
        r.taken[0].amountText = QStringLiteral("922337203685477.5807");
        r.taken[1].amountText = QStringLiteral("922337203685477.5807");
        // A third share for plan row 3 is appended. Its fields follow the order used in
        // settling(): row number, plan ID, stored balance and amount text.
        r.taken.push_back({ 3, 3, 200, QStringLiteral("100.0002") });
    } else if (field == QLatin1String("share2")) {
        r.taken[1].amountText = value;
        // Amount 100 against shares of 100 and the bad value: the share refusal is reported, not
        // the unequal total, so shares are checked before the sum.
        r.amountText = QStringLiteral("100");
    }
    const QStringList before = dump();
    // check() must never write: the snapshot taken afterwards equals the one taken before.
    const ReceiptOutcome outcome = ContractReceiptRecording(db::DbConnection()).check(r);
    QCOMPARE(int(outcome.failure), failure);
    QCOMPARE(outcome.text, text);
    QCOMPARE(outcome.title, title);
    QCOMPARE(dump(), before);
}

void ContractReceiptRecordingTest::nothingLandsOnAFailure_data()
{
    // Each row runs SQL before recording, either a trigger that aborts one of the recording's
    // writes or an edit that makes the loaded state stale. It also gives the failure code
    // expected.
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("failure");

    const int database = int(ReceiptFailure::Database);
    QTest::addRow("the invoice line") << "CREATE TRIGGER t BEFORE INSERT ON 票据开票数据 BEGIN SELECT RAISE(ABORT, "
                                         "'injected'); END"
                                      << database;
    QTest::addRow("the form update") << "CREATE TRIGGER t BEFORE UPDATE ON 票据 BEGIN SELECT RAISE(ABORT, "
                                        "'injected'); END"
                                     << database;
    // The trigger fires only for the record of plan row 2, after row 1's record has been inserted.
    // This shows that an earlier write in the same recording is rolled back.
    QTest::addRow("the second receipt record")
        << "CREATE TRIGGER t BEFORE INSERT ON 合同收款记录 WHEN NEW.合同收款计划ID = 2 BEGIN SELECT RAISE(ABORT, "
           "'injected'); END"
        << database;
    QTest::addRow("the second balance")
        << "CREATE TRIGGER t BEFORE UPDATE ON 合同收款计划表 WHEN OLD.ID = 2 BEGIN SELECT RAISE(ABORT, 'injected'); END"
        << database;
    // Row 2's balance 50 becomes 45, which differs from the balance the request was built with.
    QTest::addRow("a balance changed since loading")
        << "UPDATE 合同收款计划表 SET 余额 = 45 WHERE ID = 2" << int(ReceiptFailure::PlanChanged);
    // A form that carries an issue date, or one that belongs to book S01, is no longer a free form
    // of B01.
    QTest::addRow("a form issued meanwhile")
        << "UPDATE 票据 SET 开票日期 = '2024-06-14' WHERE ID = 2" << int(ReceiptFailure::FormNotFree);
    QTest::addRow("a form of another book")
        << "UPDATE 票据 SET 入库单编号 = 'S01' WHERE ID = 2" << int(ReceiptFailure::FormNotFree);
}

void ContractReceiptRecordingTest::nothingLandsOnAFailure()
{
    QFETCH(QString, setUp);
    QFETCH(int, failure);
    QVERIFY2(m_db->exec(QStringList { setUp }), qPrintable(m_db->lastError()));
    const QStringList before = dump();
    ContractReceiptRecording recording(db::DbConnection());
    const ReceiptOutcome outcome = recording.record(c01Receipt());
    QCOMPARE(int(outcome.failure), failure);
    // A Database failure carries the driver's message, which includes the trigger's 'injected'
    // text.
    if (outcome.failure == ReceiptFailure::Database)
        QVERIFY2(outcome.text.contains(QLatin1String("injected")), qPrintable(outcome.text));
    if (outcome.failure == ReceiptFailure::PlanChanged)
        QCOMPARE(outcome.text, QStringLiteral("收款计划或发票已被修改，请重新打开窗口"));
    QCOMPARE(dump(), before);
}

void ContractReceiptRecordingTest::commitFailureLeavesNothing()
{
    // A deferred reference that the recording breaks is checked only when it commits.
    QVERIFY2(m_db->exec(QStringList { QStringLiteral("CREATE TABLE held (id INTEGER PRIMARY KEY)"),
                 QStringLiteral("CREATE TABLE holder (ref INTEGER REFERENCES held (id) DEFERRABLE INITIALLY DEFERRED)"),
                 QStringLiteral(
                     "CREATE TRIGGER t AFTER INSERT ON 合同收款记录 BEGIN INSERT INTO holder VALUES (99); END") }),
        qPrintable(m_db->lastError()));
    // Foreign keys are switched on only after the tables exist. The trigger's row 99 has no match
    // in held, and the error is raised only when the transaction commits.
    db::executeDirect("PRAGMA foreign_keys = ON", "t");
    const QStringList before = dump();
    const ReceiptOutcome outcome = ContractReceiptRecording(db::DbConnection()).record(c01Receipt());
    QCOMPARE(outcome.failure, ReceiptFailure::Database);
    QVERIFY2(outcome.text.contains(QLatin1String("FOREIGN KEY")), qPrintable(outcome.text));
    QCOMPARE(dump(), before);
    // holder stays empty as well, so the trigger's row was rolled back together with the
    // recording's own rows.
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM holder", "t"), 0);
}

void ContractReceiptRecordingTest::retryAfterAFailureWritesOnce()
{
    // The same recording object is reused after a rolled-back attempt. Afterwards there is exactly
    // one invoice line, two records for form 0001 and a single reduction of row 2 to 20, so
    // nothing of the failed attempt remains or is applied twice.
    QVERIFY(m_db->exec(QStringList { QStringLiteral("CREATE TRIGGER t BEFORE UPDATE ON 合同收款计划表 WHEN OLD.ID = 2 "
                                                    "BEGIN SELECT RAISE(ABORT, 'injected'); END") }));
    ContractReceiptRecording recording(db::DbConnection());
    QCOMPARE(recording.record(c01Receipt()).failure, ReceiptFailure::Database);
    QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER t")));
    QVERIFY(recording.record(c01Receipt()).ok());
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM 票据开票数据", "t"), 1);
    QCOMPARE(db::scalarInt("SELECT COUNT(*) FROM 合同收款记录 WHERE 票据编号 = '0001'", "t"), 2);
    QCOMPARE(db::sumMoney("SELECT 余额 FROM 合同收款计划表 WHERE ID = 2", "t").toString(), QStringLiteral("20"));
}

void ContractReceiptRecordingTest::settling_data()
{
    QTest::addColumn<QString>("stored"); // 余额 of C01's second instalment
    QTest::addColumn<QString>("take"); // empty: as the loading takes a due row, its shown balance
    QTest::addColumn<QString>("changedTo"); // another user's balance between loading and recording
    QTest::addColumn<bool>("due");
    QTest::addColumn<QString>("receipt"); // its receipt record's 收款金额, empty for none
    QTest::addColumn<QString>("after"); // 余额 as stored afterwards

    // Taken at what the grid shows, the row is settled: nothing below the cent is left over.
    QTest::addRow("full take of 50.005") << "50.005"
                                         << ""
                                         << "" << true << "50.01"
                                         << "0";
    // At two decimals 50.0049 shows as 50, just as 50.005 shows as 50.01. The receipt records the
    // shown amount, and the balance still ends at 0.
    QTest::addRow("full take of 50.0049") << "50.0049"
                                          << ""
                                          << "" << true << "50"
                                          << "0";
    // The database rounds this one to 12.3457 where the program rounds to 12.3456.
    QTest::addRow("full take of 12.34565") << "12.34565"
                                           << ""
                                           << "" << true << "12.35"
                                           << "0";
    // A part take of 20 subtracts exactly, 50.0049 − 20 = 30.0049, keeping all four decimals.
    QTest::addRow("part take of 50.0049 keeps the exact rest") << "50.0049"
                                                               << "20"
                                                               << "" << true << "20"
                                                               << "30.0049";
    // Neither −5 nor 0.004 gives a positive cent, so row 2 is not due and no receipt is written
    // for it.
    QTest::addRow("an overpaid row is not due") << "-5"
                                                << ""
                                                << "" << false << ""
                                                << "-5";
    QTest::addRow("a rest below half a cent is not due") << "0.004"
                                                         << ""
                                                         << "" << false << ""
                                                         << "0.004";
    QTest::addRow("a NULL balance is not due") << "NULL"
                                               << ""
                                               << "" << false << ""
                                               << "NULL";
    // After loading, stored 12.34565 is changed to 12.3457. The change lies beyond the shown
    // cents, yet recording reports PlanChanged.
    QTest::addRow("a change in the fifth decimal is seen") << "12.34565"
                                                           << ""
                                                           << "12.3457" << true << ""
                                                           << "12.3457";
    // A NULL balance is loaded, row 2 is forced to take 0, and then another user writes 0. That
    // counts as equal to NULL, so the recording lands with a 0 receipt.
    QTest::addRow("a change from NULL to 0 is no change") << "NULL"
                                                          << "0"
                                                          << "0" << false << "0"
                                                          << "0";
}

void ContractReceiptRecordingTest::settling()
{
    QFETCH(QString, stored);
    QFETCH(QString, take);
    QFETCH(QString, changedTo);
    QFETCH(bool, due);
    QFETCH(QString, receipt);
    QFETCH(QString, after);
    // Sets the stored balance of C01's second instalment before the plan is loaded.
    QVERIFY(m_db->exec(QStringList { QStringLiteral("UPDATE 合同收款计划表 SET 余额 = %1 WHERE ID = 2").arg(stored) }));

    // The request as the window makes it from the loaded plan.
    ReceiptRequest r = c01Receipt();
    // The shares are rebuilt from readReceiptPlan: a due row takes its shown balance text, row 2
    // takes the take column when one is given, and all other rows are skipped.
    r.taken.clear();
    Money sum;
    for (const ReceiptPlanRow &row : readReceiptPlan(QStringLiteral("C01"), QDate(2024, 6, 15))) {
        if (row.id == 2)
            QCOMPARE(row.due, due);
        const QString share = row.id == 2 && !take.isEmpty() ? take : row.due ? balanceText(row.balance) : QString();
        if (share.isEmpty())
            continue;
        // Each share carries its 1-based row number, the plan ID and the balance as loaded, next
        // to the amount text.
        r.taken.push_back({ int(r.taken.size()) + 1, row.id, row.storedBalance, share });
        sum += amountOf(share);
    }
    // The amount is the sum of the shown shares, so check() finds the amount and the shares in
    // agreement.
    r.amountText = balanceText(sum);
    ContractReceiptRecording recording(db::DbConnection());
    const ReceiptOutcome checked = recording.check(r);
    QVERIFY2(checked.ok(), qPrintable(checked.text));
    if (!changedTo.isEmpty())
        QVERIFY(m_db->exec(
            QStringList { QStringLiteral("UPDATE 合同收款计划表 SET 余额 = %1 WHERE ID = 2").arg(changedTo) }));
    const QStringList before = dump();
    const ReceiptOutcome outcome = recording.record(r);
    // Writing 0 is not counted as a change here, because the only row that writes 0 starts from
    // NULL.
    const bool changed = !changedTo.isEmpty() && changedTo != QLatin1String("0");
    QCOMPARE(outcome.failure, changed ? ReceiptFailure::PlanChanged : ReceiptFailure::None);
    if (changed)
        QCOMPARE(dump(), before);

    QSqlQuery q(db::DbConnection().database());
    QVERIFY(q.exec(QStringLiteral("SELECT 收款金额 FROM 合同收款记录 WHERE 合同收款计划ID = 2 AND 票据编号 = '0001'")));
    QCOMPARE(q.next() ? q.value(0).toString() : QString(), receipt);
    QVERIFY(!q.next());
    QVERIFY(q.exec(QStringLiteral("SELECT 余额 FROM 合同收款计划表 WHERE ID = 2")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString(), after);
    // The first instalment is settled with every recording that lands.
    QVERIFY(q.exec(QStringLiteral("SELECT 余额 FROM 合同收款计划表 WHERE ID = 1")));
    QVERIFY(q.next());
    // Row 1 is due in every case and is taken in full, so it ends at 0 unless the recording was
    // refused.
    QCOMPARE(q.value(0).toString(), changed ? QStringLiteral("100") : QStringLiteral("0"));
}

void ContractReceiptRecordingTest::anotherUsersRecordingHoldsTheLock()
{
    // Another workstation's recording, its transaction still open.
    db::Connection other(QStringLiteral("receipts-other"));
    // A second connection to the same database file, under its own connection name.
    QVERIFY(m_db->openOther(other));
    const QStringList before = dump();
    QSqlQuery hold(other.database());
    // BEGIN IMMEDIATE takes SQLite's write lock, and the uncommitted update to row 2 keeps holding
    // it.
    QVERIFY(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(hold.exec(QStringLiteral("UPDATE 合同收款计划表 SET 余额 = 45 WHERE ID = 2")));

    // With only 100 ms to wait for the lock, record() gives up with LockConflict instead of
    // blocking. The uncommitted 45 stays invisible to dump().
    ContractReceiptRecording recording(db::DbConnection(), std::chrono::milliseconds(100));
    const ReceiptOutcome locked = recording.record(c01Receipt());
    QCOMPARE(locked.failure, ReceiptFailure::LockConflict);
    QCOMPARE(locked.text, QStringLiteral("其他用户正在登记收款，请稍后再试"));
    QCOMPARE(locked.title, QStringLiteral("提示"));
    QCOMPARE(dump(), before);
    // The connection waits as long as before for everything else.
    QCOMPARE(db::scalarInt("PRAGMA busy_timeout", "wait"), 30000);

    // The other recording lands first: this one sees the plan it loaded has changed.
    QVERIFY(hold.exec(QStringLiteral("COMMIT")));
    hold.finish();
    QStringList landed = before;
    landed[landed.indexOf("合同收款计划表:2|50")] = "合同收款计划表:2|45";
    QCOMPARE(dump(), landed);
    // The committed 45 no longer matches the 50 the request was built with, so the retry fails as
    // PlanChanged and writes nothing.
    QCOMPARE(recording.record(c01Receipt()).failure, ReceiptFailure::PlanChanged);
    QCOMPARE(dump(), landed);
}

void ContractReceiptRecordingTest::checksWaitNoLongerThanTheWriting()
{
    // Another program holds the whole database: even the budget line cannot be read.
    db::Connection other(QStringLiteral("receipts-other"));
    QVERIFY(m_db->openOther(other));
    QSqlQuery hold(other.database());
    // BEGIN EXCLUSIVE keeps readers out as well, so even the reads in check() hit the 100 ms
    // limit.
    QVERIFY(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ContractReceiptRecording recording(db::DbConnection(), std::chrono::milliseconds(100));
    const ReceiptOutcome locked = recording.check(c01Receipt());
    QCOMPARE(locked.failure, ReceiptFailure::LockConflict);
    QCOMPARE(locked.text, ContractReceiptRecording::LockConflictText);
    QCOMPARE(locked.title, QStringLiteral("提示"));
    // After check(), the connection's busy timeout is back at 30000 ms.
    QCOMPARE(db::scalarInt("PRAGMA busy_timeout", "wait"), 30000);
    QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
    hold.finish();
    // Once the hold is rolled back, the same object checks successfully.
    QVERIFY(recording.check(c01Receipt()).ok());

    // On SQL Server the read runs under the recording's lock time-out, and the server's own (none)
    // comes back after it.
    db::Connection traced(QStringLiteral("receipts-trace"));
    QString traceError;
    // The traced connection uses the SQL Server dialect and records each statement check() sends,
    // together with whether it went directly or prepared.
    QVERIFY2(traced.openTraceOnly(db::SqlDialect(db::SqlDialect::Kind::SqlServer2000), &traceError), qPrintable(traceError));
    QList<db::SentStatement> trace;
    traced.setTrace(&trace);
    QVERIFY(ContractReceiptRecording(traced).check(c01Receipt()).ok());
    QStringList sent;
    for (const db::SentStatement &s : trace)
        sent << (s.path == db::SentStatement::Path::Direct ? QStringLiteral("direct ") : QStringLiteral("prepared "))
                + s.sql.section(QLatin1Char(' '), 0, 1);
    // Exactly three statements are sent: the time-out is set, the single prepared read of 预算详细
    // runs, and the time-out is set again.
    QCOMPARE(sent, QStringList({ "direct SET LOCK_TIMEOUT", "prepared Select 预算详细.公式", "direct SET LOCK_TIMEOUT" }));
    // The recording's lock time-out is 3000 ms during the read.
    QCOMPARE(trace.first().sql, QStringLiteral("SET LOCK_TIMEOUT 3000"));
    QCOMPARE(trace.last().sql, QStringLiteral("SET LOCK_TIMEOUT -1"));
}

void ContractReceiptRecordingTest::waitsForARecordingThatEnds()
{
    // Another workstation writes and ends its transaction a moment after this recording started: the
    // recording waits for it instead of failing on its first write.
    std::promise<void> recording;
    std::promise<QString> holding;
    // The thread opens its own QSqlDatabase under a distinct connection name, since a Qt database
    // connection may only be used in the thread that created it.
    std::thread other([&, path = m_db->path()] {
        QString error;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("receipts-thread"));
            db.setDatabaseName(path);
            QSqlQuery q(db);
            // The other thread updates row 3, which the C01 receipt does not touch, so the
            // recording is delayed only by the lock and never sees PlanChanged.
            if (!db.open() || !q.exec(QStringLiteral("BEGIN IMMEDIATE"))
                || !q.exec(QStringLiteral("UPDATE 合同收款计划表 SET 余额 = 150 WHERE ID = 3")))
                error = q.lastError().text() + db.lastError().text();
            holding.set_value(error);
            recording.get_future().wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // COMMIT is skipped when the setup failed; that error reaches the main thread through
            // holding.
            if (error.isEmpty() && !q.exec(QStringLiteral("COMMIT")))
                qWarning("%s", qPrintable(q.lastError().text()));
            q.finish();
            db.close();
        }
        // removeDatabase runs only after the inner scope has destroyed q and db, so no handle to
        // the connection is left.
        QSqlDatabase::removeDatabase(QStringLiteral("receipts-thread"));
    });
    const QString held = holding.get_future().get();
    recording.set_value();
    const ReceiptOutcome outcome
        = ContractReceiptRecording(db::DbConnection(), std::chrono::seconds(20)).record(c01Receipt());
    other.join();
    QVERIFY2(held.isEmpty(), qPrintable(held));
    QVERIFY2(outcome.ok(), qPrintable(outcome.text));
    QCOMPARE(db::sumMoney("SELECT 余额 FROM 合同收款计划表 WHERE ID = 2", "t").toString(), QStringLiteral("20"));
    QCOMPARE(db::sumMoney("SELECT 余额 FROM 合同收款计划表 WHERE ID = 3", "t").toString(), QStringLiteral("150"));
}

void ContractReceiptRecordingTest::odbcPathIsAllOrNothing()
{
    // Skipped unless the SQLite ODBC driver is installed.
    ORV_REQUIRE_PREREQUISITE(orvHaveOdbcSqlite(), "the SQLite ODBC driver (libsqliteodbc)");
    // Closes the global connection. From here on the recording and dump() run through odbc, while
    // m_db->exec still changes the same file.
    db::DbConnection().close();
    db::ConnectionParams p;
    p.driver = db::DriverKind::Odbc;
    p.odbcDriver = QStringLiteral("SQLite3");
    p.database = m_db->path();
    db::Connection odbc(QStringLiteral("receipts-odbc"));
    QString error;
    QVERIFY2(odbc.open(p, &error), qPrintable(error));
    ContractReceiptRecording recording(odbc);
    const ReceiptOutcome checked = recording.check(c01Receipt());
    QVERIFY2(checked.ok(), qPrintable(checked.text));
    ReceiptRequest formula = c01Receipt();
    formula.accountCode = QStringLiteral("5201");
    QCOMPARE(recording.check(formula).failure, ReceiptFailure::FormulaAccount);

    // The same four aborting triggers as in nothingLandsOnAFailure, run one at a time. All are
    // named t, so each is dropped before the next is created.
    const char *const failures[] = {
        "CREATE TRIGGER t BEFORE INSERT ON 票据开票数据 BEGIN SELECT RAISE(ABORT, 'injected'); END",
        "CREATE TRIGGER t BEFORE UPDATE ON 票据 BEGIN SELECT RAISE(ABORT, 'injected'); END",
        "CREATE TRIGGER t BEFORE INSERT ON 合同收款记录 WHEN NEW.合同收款计划ID = 2 BEGIN SELECT RAISE(ABORT, "
        "'injected'); END",
        "CREATE TRIGGER t BEFORE UPDATE ON 合同收款计划表 WHEN OLD.ID = 2 BEGIN SELECT RAISE(ABORT, 'injected'); END",
    };
    const QStringList before = dump(odbc);
    for (const char *trigger : failures) {
        QVERIFY2(m_db->exec(QStringList { QString::fromUtf8(trigger) }), qPrintable(m_db->lastError()));
        const ReceiptOutcome outcome = recording.record(c01Receipt());
        QVERIFY2(outcome.failure == ReceiptFailure::Database, trigger);
        QCOMPARE(dump(odbc), before);
        QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER t")));
    }
    // Row 2 is moved to 45 and back to 50. This shows PlanChanged over ODBC and then restores the
    // balance the request expects.
    QVERIFY(m_db->exec(QStringLiteral("UPDATE 合同收款计划表 SET 余额 = 45 WHERE ID = 2")));
    QCOMPARE(recording.record(c01Receipt()).failure, ReceiptFailure::PlanChanged);
    QVERIFY(m_db->exec(QStringLiteral("UPDATE 合同收款计划表 SET 余额 = 50 WHERE ID = 2")));
    const QStringList unchanged = dump(odbc);

    const ReceiptOutcome outcome = recording.record(c01Receipt());
    QVERIFY2(outcome.ok(), qPrintable(outcome.text));
    // A landed recording adds three rows to the snapshot, one invoice line and two receipt
    // records; the form and balance rows change in place.
    QCOMPARE(dump(odbc).size(), unchanged.size() + 3);
}

QTEST_GUILESS_MAIN(ContractReceiptRecordingTest)
#include "tst_contract_receipt_recording.moc"
