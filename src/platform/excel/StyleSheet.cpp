/*
 * Keeps a workbook style sheet as XML and derives new cell formats from existing ones without
 * adding duplicate records. load() gathers the fonts, borders, cell formats and custom number
 * formats, and adds a default font and cell format where they are missing. It then keys each
 * record by its XML so that equal records can be found. Each with...() call copies a base cell
 * format, lets a change alter the copy, and keeps the copy only when no equal format exists;
 * results are cached per base and operation. The getters read back the number format, font size,
 * alignment and borders for a cell format index.
 */
#include "platform/excel/StyleSheet.h"

#include <charconv>

namespace xlsx {

namespace {

    struct BuiltinFormat
    {
        int id;
        const char *code;
    };

    // The number formats every spreadsheet program knows by id without a record in the file.
    constexpr BuiltinFormat BuiltinFormats[] = {
        { 0, "General" },
        { 1, "0" },
        { 2, "0.00" },
        { 3, "#,##0" },
        { 4, "#,##0.00" },
        { 9, "0%" },
        { 10, "0.00%" },
        { 11, "0.00E+00" },
        { 12, "# ?/?" },
        { 13, "# ?\?/?\?" },
        { 14, "mm-dd-yy" },
        { 15, "d-mmm-yy" },
        { 16, "d-mmm" },
        { 17, "mmm-yy" },
        { 18, "h:mm AM/PM" },
        { 19, "h:mm:ss AM/PM" },
        { 20, "h:mm" },
        { 21, "h:mm:ss" },
        { 22, "m/d/yy h:mm" },
        { 37, "#,##0 ;(#,##0)" },
        { 38, "#,##0 ;[Red](#,##0)" },
        { 39, "#,##0.00;(#,##0.00)" },
        { 40, "#,##0.00;[Red](#,##0.00)" },
        { 45, "mm:ss" },
        { 46, "[h]:mm:ss" },
        { 47, "mmss.0" },
        { 48, "##0.0E+0" },
        { 49, "@" },
    };

    // New custom formats start at this id even when the file has none; a file with ids 164 and 170
    // gets 171 next.
    constexpr int FirstCustomFormatId = 164;

    // Element order of a style sheet; a missing list is created in its place.
    constexpr const char *ContainerOrder[] = { "numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs",
        "cellStyles", "dxfs", "tableStyles", "colors", "extLst" };

    std::string shortest(double v)
    {
        char buf[64];
        // to_chars without a precision writes the shortest text that reads back as the same value,
        // so 11.0 gives "11" and 10.5 gives "10.5". This keeps the cache key and the sz value
        // stable.
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, res.ptr);
    }

    void setAttr(pugi::xml_node node, const char *name, const char *value)
    {
        pugi::xml_attribute a = node.attribute(name);
        if (!a)
            a = node.append_attribute(name);
        a.set_value(value);
    }

} // namespace

QByteArray StyleSheet::newPart()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>");
}

void StyleSheet::load(const QByteArray &data, const QString &partName)
{
    m_part.load(data, partName);
    pugi::xml_node root = m_part.root();
    // Custom number formats are keyed by id, so a later record with the same id replaces an
    // earlier one in the map.
    for (pugi::xml_node f : m_part.child(root, "numFmts").children(m_part.q("numFmt")))
        m_customFormats[f.attribute("numFmtId").as_int()] = QString::fromUtf8(f.attribute("formatCode").value());
    for (pugi::xml_node f : m_part.child(root, "fonts").children(m_part.q("font")))
        m_fonts.push_back(f);
    for (pugi::xml_node b : m_part.child(root, "borders").children(m_part.q("border")))
        m_borders.push_back(b);
    for (pugi::xml_node x : m_part.child(root, "cellXfs").children(m_part.q("xf")))
        m_xfs.push_back(x);

    // A style sheet without any cell format or font still has to give new cells a default.
    if (m_fonts.empty()) {
        // The default font and cell format are created through container(), which also creates the
        // list in schema order when it is absent.
        pugi::xml_node font = container("fonts").append_child(m_part.q("font"));
        font.append_child(m_part.q("sz")).append_attribute("val") = "11";
        font.append_child(m_part.q("name")).append_attribute("val") = "Calibri";
        m_fonts.push_back(font);
        setCount(container("fonts"), m_fonts.size());
    }
    if (m_xfs.empty()) {
        pugi::xml_node x = container("cellXfs").append_child(m_part.q("xf"));
        for (const char *a : { "numFmtId", "fontId", "fillId", "borderId" })
            x.append_attribute(a) = "0";
        m_xfs.push_back(x);
        setCount(container("cellXfs"), m_xfs.size());
    }
    // Records are keyed by their XML only after the defaults exist; when two records are equal,
    // emplace keeps the first index.
    for (size_t i = 0; i < m_xfs.size(); ++i)
        m_xfKeys.emplace(XmlPart::nodeKey(m_xfs[i]), int(i));
    for (size_t i = 0; i < m_fonts.size(); ++i)
        m_fontKeys.emplace(XmlPart::nodeKey(m_fonts[i]), int(i));
    for (size_t i = 0; i < m_borders.size(); ++i)
        m_borderKeys.emplace(XmlPart::nodeKey(m_borders[i]), int(i));
}

