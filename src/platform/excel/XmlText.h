#pragma once

#include <QString>

#include <pugixml.hpp>

namespace xlsx {

/// Cell and shared-string texts as the workbook format stores them: characters that XML cannot carry
/// (control characters, a carriage return) are written as _xHHHH_, and a literal "_xHHHH_" has its
/// underscore escaped, so every text reads back exactly as it was written.
namespace XmlText {

    QString encode(const QString &text);
    QString decode(const QString &stored);

    /// Sets the text of a <t> element, marking it space-preserving when blanks or line breaks would be lost.
    void setT(pugi::xml_node t, const QString &text);
    /// The text of a string item: a plain <t>, or the runs of a rich text (phonetic runs left out).
    QString readItem(pugi::xml_node item, const std::string &prefix);

} // namespace XmlText

} // namespace xlsx
