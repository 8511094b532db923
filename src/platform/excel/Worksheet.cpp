/*
 * Edits one worksheet part of the workbook in place, working on the part's XML tree through an
 * index built when the part is loaded. Rows and cells are kept as maps from position to XML node,
 * so reads and inserts can find their place in sorted order. Column attributes and merged areas
 * are held only in memory and are written back as XML by save() when they changed. Formats are
 * never edited in place: StyleSheet derives a new format number from the old one, and text values
 * are stored through SharedStrings. Clearing formulas and changing values only mark the part
 * dirty; save() then rebuilds the cols, mergeCells and dimension elements.
 */
#include "platform/excel/Worksheet.h"

#include "platform/core/PlatformError.h"
#include "platform/excel/SharedStrings.h"
#include "platform/excel/ShownText.h"
#include "platform/excel/StyleSheet.h"
#include "platform/excel/XmlText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace xlsx {

namespace {

    // Element order of a worksheet; the file is refused by spreadsheet programs when it is broken.
    constexpr const char *ChildOrder[] = { "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData",
        "sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate",
        "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks",
        "printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties",
        "cellWatches", "ignoredErrors", "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "picture",
        "oleObjects", "controls", "webPublishItems", "tableParts", "extLst" };

    // Pairs a numeric alignment code with the attribute value stored in the file; several codes
    // may share one value.
    struct AlignCode
    {
        int code;
        const char *value;
    };

    // Codes 1..7 / 1..5 and the spreadsheet's named constants for the same alignments.
    constexpr AlignCode Horizontal[] = { { 1, "general" }, { 2, "left" }, { 3, "center" }, { 4, "right" },
        { 5, "fill" }, { 6, "justify" }, { 7, "centerContinuous" }, { -4131, "left" }, { -4108, "center" },
        { -4152, "right" }, { -4130, "justify" }, { -4117, "distributed" } };
    constexpr AlignCode Vertical[]
        = { { 1, "top" }, { 2, "center" }, { 3, "bottom" }, { 4, "justify" }, { 5, "distributed" }, { -4160, "top" },
              { -4108, "center" }, { -4107, "bottom" }, { -4130, "justify" }, { -4117, "distributed" } };

    // Finds the file value for a code by a linear search; nullptr means the code is unknown and
    // the setters refuse it.
    template <size_t N> const char *alignValue(const AlignCode (&table)[N], int code)
    {
        for (const AlignCode &a : table) {
            if (a.code == code)
                return a.value;
        }
        return nullptr;
    }

    // Reverse lookup: the first entry with a matching value wins, so "left" reads back as 2, not
    // -4131. A value missing from the table, including an empty one, reads as the first entry's
    // code (1, general or top).
    template <size_t N> int alignCode(const AlignCode (&table)[N], const QString &value)
    {
        for (const AlignCode &a : table) {
            if (value == QLatin1String(a.value))
                return a.code;
        }
        return table[0].code;
    }

    // std::to_chars without a precision writes the shortest text that parses back to the same
    // double, e.g. 0.1 as "0.1" rather than a 17-digit form.
    std::string shortest(double v)
    {
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, res.ptr);
    }

    // A missing attribute counts as false; only the literal values "1" and "true" count as true.
    bool truthy(pugi::xml_attribute a)
    {
        return a && (std::strcmp(a.value(), "1") == 0 || std::strcmp(a.value(), "true") == 0);
    }

    plat::PlatformError refused(const QString &what) { return plat::PlatformError(plat::err::Spreadsheet, what); }

    // Room left beside a value that is widened to, in digits: the spreadsheet's own padding is part of a
    // column's width already, this covers a font whose figures draw a little wider than the model's.
    constexpr double ShownValueRoom = 0.5;

} // namespace

// Builds the XML of an empty worksheet; `selected` adds tabSelected so the new sheet's tab is
// shown as chosen.
QByteArray Worksheet::newPart(bool selected)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                             "<dimension ref=\"A1\"/><sheetViews><sheetView ")
        + (selected ? QByteArrayLiteral("tabSelected=\"1\" ") : QByteArray())
        + QByteArrayLiteral("workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
                            "<sheetData/><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                            "header=\"0.3\" footer=\"0.3\"/></worksheet>");
}

// Parses an A1-style range text and throws a user-readable error instead of returning an invalid
// range.
CellRange Worksheet::range(QStringView a1)
{
    const CellRange r = CellRange::parse(a1);
    if (!r.isValid())
        throw refused(QStringLiteral("单元格区域“%1”无效").arg(a1));
    return r;
}

