#include "platform/ui/romanian_locale.h"

#include <clocale>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
constexpr auto kTranslatorName = "veridan_qtbase_ro";
}

bool installRomanianLocale(QCoreApplication &app)
{
    // QCoreApplication takes the C library's locale from the environment on Unix; with a Romanian
    // system locale printf and strtod, used by the workbook and barcode libraries, would write
    // and read decimal commas.
    std::setlocale(LC_NUMERIC, "C");

    const QLocale romanian(QLocale::Romanian, QLocale::Romania);
    QLocale::setDefault(romanian);

    if (app.findChild<QTranslator *>(QLatin1StringView(kTranslatorName), Qt::FindDirectChildrenOnly))
        return true;

    auto *translator = new QTranslator(&app);
    translator->setObjectName(QLatin1StringView(kTranslatorName));
    if (!translator->load(romanian, u"qtbase"_s, u"_"_s, u":/i18n"_s)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace platform
