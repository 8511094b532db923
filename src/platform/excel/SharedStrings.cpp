/*
 * Keeps the XML items of the shared string table in index order, plus a map from plain text to its
 * index. load() records every item but maps only the plain ones. add() either reuses a mapped
 * entry or inserts a new si node before any extLst. It then updates uniqueCount and marks the part
 * dirty so that save() writes it.
 */
#include "platform/excel/SharedStrings.h"

#include "platform/excel/XmlText.h"

namespace xlsx {

QByteArray SharedStrings::newPart()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "uniqueCount=\"0\"/>");
}

void SharedStrings::load(const QByteArray &data, const QString &partName)
{
    m_part.load(data, partName);
    const std::string prefix = m_part.q("");
    for (pugi::xml_node si : m_part.root().children(m_part.q("si"))) {
        const int index = int(m_items.size());
        m_items.push_back(si);
        // Rich-text items (those with runs) are never reused, so add() creates a plain entry even
        // when the text matches one of them.
        if (m_part.child(si, "r"))
            continue;
        const QString text = XmlText::readItem(si, prefix);
        // When the file holds the same text more than once, the lowest index is kept.
        if (!m_plain.contains(text))
            m_plain.insert(text, index);
    }
}

QString SharedStrings::text(int index) const
{
    if (index < 0 || size_t(index) >= m_items.size())
        return {};
    return XmlText::readItem(m_items[size_t(index)], m_part.q(""));
}

int SharedStrings::add(const QString &text)
{
    if (auto it = m_plain.constFind(text); it != m_plain.constEnd())
        return *it;
    pugi::xml_node root = m_part.root();
    const pugi::xml_node extLst = m_part.child(root, "extLst");
    // The new item goes before extLst so that element stays last in the table.
    pugi::xml_node si = extLst ? root.insert_child_before(m_part.q("si"), extLst) : root.append_child(m_part.q("si"));
    XmlText::setT(si.append_child(m_part.q("t")), text);
    const int index = int(m_items.size());
    m_items.push_back(si);
    m_plain.insert(text, index);
    // The total reference count is optional and cannot be known without reading every sheet.
    root.remove_attribute("count");
    pugi::xml_attribute unique = root.attribute("uniqueCount");
    if (!unique)
        unique = root.append_attribute("uniqueCount");
    unique = int(m_items.size());
    m_part.markDirty();
    return index;
}

} // namespace xlsx
