/*
 * Writes a fixed set of receipt forms, each received between three days before today and today, in
 * four books of their own, together with each form's lines. books() feeds both the book and issue
 * rows and the lookup of each form's department. A running id, starting at 100001 and rising by
 * one per form, decides each form's time of receipt, collector, payment method, payer and line
 * items. Line amounts come from the area's own random stream. Each form's Mark decides which of
 * the exchange, replacement, refund and void columns it fills and how its lines are shaped.
 */
#include "DailyReceiptFormsArea.h"

#include "DemoContext.h"
#include "DemoDates.h"
#include "DemoInsert.h"
#include "DemoWriter.h"

namespace demodb {

const std::vector<DailyReceiptFormsArea::Book> &DailyReceiptFormsArea::books()
{
    // Built once on the first call and returned by reference, so fill can iterate it repeatedly
    // without copying.
    static const std::vector<Book> list = {
        { "SJ0301A", "03", "LY0301", "0301" },
        { "SJ0301B", "03", "LY0301", "0301" },
        { "FP0301D", "01", "LY0301", "0301" },
        { "SJ0302A", "03", "LY0302", "0302" },
    };
    return list;
}

QStringList DailyReceiptFormsArea::tables() const
{
    return { QStringLiteral("票据入库单"), QStringLiteral("票据领用清单"), QStringLiteral("票据"),
        QStringLiteral("票据开票数据") };
}

namespace {

    // What sets a form apart; most are plain.
    enum class Mark
    {
        Plain,
        Refunded, // 退票日期 set
        Voided, // 作废日期 set
        ExchangedFor, // 内换日期 and 内换票据编号 set: the form it was exchanged for is left out
        Replaced, // 被换票票据编号 set: left out itself
        IdenticalLines, // two lines alike in every column
        LateOnLastDay, // taken at 15:00 on T
        NoSummary, // a line without 摘要
    };

    struct Form
    {
        const char *book;
        const char *number;
        int daysBack; // received T - daysBack
        int lines;
        Mark mark = Mark::Plain;
        const char *other = nullptr; // the form number an exchange or a replacement names
    };

