#pragma once

#include <QDialog>

namespace plat {
class ListBox;
} // namespace plat

class QPushButton;

// A small chooser of the accounts of 财务科目, narrowed to the receipt window's 性质 and 类别.
// A double click or 确定 picks the chosen account.
class AccountChooser : public QDialog
{
    Q_OBJECT

public:
    explicit AccountChooser(QWidget *parent = nullptr);

    // Fills the list; empty texts do not narrow it.
    void list(const QString &nature, const QString &category);

    QString chosenCode() const;
    QString chosenName() const;
    plat::ListBox *accounts() const { return List1; }

private:
    plat::ListBox *List1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
};