// The style sheet and shared strings are held by reference and must outlive this worksheet.
Worksheet::Worksheet(const QByteArray &data, const QString &partName, StyleSheet &styles, SharedStrings &strings)
    : m_styles(styles)
    , m_strings(strings)
{
    m_part.load(data, partName);
    // Every later cell edit needs sheetData, so it is created at its ordered place when the part
    // has none.
    m_sheetData = ensureChild("sheetData");

    // Rows and cells may leave out their position; it is then the one after the previous.
    int lastRow = 0;
    for (pugi::xml_node rn : m_sheetData.children(m_part.q("row"))) {
        // A row without "r" takes the previous row's number plus one, and the number is written
        // back so positions stay explicit after later inserts.
        int r = rn.attribute("r").as_int(lastRow + 1);
        if (!rn.attribute("r"))
            rn.append_attribute("r") = r;
        lastRow = r;
        Row &entry = m_rows[r];
        entry.node = rn;
        int lastCol = 0;
        for (pugi::xml_node cn : rn.children(m_part.q("c"))) {
            int col = lastCol + 1;
            // A cell whose "r" does not parse keeps its text as it is but is indexed at the column
            // after the previous cell.
            if (pugi::xml_attribute ra = cn.attribute("r")) {
                if (auto ref = CellRef::fromA1(QString::fromUtf8(ra.value())))
                    col = ref->col;
            } else {
                cn.append_attribute("r") = CellRef { r, col }.toA1().toUtf8().constData();
            }
            lastCol = col;
            entry.cells[col] = cn;
        }
    }

    // Each col element covers columns min..max; it is spread into one entry per column so a single
    // column can later change alone. For example min=2 max=4 style=3 gives columns 2, 3 and 4 each
    // with style=3, and writeCols joins equal neighbours again.
    for (pugi::xml_node cn : m_part.child(m_part.root(), "cols").children(m_part.q("col"))) {
        Attributes attrs;
        for (pugi::xml_attribute a : cn.attributes()) {
            if (std::strcmp(a.name(), "min") != 0 && std::strcmp(a.name(), "max") != 0)
                attrs.emplace_back(a.name(), a.value());
        }
        // min is kept at 1 or more and max at MaxCols or less; a missing max means a single
        // column.
        const int first = std::max(1, cn.attribute("min").as_int());
        const int last = std::min(MaxCols, cn.attribute("max").as_int(first));
        for (int c = first; c <= last; ++c)
            m_cols[c] = attrs;
    }

    for (pugi::xml_node mn : m_part.child(m_part.root(), "mergeCells").children(m_part.q("mergeCell"))) {
        // Merged areas that do not parse are dropped from the index, and writeMerges then leaves
        // them out of the file.
        const CellRange r = CellRange::parse(QString::fromUtf8(mn.attribute("ref").value()));
        if (r.isValid())
            m_merges.push_back(r);
    }
}

// Returns the child of the worksheet root with this local name, or creates it just before the
// first element that ChildOrder places after it, so the element order stays valid. When no later
// element exists it is appended.
pugi::xml_node Worksheet::ensureChild(const char *local)
{
    pugi::xml_node root = m_part.root();
    if (pugi::xml_node existing = m_part.child(root, local))
        return existing;
    const std::string name = m_part.q(local);
    bool seen = false;
    for (const char *later : ChildOrder) {
        if (seen) {
            if (pugi::xml_node next = m_part.child(root, later))
                return root.insert_child_before(name.c_str(), next);
        } else if (std::strcmp(later, local) == 0) {
            seen = true;
        }
    }
    return root.append_child(name.c_str());
}

// Throws for a cell position outside the sheet's row and column limits.
void Worksheet::checkRef(const CellRef &ref)
{
    if (!ref.isValid())
        throw refused(QStringLiteral("单元格位置无效（第%1行，第%2列）").arg(ref.row).arg(ref.col));
}

void Worksheet::checkRange(const CellRange &range) const
{
    if (!range.isValid())
        throw refused(QStringLiteral("单元格区域无效"));
}

// Returns the row's index entry, making a new row element when `create` is set. The new element
// goes before the next higher row so sheetData stays sorted by row number.
Worksheet::Row *Worksheet::row(int r, bool create)
{
    auto it = m_rows.find(r);
    if (it != m_rows.end())
        return &it->second;
    if (!create)
        return nullptr;
    const auto next = m_rows.upper_bound(r);
    const std::string name = m_part.q("row");
    pugi::xml_node node = next == m_rows.end() ? m_sheetData.append_child(name.c_str())
                                               : m_sheetData.insert_child_before(name.c_str(), next->second.node);
    node.append_attribute("r") = r;
    Row &entry = m_rows[r];
    entry.node = node;
    m_part.markDirty();
    return &entry;
}

