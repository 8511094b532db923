/*
 * Opens an .xlsx package, or builds a new one from built-in parts when the file does not exist,
 * keeps all its entries in memory and writes the whole package back on save. Impl holds the raw
 * entries with a name index, the parts added or removed since the last save, and parsed copies of
 * the content types, the workbook and its relationships, plus the style sheet and shared strings
 * that every loaded Worksheet shares. Impl::load must run once the entries are set: it finds the
 * workbook through the root relationships, maps relationship ids to parts and builds the sheet
 * list. Changes go through addRelationship, addOverride and removePart so the relationships and
 * content types stay in step with the parts. save gathers every dirty part, merges them into the
 * entry list, replaces the file through QSaveFile, and then treats what it wrote as the new
 * baseline.
 */
#include "platform/excel/Workbook.h"

#include "platform/core/PlatformError.h"
#include "platform/excel/SharedStrings.h"
#include "platform/excel/StyleSheet.h"
#include "platform/excel/Worksheet.h"
#include "platform/excel/XmlPart.h"
#include "platform/excel/ZipPackage.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <cstring>
#include <vector>

namespace xlsx {

namespace {

    // Namespace of the relationship id attribute on a sheet element; addSheetLast looks for the
    // prefix the workbook declares for it.
    const char *const RelsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Full relationship types written for parts this code adds; load only matches existing types
    // by their suffix through endsWith.
    const char *const RelWorksheet = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
    const char *const RelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
    const char *const RelSharedStrings
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
    // Content types written into the Override element of each part this code adds.
    const char *const CtWorksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
    const char *const CtStyles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
    const char *const CtSharedStrings = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

    // A char array so it can feed QString::fromLatin1 and serve as the lookup name in entryIndex.
    constexpr char ContentTypesPart[] = "[Content_Types].xml";

    // The parts of a new workbook: one empty sheet "Sheet1" and the default formats.
    std::vector<ZipPackage::Entry> newWorkbookParts()
    {
        // The content types cover sheet1 and styles only; there is no shared string part, since
        // save creates one the first time the string table holds anything. The first sheet is
        // built with Worksheet::newPart(true), sheets added later with newPart(false).
        return {
            { QString::fromLatin1(ContentTypesPart),
                QByteArrayLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" "
                    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/xl/workbook.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                    "<Override PartName=\"/xl/styles.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                    "</Types>") },
            { QStringLiteral("_rels/.rels"),
                QByteArrayLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>") },
            { QStringLiteral("xl/workbook.xml"),
                QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                  "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                  "<bookViews><workbookView/></bookViews>"
                                  "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>") },
            { QStringLiteral("xl/_rels/workbook.xml.rels"),
                QByteArrayLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/styles\" Target=\"styles.xml\"/></Relationships>") },
            { QStringLiteral("xl/worksheets/sheet1.xml"), Worksheet::newPart(true) },
            { QStringLiteral("xl/styles.xml"), StyleSheet::newPart() },
        };
    }

    // False when the suffix is longer than the text. Example: "r:id" with ":id" compares the last
    // three characters and matches; an empty suffix always matches.
    bool endsWith(const char *text, const char *suffix)
    {
        const size_t n = std::strlen(text), m = std::strlen(suffix);
        return n >= m && std::strcmp(text + n - m, suffix) == 0;
    }

    // Keeps the trailing slash so a file name can be appended: "xl/workbook.xml" gives "xl/"; a
    // name without a slash gives an empty folder.
    QString folderOf(const QString &part)
    {
        const qsizetype slash = part.lastIndexOf(u'/');
        return slash < 0 ? QString() : part.left(slash + 1);
    }

    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". With no slash, lastIndexOf is -1 and
    // mid(0) keeps the whole name, so "a.xml" gives "_rels/a.xml.rels".
    QString relsPartOf(const QString &part)
    {
        const qsizetype slash = part.lastIndexOf(u'/');
        return folderOf(part) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
    }

