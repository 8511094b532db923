#pragma once

#include <QString>
#include <QStringList>

namespace demodb {

class DemoContext;
class DemoWriter;

// One area of the company (organisation, estate, bills, ...): fills its own tables and records
// in the context what later areas may refer to.
class DemoArea
{
public:
    virtual ~DemoArea() = default;

    // Short name; also the name of the area's random stream, so keep it stable.
    virtual QString name() const = 0;
    // The tables this area fills; the tests check each of them is non-empty.
    virtual QStringList tables() const = 0;
    virtual void fill(DemoContext &context, DemoWriter &writer) const = 0;
};

} // namespace demodb
