// What a group word or a name may hold: Windows-1250 letters, no separators or marks of the line format.
#include "CFieldRules.h"

#include "CMaterialLine.h"

namespace {

constexpr int kReaderPiece = 25;
const QString kEnDash = QStringLiteral("\u2013");

QString Quoted(const QString& text) { return QStringLiteral("„") + text + QStringLiteral("”"); }

bool HasControlCharacter(const QString& text) {
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

}  // namespace

int LongestPiece(CFieldKind kind) {
  // "<b>" before and "</b>," after a one-piece right name; "," after a word.
  return kind == CFieldKind::Name ? kReaderPiece - 8 : kReaderPiece - 1;
}

QString FieldProblem(const QString& text, CFieldKind kind) {
  if (const QString outside = CharacterOutsideCp1250(text); !outside.isEmpty())
    return "Znaku " + Quoted(outside) +
           " nie ma w kodowaniu materiału (Windows-1250), więc ćwiczenie nie mogłoby go pokazać. Wpisz go inaczej.";
  if (HasControlCharacter(text)) return QStringLiteral("Tekst zawiera znak sterujący; wpisz same litery.");
  if (text.contains(','))
    return QStringLiteral(
        "Przecinek oddziela w materiale wyrazy i nazwy, więc nie może stać wewnątrz wyrazu ani nazwy.");
  if (text.contains("<b>", Qt::CaseInsensitive) || text.contains("</b>", Qt::CaseInsensitive))
    return QStringLiteral("Znaczniki <b> i </b> wskazują w materiale właściwą nazwę; nie mogą stać w tekście.");
  if (kind == CFieldKind::Name && text.contains('$'))
    return QStringLiteral("Znak $ oznacza w materiale zwrot „jest to:” albo „są to:”, więc nie może stać w nazwie.");
  const QStringList pieces = text.split(' ', Qt::SkipEmptyParts);
  for (const QString& piece : pieces) {
    if (kind == CFieldKind::Word && piece == kEnDash)
      return QStringLiteral("Sam myślnik „–” oddziela w materiale wyrazy od nazw; połącz go z wyrazem obok.");
    if (piece.size() > LongestPiece(kind))
      return "Wyraz " + Quoted(piece) + " jest za długi: ćwiczenie czyta najwyżej " +
             QString::number(LongestPiece(kind)) + " liter w jednym wyrazie " +
             (kind == CFieldKind::Name ? "nazwy." : "grupy.");
  }
  return {};
}

CFieldValidator::CFieldValidator(CFieldKind kind, std::function<void(const QString&)> refused, QObject* parent)
    : QValidator(parent), kind_(kind), refused_(std::move(refused)) {}

QValidator::State CFieldValidator::validate(QString& input, int&) const {
  const QString normalised = NormalisedField(input);
  const QString problem = FieldProblem(normalised, kind_);
  if (problem.isEmpty()) return Acceptable;
  // A dash typed as the start of a longer piece is let through; the finished field is checked again.
  if (refused_) refused_(problem);
  return kind_ == CFieldKind::Word && normalised.endsWith(kEnDash) ? Intermediate : Invalid;
}
