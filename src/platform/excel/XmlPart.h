#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <map>
#include <string>

namespace xlsx {

/// One XML part of a workbook package, parsed for editing and written back only when changed.
/// Elements are named through q() so that parts whose root carries a prefix ("x:worksheet") work too.
class XmlPart
{
public:
    XmlPart() = default;
    XmlPart(const XmlPart &) = delete;
    XmlPart &operator=(const XmlPart &) = delete;

    /// Parses the part; a malformed part is a PlatformError naming it.
    void load(const QByteArray &data, const QString &partName);
    QByteArray save() const;

    pugi::xml_node root() const { return m_doc.document_element(); }
    /// The qualified element name for a local name of the part's own namespace. The text lives as long as
    /// the part, so it may be handed to pugixml's child ranges, which keep the pointer.
    const char *q(const char *local) const
    {
        return m_names.try_emplace(local, m_prefix + local).first->second.c_str();
    }
    pugi::xml_node child(pugi::xml_node parent, const char *local) const { return parent.child(q(local)); }

    bool isDirty() const { return m_dirty; }
    void markDirty() { m_dirty = true; }

    /// Text of a whole node, for de-duplicating equal style records.
    static std::string nodeKey(pugi::xml_node node);

private:
    pugi::xml_document m_doc;
    std::string m_prefix;
    mutable std::map<std::string, std::string> m_names;
    bool m_dirty = false;
};

} // namespace xlsx
