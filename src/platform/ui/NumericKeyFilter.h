#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace plat {

// Screens the keys typed into an amount box: digits, Backspace, Enter, "-" and one "." pass; any
// other key shows "只能输入数字和小数点", a second "." shows "小数点已经存在", and the key is dropped.
// Typed keys alone cannot keep a box a number ("-" passes anywhere, pasting bypasses keys), so the
// text is validated again where the amount is read.
class NumericKeyFilter : public QObject
{
    Q_OBJECT

public:
    // Installs the filter on the box; it lives as long as the box.
    static NumericKeyFilter *install(QLineEdit *box);

    // The key code to keep for a key typed into a box holding currentText: the code itself, or 0
    // after showing the message.
    static int filterKey(int keyCode, const QString &currentText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit NumericKeyFilter(QLineEdit *box);

    QLineEdit *m_box;
};

} // namespace plat
