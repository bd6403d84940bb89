// The manual's window over the HTML built into the program, and the F1 key of every window.
#include "TManualWindow.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const char* const kManual = "qrc:/talvero/help/podrecznik.html";

}  // namespace

// The resource lives in a static library, whose registration the linker would otherwise leave out.
static void LoadManualResource() { Q_INIT_RESOURCE(help); }

TManualWindow::TManualWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  LoadManualResource();
  setWindowTitle("Talvero – podręcznik");
  browser_ = new QTextBrowser(this);
  // Links to the program's own sections only; nothing is fetched from outside.
  browser_->setOpenExternalLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(720, 600);
}

void TManualWindow::ShowSection(const QString& section) {
  QUrl url(QString::fromLatin1(kManual));
  if (!section.isEmpty()) url.setFragment(section);
  if (browser_->source().adjusted(QUrl::RemoveFragment) != url.adjusted(QUrl::RemoveFragment)) browser_->setSource(url);
  browser_->scrollToAnchor(section);
}

TManualWindow* ShowManual(QWidget* from, const QString& section) {
  QWidget* owner = from ? from->window() : nullptr;
  TManualWindow* manual = owner ? owner->findChild<TManualWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!manual) manual = new TManualWindow(owner);
  manual->ShowSection(section);
  manual->show();
  manual->raise();
  manual->activateWindow();
  return manual;
}

QString ManualSectionOf(const QWidget* window) {
  static const struct {
    const char* className;
    const char* section;
  } kSections[] = {{"TPatientDialog", "pacjenci"},    {"TNoteDialog", "notatki"},
                   {"TDatabaseDialog", "baza"},       {"TSettingsDialog", "ustawienia"},
                   {"TReportRangeDialog", "raporty"}, {"TMaterialWindow", "material"},
                   {"TBinDialog", "kosz"},            {"TProgramSettingsDialog", "program"}};
  for (const auto& known : kSections)
    if (window && window->inherits(known.className)) return QString::fromLatin1(known.section);
  return {};
}

bool CManualKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier) return false;
  // The manual's own F1 leaves it where it is.
  if (qobject_cast<TManualWindow*>(widget->window())) return true;
  ShowManual(widget, ManualSectionOf(widget->window()));
  return true;
}
