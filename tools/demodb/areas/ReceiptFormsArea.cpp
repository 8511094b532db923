/*
 * Writes the voucher types, three book issues and one sharing row, then each book with its stock
 * row, its issue row and one form row per numbered form. issueOf fills a form in from
 * context.contractReceipts first, then from the issued table; any other form gets only its id,
 * book and number. Before any book is written, each contract receipt must sit on a numbered form
 * of a listed book that neither the issued table nor an earlier receipt takes. Otherwise a
 * DemoError is thrown.
 */
#include "ReceiptFormsArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoError.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

#include <optional>

namespace demodb {

namespace {

    // A book of forms: its type, the department it was issued to and its state.
    struct Book
    {
        const char *number;
        const char *type;
        const char *issue; // 票据领用记录编号
        int writtenOff; // days from today; 0 = not
        int returned; // days from today; 0 = not
        int forms; // numbered forms; 0 = none kept
    };

    // Only books with forms get form rows. The written-off and returned books keep 0, so no
    // receipt may point at them.
    const Book books[] = {
        { "FP0104A", "01", "LY0104", 0, 0, 15 },
        { "FP0104B", "01", "LY0104", -30, 0, 0 },
        { "FP0104C", "01", "LY0104", 0, -20, 0 },
        { "FP0104D", "02", "LY0104", 0, 0, 10 },
        { "SJ0104A", "03", "LY0104", 0, 0, 10 },
        { "FP0301A", "01", "LY0301", 0, 0, 12 },
        { "FP0301B", "01", "LY0301", -45, 0, 0 },
        { "FP0301C", "01", "LY0301", 0, -15, 0 },
        { "FP0302A", "01", "LY0302", 0, 0, 20 },
    };

    // Forms issued before today besides the contract receipts of the contracts area: book, number,
    // days from today, payer, amount in cents, line text, summary.
    struct Issued
    {
        const char *book;
        int number;
        int day;
        const char *payer;
        qint64 amount;
        const char *item;
        const char *summary;
    };

    // A number beyond its book's forms count is never looked up. FP0301A's forms 1 and 2 lie
    // within its 12.
    const Issued issued[] = {
        { "FP0104A", 4, -50, "汀羽会展服务公司", 12000, "服务收入", "会议场地租用服务费" },
        { "FP0301A", 1, -40, "南京西路商户", 8800, "服务收入", "商铺代管服务费" },
        { "FP0301A", 2, -12, "南京西路商户", 4500, "服务收入", "广告位服务费" },
        { "FP0302A", 1, -8, "淮海中路租户", 15000, "服务收入", "写字楼会议室服务费" },
    };

