#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace plat {

// Screens what goes into an amount box: typed digits, Backspace, Enter, "-" and one "." pass; any
// other typed character shows "只能输入数字和小数点", a second "." shows "小数点已经存在", and the key is
// dropped. The editing shortcuts (select all, copy, cut, paste, undo, redo) pass. A paste, by key,
// from the box's context menu, by the middle button or by dropping text, is taken only when every
// pasted character is a digit, "-" or "." and the box then holds at most one "."; otherwise the box
// keeps its text and shows "只能输入数字和小数点". "-" still passes anywhere, so the text is validated
// again where the amount is read.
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

    // Whether the paste is taken (isNumericPaste); shows the message when it is not.
    static bool filterPaste(const QString &pasted, const QString &currentText, const QString &replaced);
    // Pastes the clipboard into the box when the filter takes it.
    void pasteScreened();
    bool contextMenu(const QPoint &globalPos);

    QLineEdit *m_box;
};

} // namespace plat
