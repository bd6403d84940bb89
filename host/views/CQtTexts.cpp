// Polish texts for Qt's own buttons and dialogs, loaded from the system's Qt translations.
#include "CQtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallPolishQtTexts(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const bool loaded = translator->load(QLocale(QLocale::Polish, QLocale::Poland), "qtbase", "_",
                                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (!loaded || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}
