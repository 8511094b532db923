#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace plat {

bool useChineseQtTexts() { return useChineseQtTexts(QLibraryInfo::path(QLibraryInfo::TranslationsPath)); }

bool useChineseQtTexts(const QString &folder)
{
    // The figures do not follow the locale: every one is written with an explicit format.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace plat
