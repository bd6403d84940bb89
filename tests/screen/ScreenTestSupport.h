// Test helpers for the exercise screen: a settings panel, a small container with material, a fixed clock,
// recorded messages, the results handed to the callback, and a screen of a chosen size for the offscreen platform.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "COrlanta.h"
#include "ContainerBytes.h"
#include "Cp1250.h"
#include "DateTime.h"
#include "MessageBox.h"
#include "Random.h"
#include "TCleverLabel.h"
#include "TOrlantaMainForm.h"

namespace screentest {

// Texts are written in UTF-8 here and compared as the Windows-1250 bytes the screen keeps.
inline std::string W(const char* utf8) { return Utf8ToCp1250(utf8).value_or(std::string{}); }

class FakeSettingsPanel : public ISettingsPanel {
 public:
  std::map<std::string, std::string> texts = {
      {"EPoziom", "1"},        {"ECzasTreningu", "30"}, {"ECzasReakcji", "3"},   {"ELiczbaPoprawek", "2"},
      {"EPoziomWyzszy", "80"}, {"EPoziomNizszy", "60"}, {"EPoziomMaterial", "1"}};
  std::set<std::string> checked = {"CkCzasTreningu", "CkCzasReakcji", "CkLiczbaPoprawek",    "RBKategorie",
                                   "CkKlawiatura",   "CkMysz",        "CkInformacjaWzrokowa"};
  std::map<std::string, int> itemIndex = {{"CBSzybkosc", 0}, {"CBInfoPanel", 2}};
  std::map<std::string, int> positions;
  std::map<std::string, int> maxima;

  bool HasControl(const std::string& name) const override { return texts.count(name) > 0; }
  std::string Text(const std::string& name) const override {
    auto it = texts.find(name);
    return it == texts.end() ? std::string{} : it->second;
  }
  bool Checked(const std::string& name) const override { return checked.count(name) > 0; }
  int ItemIndex(const std::string& name) const override {
    auto it = itemIndex.find(name);
    return it == itemIndex.end() ? -1 : it->second;
  }
  void SetText(const std::string& name, const std::string& text) override { texts[name] = text; }
  void SetItemIndex(const std::string& name, int index) override { itemIndex[name] = index; }
  void SetPosition(const std::string& name, int position) override { positions[name] = position; }
  void SetMaximum(const std::string& name, int maximum) override { maxima[name] = maximum; }
  int Maximum(const std::string& name) const override {
    auto it = maxima.find(name);
    return it == maxima.end() ? 0 : it->second;
  }
  void SetLevelLimit(int, int, int) override {}
  std::string SettingsSnapshot() const override { return "CkMysz=1; EPoziom=" + Text("EPoziom") + "; "; }

  void Set(const std::string& box, bool on) {
    if (on) {
      checked.insert(box);
    } else {
      checked.erase(box);
    }
  }
};

inline void AppendInt32(QByteArray& out, qint32 value) {
  const qint32 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), 4);
}

// A container with the given entries (Windows-1250 names), written to path.
inline std::string WriteContainer(const QString& path, const std::vector<std::pair<std::string, QByteArray>>& entries) {
  std::vector<testbytes::StoredFile> files;
  for (const auto& [name, bytes] : entries) files.push_back({name, bytes.toStdString()});
  return testbytes::WriteContainerFile(path.toStdString(), files);
}

