#include "platform/core/TextFileAnsi.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace plat {

namespace {
QByteArray convert(const char *to, const char *from, const QByteArray &in, bool *ok)
{
    *ok = false;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r == size_t(-1))
        return {};
    out.truncate(out.size() - int(dstLeft));
    *ok = true;
    return out;
}
} // namespace

QByteArray TextFileAnsi::toGbk(const QString &text)
{
    bool ok = false;
    const QByteArray gbk = convert("GBK//TRANSLIT", "UTF-8", text.toUtf8(), &ok);
    return ok ? gbk : text.toUtf8();
}

QString TextFileAnsi::fromGbk(const QByteArray &bytes)
{
    bool ok = false;
    const QByteArray utf8 = convert("UTF-8", "GBK", bytes, &ok);
    return ok ? QString::fromUtf8(utf8) : QString::fromLatin1(bytes);
}

std::optional<QStringList> TextFileAnsi::readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Short GBK texts are often valid UTF-8 too ("统" is CD B3, a Greek letter in UTF-8). Chinese text in
    // UTF-8 takes three bytes a character; a two-byte character (U+0080 to U+07FF) in a file that is also
    // valid GBK means GBK.
    bool gbk = utf8.hasError();
    const auto twoByte = [](QChar c) { return c.unicode() >= 0x80 && c.unicode() < 0x800; };
    if (!gbk && std::any_of(text.cbegin(), text.cend(), twoByte)) {
        bool ok = false;
        convert("UTF-8", "GBK", bytes, &ok);
        gbk = ok;
    }
    if (gbk)
        text = fromGbk(bytes);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    // A final line break ends the last line rather than starting an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool TextFileAnsi::writeLines(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    for (const QString &l : lines)
        file.write(toGbk(l) + "\r\n");
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace plat