    // A relationship target as a part name: absolute targets start at the package root.
    QString resolveTarget(const QString &sourcePart, const QString &target)
    {
        // Example from "xl/workbook.xml": "worksheets/sheet1.xml" gives
        // "xl/worksheets/sheet1.xml", and "../docProps/app.xml" gives "docProps/app.xml". A ".."
        // past the root is dropped instead of failing, and empty or "." segments vanish.
        const QString joined = target.startsWith(u'/') ? target.mid(1) : folderOf(sourcePart) + target;
        QStringList out;
        for (const QString &seg : joined.split(u'/')) {
            if (seg == u"..") {
                if (!out.isEmpty())
                    out.removeLast();
            } else if (!seg.isEmpty() && seg != u".") {
                out.append(seg);
            }
        }
        return out.join(u'/');
    }

    // The target of `part` as written in a relationship of `sourcePart` (same folder or below).
    QString relativeTarget(const QString &sourcePart, const QString &part)
    {
        // From "xl/workbook.xml", "xl/worksheets/sheet2.xml" gives "worksheets/sheet2.xml", while
        // a part outside "xl/" gets an absolute "/"-prefixed target. The prefix test is
        // case-sensitive. An empty folder matches every part, so the name is returned whole.
        const QString folder = folderOf(sourcePart);
        return part.startsWith(folder) ? part.mid(folder.size()) : u'/' + part;
    }

    // The relationship id attribute of an element, whatever prefix the file gives its namespace.
    pugi::xml_attribute relIdAttribute(pugi::xml_node node)
    {
        // The first attribute whose qualified name ends in ":id" wins; an unprefixed "id" does not
        // match. With no match the empty attribute is returned, and its value reads as an empty
        // id.
        for (pugi::xml_attribute a : node.attributes()) {
            if (endsWith(a.name(), ":id"))
                return a;
        }
        return {};
    }

    // Every refusal of workbook content uses the Spreadsheet error category.
    plat::PlatformError refused(const QString &what) { return plat::PlatformError(plat::err::Spreadsheet, what); }

} // namespace

// Private state of a Workbook; the public object holds only a pointer to it, which is what lets
// the move operations be defaulted.
struct Workbook::Impl
{
    // One element of the workbook's sheet list, in file order. Indices used by the public methods
    // count every entry, including those that are not worksheets.
    struct Sheet
    {
        QString name;
        QString part;
        // False when the relationship type is not a worksheet or the target part is absent;
        // sheet() refuses such entries and findSheetExact skips them.
        bool worksheet = true;
        // Points into the workbook XmlPart's document, so it stays valid only while that document
        // is loaded.
        pugi::xml_node node;
        // Created on first use by Workbook::sheet, or straight away for a sheet added by
        // addSheetLast.
        std::unique_ptr<Worksheet> loaded;
    };

    QString path;
    bool isNew = false;
    // The package as read or as last saved; save replaces it with what it wrote.
    std::vector<ZipPackage::Entry> entries;
    // Name to position in entries; rebuilt after each save.
    QHash<QString, qsizetype> entryIndex;
    // workbookRelsPart may be entered here with empty bytes; the real content comes from the dirty
    // XmlPart at save time.
    QHash<QString, QByteArray> added; // parts that the saved file does not hold yet
    // Names skipped when writing; cleared after a successful save.
    QSet<QString> removed;

    XmlPart contentTypes;
    XmlPart workbook;
    XmlPart workbookRels;
    QString workbookPart;
    QString workbookRelsPart;
    StyleSheet styles;
    QString stylesPart;
    SharedStrings strings;
    QString stringsPart; // empty until the workbook has a shared string table
    // Stays empty when the workbook has no calculation chain.
    QString calcChainPart;
    std::vector<Sheet> sheets;

    // A part added since the last save shadows a stored entry of the same name; an unknown name
    // yields empty bytes.
    QByteArray entry(const QString &name) const
    {
        if (auto it = added.constFind(name); it != added.constEnd())
            return *it;
        const auto it = entryIndex.constFind(name);
        return it == entryIndex.constEnd() ? QByteArray() : entries[size_t(*it)].data;
    }
    // A removed name counts as absent even while its old entry is still in entries.
    bool hasPart(const QString &name) const
    {
        return !removed.contains(name) && (entryIndex.contains(name) || added.contains(name));
    }

