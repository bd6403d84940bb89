// The material as the editor holds it: levels of sets, each set's words, names, right name and phrase.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <array>

// A name's grammatical number as the therapist marks it; it is not part of the module's line format.
enum class CNameNumber { Unknown = 0, Singular = 1, Plural = 2 };

// The phrase before the names: the values are the module's grammatical numbers ("$P", "$M").
enum class CPhrase { JestTo = 1, SaTo = 2 };

struct CMaterialSet {
  std::array<QString, 3> words;
  std::array<QString, 4> names;
  int right = 0;  // index into names; -1 when no name is marked as the right one
  CPhrase phrase = CPhrase::JestTo;
  // A line of a file that the fields cannot hold as the module reads it (no dash, a fifth name, a piece too
  // long …), kept as it stood and written back unchanged; the fields are then empty.
  QString written;

  bool IsWritten() const { return !written.isEmpty(); }

  bool operator==(const CMaterialSet&) const = default;
};

struct CMaterialLevel {
  QList<CMaterialSet> sets;

  bool operator==(const CMaterialLevel&) const = default;
};

struct CMaterialModel {
  QList<CMaterialLevel> levels;
  // Keyed by the lower-cased name: a name has its number wherever it is offered.
  QMap<QString, CNameNumber> numbers;

  CNameNumber NumberOf(const QString& name) const;
  void SetNumberOf(const QString& name, CNameNumber number);

  bool operator==(const CMaterialModel&) const = default;
};

QString PhraseText(CPhrase phrase);  // "jest to:" or "są to:"
