#include "platform/db/basDBUtility.h"

#include <QRandomGenerator>

namespace db {

namespace {
QString g_edition = QStringLiteral("2000");
QString g_token;
} // namespace

Connection &DbConnection()
{
    static Connection &connection = []() -> Connection & {
        // The driver's registry of connections is itself a function-local static: touching it
        // first makes it outlive this connection when the program ends.
        QSqlDatabase::contains(QString());
        static Connection c(QStringLiteral("DbConnection"));
        return c;
    }();
    return connection;
}

const QString &DbEdition()
{
    return g_edition;
}

void setDbEdition(const QString &edition)
{
    g_edition = edition;
}

const QString &RunToken()
{
    return g_token;
}

QString drawRunToken()
{
    QRandomGenerator rng = QRandomGenerator::securelySeeded();
    return QLatin1Char('_') + QString::number(rng.bounded(1, 100001));
}

bool OpenConnection(const QString &UID, const QString &PWD, const QString &DBname, const QString &Svr,
                    const ConnectionParams &options)
{
    ConnectionParams p = options;
    p.user = UID;
    p.password = PWD;
    p.database = DBname;
    p.server = Svr;
    p.edition = g_edition;
    if (!DbConnection().open(p))
        return false;
    g_token = drawRunToken();
    return true;
}

} // namespace db