    void load(const QString &what);
    QString uniquePart(const QString &stem, bool numberFirst) const;
    QString addRelationship(const char *type, const QString &part);
    void addOverride(const QString &part, const char *contentType);
    void removePart(const QString &part);
    pugi::xml_node bookView(bool create);
    void requestFullCalculation();
    Sheet &at(int index);
};

// Ensures calcPr exists and carries fullCalcOnLoad set to "1". If it already reads "1" or "true",
// nothing changes and the workbook is not marked dirty.
void Workbook::Impl::requestFullCalculation()
{
    pugi::xml_node root = workbook.root();
    pugi::xml_node calc = workbook.child(root, "calcPr");
    if (!calc) {
        // In the place the workbook's schema gives it: after the names, before what follows them.
        pugi::xml_node next;
        // The first listed element found in the file is the insertion point; with none of them
        // present, calcPr goes last.
        for (const char *later : { "oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes",
                 "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst" }) {
            if ((next = workbook.child(root, later)))
                break;
        }
        calc = next ? root.insert_child_before(workbook.q("calcPr"), next) : root.append_child(workbook.q("calcPr"));
    }
    pugi::xml_attribute full = calc.attribute("fullCalcOnLoad");
    if (full && (std::strcmp(full.value(), "1") == 0 || std::strcmp(full.value(), "true") == 0))
        return;
    if (!full)
        full = calc.append_attribute("fullCalcOnLoad");
    // Any other existing value, such as "0" or "false", is overwritten.
    full = "1";
    workbook.markDirty();
}

// Bounds check shared by all index-taking methods; an out-of-range index throws
// SubscriptOutOfRange rather than touching the vector.
Workbook::Impl::Sheet &Workbook::Impl::at(int index)
{
    if (index < 0 || size_t(index) >= sheets.size())
        throw plat::PlatformError(plat::err::SubscriptOutOfRange, QStringLiteral("工作表序号%1超出范围").arg(index));
    return sheets[size_t(index)];
}

// `what` appears only in error messages. Order matters: content types first, then the workbook
// found through the root relationships, then its relationships, sheets, styles and strings.
void Workbook::Impl::load(const QString &what)
{
    auto damaged = [&what](const QString &why) {
        return refused(QStringLiteral("文件“%1”不是有效的Excel工作簿(.xlsx)：%2").arg(what, why));
    };
    // With duplicate entry names, QHash::insert keeps the later index.
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i)
        entryIndex.insert(entries[size_t(i)].name, i);
    if (!entryIndex.contains(QString::fromLatin1(ContentTypesPart)))
        throw damaged(QStringLiteral("缺少[Content_Types].xml"));
    contentTypes.load(entry(QString::fromLatin1(ContentTypesPart)), QString::fromLatin1(ContentTypesPart));

    XmlPart rootRels;
    rootRels.load(entry(QStringLiteral("_rels/.rels")), QStringLiteral("_rels/.rels"));
    for (pugi::xml_node rel : rootRels.root().children(rootRels.q("Relationship"))) {
        // Only the type suffix is compared; if several relationships match, the last one wins. The
        // empty source part makes the target relative to the package root.
        if (endsWith(rel.attribute("Type").value(), "/officeDocument"))
            workbookPart = resolveTarget(QString(), QString::fromUtf8(rel.attribute("Target").value()));
    }
    if (workbookPart.isEmpty() || !entryIndex.contains(workbookPart))
        throw damaged(QStringLiteral("找不到工作簿部件"));
    workbook.load(entry(workbookPart), workbookPart);

