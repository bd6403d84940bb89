// What a group word or a name may hold so that the module reads it back as typed.
#pragma once

#include <QString>
#include <QValidator>
#include <functional>

enum class CFieldKind { Word, Name };

// Longest piece (between spaces) a field may hold: the module reads pieces of at most 25 characters, and a
// name may carry the bold marks and a comma around one piece, a word its comma.
int LongestPiece(CFieldKind kind);

// Empty when the text (already normalised) can stand in the field; otherwise why not, in the therapist's words.
QString FieldProblem(const QString& text, CFieldKind kind);

// Spaces, tabs and line breaks collapse to single spaces, as the module would read them.
inline QString NormalisedField(const QString& text) { return text.simplified(); }

// Refuses each keystroke that FieldProblem would refuse and says why through `refused`.
class CFieldValidator : public QValidator {
 public:
  CFieldValidator(CFieldKind kind, std::function<void(const QString&)> refused, QObject* parent = nullptr);
  State validate(QString& input, int& pos) const override;

 private:
  CFieldKind kind_;
  std::function<void(const QString&)> refused_;
};
