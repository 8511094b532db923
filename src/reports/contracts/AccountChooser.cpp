/*
 * Runs as a modal list of accounts. list() fills it from readAccounts for a 性质 and 类别, and after
 * the dialog closes the caller reads chosenCode and chosenName from the selected item.
 */
#include "reports/contracts/AccountChooser.h"

#include "platform/core/VbFormat.h"
#include "platform/ui/ListBox.h"
#include "reports/contracts/ContractReceiptQueries.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

AccountChooser::AccountChooser(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AccountChooser"));
    setWindowTitle(QStringLiteral("财务科目"));
    List1 = new plat::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(List1);
    layout->addLayout(buttons);
    resize(320, 360);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // A double click accepts with the clicked item selected, so the chosen values read the same as
    // after 确定.
    connect(List1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void AccountChooser::list(const QString &nature, const QString &category)
{
    // Cleared first, so calling list again replaces the accounts instead of adding to them.
    List1->clear();
    for (const contracts::ListItem &item : contracts::readAccounts(nature, category))
        List1->addItem(item.text);
}

QString AccountChooser::chosenCode() const
{
    // Empty when nothing is selected; otherwise codeOf reads the code from the item's text.
    return List1->listIndex() < 0 ? QString() : plat::vb::codeOf(List1->list(List1->listIndex()));
}

QString AccountChooser::chosenName() const
{
    const QString item = List1->listIndex() < 0 ? QString() : List1->list(List1->listIndex());
    // The name is whatever follows the first blank, so "1002 Bank" gives "Bank"; an item with no
    // blank gives an empty name.
    const qsizetype blank = item.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : item.mid(blank + 1);
}