    // A workbook without its relationships part gets an empty one in memory, is recorded as added
    // and is marked dirty, so save writes the serialized list under that name.
    workbookRelsPart = relsPartOf(workbookPart);
    if (entryIndex.contains(workbookRelsPart)) {
        workbookRels.load(entry(workbookRelsPart), workbookRelsPart);
    } else {
        workbookRels.load("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>",
            workbookRelsPart);
        added.insert(workbookRelsPart, {});
        workbookRels.markDirty();
    }
    QHash<QString, QString> targets; // relationship id → part
    QHash<QString, QString> types;
    for (pugi::xml_node rel : workbookRels.root().children(workbookRels.q("Relationship"))) {
        // External targets are not parts of the package, so they get no id mapping.
        if (std::strcmp(rel.attribute("TargetMode").value(), "External") == 0)
            continue;
        const QString id = QString::fromUtf8(rel.attribute("Id").value());
        const QString part = resolveTarget(workbookPart, QString::fromUtf8(rel.attribute("Target").value()));
        const char *type = rel.attribute("Type").value();
        targets.insert(id, part);
        types.insert(id, QString::fromUtf8(type));
        // Later relationships of the same type replace earlier ones.
        if (endsWith(type, "/styles"))
            stylesPart = part;
        else if (endsWith(type, "/sharedStrings"))
            stringsPart = part;
        else if (endsWith(type, "/calcChain"))
            calcChainPart = part;
    }

    const pugi::xml_node sheetList = workbook.child(workbook.root(), "sheets");
    for (pugi::xml_node s : sheetList.children(workbook.q("sheet"))) {
        // An id that no relationship names maps to an empty part, which makes the entry a
        // non-worksheet.
        const QString id = QString::fromUtf8(relIdAttribute(s).value());
        Sheet sheet;
        sheet.name = QString::fromUtf8(s.attribute("name").value());
        sheet.part = targets.value(id);
        sheet.worksheet = types.value(id).endsWith(u"/worksheet") && entryIndex.contains(sheet.part);
        sheet.node = s;
        sheets.push_back(std::move(sheet));
    }

    // Without a usable style part, a fresh one is named next to the workbook, for example
    // "xl/styles.xml", or "xl/styles2.xml" if that name is taken, and is linked by a new
    // relationship and content type.
    if (!stylesPart.isEmpty() && entryIndex.contains(stylesPart)) {
        styles.load(entry(stylesPart), stylesPart);
    } else {
        stylesPart = uniquePart(folderOf(workbookPart) + QStringLiteral("styles"), false);
        styles.load(StyleSheet::newPart(), stylesPart);
        added.insert(stylesPart, StyleSheet::newPart());
        addRelationship(RelStyles, stylesPart);
        addOverride(stylesPart, CtStyles);
    }
    // Without a string table, an empty one lives in memory and stringsPart stays empty; save
    // creates the part only if strings were added. The name given to load is not a package name.
    if (!stringsPart.isEmpty() && entryIndex.contains(stringsPart)) {
        strings.load(entry(stringsPart), stringsPart);
    } else {
        stringsPart.clear();
        strings.load(SharedStrings::newPart(), QStringLiteral("sharedStrings.xml"));
    }
}

// "xl/worksheets/sheet" → the first free of sheet1.xml, sheet2.xml …; "xl/styles" → styles.xml, styles2.xml …
// Part names of a package compare without regard to letter case.
QString Workbook::Impl::uniquePart(const QString &stem, bool numberFirst) const
{
    // Existing entries count as taken even if marked removed, so a removed name is never reused
    // before the next save.
    QSet<QString> taken;
    for (const ZipPackage::Entry &e : entries)
        taken.insert(e.name.toLower());
    for (auto it = added.constBegin(); it != added.constEnd(); ++it)
        taken.insert(it.key().toLower());
    // numberFirst true: with sheet1.xml and sheet2.xml taken, "xl/worksheets/sheet" gives
    // sheet3.xml. numberFirst false: the bare name comes first, then 2, 3, and so on.
    for (int n = 1;; ++n) {
        const QString name = stem + (n == 1 && !numberFirst ? QString() : QString::number(n)) + QStringLiteral(".xml");
        if (!taken.contains(name.toLower()))
            return name;
    }
}

