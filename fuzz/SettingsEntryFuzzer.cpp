// Fuzzes the settings panel's numeric entry check: texts typed into its edits, one after another, each judged as
// the entry rule says, with the thresholds kept apart and every edit left holding a number the engine can read.
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MessageBox.h"
#include "StrToInt.h"
#include "TOrlantaPanelForm.h"
#include "Trim.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::vector<std::string>& Messages() {
  static std::vector<std::string> messages;
  return messages;
}

bool OnlyDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The value of a digit text, saturated far above every range.
long long DigitsValue(const std::string& digits) {
  long long value = 0;
  for (const char c : digits) value = value > 1'000'000'000 ? value : value * 10 + (c - '0');
  return value;
}

int EngineNumber(const TEdit* edit) {
  const auto value = TryStrToInt(edit->Text());
  Require(value.has_value());
  return *value;
}

struct CheckedEdit {
  TEdit* edit;
  TUpDown* upDown;
  bool threshold;
};

// Types one text into one edit as a user does: focus in, the text, focus out; then checks what the rule demands.
void TypeInto(const CheckedEdit& target, const std::string& typed) {
  TEdit* edit = target.edit;
  edit->OnEnter(edit);
  const std::string saved(Trimmed(edit->Text()));
  edit->SetText(typed);
  const std::string entered(Trimmed(edit->Text()));  // what the edit holds of the typed bytes
  const int min = target.upDown->Min();
  const int max = target.upDown->Max();
  Messages().clear();
  edit->OnExit(edit);

  if (!OnlyDigits(entered)) {
    Require(Messages().size() == 1 && Messages()[0] == "Nieprawid\xb3owa warto\x9c\xe6: " + entered +
                                                           ".\nMusi by\xe6 wprowadzona warto\x9c\xe6 numeryczna dodatnia.");
    Require(edit->Text() == saved);
  } else if (const long long value = DigitsValue(entered); value < min || value > max) {
    Require(Messages().size() == 1 && Messages()[0] == "Warto\x9c\xe6 poza zakresem: " + entered +
                                                           ".\nDopuszczalny zakres to: " + std::to_string(min) +
                                                           " - " + std::to_string(max) + ".");
    Require(edit->Text() == saved);
  } else {
    Require(Messages().empty());
    if (target.threshold)
      Require(EngineNumber(edit) == value);  // the coupling rewrites the text in plain decimal
    else
      Require(edit->Text() == entered);  // leading zeros stay
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  new QApplication(*argc, *argv);  // lives as long as the process
  SetMessageHandler([](MsgKind kind, const std::string& text, const std::string&, int buttons) {
    Require(kind == MsgKind::Error && buttons == mbCancel);
    Messages().push_back(text);
    return static_cast<int>(mbCancel);
  });
  return 0;
}

// The input is a sequence of entries, each a selector byte (which edit) and the text up to the next line feed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto form = std::make_unique<TOrlantaPanelForm>(nullptr);
  const std::vector<CheckedEdit> edits = {
      {form->EPoziom, form->UDPoziom, false},
      {form->ECzasTreningu, form->UDCzasTreningu, false},
      {form->ECzasReakcji, form->UDCzasReakcji, false},
      {form->ELiczbaPoprawek, form->UDLiczbaPoprawek, false},
      {form->EPoziomWyzszy, form->UDPoziomWyzszy, true},
      {form->EPoziomNizszy, form->UDPoziomNizszy, true},
      {form->EPoziomMaterial, form->UDPoziomMaterial, false},
  };
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const CheckedEdit& target = edits[static_cast<unsigned char>(input.front()) % edits.size()];
    input.remove_prefix(1);
    const std::size_t end = std::min(input.find('\n'), input.size());
    TypeInto(target, std::string(input.substr(0, end)));
    input.remove_prefix(std::min(end + 1, input.size()));

    for (const CheckedEdit& e : edits) {
      const int value = EngineNumber(e.edit);
      Require(value >= e.upDown->Min() && value <= e.upDown->Max());
    }
    Require(EngineNumber(form->EPoziomWyzszy) >= EngineNumber(form->EPoziomNizszy) + 15);
  }
  return 0;
}
