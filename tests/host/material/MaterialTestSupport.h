// Helpers of the material tests: sets in one line, a family level, a shipped container in a Polish-named folder.
#pragma once

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "CMaterialModel.h"
#include "CModuleLibrary.h"
#include "ContainerWriter.h"

inline CMaterialSet Set(const QStringList& words, const QStringList& names, int right, CPhrase phrase = CPhrase::SaTo) {
  CMaterialSet set;
  for (int i = 0; i < words.size(); ++i) set.words[i] = words[i];
  for (int i = 0; i < names.size(); ++i) set.names[i] = names[i];
  set.right = right;
  set.phrase = phrase;
  return set;
}

// A patient's family and home: every Polish letter, a right name of two words, both phrases.
inline CMaterialModel Family() {
  CMaterialModel model;
  CMaterialLevel level;
  level.sets << Set({"mama Zofia", "tata Łukasz", "babcia Jadwiga"}, {"sąsiedzi", "rodzina", "koledzy", "lekarze"}, 1)
             << Set({"żółw", "pies Ćma", "kot Ślimak"}, {"Zwierzęta domowe", "rośliny", "meble", "narzędzia"}, 0)
             << Set({"Gdańsk", "Kraków", "Łódź"}, {"rzeki", "góry", "jeziora", "miasta"}, 3);
  CMaterialLevel second;
  second.sets << Set({"rower", "hulajnoga", "wrotki"}, {"pojazd", "sprzęt sportowy", "mebel", "ubranie"}, 1,
                     CPhrase::JestTo);
  model.levels << level << second;
  return model;
}

// A stand-in for the container beside the program: a sound, a picture in a sub-folder and a one-set material.
class CShippedContainer {
 public:
  CShippedContainer() {
    QDir(dir_.path()).mkpath(Folder());
    const std::string material =
        "POZIOM\n1. kos, wr\xf3"
        "bel, sikorka \x96 ssaki, ryby, <b>ptaki</b>, owady $M\n";
    Pack({{"_ping_dobrze.wav", "RIFF-dobrze"},
          {"std\\_g\xb3o\x9cnik.bmp", "BM-glosnik"},
          {"vmx_Orlanta_Czytanie.txt", material}});
  }
  // Polish letters on the way, as a therapist's home folder may have them.
  QString Folder() const { return dir_.filePath(QString::fromUtf8("Program Żółw")); }
  QString Path() const { return Folder() + "/vmx_Orlanta.dat"; }
  QString OwnFolder() const { return dir_.filePath(QString::fromUtf8("Własne materiały")); }
  QString Scratch(const QString& name) const { return dir_.filePath(name); }

 private:
  void Pack(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<PackFile> files;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto part = std::filesystem::path(dir_.filePath("part" + QString::number(i)).toStdString());
      const std::string& bytes = entries[i].second;
      WriteFileAtomically(part, std::vector<char>(bytes.begin(), bytes.end()));
      files.push_back({entries[i].first, part, 255, static_cast<std::uint32_t>(bytes.size())});
    }
    std::sort(files.begin(), files.end(),
              [](const PackFile& a, const PackFile& b) { return a.storedName < b.storedName; });
    WriteContainer(files, Path().toStdString());
  }
  QTemporaryDir dir_;
};

// The highest level the module's panel offers: the number of levels of the material the module read.
inline int LevelsOffered(const CModuleLibrary& module) {
  QWidget* upDown = module.Panel() ? module.Panel()->findChild<QWidget*>("OrlantaUDPoziom") : nullptr;
  QAccessibleInterface* accessible = upDown ? QAccessible::queryAccessibleInterface(upDown) : nullptr;
  return accessible && accessible->valueInterface() ? accessible->valueInterface()->maximumValue().toInt() : -1;
}