// Returns the new id after appending the relationship to the workbook's list.
QString Workbook::Impl::addRelationship(const char *type, const QString &part)
{
    pugi::xml_node root = workbookRels.root();
    QSet<QString> ids;
    for (pugi::xml_node rel : root.children(workbookRels.q("Relationship")))
        ids.insert(QString::fromUtf8(rel.attribute("Id").value()));
    QString id;
    // The search starts at the count plus one. Example: rId1, rId2 and rId5 give a first try of
    // rId4, which is free.
    for (int n = int(ids.size()) + 1;; ++n) {
        id = QStringLiteral("rId%1").arg(n);
        if (!ids.contains(id))
            break;
    }
    pugi::xml_node rel = root.append_child(workbookRels.q("Relationship"));
    rel.append_attribute("Id") = id.toUtf8().constData();
    rel.append_attribute("Type") = type;
    rel.append_attribute("Target") = relativeTarget(workbookPart, part).toUtf8().constData();
    workbookRels.markDirty();
    return id;
}

// PartName must be absolute, hence the leading slash. An existing override for the same part is
// not checked for.
void Workbook::Impl::addOverride(const QString &part, const char *contentType)
{
    pugi::xml_node o = contentTypes.root().append_child(contentTypes.q("Override"));
    o.append_attribute("PartName") = (u'/' + part).toUtf8().constData();
    o.append_attribute("ContentType") = contentType;
    contentTypes.markDirty();
}

// Marks the part removed, drops any pending add, and deletes the first matching Override and the
// first workbook relationship whose resolved target equals the name exactly, including letter
// case.
void Workbook::Impl::removePart(const QString &part)
{
    removed.insert(part);
    added.remove(part);
    const QByteArray partName = (u'/' + part).toUtf8();
    for (pugi::xml_node o : contentTypes.root().children(contentTypes.q("Override"))) {
        if (partName == o.attribute("PartName").value()) {
            contentTypes.root().remove_child(o);
            contentTypes.markDirty();
            break;
        }
    }
    pugi::xml_node root = workbookRels.root();
    for (pugi::xml_node rel : root.children(workbookRels.q("Relationship"))) {
        if (resolveTarget(workbookPart, QString::fromUtf8(rel.attribute("Target").value())) == part) {
            root.remove_child(rel);
            workbookRels.markDirty();
            break;
        }
    }
}

// Returns the first workbookView. With create false it may return an empty node, whose attribute
// lookups come back empty, so callers need no separate check.
pugi::xml_node Workbook::Impl::bookView(bool create)
{
    pugi::xml_node root = workbook.root();
    pugi::xml_node views = workbook.child(root, "bookViews");
    if (!views && create) {
        pugi::xml_node sheetList = workbook.child(root, "sheets");
        // bookViews is placed before sheets to keep the schema's element order.
        views = sheetList ? root.insert_child_before(workbook.q("bookViews"), sheetList)
                          : root.append_child(workbook.q("bookViews"));
        workbook.markDirty();
    }
    pugi::xml_node view = workbook.child(views, "workbookView");
    if (!view && views && create) {
        view = views.append_child(workbook.q("workbookView"));
        workbook.markDirty();
    }
    return view;
}

Workbook::Workbook()
    : d(std::make_unique<Impl>())
{
}

Workbook::Workbook(Workbook &&) noexcept = default;
Workbook &Workbook::operator=(Workbook &&) noexcept = default;
Workbook::~Workbook() = default;

