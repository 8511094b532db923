#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "DemoOptions.h"

namespace demodb {

class DemoArea;

// Writes a demo database: the schema, then every area in order, in one transaction.
class DemoGenerator
{
public:
    explicit DemoGenerator(const DemoOptions &options);

    // Writes options().out, replacing it only once the new database is complete. Returns the
    // rows written per table. Throws DemoError.
    std::map<QString, qint64> run() const;

    const DemoOptions &options() const { return m_options; }

    // The areas in the order they run: each may refer to what the ones before it wrote.
    // A new area (contracts, receipts, payroll, personnel) goes into this list.
    static std::vector<std::unique_ptr<DemoArea>> areas();

private:
    std::map<QString, qint64> fill(const QString &connectionName) const;

    DemoOptions m_options;
};

} // namespace demodb