// Returns the named list under the root. If it is absent, the list is created before the first
// later list in ContainerOrder that exists, so a missing "numFmts" goes before "fonts". Creating
// it marks the part dirty.
pugi::xml_node StyleSheet::container(const char *local)
{
    pugi::xml_node root = m_part.root();
    if (pugi::xml_node existing = m_part.child(root, local))
        return existing;
    m_part.markDirty();
    const std::string name = m_part.q(local);
    bool seen = false;
    for (const char *later : ContainerOrder) {
        if (seen) {
            if (pugi::xml_node next = m_part.child(root, later))
                return root.insert_child_before(name.c_str(), next);
        } else if (std::string(later) == local) {
            seen = true;
        }
    }
    // When no later list is present, the new list is appended at the end.
    return root.append_child(name.c_str());
}

void StyleSheet::setCount(pugi::xml_node list, size_t count) { setAttr(list, "count", std::to_string(count).c_str()); }

// An index outside the list falls back to the first cell format, which load() makes sure exists.
pugi::xml_node StyleSheet::xf(int index) const
{
    if (index < 0 || size_t(index) >= m_xfs.size())
        return m_xfs.front();
    return m_xfs[size_t(index)];
}

// Returns the index of a record equal to candidate, removing candidate from the list when such a
// record exists. Otherwise candidate is kept as a new record, the list's count is updated and the
// part is marked dirty. The candidate must already be a child of list.
int StyleSheet::addShared(pugi::xml_node list, std::vector<pugi::xml_node> &items,
    std::unordered_map<std::string, int> &keys, pugi::xml_node candidate)
{
    const std::string key = XmlPart::nodeKey(candidate);
    if (auto it = keys.find(key); it != keys.end()) {
        // The caller has already appended the duplicate candidate, so it is removed to leave the
        // list as it was.
        list.remove_child(candidate);
        return it->second;
    }
    const int index = int(items.size());
    items.push_back(candidate);
    keys.emplace(key, index);
    setCount(list, items.size());
    m_part.markDirty();
    return index;
}

// Results are cached by base index and operation text, so a repeated withFontSize(3, 12) returns
// the stored index without copying anything.
int StyleSheet::derive(int base, const std::string &op, const std::function<void(pugi::xml_node)> &change)
{
    // An out-of-range base is treated as format 0.
    if (base < 0 || size_t(base) >= m_xfs.size())
        base = 0;
    const auto cacheKey = std::make_pair(base, op);
    if (auto it = m_derived.find(cacheKey); it != m_derived.end())
        return it->second;
    pugi::xml_node list = container("cellXfs");
    // The copy is appended to cellXfs before change() runs, so that addShared can remove it again
    // when an equal format already exists.
    pugi::xml_node copy = list.append_copy(m_xfs[size_t(base)]);
    change(copy);
    const int result = addShared(list, m_xfs, m_xfKeys, copy);
    m_derived.emplace(cacheKey, result);
    return result;
}

int StyleSheet::numberFormatId(const QString &code)
{
    // A built-in code resolves to its fixed id without any record, and only an exact text match
    // counts.
    for (const BuiltinFormat &f : BuiltinFormats) {
        if (code == QLatin1String(f.code))
            return f.id;
    }
    int last = FirstCustomFormatId - 1;
    for (const auto &[id, existing] : m_customFormats) {
        if (existing == code && id >= FirstCustomFormatId)
            return id;
        // last tracks the highest id seen, so the new id never collides with an existing record.
        last = std::max(last, id);
    }
    const int id = last + 1;
    pugi::xml_node list = container("numFmts");
    pugi::xml_node f = list.append_child(m_part.q("numFmt"));
    f.append_attribute("numFmtId") = id;
    f.append_attribute("formatCode") = code.toUtf8().constData();
    m_customFormats[id] = code;
    // The count comes from the records in the list, because m_customFormats merges records that
    // share an id.
    size_t count = 0;
    for ([[maybe_unused]] pugi::xml_node n : list.children(m_part.q("numFmt")))
        ++count;
    setCount(list, count);
    m_part.markDirty();
    return id;
}

int StyleSheet::withNumberFormat(int base, const QString &code)
{
    const int id = numberFormatId(code);
    return derive(base, "numFmt:" + std::to_string(id), [id](pugi::xml_node x) {
        setAttr(x, "numFmtId", std::to_string(id).c_str());
        setAttr(x, "applyNumberFormat", "1");
    });
}

