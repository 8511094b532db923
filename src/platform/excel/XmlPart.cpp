/*
 * Parses one XML part of a workbook with pugixml and writes it back. Declarations, comments,
 * processing instructions, the doctype and blank texts all survive a load, and save writes without
 * indentation, so untouched markup comes out in the same form. load also records the root
 * element's namespace prefix, which q() joins to local names.
 */
#include "platform/excel/XmlPart.h"

#include "platform/core/PlatformError.h"

#include <sstream>

namespace xlsx {

namespace {

    struct ByteWriter : pugi::xml_writer
    {
        QByteArray bytes;
        void write(const void *data, size_t size) override
        {
            // pugixml calls write once per piece while saving; each piece is appended, so bytes
            // ends up holding the whole document.
            bytes.append(static_cast<const char *>(data), static_cast<qsizetype>(size));
        }
    };

    // Whitespace-only texts are kept: a cell or shared string may be a single blank.
    constexpr unsigned ParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata
        | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

} // namespace

void XmlPart::load(const QByteArray &data, const QString &partName)
{
    const pugi::xml_parse_result result
        = m_doc.load_buffer(data.constData(), size_t(data.size()), ParseFlags, pugi::encoding_auto);
    if (!result || !m_doc.document_element()) {
        throw plat::PlatformError(plat::err::Spreadsheet,
            QStringLiteral("工作簿已损坏：%1 不是有效的XML（%2）")
                .arg(partName, QString::fromUtf8(result.description())));
    }
    const std::string rootName = m_doc.document_element().name();
    const auto colon = rootName.find(':');
    // For a root named "x:worksheet" the prefix is "x:"; for "worksheet" it is empty.
    m_prefix = colon == std::string::npos ? std::string() : rootName.substr(0, colon + 1);
    // Cached qualified names were built from the previous prefix. Clearing them also means that
    // pointers handed out by q() before this load no longer point to live text.
    m_names.clear();
    m_dirty = false;
}

QByteArray XmlPart::save() const
{
    ByteWriter writer;
    bool hasDeclaration = false;
    for (pugi::xml_node n = m_doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_declaration)
            hasDeclaration = true;
    }
    // pugixml is told below to add no declaration of its own, so one is written here only when the
    // part had none. A parsed declaration is printed as it stood.
    if (!hasDeclaration)
        writer.bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    m_doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.bytes;
}

std::string XmlPart::nodeKey(pugi::xml_node node)
{
    std::ostringstream out;
    // Raw output, so two nodes give equal keys only when their names, their attributes in the same
    // order, and their children all print alike.
    node.print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace xlsx
