#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {

// A statement and the values bound to its positional "?" placeholders, in order.
struct SqlText
{
    QString sql;
    QVariantList params;

    SqlText() = default;
    SqlText(QString text, QVariantList values = {})
        : sql(std::move(text))
        , params(std::move(values))
    {
    }
    SqlText(const char *text)
        : sql(QString::fromUtf8(text))
    {
    }

    SqlText &operator+=(const SqlText &o)
    {
        sql += o.sql;
        params += o.params;
        return *this;
    }
    SqlText &operator+=(const QString &text)
    {
        sql += text;
        return *this;
    }
    friend SqlText operator+(SqlText a, const SqlText &b) { return a += b; }
    friend SqlText operator+(SqlText a, const QString &b) { return a += b; }
    bool operator==(const SqlText &) const = default;
};

// "?,?,?" for n values.
QString placeholders(qsizetype n);
// "(?,?,…)" bound to the given values: an IN list with one placeholder per value.
SqlText inList(const QStringList &values);

} // namespace db
