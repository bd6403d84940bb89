// CBasePanelCont: the shared groups, the numeric entry check, the threshold coupling, the devices rule,
// the name prefixing and the dialog buttons.
#include "CBasePanelCont.h"

#include <QLabel>
#include <charconv>

#include "LPAR.h"
#include "MessageBox.h"
#include "TRadioButton.h"
#include "Trim.h"

// Polish literals are Windows-1250 bytes written as escapes.
namespace {

// A field beside its caption learns of it only from a label whose buddy it is: a combo box's name on Linux is its
// chosen item, and a screen reader tells a field's access key from that label. The label stays hidden; the caption
// drawn, which carries the key itself, is the panel's own.
void LabelForReaders(QWidget* field, const TLabel* caption, char key) {
  // The label is made a child of the field's own parent, so Qt deletes it together with the group
  // that holds the field. MarkAccessKey puts the key into the text, which the buddy link then ties
  // to the field.
  auto* label = new QLabel(controls_detail::MarkAccessKey(FromCp1250(caption->Caption()), key), field->parentWidget());
  label->setBuddy(field);
  label->hide();
}

// Alt and the key focus the field from its caption, which shows the key underlined.
void GiveAccessKey(TLabel* caption, QWidget* field, char key) {
  caption->SetAccessKey(key);
  caption->SetFocusControl(field);
  LabelForReaders(field, caption, key);
}

constexpr TColor kInfoBackground = 0x80000018;  // the system tooltip background, behind every edit and list
constexpr int kCheckHeight = 17;
constexpr int kEditHeight = 21;
constexpr int kUpDownWidth = 17;
constexpr int kUpDownHeight = 24;
constexpr int kMinDistance = 15;  // the upper threshold stays this far above the lower one

// Returns the top for a control of the given height whose middle lies on the middle of anchor.
// Both must have the same parent, since y() is relative to it. A check box at 29, 17 high, gives
// an edit of 21 the top 29 + (17 - 21) / 2 = 27, and an up-down of 24 the top 29 - 3 = 26, the
// half pixel being cut towards zero.
int CentredOn(const QWidget* anchor, int height) { return anchor->y() + (anchor->height() - height) / 2; }

// Refuses a sign, a decimal point and a blank inside the number as well as letters. Empty text is
// refused too, so an edit left blank counts as invalid and not as zero.
bool OnlyDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Digits beyond the range of int are simply a number too large for any range.
long long DigitsValue(const std::string& digits) {
  long long value = 0;
  // The caller has passed the text through OnlyDigits, so the one failure left is overflow. It
  // yields the largest long long, which then fails the comparison with the upper bound of the
  // up-down.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() ? value : std::numeric_limits<long long>::max();
}

// Reads the leading number and ignores what follows it: "12x" gives 12. Text without a leading
// number, or with one too large for an int, leaves the initial 0. The threshold methods use it
// after the entry check has accepted the edit just left.
int NumberIn(const TEdit* edit) {
  int value = 0;
  const std::string text = edit->Text();
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Gives back the edit it was passed, so that creating and styling one fit in a single expression.
TEdit* MakeNumberEdit(TEdit* edit, QRect bounds) {
  edit->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
  edit->SetCtl3D(false);
  edit->SetColor(kInfoBackground);
  return edit;
}

// The range and the associated edit are in place before the starting position is given, so that
// position must lie within min and max.
void Couple(TUpDown* upDown, TEdit* edit, int min, int max, int position) {
  upDown->SetMin(min);
  upDown->SetMax(max);
  upDown->SetIncrement(1);
  upDown->SetAssociate(edit);
  upDown->SetPosition(position);
}

// One text goes to the whole row, so hovering over the caption, the edit or the arrows tells the
// same.
void SetHints(std::initializer_list<QWidget*> controls, const std::string& hint) {
  for (QWidget* control : controls) control->setToolTip(FromCp1250(hint));
}

// Value controls carry the caption of their row as their accessible name, since a screen reader reaching an edit
// by Tab hears nothing of the label beside it.
void NameAfter(const TLabel* label, std::initializer_list<QWidget*> controls) {
  // The label may be a hidden one: BuildValueRow gives it the caption even when the check box is
  // shown in its place, so the name is there in both cases.
  for (QWidget* control : controls) control->setAccessibleName(FromCp1250(label->Caption()));
}

}  // namespace

// The flags are read by BuildBasicGroup when it counts and lays out its rows. rowInformacja_ has
// no parameter: its initializer keeps it true, so the information row is part of the basic group.
CBasePanelCont::CBasePanelCont(QWidget* owner, bool rowLiczbaPowtPrez, bool rowMinLiczbaZadan, bool showCkPoziom,
                               bool showCkCzasTreningu, bool showCkCzasReakcji, bool showCkLiczbaPoprawek,
                               bool showCkLiczbaPowtPrez)
    : TForm(owner),
      rowLiczbaPowtPrez_(rowLiczbaPowtPrez),
      rowMinLiczbaZadan_(rowMinLiczbaZadan),
      showCkPoziom_(showCkPoziom),
      showCkCzasTreningu_(showCkCzasTreningu),
      showCkCzasReakcji_(showCkCzasReakcji),
      showCkLiczbaPoprawek_(showCkLiczbaPoprawek),
      showCkLiczbaPowtPrez_(showCkLiczbaPowtPrez) {}

// Walks the registered controls, which include those a derived class creates through Make. A
// control already destroyed has turned its QPointer null, and the casts then give null and skip
// it. A new kind of control with a handler that uses this object needs its own branch here, and a
// control made without a name is not reached.
CBasePanelCont::~CBasePanelCont() {
  for (const auto& [name, control] : controlsByName_) {
    if (auto* edit = qobject_cast<TEdit*>(control.data())) edit->OnEnter = edit->OnExit = nullptr;
    if (auto* box = qobject_cast<TCheckBox*>(control.data())) box->OnClick = nullptr;
    if (auto* button = qobject_cast<TRadioButton*>(control.data())) button->OnClick = nullptr;
    if (auto* upDown = qobject_cast<TUpDown*>(control.data())) {
      upDown->OnClick = nullptr;
      upDown->OnMouseDown = nullptr;
    }
  }
}

// At 96 dots per inch the result is 9, at 120 it is 7. The size is not stored here; the caller
// hands it to SetPanelFontSize.
int CBasePanelCont::ChooseFontSize() const { return PixelsPerInch() > 96 ? 7 : 9; }

// The plain name is kept as the key of the map, while the object name may later gain a prefix from
// PrefixControlNames. Names must be unique within the panel: a second control of the same name
// takes over the entry, and neither ControlByName nor the destructor finds the first one any more.
void CBasePanelCont::Register(QWidget* control, const std::string& name) {
  control->setObjectName(QString::fromStdString(name));
  controlsByName_[name] = control;
}

// A control that was built but has since been destroyed also gives null, because the map holds
// QPointers. The lookup works the same before and after prefixing.
QWidget* CBasePanelCont::ControlByName(const std::string& name) const {
  const auto found = controlsByName_.find(name);
  return found == controlsByName_.end() ? nullptr : found->second.data();
}

// Bounds are relative to the container. Derived classes fetch the background and the title with
// findChild right after this call, so a second TShape or TLabel added here could be returned in
// their place.
TPanel* CBasePanelCont::MakeGroup(TPanel* container, const std::string& title, QRect bounds, TColor color) {
  auto* group = new TPanel(container);
  group->SetBevelOuter(bvNone);
  group->SetBevelInner(bvNone);
  group->SetColor(color);
  group->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
  // Created before the title, since Qt stacks later siblings on top; in the other order the filled
  // rectangle would cover the text.
  auto* background = new TShape(group);
  background->SetBounds(0, 0, bounds.width(), bounds.height());
  background->SetBrushColor(color);
  auto* caption = new TLabel(group);
  caption->SetTransparent(true);
  caption->SetFontUnderline(true);
  caption->SetCaption(title);
  // Centring needs the width of the finished title, so the caption is set first. A title 120 wide
  // in a group of 200 starts at 40.
  caption->SetBounds((bounds.width() - caption->Width()) / 2, 2, caption->Width(), caption->Height());
  return group;
}

// Creates the four controls of a row under names made from the suffix: "Poziom" gives CkPoziom,
// LPoziom, EPoziom and UDPoziom. Check box and label both exist in either case and lie at the same
// spot, with one of them hidden, so callers may use all four pointers without a test. Rows count
// from 1, because the strip of row 0 belongs to the group title; with a pitch of 24 the first row
// has its top at 29.
CBasePanelCont::Row CBasePanelCont::BuildValueRow(TPanel* group, int row, int pitch, const char* suffix,
                                                  const std::string& caption, const std::string& hint, bool showCheck,
                                                  int min, int max, int position) {
  const int width = group->Width();
  const int top = row * pitch + 5;
  Row r{};
  r.check = Make<TCheckBox>(group, (std::string("Ck") + suffix).c_str());
  r.check->SetCaption(caption);
  r.check->SetBounds(width / 12, top, width * 4 / 6, kCheckHeight);
  r.check->SetVisible(showCheck);
  r.label = Make<TLabel>(group, (std::string("L") + suffix).c_str());
  r.label->SetTransparent(true);
  r.label->SetCaption(caption);
  r.label->SetBounds(width / 12, top, r.label->Width(), r.label->Height());
  r.label->SetVisible(!showCheck);
  // The edit and the arrows are centred on whichever of the two is visible, as their heights can
  // differ. In a group 200 wide the edit covers 153 to 178 and the up-down starts right there.
  const QWidget* anchor = showCheck ? static_cast<QWidget*>(r.check) : r.label;
  r.edit = MakeNumberEdit(Make<TEdit>(group, (std::string("E") + suffix).c_str()),
                          QRect(width - 47, CentredOn(anchor, kEditHeight), 25, kEditHeight));
  r.upDown = Make<TUpDown>(group, (std::string("UD") + suffix).c_str());
  r.upDown->SetBounds(width - 22, CentredOn(anchor, kUpDownHeight), kUpDownWidth, kUpDownHeight);
  Couple(r.upDown, r.edit, min, max, position);
  SetHints({r.check, r.edit, r.upDown}, hint);
  NameAfter(r.label, {r.edit, r.upDown});
  return r;
}

// A row shows its check box, whose key toggles it, or its caption, whose key goes to the edit.
void CBasePanelCont::GiveAccessKey(const Row& row, char key) {
  row.check->SetAccessKey(key);
  // The leading :: is required: inside the class the member of the same name hides the free
  // function, which takes a label and a field.
  if (row.label->Visible()) ::GiveAccessKey(row.label, row.edit, key);
}

// The row's edit and up-down are usable exactly while its check box is checked.
void CBasePanelCont::AttachRowSwitch(const Row& row) {
  // The lambda copies the three pointers, because the Row it is given is a temporary of the
  // builder and is gone by the time of a click.
  auto apply = [check = row.check, edit = row.edit, upDown = row.upDown](QObject*) {
    edit->SetEnabled(check->Checked());
    upDown->SetEnabled(check->Checked());
  };
  // Run once by hand to bring the edit and the arrows in line with the present state of the check
  // box. The box must therefore have its starting state before this method is called.
  apply(nullptr);
  row.check->OnClick = apply;
}

// The 5 stands for the four value rows and the speed row, which are built in any case; the
// optional rows add one each. Rows are numbered from 1, so the speed row, placed last, gets the
// number rows. With the information row as the sole option it is row 6, and its combo box ends at
// 6 * 24 + 4 + 24 = 172, inside the height of 177.
void CBasePanelCont::BuildBasicGroup(TPanel* container, TColor color, int height, int pitch) {
  const int rows = 5 + int(rowLiczbaPowtPrez_) + int(rowMinLiczbaZadan_) + int(rowInformacja_);
  // Single-precision constants in extended arithmetic, truncated: 177 high with a pitch of 24 for six rows.
  if (height < 0) height = static_cast<int>((rows + static_cast<long double>(1.1f)) * 25.0L);
  // Taken from the height just settled, whether passed in or computed, so a caller may fix the
  // height alone and still have the rows spread over it: a height of 219 with six rows gives 219 /
  // 7.3, cut to 29 or 30 by the single-precision constant.
  if (pitch < 0) pitch = static_cast<int>(height / (rows + static_cast<long double>(1.3f)));
  const int width = 200;

  PBasic = MakeGroup(container, "Ustawienia podstawowe", QRect(15, 15, width, height), color);
  PBasic->SetHint("Ustawienia podstawowe.");

  Row poziom = BuildValueRow(PBasic, 1, pitch, "Poziom",
                             "Poziom trudno\x9c"
                             "ci",
                             "Pocz\xb9tkowy poziom trudno\x9c"
                             "ci.",
                             showCkPoziom_, 1, 100, 1);
  Row trening = BuildValueRow(PBasic, 2, pitch, "CzasTreningu", "Czas treningu [min]",
                              "Ilo\x9c\xe6 czasu przeznaczonego na trening.", showCkCzasTreningu_, 5, 60, 30);
  Row reakcja = BuildValueRow(PBasic, 3, pitch, "CzasReakcji", "Czas reakcji [min]",
                              "Maksymalna ilo\x9c\xe6 czasu przeznaczona\nna rozwi\xb9zanie pojedy\xf1"
                              "czego zadania.",
                              showCkCzasReakcji_, 1, 5, 3);
  Row poprawki = BuildValueRow(PBasic, 4, pitch, "LiczbaPoprawek", "Liczba poprawie\xf1",
                               "Maksymalna liczba dopuszczalnych poprawek\ndla pojedy\xf1"
                               "czego zadania.",
                               showCkLiczbaPoprawek_, 1, 3, 2);
  CkPoziom = poziom.check, LPoziom = poziom.label, EPoziom = poziom.edit, UDPoziom = poziom.upDown;
  CkCzasTreningu = trening.check, LCzasTreningu = trening.label, ECzasTreningu = trening.edit,
  UDCzasTreningu = trening.upDown;
  CkCzasReakcji = reakcja.check, LCzasReakcji = reakcja.label, ECzasReakcji = reakcja.edit,
  UDCzasReakcji = reakcja.upDown;
  CkLiczbaPoprawek = poprawki.check, LLiczbaPoprawek = poprawki.label, ELiczbaPoprawek = poprawki.edit,
  UDLiczbaPoprawek = poprawki.upDown;
  // Set before AttachRowSwitch, which reads the state once to enable or disable the edit.
  // CkCzasReakcji is not checked here, so the reaction time starts out disabled.
  CkPoziom->SetChecked(true);
  CkCzasTreningu->SetChecked(true);
  CkLiczbaPoprawek->SetChecked(true);
  // The level row is left out of this loop. Its enabling goes through SyncPoziomEnabled, which a
  // derived class can call from a handler of its own when it replaces the one set below.
  for (const Row& row : {trening, reakcja, poprawki}) AttachRowSwitch(row);
  SyncPoziomEnabled();
  CkPoziom->OnClick = [this](QObject*) { SyncPoziomEnabled(); };
  // The four edits share one saved text. That is enough because one edit has the focus at a time,
  // and the entry into the next edit overwrites it after the exit check of the last one has run.
  for (const Row& row : {poziom, trening, reakcja, poprawki}) AttachEntryCheck(row.edit, row.upDown, savedEntryText_);
  // Each letter once in the whole dialog; Z and A belong to its Zastosuj and Anuluj.
  for (const auto& [r, key] : {std::pair{poziom, 'p'}, {trening, 't'}, {reakcja, 'r'}, {poprawki, 'l'}})
    GiveAccessKey(r, key);

  // The next free row. Each optional block uses it and moves it on, so the rows close up when one
  // is left out; the count at the top of this method must match the blocks below.
  int row = 5;
  if (rowMinLiczbaZadan_) {
    LMinLiczbaZadan = Make<TLabel>(PBasic);
    LMinLiczbaZadan->SetTransparent(true);
    LMinLiczbaZadan->SetCaption("Min. liczba zada\xf1");
    // Without automatic sizing the label keeps a fixed width of 160 and so reaches under the edit
    // at 153. The edit is created later and lies on top.
    LMinLiczbaZadan->SetAutoSize(false);
    LMinLiczbaZadan->SetBounds(width / 12, row * pitch + 5, width * 4 / 5, LMinLiczbaZadan->Height());
    EMinLiczbaZadan = MakeNumberEdit(Make<TEdit>(PBasic, "EMinLiczbaZadan"),
                                     QRect(width - 47, CentredOn(LMinLiczbaZadan, kEditHeight), 25, kEditHeight));
    UDMinLiczbaZadan = Make<TUpDown>(PBasic, "UDMinLiczbaZadan");
    UDMinLiczbaZadan->SetBounds(width - 22, CentredOn(LMinLiczbaZadan, kUpDownHeight), kUpDownWidth, kUpDownHeight);
    Couple(UDMinLiczbaZadan, EMinLiczbaZadan, 1, 100, 1);
    NameAfter(LMinLiczbaZadan, {EMinLiczbaZadan, UDMinLiczbaZadan});
    SetHints({LMinLiczbaZadan, EMinLiczbaZadan, UDMinLiczbaZadan},
             "Minimalna liczba wykonanych zada\xf1\npotrzebnych do kwalifikacji poziomu.");
    AttachEntryCheck(EMinLiczbaZadan, UDMinLiczbaZadan, savedEntryText_);
    ::GiveAccessKey(LMinLiczbaZadan, EMinLiczbaZadan, 'b');
    ++row;
  }
  if (rowLiczbaPowtPrez_) {
    Row powt =
        BuildValueRow(PBasic, row, pitch, "LiczbaPowtPrez", "Dod. prez. s\xb3uch.",
                      "Maksymalna liczba dost\xeapnych\nodtworze\xf1 prezentacji d\x9fwi\xeakowej\ndla pojedy\xf1"
                      "czego zadania.",
                      showCkLiczbaPowtPrez_, 0, 4, 2);
    CkLiczbaPowtPrez = powt.check, LLiczbaPowtPrez = powt.label, ELiczbaPowtPrez = powt.edit,
    UDLiczbaPowtPrez = powt.upDown;
    ELiczbaPowtPrez->SetReadOnly(true);
    // Checked before AttachRowSwitch, as with the rows above, so the arrows start out usable.
    CkLiczbaPowtPrez->SetChecked(true);
    AttachRowSwitch(powt);  // only the arrows change this number, so its edit has no entry check
    GiveAccessKey(powt, 'c');
    ++row;
  }
  if (rowInformacja_) {
    LInformacja = Make<TLabel>(PBasic);
    LInformacja->SetTransparent(true);
    LInformacja->SetCaption("Informacja");
    LInformacja->SetAutoSize(false);
    LInformacja->SetBounds(width / 12, row * pitch + 6, width * 4 / 5, LInformacja->Height());
    CBInfoPanel = Make<TComboBox>(PBasic, "CBInfoPanel");
    for (const char* item : {"brak", "poziom", "wszystko"}) CBInfoPanel->AddItem(item);
    // Indexes count from 0, so this chooses "poziom"; the speed below starts at "normalne" in the
    // same way.
    CBInfoPanel->SetItemIndex(1);
    CBInfoPanel->SetBounds(LInformacja->Left() + 100, CentredOn(LInformacja, 24), 80, 24);
    SetHints({LInformacja, CBInfoPanel}, "Informacja wyswietlana na pasku\nkontrolnym cwiczenia.");
    CBInfoPanel->setAccessibleName(FromCp1250(LInformacja->Caption()));
    ::GiveAccessKey(LInformacja, CBInfoPanel, 'i');
    ++row;
  }
  LSzybkosc = Make<TLabel>(PBasic, "LSzybkosc");
  LSzybkosc->SetTransparent(true);
  LSzybkosc->SetCaption("Tempo zadania");
  LSzybkosc->SetBounds(width / 12, row * pitch + 6, LSzybkosc->Width(), LSzybkosc->Height());
  CBSzybkosc = Make<TComboBox>(PBasic, "CBSzybkosc");
  for (const char* item : {"wolne", "normalne", "szybkie"}) CBSzybkosc->AddItem(item);
  CBSzybkosc->SetItemIndex(1);
  CBSzybkosc->SetBounds(LSzybkosc->Left() + 100, row * pitch + 4, 80, 24);
  CBSzybkosc->setAccessibleName(FromCp1250(LSzybkosc->Caption()));
  ::GiveAccessKey(LSzybkosc, CBSzybkosc, 'd');
  SetHints({LSzybkosc, CBSzybkosc},
           "Op\xf3\x9fnienia pomi\xea"
           "dzy zdarzeniami podczas zadania.");
  // CBInfoPanel is null when its row was not built, hence the test. The font size is copied at
  // this point, so SetPanelFontSize has to be called before the group is built; a later call
  // leaves these two boxes as they are.
  for (TComboBox* combo : {CBInfoPanel.data(), CBSzybkosc.data()}) {
    if (!combo) continue;
    combo->SetStyle(csDropDownList);
    combo->SetColor(kInfoBackground);
    combo->SetFontSize(panelFontSize_);
  }
}

// Does nothing until the basic group exists. The three pointers are assigned together and their
// controls share one parent, so testing the check box answers for the edit and the arrows too.
void CBasePanelCont::SyncPoziomEnabled() {
  if (!CkPoziom) return;
  EPoziom->SetEnabled(CkPoziom->Checked());
  UDPoziom->SetEnabled(CkPoziom->Checked());
}

// The group hangs 135 above the bottom of the container and is 120 high, which leaves a margin of
// 15. The container must have its final height before this runs: at 390 high, the group's top is
// 255.
void CBasePanelCont::BuildThresholdsGroup(TPanel* container, TColor color) {
  const int width = 185;
  const int height = 120;
  PRegulacjaPoziomuTrudnosci = MakeGroup(container,
                                         "Progi poziomu trudno\x9c"
                                         "ci",
                                         QRect(225, container->Height() - 135, width, height), color);
  Register(PRegulacjaPoziomuTrudnosci, "PRegulacjaPoziomuTrudnosci");
  PRegulacjaPoziomuTrudnosci->SetHint(
      "Progi poziomu trudno\x9c"
      "ci");

  auto rowLabel = [&](int k, const std::string& caption, int left) {
    auto* label = Make<TLabel>(PRegulacjaPoziomuTrudnosci.data());
    label->SetTransparent(true);
    label->SetCaption(caption);
    // For a height of 120 the rows share 120 - 24 - 20 = 76 pixels and start 10 lower, so k = 1,
    // 2, 3 gives tops of 35, 60 and 86. Multiplying by k before dividing by 3 keeps the rounding
    // from adding up.
    label->SetBounds(left, ((height - height / 5 - height / 6) * k) / 3 + height / 12, label->Width(), label->Height());
    return label;
  };
  TLabel* upper = rowLabel(1, "wy\xbfszy", width / 5);
  TLabel* lower = rowLabel(2, "ni\xbfszy", width / 5);
  TLabel* current = rowLabel(3, "aktualny", width / 5);
  for (int k = 1; k <= 3; ++k) rowLabel(k, "%", width * 4 / 5 + 10);

  auto numberRow = [&](TLabel* anchor, const char* edit, const char* upDown, int min, int max, int position) {
    auto* e = MakeNumberEdit(Make<TEdit>(PRegulacjaPoziomuTrudnosci.data(), edit),
                             QRect(width * 3 / 5, CentredOn(anchor, kEditHeight), 25, kEditHeight));
    auto* u = Make<TUpDown>(PRegulacjaPoziomuTrudnosci.data(), upDown);
    u->SetBounds(width * 3 / 5 + 25, CentredOn(anchor, kUpDownHeight), kUpDownWidth, kUpDownHeight);
    Couple(u, e, min, max, position);
    NameAfter(anchor, {e, u});
    return std::pair(e, u);
  };
  // The two ranges are shifted against each other by kMinDistance: 15 to 100 and 0 to 85. Whatever
  // one threshold holds, the other can still be 15 away within its own range. A change of either
  // range or of the distance has to keep this.
  std::tie(EPoziomWyzszy, UDPoziomWyzszy) = numberRow(upper, "EPoziomWyzszy", "UDPoziomWyzszy", 15, 100, 80);
  std::tie(EPoziomNizszy, UDPoziomNizszy) = numberRow(lower, "EPoziomNizszy", "UDPoziomNizszy", 0, 85, 60);
  SetHints({upper, EPoziomWyzszy, UDPoziomWyzszy},
           "Procent poprawnych odpowiedzi koniecznych\ndo klasyfikacji na poziom wy\xbfszy.");
  SetHints({lower, EPoziomNizszy, UDPoziomNizszy},
           "Procent poprawnych odpowiedzi, poni\xbf"
           "ej kt\xf3rego\nnast\xeapuje klasyfikacja na poziom ni\xbfszy.");
  // At 42 wide it covers the same strip as an edit of 25 and an up-down of 17 in the rows above.
  EPoziomAktualny = MakeNumberEdit(Make<TEdit>(PRegulacjaPoziomuTrudnosci.data(), "EPoziomAktualny"),
                                   QRect(width * 3 / 5, CentredOn(current, kEditHeight), 42, kEditHeight));
  EPoziomAktualny->SetReadOnly(true);
  // Written as a literal, so it has to agree with the starting positions 60 and 80 given to the
  // two rows above.
  EPoziomAktualny->SetText("60-80");
  NameAfter(current, {EPoziomAktualny});
  ::GiveAccessKey(upper, EPoziomWyzszy, 'w');
  ::GiveAccessKey(lower, EPoziomNizszy, 'n');
  ::GiveAccessKey(current, EPoziomAktualny, 'u');

  // The arrow just clicked wins and the other threshold gives way. With 60 and 80, an upper
  // threshold brought down to 74 makes the lower one min(60, 59) = 59.
  UDPoziomWyzszy->OnClick = [this](QObject*, TUDBtnType) {
    const int upper = UDPoziomWyzszy->Position();
    WriteThresholds(std::min(UDPoziomNizszy->Position(), upper - kMinDistance), upper);
  };
  // The mirror case: with 60 and 80, a lower threshold raised to 66 makes the upper one max(80,
  // 81) = 81.
  UDPoziomNizszy->OnClick = [this](QObject*, TUDBtnType) {
    const int lower = UDPoziomNizszy->Position();
    WriteThresholds(lower, std::max(UDPoziomWyzszy->Position(), lower + kMinDistance));
  };
  // The accepted number is ignored, as the two methods read both edits themselves; by then the
  // check has put the trimmed text back into the edit.
  AttachEntryCheck(EPoziomWyzszy, UDPoziomWyzszy, savedEntryText_, [this](int) { ApplyUpperThreshold(); });
  AttachEntryCheck(EPoziomNizszy, UDPoziomNizszy, savedEntryText_, [this](int) { ApplyLowerThreshold(); });
}

// A typed upper threshold too close to the lower one pushes the lower one down.
void CBasePanelCont::ApplyUpperThreshold() {
  // With 60 and 80, typing 70 finds 70 < 75, so the lower threshold becomes 55 and the pair ends
  // as 55 and 70. Since the entry check lets nothing below 15 through, the lower one cannot go
  // negative here.
  const int upper = NumberIn(EPoziomWyzszy);
  if (upper < NumberIn(EPoziomNizszy) + kMinDistance) EPoziomNizszy->SetText(std::to_string(upper - kMinDistance));
  const int lower = NumberIn(EPoziomNizszy);
  WriteThresholds(lower, std::max(upper, lower + kMinDistance));
}

// A typed lower threshold too close to the upper one pushes the upper one up.
void CBasePanelCont::ApplyLowerThreshold() {
  // With 60 and 80, typing 70 finds 70 > 65, so the upper threshold becomes 85 and the pair ends
  // as 70 and 85. The entry check stops at 85, which keeps the upper one at 100 or less.
  const int lower = NumberIn(EPoziomNizszy);
  if (lower > NumberIn(EPoziomWyzszy) - kMinDistance) EPoziomWyzszy->SetText(std::to_string(lower + kMinDistance));
  const int upper = NumberIn(EPoziomWyzszy);
  WriteThresholds(std::min(lower, upper - kMinDistance), upper);
}

// The band built as "60-80" shows the bounds themselves; every later update shows them moved inward by one.
void CBasePanelCont::WriteThresholds(int lower, int upper) {
  // Callers pass a pair at least kMinDistance apart, so the band cannot come out reversed: 65 and
  // 80 are shown as "66-79".
  EPoziomNizszy->SetText(std::to_string(lower));
  EPoziomWyzszy->SetText(std::to_string(upper));
  EPoziomAktualny->SetText(std::to_string(lower + 1) + "-" + std::to_string(upper - 1));
}

void CBasePanelCont::BuildFeedbackGroup(TPanel* container, TColor color) {
  const int width = 175;
  const int height = 86;
  PFeedback = MakeGroup(container, "Inf. zwrotna o wykonaniu", QRect(420, 15, width, height), color);
  // Each entry points at the member that receives the box, so the loop can create the box,
  // register it and store it in one pass. The letters must differ from those used elsewhere in the
  // dialog.
  const struct {
    QPointer<TCheckBox>* member;
    const char* name;
    const char* caption;
    char key;
  } boxes[] = {{&CkInformacjaWzrokowa, "CkInformacjaWzrokowa", "wzrokowa", 'o'},
               {&CkInformacjaSluchowa, "CkInformacjaSluchowa", "s\xb3uchowa", 'h'},
               {&CkInformacjaZmianyPoziomu, "CkInformacjaZmianyPoziomu", "zmiana poziomu", 'm'}};
  // Counts twentieths of the group height: 6, 10 and 14 give tops of 25, 43 and 60, about one
  // check box height apart.
  int k = 6;
  for (const auto& [member, name, caption, key] : boxes) {
    auto* box = Make<TCheckBox>(PFeedback.data(), name);
    box->SetCaption(caption);
    box->SetAccessKey(key);
    box->SetBounds(width / 8, height * k / 20, width * 4 / 5, kCheckHeight);
    *member = box;
    k += 4;
  }
  CkInformacjaWzrokowa->SetChecked(true);
}

void CBasePanelCont::BuildDevicesGroup(TPanel* container, TColor color) {
  const int width = 175;
  const int height = 120;
  PDevices = MakeGroup(container,
                       "Urz\xb9"
                       "dzenia peryferyjne",
                       QRect(420, container->Height() - 135, width, height), color);
  const struct {
    QPointer<TCheckBox>* member;
    const char* name;
    const char* caption;
    char key;
  } boxes[] = {{&CkKlawiatura, "CkKlawiatura", "klawiatura", 'k'},
               {&CkPanel, "CkPanel", "panel", 'e'},
               {&CkMysz, "CkMysz", "mysz", 's'},
               {&CkEkran, "CkEkran", "ekran dotykowy", 'y'}};
  // Counts twelfths of the height, here 30, 50, 70 and 90.
  int k = 3;
  for (const auto& [member, name, caption, key] : boxes) {
    auto* box = Make<TCheckBox>(PDevices.data(), name);
    box->SetCaption(caption);
    box->SetAccessKey(key);
    box->SetBounds(width / 8, height * k / 12, width * 4 / 5, kCheckHeight);
    *member = box;
    k += 2;
  }
  // At least one box has to start out checked, since the rule for the last device acts on clicks
  // and does not look at the starting state. Setting the boxes before the handlers are attached
  // also keeps that rule from running while the group is being built.
  CkKlawiatura->SetChecked(true);
  CkMysz->SetChecked(true);
  for (TCheckBox* box : {CkKlawiatura.data(), CkPanel.data(), CkMysz.data(), CkEkran.data()})
    box->OnClick = [this](QObject* sender) { KeepOneDeviceChecked(sender); };
}

// The last checked device cannot be unchecked.
void CBasePanelCont::KeepOneDeviceChecked(QObject* sender) {
  // One checked box is enough to leave the click as it stands. Otherwise the sender is the box
  // that was just cleared, and it gets its mark back.
  for (TCheckBox* box : {CkKlawiatura.data(), CkPanel.data(), CkMysz.data(), CkEkran.data()})
    if (box->Checked()) return;
  // The cast holds because this handler is attached to the four check boxes and nothing else.
  // Should the change raise the click again, that second run finds the box checked and returns at
  // once.
  static_cast<TCheckBox*>(sender)->SetChecked(true);
}

// savedText is held by reference in both handlers, so it must live as long as they are attached;
// the callers pass string members of the panel. Give an edit its own string if its entry could
// overlap with that of another.
void CBasePanelCont::AttachEntryCheck(TEdit* edit, TUpDown* upDown, std::string& savedText,
                                      std::function<void(int)> onAccepted) {
  edit->OnEnter = [edit, &savedText](QObject*) { savedText = std::string(Trimmed(edit->Text())); };
  edit->OnExit = [this, edit, upDown, &savedText, onAccepted](QObject*) {
    // The trimmed text goes back into the edit before the tests, so an accepted entry such as " 30
    // " stays there as "30".
    const std::string text(Trimmed(edit->Text()));
    edit->SetText(text);
    if (!OnlyDigits(text)) {
      ReportInvalidValue(text);
      edit->SetText(savedText);
      return;
    }
    // The limits are read from the up-down on each exit and not captured, so a later SetMin or
    // SetMax applies to typed numbers too. Both ends belong to the range: with 5 to 60, the
    // entries 5 and 60 stand while 4 and 61 are refused.
    const long long value = DigitsValue(text);
    if (value < upDown->Min() || value > upDown->Max()) {
      ReportOutOfRange(text, upDown->Min(), upDown->Max());
      edit->SetText(savedText);
      return;
    }
    // The value has passed the int limits of the up-down, so the cast loses nothing. After a
    // refused entry this point is not reached and the saved text stands without the callback.
    if (onAccepted) onAccepted(static_cast<int>(value));
  };
}

// The text is the trimmed entry, which may be empty; the message then has nothing between the
// colon and the full stop.
void CBasePanelCont::ReportInvalidValue(const std::string& text) {
  ShowMessageBox(
      MsgKind::Error,
      "Nieprawid\xb3owa warto\x9c\xe6: " + text + "." + "\nMusi by\xe6 wprowadzona warto\x9c\xe6 numeryczna dodatnia.",
      {}, mbCancel);
}

// The limits come from the caller, so the message names the range in force at the moment of the
// check.
void CBasePanelCont::ReportOutOfRange(const std::string& text, int min, int max) {
  ShowMessageBox(MsgKind::Error,
                 "Warto\x9c\xe6 poza zakresem: " + text + "." + "\nDopuszczalny zakres to: " + std::to_string(min) +
                     " - " + std::to_string(max) + ".",
                 {}, mbCancel);
}

void CBasePanelCont::PrefixControlNames(QWidget* container, const std::string& prefix) {
  for (QWidget* control : ChildControls(container)) {
    // The counter belongs to the object and runs on through nested panels and later calls, so the
    // numbers do not repeat. With the prefix "Orlanta" the first unnamed control becomes
    // "Orlanta0".
    if (control->objectName().isEmpty()) control->setObjectName(QString::number(nameCounter_++));
    control->setObjectName(QString::fromStdString(prefix) + control->objectName());
    // Goes down into group boxes and panels and leaves the inside of other controls alone. A
    // second call over the same container would put the prefix in front of the names again, so
    // call it once, after the groups are built.
    if (IsClass(control, "TGroupBox") || IsClass(control, "TPanel")) PrefixControlNames(control, prefix);
  }
}

void CBasePanelCont::AddDialogButtons(TPanel* container, TForm* form) {
  // Automatic sizing stays off while the buttons are placed and comes back on at the end, when the
  // form can take its size from the final layout.
  form->SetAutoSize(false);
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetBorderWidth(8);
  form->SetColor(clBtnFace);
  auto makeButton = [form](const char* caption, int left, int top, int result) {
    auto* button = new TButton(form);
    button->SetCaption(caption);
    button->SetFontName("MS Sans Serif");
    button->SetFontSize(8);
    button->SetBounds(left, top, 80, button->Height());
    button->SetModalResult(result);
    return button;
  };
  // Buttons from an earlier call are replaced. On the first call the pointer is null, and deleting
  // null does nothing.
  delete ButtonApply.data();
  const int top = container->Top() + container->Height() + 8;
  // Aligned with the right edge of the container, which must already have its final bounds. For a
  // container at 0 and 600 wide this button starts at 520 and the cancel button at 432; the latter
  // takes its place from this one, so the order matters.
  ButtonApply = makeButton("&Zastosuj", container->Left() + container->Width() - 80, top, mrOk);
  ButtonApply->SetDefault(true);
  delete ButtonCancel.data();
  ButtonCancel = makeButton("&Anuluj", ButtonApply->Left() - 80 - 8, top, mrCancel);
  ButtonCancel->SetCancel(true);
  form->SetAutoSize(true);
  container->SetBevelInner(bvLowered);
  container->SetBevelOuter(bvNone);
}