// A missing file is not an error: the new parts exist only in memory until save, and isNew reports
// it.
Workbook Workbook::openOrCreate(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw plat::PlatformError(plat::err::FileError, QStringLiteral("没有指定工作簿文件名"));
    // The extension check ignores letter case.
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) {
        throw refused(QStringLiteral("不能写入旧版Excel文件(.xls)“%1”，请改用.xlsx文件").arg(path));
    }
    Workbook book;
    book.d->path = path;
    const QFileInfo info(path);
    if (!info.exists()) {
        book.d->isNew = true;
        book.d->entries = newWorkbookParts();
        book.d->load(path);
        return book;
    }
    if (info.isDir())
        throw plat::PlatformError(plat::err::FileError, QStringLiteral("“%1”是一个文件夹，不是工作簿文件").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw plat::PlatformError(
            plat::err::FileError, QStringLiteral("无法打开文件“%1”：%2").arg(path, file.errorString()));
    }
    // The whole file is read into memory; every part is kept as bytes.
    const QByteArray bytes = file.readAll();
    // A legacy workbook saved under a new name still starts with the compound-document signature.
    if (bytes.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")))
        throw refused(QStringLiteral("文件“%1”是旧版Excel文件(.xls)格式，不能写入，请改用.xlsx文件").arg(path));
    book.d->entries = ZipPackage::read(bytes, path);
    book.d->load(path);
    return book;
}

QString Workbook::path() const { return d->path; }

bool Workbook::isNew() const { return d->isNew; }

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const Impl::Sheet &s : d->sheets)
        names.append(s.name);
    return names;
}

// Exact, case-sensitive match; entries that are not worksheets never match. The result indexes the
// full sheet list, and -1 means no match.
int Workbook::findSheetExact(const QString &name) const
{
    for (size_t i = 0; i < d->sheets.size(); ++i) {
        if (d->sheets[i].worksheet && d->sheets[i].name == name)
            return int(i);
    }
    return -1;
}

// Returns an empty string when the name is acceptable, else a message for the first failing rule.
// The length counts UTF-16 units, and duplicates are compared without regard to case.
QString Workbook::sheetNameProblem(const QString &name, const QStringList &existing)
{
    if (name.isEmpty())
        return QStringLiteral("工作表名称不能为空");
    if (name.size() > 31)
        return QStringLiteral("工作表名称“%1”超过31个字符").arg(name);
    for (QChar c : name) {
        if (QStringView(u":\\/?*[]").contains(c))
            return QStringLiteral("工作表名称“%1”不能包含下列字符：: \\ / ? * [ ]").arg(name);
    }
    // The workbook's XML cannot carry control characters in a name.
    for (QChar c : name) {
        if (c.unicode() < 0x20)
            return QStringLiteral("工作表名称不能包含控制字符");
    }
    if (name.startsWith(u'\'') || name.endsWith(u'\''))
        return QStringLiteral("工作表名称“%1”不能以单引号开头或结尾").arg(name);
    for (const QString &other : existing) {
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("工作表名称“%1”与已有的工作表“%2”重名（名称不区分大小写）").arg(name, other);
    }
    return {};
}

int Workbook::addSheetLast(const QString &name)
{
    // The existing names include entries that are not worksheets.
    const QString problem = sheetNameProblem(name, sheetNames());
    if (!problem.isEmpty())
        throw refused(problem);

    // New worksheets go in a "worksheets/" folder beside the workbook part and are numbered from
    // sheet1.xml.
    const QString part = d->uniquePart(folderOf(d->workbookPart) + QStringLiteral("worksheets/sheet"), true);
    const QString relId = d->addRelationship(RelWorksheet, part);
    d->addOverride(part, CtWorksheet);
    const QByteArray data = Worksheet::newPart(false);
    d->added.insert(part, data);

    // The element needs the relationships namespace under whatever prefix the workbook declares.
    pugi::xml_node root = d->workbook.root();
    // If several prefixes are bound to the namespace, the last one found is used.
    std::string prefix;
    for (pugi::xml_attribute a : root.attributes()) {
        if (std::strncmp(a.name(), "xmlns:", 6) == 0 && std::strcmp(a.value(), RelsNs) == 0)
            prefix = a.name() + 6;
    }
    if (prefix.empty()) {
        // With no binding, the first free prefix among "r", "rr", "rrr" and so on is declared on
        // the root.
        prefix = "r";
        while (root.attribute(("xmlns:" + prefix).c_str()))
            prefix += "r";
        root.append_attribute(("xmlns:" + prefix).c_str()) = RelsNs;
    }
    pugi::xml_node sheetList = d->workbook.child(root, "sheets");
    if (!sheetList)
        throw refused(QStringLiteral("工作簿没有工作表列表"));
    // The new id is one above the highest present. Example: ids 1 and 3 give 4; an empty list
    // gives 1.
    int sheetId = 0;
    for (pugi::xml_node s : sheetList.children(d->workbook.q("sheet")))
        sheetId = std::max(sheetId, s.attribute("sheetId").as_int());
    pugi::xml_node node = sheetList.append_child(d->workbook.q("sheet"));
    node.append_attribute("name") = name.toUtf8().constData();
    node.append_attribute("sheetId") = sheetId + 1;
    node.append_attribute((prefix + ":id").c_str()) = relId.toUtf8().constData();
    d->workbook.markDirty();

    Impl::Sheet sheet;
    sheet.name = name;
    sheet.part = part;
    sheet.node = node;
    // Loaded at once from the new bytes; because the part is in added, save writes this sheet even
    // if it is never edited.
    sheet.loaded = std::make_unique<Worksheet>(data, part, d->styles, d->strings);
    d->sheets.push_back(std::move(sheet));
    return int(d->sheets.size()) - 1;
}

