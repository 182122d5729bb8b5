// The library's own catalogue: installed when the application object starts,
// for the application's UI language, so that an application that embeds
// TKalendo writes no code for it (as KDE's libraries do).
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

void installKalendoTranslator()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    // The catalogues are compiled in (qt_add_translations); English needs none.
    if (translator->load(QLocale::system(), QStringLiteral("kalendo_widgets"), QStringLiteral("_"),
            QStringLiteral(":/kalendo/i18n")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installKalendoTranslator)