    // Seven zero-padded digits: 4 gives "0000004".
    QString formNumber(int n) { return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')); }

} // namespace

QStringList ReceiptFormsArea::tables() const
{
    return { QStringLiteral("票据类型"), QStringLiteral("票据入库单"), QStringLiteral("票据领用记录"),
        QStringLiteral("票据领用清单"), QStringLiteral("票据共用设置"), QStringLiteral("票据"),
        QStringLiteral("票据开票数据") };
}

void ReceiptFormsArea::fill(DemoContext &context, DemoWriter &writer) const
{
    const QDate &today = context.today;

    DemoInsert &types = writer.into(
        QStringLiteral("票据类型"), { "票据类型代号", "票据类型", "定额", "类别", "摘要", "项目", "单价", "数量" });
    types.row({ "01", "服务业统一发票", 0, "发票", 1, 1, 1, 1 });
    types.row({ "02", "定额发票", 100, "发票", 1, 1, 1, 1 });
    types.row({ "03", "收款收据", 0, "收据", 1, 0, 0, 0 });

    DemoInsert &issues = writer.into(QStringLiteral("票据领用记录"), { "票据领用记录编号", "领用部门代号" });
    issues.row({ "LY0104", "0104" });
    issues.row({ "LY0301", "0301" });
    issues.row({ "LY0302", "0302" });
    writer.into(QStringLiteral("票据共用设置"), { "领用部门编号", "共用部门编号" }).row({ "0302", "0104" });

    DemoInsert &stock = writer.into(QStringLiteral("票据入库单"), { "入库单编号", "票据类型编号" });
    DemoInsert &issuedBooks
        = writer.into(QStringLiteral("票据领用清单"), { "领用记录编号", "入库单编号", "核销日期", "归还日期" });
    DemoInsert &forms = writer.into(QStringLiteral("票据"),
        { "ID", "入库单编号", "票据编号", "开票日期", "开票部门编号", "付款人", "开票人", "金额", "收款日期", "预开",
            "收款人", "收款方式" });
    DemoInsert &lines = writer.into(QStringLiteral("票据开票数据"),
        { "ID", "票据ID", "票据编号", "入库单编号", "项目", "摘要", "单位", "数量", "单价", "金额", "科目代号" });

    // What a form is issued for: a contract receipt, or a form of the table above.
    struct Issue
    {
        QDate day;
        QString payer;
        qint64 amount;
        QString item;
        QString summary;
        QString account;
    };
    // A contract receipt would win over an issued entry with the same book and number, but the
    // check below rejects that case first.
    auto issueOf = [&](const QString &book, int n) -> std::optional<Issue> {
        for (const DemoContext::ContractReceipt &r : context.contractReceipts) {
            if (r.book == book && r.form == n)
                return Issue { r.day, r.payer, r.amount, r.item, r.summary, r.account };
        }
        for (const Issued &i : issued) {
            if (QLatin1String(i.book) == book && i.number == n)
                return Issue { today.addDays(i.day), QString::fromUtf8(i.payer), i.amount, QString::fromUtf8(i.item),
                    QString::fromUtf8(i.summary), QStringLiteral("5102") };
        }
        return std::nullopt;
    };
    // Each contract receipt has a form of its own that a book holds, or it would be left without it.
    const std::vector<DemoContext::ContractReceipt> &receipts = context.contractReceipts;
    // held turns true only if some book has the receipt's number with the form within 1 to forms.
    // It is then cleared if an issued entry or an earlier receipt takes the same form, so a
    // duplicated receipt fails on its second copy.
    for (size_t i = 0; i < receipts.size(); ++i) {
        const DemoContext::ContractReceipt &r = receipts[i];
        bool held = false;
        for (const Book &book : books)
            held = held || (r.book == QLatin1String(book.number) && r.form >= 1 && r.form <= book.forms);
        for (const Issued &other : issued)
            held = held && !(r.book == QLatin1String(other.book) && r.form == other.number);
        for (size_t j = 0; j < i; ++j)
            held = held && !(r.book == receipts[j].book && r.form == receipts[j].form);
        // The throw comes after the type, issue and sharing rows went to the writer but before any
        // book or form row.
        if (!held)
            throw DemoError(
                QStringLiteral("no form of its own for the contract receipt on %1 %2").arg(r.book, formNumber(r.form)));
    }

    int formId = 1;
    int lineId = 1;
    for (const Book &book : books) {
        stock.row({ book.number, book.type });
        issuedBooks.row(
            { book.issue, book.number, book.writtenOff ? QVariant(isoDate(today.addDays(book.writtenOff))) : QVariant(),
                book.returned ? QVariant(isoDate(today.addDays(book.returned))) : QVariant() });
        // The department is the issue code past its two-letter prefix: "LY0301" gives "0301".
        const QString department = QString::fromLatin1(book.issue).mid(2);
        // 0104 has one handler name, office 0301 another, and every other office a third.
        const bool office = department != QLatin1String("0104");
        for (int n = 1; n <= book.forms; ++n) {
            const std::optional<Issue> form = issueOf(QString::fromLatin1(book.number), n);
            const QString number = formNumber(n);
            if (!form) {
                // An unissued form still takes an id, so form ids run on over all books; only
                // lineId skips it.
                forms.row({ formId++, book.number, number, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant(), QVariant() });
                continue;
            }
            const QString day = isoDate(form->day);
            const char *handler = office ? (department == QLatin1String("0301") ? "冯雪" : "何军") : "刘洋";
            // Payment day equals issue day, the issuer also receives the money, and no form is
            // pre-issued.
            forms.row({ formId, book.number, number, day, department, form->payer, handler, money(form->amount), day, 0,
                handler, "银行-网上银行" });
            // One line per issued form, linked by formId and carrying the whole amount; unit,
            // count and price stay null.
            lines.row({ lineId++, formId, number, book.number, form->item, form->summary, QVariant(), QVariant(),
                QVariant(), money(form->amount), form->account });
            ++formId;
        }
    }
}

} // namespace demodb