// Looks a cell up in the index only; a null node means the file has no element for it.
pugi::xml_node Worksheet::findCell(int r, int c) const
{
    const auto it = m_rows.find(r);
    if (it == m_rows.end())
        return {};
    const auto cit = it->second.cells.find(c);
    return cit == it->second.cells.end() ? pugi::xml_node() : cit->second;
}

// Returns the cell element, creating it when `create` is set. The inherited format is read before
// the row is made. A new cell goes before the next higher column, or before the row's extLst, so
// the cells stay in column order.
pugi::xml_node Worksheet::cell(int r, int c, bool create)
{
    if (pugi::xml_node existing = findCell(r, c))
        return existing;
    if (!create)
        return {};
    const int style = inheritedStyle(r, c);
    Row *entry = row(r, true);
    const auto next = entry->cells.upper_bound(c);
    const std::string name = m_part.q("c");
    pugi::xml_node node;
    if (next != entry->cells.end()) {
        node = entry->node.insert_child_before(name.c_str(), next->second);
    } else if (pugi::xml_node ext = m_part.child(entry->node, "extLst")) {
        node = entry->node.insert_child_before(name.c_str(), ext);
    } else {
        node = entry->node.append_child(name.c_str());
    }
    node.append_attribute("r") = CellRef { r, c }.toA1().toUtf8().constData();
    // Format 0 is the default, so no "s" attribute is written for it.
    if (style != 0)
        node.append_attribute("s") = style;
    entry->cells[c] = node;
    m_part.markDirty();
    return node;
}

// A column's format number is its "style" attribute; 0 when the column has no entry or no style.
int Worksheet::columnStyle(int c) const
{
    const auto it = m_cols.find(c);
    if (it == m_cols.end())
        return 0;
    for (const auto &[name, value] : it->second) {
        if (name == "style")
            return std::atoi(value.c_str());
    }
    return 0;
}

// A new cell takes the format of its row when the row has one, otherwise that of its column.
int Worksheet::inheritedStyle(int r, int c) const
{
    const auto it = m_rows.find(r);
    if (it != m_rows.end() && truthy(it->second.node.attribute("customFormat")))
        return it->second.node.attribute("s").as_int();
    return columnStyle(c);
}

// The cell's own "s" wins whenever the cell element exists, even when it has no "s" (then 0); only
// a missing cell falls back to the row or column.
int Worksheet::effectiveStyle(int r, int c) const
{
    if (pugi::xml_node cn = findCell(r, c))
        return cn.attribute("s").as_int();
    return inheritedStyle(r, c);
}

// Removes the value, formula and inline text along with the type attributes, but keeps the cell
// and its "s", so the format stays. Dropping a formula sets m_removedFormulas.
void Worksheet::clearValue(pugi::xml_node c)
{
    for (const char *local : { "f", "v", "is" }) {
        while (pugi::xml_node child = m_part.child(c, local)) {
            if (std::strcmp(local, "f") == 0)
                m_removedFormulas = true;
            c.remove_child(child);
        }
    }
    for (const char *attr : { "t", "cm", "vm" })
        c.remove_attribute(attr);
    m_part.markDirty();
}

// Bounding box of every indexed cell and every merged area. firstRow 0 means "nothing seen yet",
// which works because rows start at 1.
std::optional<CellRange> Worksheet::usedRange() const
{
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    auto take = [&](int r1, int c1, int r2, int c2) {
        if (firstRow == 0) {
            firstRow = r1, firstCol = c1, lastRow = r2, lastCol = c2;
            return;
        }
        firstRow = std::min(firstRow, r1);
        firstCol = std::min(firstCol, c1);
        lastRow = std::max(lastRow, r2);
        lastCol = std::max(lastCol, c2);
    };
    for (const auto &[r, entry] : m_rows) {
        // Cells maps are sorted, so begin and rbegin give the row's first and last column.
        if (!entry.cells.empty())
            take(r, entry.cells.begin()->first, r, entry.cells.rbegin()->first);
    }
    for (const CellRange &m : m_merges)
        take(m.firstRow(), m.firstCol(), m.lastRow(), m.lastCol());
    if (firstRow == 0)
        return std::nullopt;
    return CellRange(firstRow, firstCol, lastRow, lastCol);
}