// Three levels of three complete sets each.
inline QByteArray Material() {
  const char* text =
      "POZIOM\n"
      "1. jabłko, gruszka, śliwka – <b>owoce</b>, meble, pojazdy, ubrania\n"
      "2. marchew, ziemniak, cebula – zabawki, <b>warzywa</b>, naczynia, kolory\n"
      "3. krzesło, stół, szafa – ubrania, napoje, <b>meble</b>, zwierzęta\n"
      "POZIOM\n"
      "1. spodnie, sweter, koszula – owoce, meble, <b>ubrania</b>, kwiaty\n"
      "2. samochód, autobus, pociąg – napoje, <b>pojazdy</b>, warzywa, części ciała\n"
      "3. lalka, piłka, klocki – <b>zabawki</b>, naczynia, owoce, kwiaty\n"
      "POZIOM\n"
      "1. talerz, kubek, miska – kolory, zwierzęta, pojazdy, <b>naczynia</b>\n"
      "2. róża, tulipan, stokrotka – <b>kwiaty</b>, meble, napoje, owoce\n"
      "3. pies, kot, koń – ubrania, <b>zwierzęta</b>, kolory, zabawki\n";
  const std::string bytes = W(text);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A silent 8-bit mono WAV file at 8000 Hz lasting the given milliseconds.
inline QByteArray SilentWave(int milliseconds) {
  const qint32 samples = 8 * milliseconds;
  QByteArray wav("RIFF");
  AppendInt32(wav, 36 + samples);
  wav.append("WAVEfmt ");
  AppendInt32(wav, 16);
  const char format[] = {1, 0, 1, 0};  // PCM, one channel
  wav.append(format, 4);
  AppendInt32(wav, 8000);
  AppendInt32(wav, 8000);
  const char layout[] = {1, 0, 8, 0};  // one byte a frame, 8 bits a sample
  wav.append(layout, 4);
  wav.append("data");
  AppendInt32(wav, samples);
  wav.append(QByteArray(samples, char(0x80)));
  return wav;
}

// Every record handed to the callback, with its texts copied while they are valid.
struct DeliveredResults {
  TRN_RESULTS record{};
  std::string props;
};
inline std::vector<DeliveredResults>& Delivered() {
  static std::vector<DeliveredResults> delivered;
  return delivered;
}
inline void RecordResults(TRN_RESULTS& results) {
  Delivered().push_back({results, results.Props ? results.Props : ""});
}

struct RecordedMessage {
  MsgKind kind;
  std::string text;
  int buttons;
};

// One training's surroundings: a fresh folder for APPDATA and the container, the clock fixed, messages recorded.
class Environment {
 public:
  Environment() {
    qputenv("APPDATA", dir_.path().toLocal8Bit());
    QDir(dir_.path()).mkpath("Mendrel/Talvero");
    now_ = EncodeDateTime({2026, 12, 22, 10, 0, 0, 0});
    SetClock([this] { return now_; });
    SetMessageHandler([this](MsgKind kind, const std::string& text, const std::string&, int buttons) {
      messages.push_back({kind, text, buttons});
      return static_cast<int>(mbCancel);
    });
    Delivered().clear();
  }
  ~Environment() {
    SetMessageHandler({});
    SetClock({});
    qunsetenv("APPDATA");
  }

  std::string Container(const QByteArray& material = Material(),
                        const std::vector<std::pair<std::string, QByteArray>>& more = {}) {
    std::vector<std::pair<std::string, QByteArray>> entries = {{"vmx_Orlanta_Czytanie.txt", material}};
    entries.insert(entries.end(), more.begin(), more.end());
    return WriteContainer(dir_.filePath("vmx_Orlanta.dat"), entries);
  }
  void Advance(double seconds) { now_ += seconds / 86400.0; }
  TDateTime now() const { return now_; }

  FakeSettingsPanel panel;
  std::vector<RecordedMessage> messages;

 private:
  QTemporaryDir dir_;
  TDateTime now_ = 0.0;
};

// Offscreen screens of the wanted size, set before the application starts.
inline void UseScreenOfSize(int width, int height) {
  static QTemporaryDir dir;
  const QString path = dir.filePath("screen.json");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(QString(R"({"screens":[{"name":"s","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96,)"
                     R"("logicalBaseDpi":96,"dpr":1}]})")
                 .arg(width)
                 .arg(height)
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
}

}  // namespace screentest