// Loads the part lazily from entry(), so a sheet added since the last save reads its bytes from
// added.
Worksheet &Workbook::sheet(int index)
{
    Impl::Sheet &s = d->at(index);
    if (!s.worksheet)
        throw refused(QStringLiteral("“%1”不是工作表").arg(s.name));
    if (!s.loaded)
        s.loaded = std::make_unique<Worksheet>(d->entry(s.part), s.part, d->styles, d->strings);
    return *s.loaded;
}

// Removing the state attribute leaves the sheet with the default, visible state; an already
// visible sheet is left as is.
void Workbook::showSheet(int index)
{
    Impl::Sheet &s = d->at(index);
    if (s.node.attribute("state")) {
        s.node.remove_attribute("state");
        d->workbook.markDirty();
    }
}

void Workbook::setActiveSheet(int index)
{
    // Called for its checks: a bad index or a non-worksheet throws before anything changes.
    sheet(index);
    showSheet(index);
    pugi::xml_node view = d->bookView(true);
    pugi::xml_attribute tab = view.attribute("activeTab");
    // activeTab absent means the first tab, so index 0 is stored by removing the attribute. For
    // another index, an absent attribute reads as 0 and is appended.
    if (index == 0 && tab) {
        view.remove_attribute(tab);
        d->workbook.markDirty();
    } else if (index != 0 && tab.as_int() != index) {
        if (!tab)
            tab = view.append_attribute("activeTab");
        tab = index;
        d->workbook.markDirty();
    }
    // Pulls firstSheet back when it lies past the new active tab.
    if (pugi::xml_attribute first = view.attribute("firstSheet"); first && first.as_int() > index) {
        first = index;
        d->workbook.markDirty();
    }
    // Only one tab may be selected, or the spreadsheet opens the sheets grouped.
    for (size_t i = 0; i < d->sheets.size(); ++i) {
        // This loads every worksheet of the workbook so each one's selection can be set.
        if (d->sheets[i].worksheet)
            sheet(int(i)).setTabSelected(int(i) == index);
    }
}

// Only the first workbookView is touched; with no bookViews nothing happens.
void Workbook::showFirstWindow()
{
    pugi::xml_node view = d->bookView(false);
    if (pugi::xml_attribute v = view.attribute("visibility"); v && std::strcmp(v.value(), "visible") != 0) {
        view.remove_attribute(v);
        d->workbook.markDirty();
    }
}

