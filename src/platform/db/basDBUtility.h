#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace db {

// The program's one database connection; every query and statement runs on it.
Connection &DbConnection();
// The "Edition" setting as read by the last connect.
const QString &DbEdition();
void setDbEdition(const QString &edition);
// "_" and a whole number from 1 to 100000, drawn anew at every successful opening; it names the
// run's scratch tables.
const QString &RunToken();

// Opens DbConnection anew from the four connection values (the driver and the edition come with
// the options). On failure RunToken keeps its value and the connection is left unopened.
bool OpenConnection(const QString &UID, const QString &PWD, const QString &DBname, const QString &Svr,
                    const ConnectionParams &options = {});

// Draws a token "_1" … "_100000".
QString drawRunToken();

} // namespace db
