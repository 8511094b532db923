#pragma once

#include "platform/excel/XmlPart.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace xlsx {

/// The workbook's cell formats (styles.xml). A cell's format is an index into the cell format list; each
/// change derives a new format from the cell's current one, and equal formats are shared, so a sheet of
/// many cells adds only a handful of records.
class StyleSheet
{
public:
    StyleSheet() = default;
    StyleSheet(const StyleSheet &) = delete;
    StyleSheet &operator=(const StyleSheet &) = delete;

    void load(const QByteArray &data, const QString &partName);
    QByteArray save() const { return m_part.save(); }
    bool isDirty() const { return m_part.isDirty(); }
    static QByteArray newPart();

    int withNumberFormat(int xf, const QString &code);
    int withFontSize(int xf, double points);
    /// `value` is the file's name of the alignment ("center", "distributed", …).
    int withHorizontal(int xf, const char *value);
    int withVertical(int xf, const char *value);
    int withThinBorders(int xf);

    QString numberFormat(int xf) const;
    double fontSize(int xf) const;
    QString horizontal(int xf) const;
    QString vertical(int xf) const;
    /// True when all four edges are drawn with thin continuous lines.
    bool hasThinBorders(int xf) const;

private:
    pugi::xml_node container(const char *local);
    pugi::xml_node xf(int index) const;
    int derive(int xf, const std::string &op, const std::function<void(pugi::xml_node)> &change);
    int addShared(pugi::xml_node list, std::vector<pugi::xml_node> &items, std::unordered_map<std::string, int> &keys,
        pugi::xml_node candidate);
    int numberFormatId(const QString &code);
    void setCount(pugi::xml_node list, size_t count);

    XmlPart m_part;
    std::vector<pugi::xml_node> m_xfs;
    std::vector<pugi::xml_node> m_fonts;
    std::vector<pugi::xml_node> m_borders;
    std::unordered_map<std::string, int> m_xfKeys;
    std::unordered_map<std::string, int> m_fontKeys;
    std::unordered_map<std::string, int> m_borderKeys;
    std::map<int, QString> m_customFormats;
    std::map<std::pair<int, std::string>, int> m_derived;
};

} // namespace xlsx