int StyleSheet::withFontSize(int base, double points)
{
    // The size text is part of the operation key, so 12 and 12.0 share one derived format.
    const std::string size = shortest(points);
    return derive(base, "sz:" + size, [this, &size](pugi::xml_node x) {
        const int fontId = x.attribute("fontId").as_int();
        // An out-of-range fontId falls back to font 0.
        const pugi::xml_node baseFont = m_fonts[fontId >= 0 && size_t(fontId) < m_fonts.size() ? size_t(fontId) : 0];
        pugi::xml_node list = container("fonts");
        pugi::xml_node font = list.append_copy(baseFont);
        pugi::xml_node sz = m_part.child(font, "sz");
        // A font without sz gets one as its first child.
        if (!sz)
            sz = font.prepend_child(m_part.q("sz"));
        setAttr(sz, "val", size.c_str());
        const int newId = addShared(list, m_fonts, m_fontKeys, font);
        setAttr(x, "fontId", std::to_string(newId).c_str());
        setAttr(x, "applyFont", "1");
    });
}

int StyleSheet::withHorizontal(int base, const char *value)
{
    return derive(base, std::string("h:") + value, [this, value](pugi::xml_node x) {
        // Alignment is added as the first child of the cell format when absent, and only one
        // attribute is set, so the other direction survives.
        pugi::xml_node a = m_part.child(x, "alignment");
        if (!a)
            a = x.prepend_child(m_part.q("alignment"));
        setAttr(a, "horizontal", value);
        setAttr(x, "applyAlignment", "1");
    });
}

int StyleSheet::withVertical(int base, const char *value)
{
    return derive(base, std::string("v:") + value, [this, value](pugi::xml_node x) {
        pugi::xml_node a = m_part.child(x, "alignment");
        if (!a)
            a = x.prepend_child(m_part.q("alignment"));
        setAttr(a, "vertical", value);
        setAttr(x, "applyAlignment", "1");
    });
}

int StyleSheet::withThinBorders(int base)
{
    return derive(base, "border:thin", [this](pugi::xml_node x) {
        // A new border is built rather than copied, so that the four edges replace the old ones
        // while the old border's attributes are kept.
        const int borderId = x.attribute("borderId").as_int();
        pugi::xml_node list = container("borders");
        pugi::xml_node border = list.append_child(m_part.q("border"));
        pugi::xml_node old;
        if (borderId >= 0 && size_t(borderId) < m_borders.size())
            old = m_borders[size_t(borderId)];
        for (pugi::xml_attribute a : old.attributes())
            border.append_copy(a);
        for (const char *edge : { "left", "right", "top", "bottom" }) {
            pugi::xml_node e = border.append_child(m_part.q(edge));
            e.append_attribute("style") = "thin";
            e.append_child(m_part.q("color")).append_attribute("indexed") = "64";
        }
        // diagonal and the inner edges of a differential format stay as they were
        for (const char *keep : { "diagonal", "vertical", "horizontal" }) {
            // Diagonal is always present afterwards, taken from the old border or added empty;
            // vertical and horizontal are kept only when the old border has them.
            if (pugi::xml_node k = m_part.child(old, keep))
                border.append_copy(k);
            else if (std::string(keep) == "diagonal")
                border.append_child(m_part.q("diagonal"));
        }
        const int newId = addShared(list, m_borders, m_borderKeys, border);
        setAttr(x, "borderId", std::to_string(newId).c_str());
        setAttr(x, "applyBorder", "1");
    });
}

QString StyleSheet::numberFormat(int index) const
{
    // Custom formats are checked before built-in ones, and an unknown id reads as "General".
    const int id = xf(index).attribute("numFmtId").as_int();
    if (auto it = m_customFormats.find(id); it != m_customFormats.end())
        return it->second;
    for (const BuiltinFormat &f : BuiltinFormats) {
        if (f.id == id)
            return QString::fromLatin1(f.code);
    }
    return QStringLiteral("General");
}

double StyleSheet::fontSize(int index) const
{
    const int fontId = xf(index).attribute("fontId").as_int();
    const pugi::xml_node font = m_fonts[fontId >= 0 && size_t(fontId) < m_fonts.size() ? size_t(fontId) : 0];
    // A font without sz reads as 11 points.
    return m_part.child(font, "sz").attribute("val").as_double(11.0);
}

QString StyleSheet::horizontal(int index) const
{
    // A missing alignment reads as "general" horizontally and "bottom" vertically.
    const char *v = m_part.child(xf(index), "alignment").attribute("horizontal").as_string("general");
    return QString::fromUtf8(v);
}

QString StyleSheet::vertical(int index) const
{
    const char *v = m_part.child(xf(index), "alignment").attribute("vertical").as_string("bottom");
    return QString::fromUtf8(v);
}

bool StyleSheet::hasThinBorders(int index) const
{
    const int borderId = xf(index).attribute("borderId").as_int();
    // An out-of-range border id counts as having no borders.
    if (borderId < 0 || size_t(borderId) >= m_borders.size())
        return false;
    const pugi::xml_node border = m_borders[size_t(borderId)];
    for (const char *edge : { "left", "right", "top", "bottom" }) {
        // All four edges must be thin; the diagonal and the colours are not checked.
        if (std::string(m_part.child(border, edge).attribute("style").value()) != "thin")
            return false;
    }
    return true;
}

} // namespace xlsx