    struct Item
    {
        const char *code;
        const char *name;
    };

} // namespace

void DailyReceiptFormsArea::fill(DemoContext &context, DemoWriter &writer) const
{
    // A random stream keyed by the area's name, separate from other areas' draws.
    SplitMix64 random = context.random(name());
    const QDate &today = context.today;

    // The types and issue records are the receipt-forms area's.
    DemoInsert &bookRows = writer.into(QStringLiteral("票据入库单"), { "入库单编号", "票据类型编号" });
    DemoInsert &issuedBooks
        = writer.into(QStringLiteral("票据领用清单"), { "领用记录编号", "入库单编号", "核销日期", "归还日期" });
    // Each book gets one stock-in row and one issue row with neither write-off nor return date.
    for (const Book &book : books()) {
        bookRows.row({ book.number, book.type });
        issuedBooks.row({ book.issue, book.number, QVariant(), QVariant() });
    }

    const Form forms[] = {
        { "SJ0301A", "0000101", 3, 2 },
        { "SJ0301A", "0000102", 2, 1, Mark::Refunded },
        { "SJ0301A", "0000103", 2, 1, Mark::Voided },
        { "SJ0301A", "0000104", 1, 1, Mark::ExchangedFor, "0000201" },
        { "SJ0301A", "0000105", 1, 2, Mark::IdenticalLines },
        { "SJ0301A", "0000106", 0, 1, Mark::LateOnLastDay },
        { "SJ0301A", "0000107", 0, 1, Mark::Replaced, "0000099" },
        { "SJ0301B", "0000201", 3, 1 },
        { "SJ0301B", "0000202", 1, 2, Mark::NoSummary },
        { "FP0301D", "0000301", 2, 3 },
        // Office 22: a number that office 21 uses too, and an exchange naming 21's number (which
        // leaves 21's form alone).
        { "SJ0302A", "0000101", 2, 1 },
        { "SJ0302A", "0000102", 0, 2 },
        { "SJ0302A", "0000103", 1, 1, Mark::ExchangedFor, "0000105" },
    };
    const Item items[] = { { "11", "房屋租金" }, { "01", "物业管理费" }, { "02", "公共能耗费" } };
    const char *const payers[] = { "禾邻超市", "金桥餐饮", "青枫书店", "明辉服饰", "佳美美容", "海韵茶行", "新月花店" };

    DemoInsert &formRows = writer.into(QStringLiteral("票据"),
        { "ID", "入库单编号", "票据编号", "开票日期", "开票部门编号", "付款人", "开票人", "金额", "收款日期", "预开",
            "收款人", "收款方式", "内换票据编号", "内换日期", "被换票票据编号", "退票日期", "作废日期" });
    DemoInsert &lineRows = writer.into(QStringLiteral("票据开票数据"),
        { "票据ID", "票据编号", "入库单编号", "项目", "摘要", "单位", "数量", "单价", "金额", "收费项目代号" });

    // Form ids of their own, clear of the receipt-forms area's.
    int id = 100001;
    for (const Form &form : forms) {
        QString department;
        // The last matching book wins; a form whose book is not listed would get an empty
        // department.
        for (const Book &book : books()) {
            if (QLatin1String(book.number) == QLatin1String(form.book))
                department = QString::fromLatin1(book.department);
        }
        const QDate day = today.addDays(-form.daysBack);
        const QString received
            = form.mark == Mark::LateOnLastDay ? isoDateTime(day, 15, 0) : isoDateTime(day, 9 + id % 6, (id * 7) % 60);
        // Collector, method and payer are picked by id modulo each list's size, so they rotate
        // from form to form.
        const QString collector = context.collectors[id % context.collectors.size()];
        const QString method = context.paymentMethods[id % context.paymentMethods.size()];
        const QString payer = QString::fromUtf8(payers[id % std::size(payers)]);

        struct Line
        {
            Item item;
            QVariant summary;
            qint64 cents;
        };
        std::vector<Line> lines;
        qint64 total = 0;
        for (int i = 0; i < form.lines; ++i) {
            // Items rotate from the id's offset through the three items. The amount is a random
            // 300 to 6000 times 100 cents. It is drawn even for lines that are then overwritten,
            // so every form consumes the same number of draws whatever its mark.
            Line line { items[(id + i) % std::size(items)], QVariant(monthText(context.month)),
                random.between(300, 6000) * 100 };
            // A copy of the first line, item and amount included, so the total counts that amount
            // twice.
            if (form.mark == Mark::IdenticalLines && i > 0)
                line = lines.front();
            // Only the first line loses its summary.
            if (form.mark == Mark::NoSummary && i == 0)
                line.summary = QVariant();
            total += line.cents;
            lines.push_back(line);
        }

        const QVariant none;
        // The collector fills both the issuer and payee columns. Refunds are dated today, while
        // void and exchange dates are the form's own day.
        formRows.row({ id, form.book, form.number, isoDate(day), department, payer, collector, money(total), received,
            0, collector, method, form.mark == Mark::ExchangedFor ? QVariant(QString::fromLatin1(form.other)) : none,
            form.mark == Mark::ExchangedFor ? QVariant(isoDate(day)) : none,
            form.mark == Mark::Replaced ? QVariant(QString::fromLatin1(form.other)) : none,
            form.mark == Mark::Refunded ? QVariant(isoDate(today)) : none,
            form.mark == Mark::Voided ? QVariant(isoDate(day)) : none });
        // Each line has quantity 1, so its unit price equals its amount.
        for (const Line &line : lines)
            lineRows.row({ id, form.number, form.book, QString::fromUtf8(line.item.name), line.summary, "月", 1,
                money(line.cents), money(line.cents), line.item.code });
        ++id;
    }
}

} // namespace demodb
