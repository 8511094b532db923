#pragma once

#include "platform/db/Session.h"

#include <QString>

#include <optional>

namespace shell {

// The command line exactly as received, kept while the program runs: not empty when the product
// shell started the program. Set at every load of the login window.
QString &CommandLineText();

// What the program was started with (the text after the program's own path). Set by start-up.
void setProgramCommandLine(const QString &text);
const QString &programCommandLine();

// The ten fields of a command line, split at every comma and taken as they are (blanks kept,
// fields after the tenth ignored); nothing when it holds fewer than ten.
std::optional<db::LoginRecord> splitCommandLine(const QString &text);

} // namespace shell
