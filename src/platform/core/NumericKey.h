#pragma once

#include <QString>

namespace plat {

// What the numeric key filter does with a typed key, before any message is shown.
enum class NumericKeyVerdict {
    Keep,
    NotNumeric,          // "只能输入数字和小数点"
    SecondDecimalPoint,  // "小数点已经存在"
};

// Digits, Backspace (8), Enter (13), "-" (45) and "." (46) pass; a "." when the text already holds one
// does not; anything else does not.
NumericKeyVerdict checkNumericKey(int keyCode, const QString &currentText);

// Whether pasting `pasted` in place of `replaced` (the selection, or nothing) into a box holding
// currentText is taken as typing would be: every pasted character a digit, "-" or ".", and at most one
// "." in the box afterwards. Backspace and Enter pass as keys but are no characters of an amount.
bool isNumericPaste(const QString &pasted, const QString &currentText, const QString &replaced);

// Whether a whole text is a number as amount boxes accept it: optional leading "-", digits, at most
// one ".", at least one digit. Blanks around it are allowed.
bool isNumberText(const QString &text);

} // namespace plat