// Removes whole cell elements, formats included. Whole-row ranges also drop the rows' own formats,
// and whole-column ranges drop the columns' formats. Any merged area touching the range is
// unmerged.
void Worksheet::clear(const CellRange &range)
{
    checkRange(range);
    for (auto it = m_rows.lower_bound(range.firstRow()); it != m_rows.end() && it->first <= range.lastRow();) {
        Row &entry = it->second;
        for (auto cit = entry.cells.lower_bound(range.firstCol());
             cit != entry.cells.end() && cit->first <= range.lastCol();) {
            if (m_part.child(cit->second, "f"))
                m_removedFormulas = true;
            entry.node.remove_child(cit->second);
            cit = entry.cells.erase(cit);
        }
        if (range.kind() == CellRange::Kind::Rows) {
            entry.node.remove_attribute("s");
            entry.node.remove_attribute("customFormat");
        }
        // A row left without cells and without its own height or format is dropped.
        bool bare = entry.cells.empty();
        // Only r, spans and attributes whose names contain "dyDescent" count as nothing; any other
        // attribute, such as a height or a hidden flag, keeps the row.
        for (pugi::xml_attribute a : entry.node.attributes()) {
            const char *n = a.name();
            if (std::strcmp(n, "r") != 0 && std::strcmp(n, "spans") != 0 && std::strstr(n, "dyDescent") == nullptr)
                bare = false;
        }
        if (bare) {
            m_sheetData.remove_child(entry.node);
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    // Width and other column attributes stay; an entry left empty is removed by writeCols.
    if (range.kind() == CellRange::Kind::Columns) {
        for (int c = range.firstCol(); c <= range.lastCol(); ++c) {
            auto it = m_cols.find(c);
            if (it == m_cols.end())
                continue;
            std::erase_if(it->second, [](const auto &a) { return a.first == "style"; });
            m_colsDirty = true;
        }
    }
    const auto before = m_merges.size();
    std::erase_if(m_merges, [&](const CellRange &m) { return m.intersects(range); });
    if (m_merges.size() != before)
        m_mergesDirty = true;
    m_part.markDirty();
}

// Empty text clears an existing cell's value but keeps its format, and makes no cell when none
// exists.
void Worksheet::setText(const CellRef &ref, const QString &text)
{
    checkRef(ref);
    if (text.isEmpty()) {
        if (pugi::xml_node c = findCell(ref.row, ref.col))
            clearValue(c);
        return;
    }
    pugi::xml_node c = cell(ref.row, ref.col, true);
    clearValue(c);
    // Type "s" makes the value an index into the shared strings table.
    c.append_attribute("t") = "s";
    // clearValue has removed f, v and is, so prepending puts v ahead of any extLst the cell has.
    c.prepend_child(m_part.q("v")).text().set(m_strings.add(text));
}

void Worksheet::setNumber(const CellRef &ref, double value)
{
    checkRef(ref);
    // NaN and infinities cannot be written as a cell number, so they are refused.
    if (!std::isfinite(value))
        throw refused(QStringLiteral("单元格%1的数值无效").arg(ref.toA1()));
    pugi::xml_node c = cell(ref.row, ref.col, true);
    clearValue(c);
    // No "t" attribute means the value is a number.
    c.prepend_child(m_part.q("v")).text().set(shortest(value).c_str());
}

// A cell with a type but no stored value reads as Empty, except inline text, which is read from
// "is". Any type not listed, including none or "n", reads as Number.
CellKind Worksheet::kind(const CellRef &ref) const
{
    const pugi::xml_node c = findCell(ref.row, ref.col);
    if (!c)
        return CellKind::Empty;
    const std::string t = c.attribute("t").value();
    if (t == "inlineStr")
        return m_part.child(c, "is") ? CellKind::Text : CellKind::Empty;
    if (!m_part.child(c, "v"))
        return CellKind::Empty;
    if (t == "s" || t == "str")
        return CellKind::Text;
    if (t == "b")
        return CellKind::Boolean;
    if (t == "e")
        return CellKind::Error;
    return CellKind::Number;
}

// Shared strings are looked up by index, inline text is read from its runs, and "str" formula
// results are decoded from the escaped XML text. Booleans come back as TRUE or FALSE; numbers and
// errors return the stored text as it is.
QString Worksheet::text(const CellRef &ref) const
{
    const pugi::xml_node c = findCell(ref.row, ref.col);
    if (!c)
        return {};
    const std::string t = c.attribute("t").value();
    const QString v = QString::fromUtf8(m_part.child(c, "v").text().get());
    switch (kind(ref)) {
    case CellKind::Empty:
        return {};
    case CellKind::Text:
        if (t == "s")
            return m_strings.text(v.toInt());
        if (t == "inlineStr")
            return XmlText::readItem(m_part.child(c, "is"), m_part.q(""));
        return XmlText::decode(v);
    case CellKind::Boolean:
        return v == u"1" || v == u"true" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Error:
    case CellKind::Number:
        break;
    }
    return v;
}

// A Number cell whose stored text does not parse as a double gives no value rather than 0.
std::optional<double> Worksheet::number(const CellRef &ref) const
{
    if (kind(ref) != CellKind::Number)
        return std::nullopt;
    bool ok = false;
    const double v = QString::fromUtf8(m_part.child(findCell(ref.row, ref.col), "v").text().get()).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// `derive` maps a current format number to the new one. Cell ranges create every cell in the
// range, so each one carries the new format.
template <typename Derive> void Worksheet::applyStyle(const CellRange &range, Derive derive)
{
    checkRange(range);
    auto restyle = [&](pugi::xml_node node) {
        const int style = derive(node.attribute("s").as_int());
        // A derived format of 0 removes "s" instead of writing the default.
        if (style == 0) {
            node.remove_attribute("s");
        } else {
            pugi::xml_attribute s = node.attribute("s");
            if (!s)
                s = node.append_attribute("s");
            s = style;
        }
    };
    switch (range.kind()) {
    case CellRange::Kind::Cells:
        for (int r = range.firstRow(); r <= range.lastRow(); ++r) {
            for (int c = range.firstCol(); c <= range.lastCol(); ++c)
                restyle(cell(r, c, true));
        }
        break;
    case CellRange::Kind::Rows:
        // The row's own format is what cells written into the row later start from. Where a formatted
        // column crosses the row, the crossing cell is made so that it keeps the column's format too.
        for (int r = range.firstRow(); r <= range.lastRow(); ++r) {
            // Crossing cells are made before restyling. The row is not yet marked formatted, so
            // they inherit the column's format and the loop below derives from it.
            Row *entry = row(r, true);
            for (const auto &[c, attrs] : m_cols) {
                if (columnStyle(c) != 0)
                    cell(r, c, true);
            }
            for (auto &[c, node] : entry->cells)
                restyle(node);
            // A leftover "s" on a row without customFormat is not its format, so the derivation
            // starts from 0 instead.
            if (!truthy(entry->node.attribute("customFormat")))
                entry->node.remove_attribute("s");
            restyle(entry->node);
            pugi::xml_attribute custom = entry->node.attribute("customFormat");
            if (!custom)
                custom = entry->node.append_attribute("customFormat");
            custom = "1";
        }
        break;
    case CellRange::Kind::Columns: {
        // A column that gets a format but has no width is given the default of 8.43 characters,
        // stored the way the file counts width.
        const std::string defaultWidth = shortest(fileWidth(8.43));
        for (int c = range.firstCol(); c <= range.lastCol(); ++c) {
            Attributes &attrs = m_cols[c];
            // The derivation starts from the column's current style, and the old style attribute
            // is replaced.
            const int style = derive(columnStyle(c));
            std::erase_if(attrs, [](const auto &a) { return a.first == "style"; });
            if (style != 0)
                attrs.emplace_back("style", std::to_string(style));
            if (std::none_of(attrs.begin(), attrs.end(), [](const auto &a) { return a.first == "width"; }))
                attrs.emplace_back("width", defaultWidth);
        }
        m_colsDirty = true;
        for (auto &[r, entry] : m_rows) {
            // likewise where the column crosses a formatted row
            if (truthy(entry.node.attribute("customFormat"))) {
                // These new cells inherit the row's format, and the loop below derives from it, so
                // they keep it under the column's change.
                for (int c = range.firstCol(); c <= range.lastCol(); ++c)
                    cell(r, c, true);
            }
            for (auto it = entry.cells.lower_bound(range.firstCol());
                 it != entry.cells.end() && it->first <= range.lastCol(); ++it)
                restyle(it->second);
        }
        break;
    }
    }
    m_part.markDirty();
}

// An empty code is refused before any cell is touched.
void Worksheet::setNumberFormat(const CellRange &range, const QString &code)
{
    if (code.isEmpty())
        throw refused(QStringLiteral("数字格式不能为空"));
    applyStyle(range, [&](int xf) { return m_styles.withNumberFormat(xf, code); });
}

// Codes not listed in Horizontal are refused before any cell changes.
void Worksheet::setHAlign(const CellRange &range, int code)
{
    const char *value = alignValue(Horizontal, code);
    if (!value)
        throw refused(QStringLiteral("水平对齐方式%1无效").arg(code));
    applyStyle(range, [&](int xf) { return m_styles.withHorizontal(xf, value); });
}

// Codes not listed in Vertical are refused before any cell changes.
void Worksheet::setVAlign(const CellRange &range, int code)
{
    const char *value = alignValue(Vertical, code);
    if (!value)
        throw refused(QStringLiteral("垂直对齐方式%1无效").arg(code));
    applyStyle(range, [&](int xf) { return m_styles.withVertical(xf, value); });
}

// The derivation adds thin borders to each cell's current format.
void Worksheet::setBorders(const CellRange &range)
{
    applyStyle(range, [&](int xf) { return m_styles.withThinBorders(xf); });
}

void Worksheet::setFontSize(const CellRange &range, double points)
{
    // The spreadsheet takes sizes from 1 to 409 points, in steps of half a point on screen.
    if (!std::isfinite(points) || points < 1 || points > 409)
        throw refused(QStringLiteral("字号%1无效").arg(points));
    // Row heights are fitted after formatting, since cell and row ranges have by then created
    // every row they cover.
    applyStyle(range, [&](int xf) { return m_styles.withFontSize(xf, points); });
    fitRowHeights(range, points);
}

// A line of text at a font size, as the spreadsheet sizes a row for it: about 1.3 times the size, in
// whole screen pixels of 0.75 points (15 points for the usual 11-point font).
double Worksheet::rowHeightFor(double points) { return std::ceil(points * 1.3 / 0.75 - 1e-9) * 0.75; }

// The sheet's default row height, or 15 points when sheetFormatPr gives none.
double Worksheet::defaultRowHeight() const
{
    return m_part.child(m_part.root(), "sheetFormatPr").attribute("defaultRowHeight").as_double(15.0);
}

// A row without "ht", or a row not in the file, has the default height.
double Worksheet::rowHeight(int r) const
{
    const auto it = m_rows.find(r);
    if (it == m_rows.end())
        return defaultRowHeight();
    return it->second.node.attribute("ht").as_double(defaultRowHeight());
}

// Rows that the spreadsheet sizes itself grow to hold a larger font, as they do when the font is set
// there; a height the user fixed stays, and no row is made lower.
void Worksheet::fitRowHeights(const CellRange &range, double points)
{
    // A whole-column range touches every row, so no height is changed for it.
    if (range.kind() == CellRange::Kind::Columns)
        return;
    // For example 9 points needs ceil(11.7 / 0.75) = 16 pixels, that is 12 points; a row already
    // at 15 keeps 15.
    const double needed = rowHeightFor(points);
    for (auto it = m_rows.lower_bound(range.firstRow()); it != m_rows.end() && it->first <= range.lastRow(); ++it) {
        pugi::xml_node rn = it->second.node;
        if (truthy(rn.attribute("customHeight")) || needed <= rowHeight(it->first))
            continue;
        pugi::xml_attribute ht = rn.attribute("ht");
        if (!ht)
            ht = rn.append_attribute("ht");
        ht.set_value(shortest(needed).c_str());
        m_part.markDirty();
    }
}

// Removes the kept result of every formula cell that has one and reports whether any was removed.
// Formulas with an empty or missing value are left alone.
bool Worksheet::dropFormulaResults()
{
    bool dropped = false;
    for (auto &[r, entry] : m_rows) {
        for (auto &[c, node] : entry.cells) {
            if (!m_part.child(node, "f"))
                continue;
            const pugi::xml_node v = m_part.child(node, "v");
            if (!v || *v.text().get() == '\0')
                continue;
            node.remove_child(v);
            // The type told what the kept result was; a formula without one has none.
            node.remove_attribute("t");
            dropped = true;
        }
    }
    if (dropped)
        m_part.markDirty();
    return dropped;
}

// Width of the digit "0" of the default font in pixels; 7 for the usual 11-point default.
int Worksheet::maxDigitWidth() const { return std::max(1, int(std::lround(7.0 * m_styles.fontSize(0) / 11.0))); }

// The file stores widths with the cell padding of 5 pixels included, in 1/256 of a digit.
double Worksheet::fileWidth(double chars) const
{
    // Example at mdw 7 and 8.43 characters: (59.01 + 5) / 7 = 9.1443, kept to whole 1/256 as
    // 9.140625. Below one character the padding is scaled in instead of added.
    const double mdw = maxDigitWidth();
    const double w = chars < 1 ? chars * (mdw + 5) / mdw : (chars * mdw + 5) / mdw;
    return std::trunc(w * 256) / 256;
}

// Stores the width as a fixed one the user chose; width 0 also hides the column. Any earlier
// width, hidden or best-fit flags are replaced.
void Worksheet::setColumnWidth(int col, double chars)
{
    if (col < 1 || col > MaxCols)
        throw refused(QStringLiteral("列号%1无效").arg(col));
    if (!std::isfinite(chars) || chars < 0 || chars > 255)
        throw refused(QStringLiteral("列宽%1无效（应在0到255之间）").arg(chars));
    Attributes &attrs = m_cols[col];
    std::erase_if(attrs, [](const auto &a) {
        return a.first == "width" || a.first == "customWidth" || a.first == "hidden" || a.first == "bestFit";
    });
    attrs.emplace_back("width", shortest(fileWidth(chars)));
    attrs.emplace_back("customWidth", "1");
    if (chars == 0)
        attrs.emplace_back("hidden", "1");
    m_colsDirty = true;
    m_part.markDirty();
}

// Numbers are formatted with the cell's effective number format as the spreadsheet would show
// them; every other kind shows its plain text.
QString Worksheet::shownText(const CellRef &ref) const
{
    if (kind(ref) == CellKind::Number) {
        if (const auto v = number(ref))
            return shownNumber(*v, numberFormat(ref));
    }
    return text(ref);
}

double Worksheet::shownWidth(const CellRef &ref) const
{
    // Column widths count digits of the default font. A digit of the cell's font is that many pixels
    // wider or narrower, rounded up as the screen draws it (6 pixels at 9 points beside 7 at 11).
    const double mdw = maxDigitWidth();
    // The 1e-9 keeps a ratio that is exactly whole from rounding up a step through floating error.
    const double digit = std::max(1.0, std::ceil(mdw * fontSize(ref) / m_styles.fontSize(0) - 1e-9));
    double widest = 0;
    for (const QString &line : shownText(ref).split(u'\n'))
        widest = std::max(widest, widthInDigits(line));
    // A cell showing nothing needs no width.
    if (widest == 0)
        return 0;
    // Half a digit of room beside the value, then up to a quarter character.
    return std::ceil((widest * digit / mdw + ShownValueRoom) * 4 - 1e-9) / 4;
}

// Grows the column to fit the widest value shown in rows firstRow..lastRow; it never narrows it.
// Cells inside a merged area that spans several columns are skipped, since their text is spread
// over the whole area. The width is capped at 255 characters.
void Worksheet::widenToShownValues(int col, int firstRow, int lastRow)
{
    if (col < 1 || col > MaxCols)
        throw refused(QStringLiteral("列号%1无效").arg(col));
    std::vector<CellRange> across;
    for (const CellRange &m : m_merges) {
        if (m.firstCol() <= col && col <= m.lastCol() && m.firstCol() != m.lastCol())
            across.push_back(m);
    }
    double needed = 0;
    // Only rows and cells that exist in the file are measured; absent cells show nothing.
    for (auto it = m_rows.lower_bound(firstRow); it != m_rows.end() && it->first <= lastRow; ++it) {
        if (!it->second.cells.contains(col))
            continue;
        const int r = it->first;
        if (std::any_of(across.begin(), across.end(), [&](const CellRange &m) { return m.contains(r, col); }))
            continue;
        needed = std::max(needed, shownWidth({ r, col }));
    }
    needed = std::min(needed, 255.0);
    if (needed > columnWidth(col))
        setColumnWidth(col, needed);
}

// Reverses fileWidth: 9.140625 at mdw 7 gives (63.98 - 5) / 7 = 8.43 after rounding to hundredths.
// Hidden columns read as 0 and columns with no width read as the default 8.43.
double Worksheet::columnWidth(int col) const
{
    double width = -1;
    bool hidden = false;
    if (const auto it = m_cols.find(col); it != m_cols.end()) {
        for (const auto &[name, value] : it->second) {
            if (name == "width")
                width = std::atof(value.c_str());
            else if (name == "hidden")
                hidden = value == "1" || value == "true";
        }
    }
    if (hidden)
        return 0;
    if (width < 0)
        return 8.43;
    const double mdw = maxDigitWidth();
    const double chars = width * mdw < mdw + 5 ? width * mdw / (mdw + 5) : (width * mdw - 5) / mdw;
    return std::round(chars * 100) / 100;
}

// Merges the range, first growing it over any merged area it cuts into. The loop runs again until
// no area is left partly outside. For example, merging A1:B2 while B2:C3 is merged grows the range
// to A1:C3. Areas lying wholly inside do not grow it but are replaced.
void Worksheet::merge(const CellRange &range)
{
    checkRange(range);
    // A merged area that the range cuts into joins the new one, as the spreadsheet does; areas never overlap.
    CellRange area = range;
    for (bool grown = true; grown;) {
        grown = false;
        for (const CellRange &m : m_merges) {
            if (m.intersects(area)
                && !(area.contains(m.firstRow(), m.firstCol()) && area.contains(m.lastRow(), m.lastCol()))) {
                area = CellRange(std::min(area.firstRow(), m.firstRow()), std::min(area.firstCol(), m.firstCol()),
                    std::max(area.lastRow(), m.lastRow()), std::max(area.lastCol(), m.lastCol()));
                grown = true;
            }
        }
    }
    // A single cell is not a merge, so nothing changes.
    if (area.isSingleCell())
        return;
    for (auto it = m_rows.lower_bound(area.firstRow()); it != m_rows.end() && it->first <= area.lastRow(); ++it) {
        for (auto cit = it->second.cells.lower_bound(area.firstCol());
             cit != it->second.cells.end() && cit->first <= area.lastCol(); ++cit) {
            // Only the top-left cell keeps its value; the others keep their formats, as the
            // spreadsheet does.
            if (it->first != area.firstRow() || cit->first != area.firstCol())
                clearValue(cit->second);
        }
    }
    std::erase_if(m_merges, [&](const CellRange &m) { return m.intersects(area); });
    m_merges.push_back(area);
    m_mergesDirty = true;
    m_part.markDirty();
}

// The reads below use the effective format: the cell's own, or else the row's or the column's.
QString Worksheet::numberFormat(const CellRef &ref) const
{
    return m_styles.numberFormat(effectiveStyle(ref.row, ref.col));
}

int Worksheet::hAlign(const CellRef &ref) const
{
    return alignCode(Horizontal, m_styles.horizontal(effectiveStyle(ref.row, ref.col)));
}

int Worksheet::vAlign(const CellRef &ref) const
{
    return alignCode(Vertical, m_styles.vertical(effectiveStyle(ref.row, ref.col)));
}

bool Worksheet::hasBorders(const CellRef &ref) const
{
    return m_styles.hasThinBorders(effectiveStyle(ref.row, ref.col));
}

double Worksheet::fontSize(const CellRef &ref) const { return m_styles.fontSize(effectiveStyle(ref.row, ref.col)); }

// Sets or clears the tab-selected flag on the first sheet view. When the sheet has no view, one is
// created only when selecting, tied to workbook view 0.
void Worksheet::setTabSelected(bool selected)
{
    pugi::xml_node view = m_part.child(m_part.child(m_part.root(), "sheetViews"), "sheetView");
    if (!view) {
        if (!selected)
            return;
        view = ensureChild("sheetViews").append_child(m_part.q("sheetView"));
        view.append_attribute("workbookViewId") = "0";
    }
    // Returning early when nothing changes keeps an unchanged part from being marked dirty.
    if (selected == isTabSelected())
        return;
    if (selected) {
        pugi::xml_attribute a = view.attribute("tabSelected");
        // The attribute is placed first, as newPart writes it.
        if (!a)
            a = view.prepend_attribute("tabSelected");
        a = "1";
    } else {
        view.remove_attribute("tabSelected");
    }
    m_part.markDirty();
}

bool Worksheet::isTabSelected() const
{
    return truthy(m_part.child(m_part.child(m_part.root(), "sheetViews"), "sheetView").attribute("tabSelected"));
}

// Rebuilds the cols element from m_cols. A run of consecutive columns with attributes equal to the
// run's first becomes one col element; for example columns 2, 3, 4 with equal attributes become
// min=2 max=4. Entries with no attributes are dropped first.
void Worksheet::writeCols()
{
    pugi::xml_node root = m_part.root();
    if (pugi::xml_node old = m_part.child(root, "cols"))
        root.remove_child(old);
    std::erase_if(m_cols, [](const auto &entry) { return entry.second.empty(); });
    if (m_cols.empty())
        return;
    pugi::xml_node cols = ensureChild("cols");
    const std::string colName = m_part.q("col");
    for (auto it = m_cols.begin(); it != m_cols.end();) {
        auto last = it;
        auto next = std::next(it);
        while (next != m_cols.end() && next->first == last->first + 1 && next->second == it->second)
            last = next++;
        pugi::xml_node col = cols.append_child(colName.c_str());
        col.append_attribute("min") = it->first;
        col.append_attribute("max") = last->first;
        for (const auto &[name, value] : it->second)
            col.append_attribute(name.c_str()) = value.c_str();
        it = next;
    }
}

// Rebuilds mergeCells from m_merges with its count, or leaves it out when no areas remain.
void Worksheet::writeMerges()
{
    pugi::xml_node root = m_part.root();
    if (pugi::xml_node old = m_part.child(root, "mergeCells"))
        root.remove_child(old);
    if (m_merges.empty())
        return;
    pugi::xml_node list = ensureChild("mergeCells");
    list.append_attribute("count") = int(m_merges.size());
    const std::string name = m_part.q("mergeCell");
    for (const CellRange &m : m_merges)
        list.append_child(name.c_str()).append_attribute("ref") = m.toA1().toUtf8().constData();
}

// Writes the in-memory columns and merges when changed, then sets the dimension to the used range
// ("A1" when the sheet is empty) and returns the serialised part.
QByteArray Worksheet::save()
{
    if (m_colsDirty)
        writeCols();
    if (m_mergesDirty)
        writeMerges();
    m_colsDirty = m_mergesDirty = false;
    const auto used = usedRange();
    pugi::xml_node dimension = ensureChild("dimension");
    pugi::xml_attribute ref = dimension.attribute("ref");
    if (!ref)
        ref = dimension.append_attribute("ref");
    ref = used ? used->toA1().toUtf8().constData() : "A1";
    // Row spans are only a reading hint and would be stale after cells were added.
    for (auto &[r, entry] : m_rows)
        entry.node.remove_attribute("spans");
    return m_part.save();
}

} // namespace xlsx
