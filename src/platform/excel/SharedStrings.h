#pragma once

#include "platform/excel/XmlPart.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace xlsx {

/// The workbook's shared string table. New texts are appended and equal texts reuse their entry;
/// existing entries never move, so the cells of untouched sheets keep pointing at their texts.
class SharedStrings
{
public:
    SharedStrings() = default;
    SharedStrings(const SharedStrings &) = delete;
    SharedStrings &operator=(const SharedStrings &) = delete;

    void load(const QByteArray &data, const QString &partName);
    QByteArray save() const { return m_part.save(); }
    bool isDirty() const { return m_part.isDirty(); }
    static QByteArray newPart();

    int size() const { return int(m_items.size()); }
    QString text(int index) const;
    int add(const QString &text);

private:
    XmlPart m_part;
    std::vector<pugi::xml_node> m_items;
    QHash<QString, int> m_plain; // texts of plain (not rich) entries
};

} // namespace xlsx
