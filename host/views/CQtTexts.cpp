// Polish texts for Qt's own buttons and dialogs, loaded from the system's Qt translations.
#include "CQtTexts.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>

// Loads and installs a translator owned by the application, deleting it if either step fails, and
// builds a Save and Cancel box on Qt's standard buttons.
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

QDialogButtonBox* SaveCancelButtons(QWidget* parent) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, parent);
  buttons->button(QDialogButtonBox::Save)->setText("Zapi&sz");
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  // A word that already marks its access key is left alone; otherwise its first letter becomes the
  // key, so "Anuluj" turns into "&Anuluj".
  if (!cancel->text().contains(u'&')) cancel->setText(u'&' + cancel->text());
  return buttons;
}
