/*
 * Strips comments from a schema script, splits it into statements and sorts index creation apart
 * from everything else; builtIn reads the copy compiled into the resources.
 */
#include "SchemaScript.h"

#include <QFile>
#include <QRegularExpression>

#include "DemoError.h"

namespace demodb {

SchemaScript::SchemaScript(const QString &text)
{
    QString code;
    for (const QString &line : text.split(u'\n')) {
        const qsizetype comment = line.indexOf(QLatin1String("--"));
        // Every line keeps its break, so a statement spread over several lines still ends only at
        // a ';'.
        code += (comment >= 0 ? line.left(comment) : line) + u'\n';
    }
    static const QRegularExpression indexStatement(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const QString &chunk : code.split(u';')) {
        const QString statement = chunk.trimmed();
        // Empty chunks are skipped, such as the text after the final ';' or a line that held only
        // a comment.
        if (statement.isEmpty())
            continue;
        // Only statements that start with CREATE INDEX or CREATE UNIQUE INDEX, in any letter case,
        // go to the index list.
        if (indexStatement.match(statement).hasMatch())
            m_indexes << statement;
        else
            m_objects << statement;
    }
}

SchemaScript SchemaScript::builtIn()
{
    QFile file(QStringLiteral(":/demodb/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw DemoError(QStringLiteral("the built-in schema is missing"));
    return SchemaScript(QString::fromUtf8(file.readAll()));
}

} // namespace demodb
