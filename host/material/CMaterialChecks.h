// Checks of the material as the module reads it, and hints at sets whose answer shows without reading.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

#include "CMaterialModel.h"
#include "CMaterialText.h"

enum class CFindingKind { Problem, Hint };

struct CFinding {
  CFindingKind kind = CFindingKind::Problem;
  int level = 0;  // 0-based, as in the model
  int set = -1;   // 0-based; -1 for the whole level
  QString text;
};

// The fewest sets a level needs so that one wrong answer in a pass still reaches the module's default 80 %.
inline constexpr int kSetsForAPass = 5;

// The screen the readability of a task is judged on: a small laptop's, the smallest the program is made for.
inline constexpr int kCheckedScreenWidth = 1366;
inline constexpr int kCheckedScreenHeight = 768;
// The smallest type a task may be shown in: 24 points, 32 pixels on that screen. Large print, which readers with
// low vision need (as many patients after a stroke read), is 16 to 18 points on paper read from about 40 cm; a
// laptop is read from about 60 cm, half as far again, so the same look needs half as large again: 24 points at the
// least. Everyday words get 32 to 46 points there, so only a word or name much longer than usual falls below it.
inline constexpr int kReadablePoints = 24;

// What the module's parser made of each set line, kept between two checks so that a check after an edit reads
// again only the lines the edit changed.
struct CCheckCache {
  struct CLine {
    QStringList words, names, wordKeys, nameKeys;
    QString category, categoryKey;
    QStringList messages;  // the parser's message boxes for the line
    QStringList smallType;  // the hints about words and names the screen would shrink below readable
  };
  QHash<QByteArray, CLine> lines;  // by level and the line's text
};

// Writes the model as the module's text, reads it back with the module's parser line by line and reports what
// it found, problems first within each set, in the order of the material.
QList<CFinding> CheckMaterial(const CMaterialModel& model, CCheckCache* cache = nullptr);

struct CLineFinding {
  int line = 0;  // 1-based line of the text
  CFindingKind kind = CFindingKind::Problem;
  QString text;
  bool ofSet = false;  // about a set's own line, not about a level
};

// The same checks on a text as read, each finding at the line of the set or level it names, in line order.
QList<CLineFinding> CheckReadText(const CReadText& read);
// What an import tells: how many sets it took, and each set line with a problem, its number and its reasons.
QString ImportReport(const CReadText& read);

// Hints at each word (in a word box) and name (in an answer box) that alone makes the exercise show its whole task
// below kReadablePoints on the checked screen, measured with the screen's own fitting. Empty without a
// QGuiApplication, which measuring type needs.
QStringList SmallTypeHints(const QStringList& words, const QStringList& names);

// "Poziom 2, przykład 3" or "Poziom 2".
QString FindingPlace(const CFinding& finding);

// "1 przykład", "4 przykłady", "12 przykładów".
QString SetsCountText(int count);

// A name's stem, lower-cased: its first word without a two-letter ending, or a one-letter one when two would
// leave fewer than four letters; empty when the word is too short to tell words apart.
QString NameStem(const QString& name);