void Workbook::save()
{
    bool sheetsChanged = false;
    // A sheet counts as changed when it is dirty or was added since the last save; sheets never
    // loaded cannot have changed.
    for (const Impl::Sheet &s : d->sheets)
        sheetsChanged = sheetsChanged || (s.loaded && (s.loaded->isDirty() || d->added.contains(s.part)));
    // A formula anywhere may read what changed, and this code cannot compute it: no result is kept
    // that could be stale, and the spreadsheet is told to compute them all when it opens the file.
    if (sheetsChanged) {
        // Loads every worksheet, not only the changed ones, so no cached formula result anywhere
        // survives.
        for (size_t i = 0; i < d->sheets.size(); ++i) {
            if (d->sheets[i].worksheet)
                sheet(int(i)).dropFormulaResults();
        }
        d->requestFullCalculation();
    }

    QHash<QString, QByteArray> changed;
    bool formulasRemoved = false;
    for (Impl::Sheet &s : d->sheets) {
        // Sheets loaded only for the pass above are written only if they report dirty afterwards.
        if (s.loaded && (s.loaded->isDirty() || d->added.contains(s.part))) {
            changed.insert(s.part, s.loaded->save());
            formulasRemoved = formulasRemoved || s.loaded->removedFormulas();
        }
    }
    // The calculation chain is removed only when a written sheet reports removed formulas; hasPart
    // stops a second removal.
    if (formulasRemoved && !d->calcChainPart.isEmpty() && d->hasPart(d->calcChainPart)) {
        d->removePart(d->calcChainPart);
        d->calcChainPart.clear();
    }
    // The string part is created lazily at the first save that has strings to hold, beside the
    // workbook part.
    if (d->strings.size() > 0 && d->stringsPart.isEmpty()) {
        d->stringsPart = d->uniquePart(folderOf(d->workbookPart) + QStringLiteral("sharedStrings"), false);
        d->addRelationship(RelSharedStrings, d->stringsPart);
        d->addOverride(d->stringsPart, CtSharedStrings);
    }
    if (!d->stringsPart.isEmpty() && (d->strings.isDirty() || d->added.contains(d->stringsPart)))
        changed.insert(d->stringsPart, d->strings.save());
    if (d->styles.isDirty() || d->added.contains(d->stylesPart))
        changed.insert(d->stylesPart, d->styles.save());
    if (d->workbook.isDirty())
        changed.insert(d->workbookPart, d->workbook.save());
    if (d->workbookRels.isDirty())
        changed.insert(d->workbookRelsPart, d->workbookRels.save());
    if (d->contentTypes.isDirty())
        changed.insert(QString::fromLatin1(ContentTypesPart), d->contentTypes.save());

    // Output order: stored entries in their original order, then changed parts not yet stored,
    // then added parts not otherwise written.
    std::vector<ZipPackage::Entry> out;
    QSet<QString> written;
    for (const ZipPackage::Entry &e : d->entries) {
        if (d->removed.contains(e.name))
            continue;
        // A changed part replaces the stored bytes under the same name.
        out.push_back({ e.name, changed.contains(e.name) ? changed.value(e.name) : e.data });
        written.insert(e.name);
    }
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
        if (!written.contains(it.key()))
            out.push_back({ it.key(), it.value() });
    }
    // New parts not changed since they were added (none today, but keep the package whole).
    for (auto it = d->added.constBegin(); it != d->added.constEnd(); ++it) {
        if (!written.contains(it.key()) && !changed.contains(it.key()))
            out.push_back({ it.key(), it.value() });
    }

    const QByteArray archive = ZipPackage::write(out);
    // QSaveFile writes elsewhere and replaces the target only on commit, so any failure leaves the
    // old file as it was. The in-memory state is kept, so save can be tried again.
    QSaveFile file(d->path);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size() || !file.commit()) {
        const QString why = file.errorString();
        file.cancelWriting();
        throw plat::PlatformError(plat::err::FileError, QStringLiteral("无法保存文件“%1”：%2").arg(d->path, why));
    }

    // What was written becomes the new baseline: the index is rebuilt and the pending adds and
    // removals are cleared.
    d->entries = std::move(out);
    d->entryIndex.clear();
    for (qsizetype i = 0; i < qsizetype(d->entries.size()); ++i)
        d->entryIndex.insert(d->entries[size_t(i)].name, i);
    d->added.clear();
    d->removed.clear();
    d->isNew = false;
}

} // namespace xlsx
