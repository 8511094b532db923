#pragma once

#include <QString>
#include <QStringView>

namespace xlsx {

/// The text a spreadsheet shows for a number under a number format code, as far as the room it takes is
/// concerned: the section for the number's sign (positive;negative;zero), digit placeholders (0 # ?),
/// decimals, thousands grouping and scaling commas, percent, and literal texts ("…", \x, [$¥-804]); "_x"
/// leaves the room of x and is shown as x, "*x" and colours are left out. Date and time codes show as many
/// digits as the code has letters; "General" and "@" show the number in at most 11 characters, as the
/// spreadsheet's general format does.
QString shownNumber(double value, const QString &code);

/// How wide a text is drawn, in digits of its own font: a digit and most Latin characters one, narrow
/// marks (. , : ; blank i l …) half, capitals a quarter more, M W m w @ % about one and a half or more,
/// and Chinese characters, full-width forms and other characters from U+1100 on two.
double widthInDigits(QStringView text);

} // namespace xlsx
