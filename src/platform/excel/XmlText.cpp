/*
 * Converts between a text and the form cell and shared-string texts take in the file. encode
 * escapes characters XML cannot carry as _xHHHH_ and guards underscores that would read as an
 * escape; decode reverses both. setT writes a <t> element, with xml:space where blanks matter.
 * readItem joins the pieces of a string item before decoding them once.
 */
#include "platform/excel/XmlText.h"

namespace xlsx::XmlText {

namespace {

    bool isHex(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

    // "_xHHHH_" starting at i
    bool isEscapeAt(const QString &s, qsizetype i)
    {
        // An escape takes seven characters from i: underscore, x, four hex digits and an
        // underscore, e.g. "_x000D_". Hex digits of either case are accepted.
        if (i + 7 > s.size() || s[i] != u'_' || s[i + 1] != u'x' || s[i + 6] != u'_')
            return false;
        for (int k = 2; k < 6; ++k) {
            if (!isHex(s[i + k]))
                return false;
        }
        return true;
    }

    QString hex4(char16_t c)
    {
        // Upper case, padded to four digits: code unit 0x1 gives "_x0001_".
        return QStringLiteral("_x") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0') + u'_';
    }

} // namespace

QString encode(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // Only an underscore that starts a valid escape is guarded. "_x0041_" is stored as
        // "_x005F_x0041_", which decode reads back as that underscore followed by the plain rest.
        if (u == u'_' && isEscapeAt(text, i))
            out += QStringLiteral("_x005F_");
        else if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF)
            out += hex4(u);
        else
            out += c;
    }
    return out;
}

QString decode(const QString &stored)
{
    // Text with no "_x" cannot hold an escape, so it is returned as it is.
    if (!stored.contains(QStringLiteral("_x")))
        return stored;
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size();) {
        if (isEscapeAt(stored, i)) {
            out += QChar(char16_t(stored.mid(i + 2, 4).toUInt(nullptr, 16)));
            // The seven characters are consumed, so after a guarded underscore the following
            // "x0041_" no longer starts with an underscore and stays plain text.
            i += 7;
        } else {
            out += stored[i++];
        }
    }
    return out;
}

void setT(pugi::xml_node t, const QString &text)
{
    const QString stored = encode(text);
    // Tested on the encoded text, where a carriage return has already become an escape; a leading
    // or trailing tab counts as a blank.
    const bool preserve = !stored.isEmpty()
        && (stored.front().isSpace() || stored.back().isSpace() || stored.contains(u'\n')
            || stored.contains(QStringLiteral("  ")));
    pugi::xml_attribute space = t.attribute("xml:space");
    if (preserve && !space)
        t.append_attribute("xml:space") = "preserve";
    else if (!preserve && space)
        t.remove_attribute(space);
    t.text().set(stored.toUtf8().constData());
}

QString readItem(pugi::xml_node item, const std::string &prefix)
{
    const std::string tName = prefix + "t";
    const std::string rName = prefix + "r";
    QString text;
    for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
        // Names are compared with the part's prefix added. Other children, such as phonetic runs,
        // add nothing. Decoding runs once on the joined text, so an escape split across two runs
        // still reads back.
        if (tName == child.name())
            text += QString::fromUtf8(child.text().get());
        else if (rName == child.name())
            text += QString::fromUtf8(child.child(tName.c_str()).text().get());
    }
    return decode(text);
}

} // namespace xlsx::XmlText
