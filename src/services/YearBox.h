#pragma once

#include <QString>

class QLineEdit;

// A year as the report windows take it: exactly four digits, not 0000. Anything else (a blank, a quote,
// five digits) is refused before a run changes anything, so no text reaches a statement it cannot stand
// for.
bool IsYearText(const QString &text);

// Each run checks its year box first: a text that is no year gets the warning "请输入正确的统计年份！"
// and the focus goes to the box. True when the year stands.
bool CheckYearBox(QLineEdit &box);
