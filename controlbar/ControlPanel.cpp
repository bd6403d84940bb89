// ControlPanel: construction, clearing, the fifteen layouts, font fitting, messages and the bar-wide settings.
#include "ControlPanel.h"

#include <QCursor>
#include <QFontMetrics>
#include <algorithm>

#include "CClock.h"
#include "TAccessibleControl.h"
#include "TImage.h"
#include "TLabel.h"

namespace {

constexpr TColor kBarColor = 13871749;  // 0xD3AA85
constexpr TColor kLime = 65280;         // 0x00FF00

// The name is the key by which ShowButton and SetButtonFontColors find a button again, so it must
// be unique in the table. Captions are held as CP1250 bytes and decoded with FromCp1250 only when
// they are measured or painted. The entry without a button has a null name and caption, so a loop
// over the table must test the name first.
struct ButtonKind {
  const char* name;
  const char* caption;
  TColor captionColor;
};

// Indexed by ControlPanel::Kind; the speaker icon is no button.
const ButtonKind kButtonKinds[ControlPanel::kKindCount] = {
    {"PDobrze", "DOBRZE", clGreen},
    {"PZle",
     "\x8F"
     "LE",
     clRed},
    {"PMinalCzas", "MIN\xA5\xA3 CZAS", clBlue},
    {nullptr, nullptr, clBlack},
    {"PDalej", "DALEJ", clBlue},
    {"PTak", "TAK", clGreen},
    {"PNie", "NIE", clRed},
    {"PGotowe", "GOTOWE", clBlue},
    {"PNext", "NAST\xCAPNE ZDANIE", clBlue},
};
// Layouts 12 and 13 use this in place of the longer caption from the table.
constexpr const char* kNextShort = "NAST\xCAPNE";

struct Message {
  const char* text;
  TColor color;
};
// Indexed by the kind given to ShowBarMessage. The blank entry must stay last, at index 5: that
// function falls back to it for unknown kinds and recognises it by its address.
const Message kMessages[] = {
    {"DOBRZE", clGreen},
    {"\x8F"
     "LE",
     clRed},
    {"MIN\xA5\xA3 CZAS", clBlack},
    {"PROSZ\xCA POPRAWI\xC6", clBlack},
    {"PRAWID\xA3OWE WYKONANIE", clBlack},
    {" ", clBlack},
};
// The font size is fitted to this text alone and then used for whichever message is shown, so the
// size does not jump from one message to the next.
constexpr const char* kFittedMessage = "PROSZ\xCA POPRAWI\xC6";
constexpr const char* kSpeakerPicture = "std\\_g\xB3o\x9Cnik.bmp";

int Trunc(double value) { return static_cast<int>(value); }

// Tag lives in each kind's own base; the bar's children are of these kinds.
int TagOf(QWidget* child) {
  // A CClock is a TPanel and a ControlButton is a TSpeedButton, so the first two tests cover them.
  // A child of another kind reads as 0, which RestoreBar takes as "show it again".
  if (auto* panel = qobject_cast<TPanel*>(child)) return panel->Tag();
  if (auto* button = qobject_cast<TSpeedButton*>(child)) return button->Tag();
  if (auto* image = qobject_cast<TImage*>(child)) return image->Tag();
  if (auto* label = qobject_cast<TLabel*>(child)) return label->Tag();
  return 0;
}

// Tag 1 marks a child hidden on purpose, which RestoreBar(false) leaves hidden; 0 marks one that
// comes back after a message.
void SetTagOf(QWidget* child, int tag) {
  if (auto* panel = qobject_cast<TPanel*>(child)) panel->SetTag(tag);
  if (auto* button = qobject_cast<TSpeedButton*>(child)) button->SetTag(tag);
  if (auto* image = qobject_cast<TImage*>(child)) image->SetTag(tag);
  if (auto* label = qobject_cast<TLabel*>(child)) label->SetTag(tag);
}

}  // namespace

// The bar's size and the icon strip at its right end, as every layout starts from them.
struct ControlPanel::Geometry {
  int W = 0, H = 0;
  int R = 0;   // width of the right-hand part
  // Once the icons are placed this is also the right limit for the buttons of BuildRow.
  int x = 0;   // right edge for the next icon
  int y0 = 0;  // top margin
  int y1 = 0;  // bottom limit
  // Stays 0 when the layout has neither icon.
  int s = 0;   // icon side
};

ControlPanel::ControlPanel(QWidget* owner, const std::string& containerPath)
    : TPanel(owner), container_(containerPath) {
  SetBevelWidth(1);
  SetBevelInner(bvRaised);
  SetBevelOuter(bvSpace);
  SetColor(kBarColor);
  ClearBar();
}

// Deletes the children while container_ still exists, because the clock keeps a pointer to it.
// Left to Qt, they would go only in the base destructor, after the members of this class are gone.
ControlPanel::~ControlPanel() { ClearBar(); }

// Deletes the widgets at once, so pointers obtained earlier from Button or SetHandler dangle
// afterwards. The members are reset with them, since the rest of the class takes a null pointer to
// mean "not in this layout".
void ControlPanel::ClearBar() {
  const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  // Only direct children are listed, as deeper ones go with their parent and would otherwise be
  // deleted twice. The last created goes first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) delete *it;
  buttons_.fill(nullptr);
  speaker_ = nullptr;
  clock_ = nullptr;
  message_ = nullptr;
  panelInfo_ = nullptr;
  statusLabels_.fill(nullptr);
}

void ControlPanel::BuildLayout(int layout, bool speakerIcon, bool clock, int splitPercent, bool boldMessages,
                               bool boldButtons) {
  ClearBar();
  // The three settings are stored before the layout number is checked, so they hold even when the
  // bar stays empty. The bold flags are read later by FitButtonFonts and ShowBarMessage. A split
  // of 5 becomes 10.
  splitPercent_ = std::max(10, splitPercent);
  boldMessages_ = boldMessages;
  boldButtons_ = boldButtons;
  // An unknown layout leaves a cleared bar, without buttons, icons or status panel.
  if (layout < 0 || layout > 14) return;
  BuildLayoutOf(layout, speakerIcon, clock);
  if (statusPanelOn_) {
    BuildStatusPanel();
    AddStatusRow(1, "Modu\xB3:");
    AddStatusRow(2, "Czas pracy:");
    // The literal is cut in two because a hex escape swallows every hex digit after it: the
    // letters "ca" would become part of \xF1. The rows for 4 and 6 are cut for the same reason.
    AddStatusRow(3,
                 "Czas do ko\xF1"
                 "ca:");
    AddStatusRow(4,
                 "Poziom trudno\x9C"
                 "ci:");
    AddStatusRow(5, "Odp. poprawne:");
    AddStatusRow(6,
                 "Odp. b\xB3\xEA"
                 "dne:");
    AddStatusRow(7, "");
    ApplyInfoMode(infoMode_);
  }
}

// Example with margin_ 0.0625, a bar of 1000 x 100, a split of 20 and both icons: R = 200, x =
// 987, y0 = 6, y1 = 96. The room is 987 - 800 = 187, the height 90, and a share is (187 - 25) / 3
// = 54, so s = 54.
ControlPanel::Geometry ControlPanel::IconGeometry(bool speakerIcon, bool clock) const {
  const double m = margin_;
  Geometry g;
  g.W = Width();
  g.H = Height();
  g.R = g.W * splitPercent_ / 100;
  g.x = Trunc(g.W - g.R * m);
  g.y0 = Trunc(g.H * m);
  g.y1 = Trunc(g.H - m * 0.5 * g.H);
  // Counting from 1 keeps one share of the room free of icons.
  const int n = 1 + (speakerIcon ? 1 : 0) + (clock ? 1 : 0);
  if (n > 1) {
    const int room = g.x - (g.W - g.R);
    const int h0 = g.y1 - g.y0;
    const double q = (room - 2 * m * g.R) / n;
    // The icons are square, so the smaller of the height and the share decides.
    g.s = h0 >= q ? Trunc(q) : h0;
  }
  return g;
}

// The clock stands rightmost and the speaker icon to its left, each one margin apart.
void ControlPanel::PlaceIconsAtRight(Geometry& g, bool speakerIcon, bool clock) {
  // Continuing the example, step is 6.25: the clock's left edge is 987 - 54 = 933 and x drops to
  // 926, then the speaker's is 872 and x ends at 865. The caller's g is changed on purpose, as
  // BuildRow reads x.
  const double step = static_cast<double>(margin_) * 0.5 * g.R;
  if (clock) {
    CreateClock(g.s)->move(g.x - g.s, g.y0);
    g.x = Trunc(g.x - step - g.s);
  }
  if (speakerIcon) {
    CreateSpeakerIcon(g.s)->move(g.x - g.s, g.y0);
    g.x = Trunc(g.x - step - g.s);
  }
}

// Overwrites clock_, so it may run only once after each ClearBar. The face is placed at the origin
// and the caller moves it.
CClock* ControlPanel::CreateClock(int side) {
  clock_ = new CClock(this, container_);
  clock_->SetFaceSize(side);
  return clock_;
}

TImage* ControlPanel::CreateSpeakerIcon(int side) {
  speaker_ = new TImage(this);
  speaker_->SetStretch(true);
  speaker_->SetBounds(0, 0, side, side);
  container_.LoadPicture(kSpeakerPicture, *speaker_);
  return speaker_;
}

// The kind must be one with a name in the table. Both the control font and the canvas font are
// set, but ControlButton paints with the canvas font, so that is the one that gets fitted.
ControlButton* ControlPanel::CreateButton(int kind, bool pressFeedback, const char* nextCaption) {
  auto* button = new ControlButton(this);
  button->SetName(kButtonKinds[kind].name);
  button->SetCaption(nextCaption ? nextCaption : kButtonKinds[kind].caption);
  button->SetFontName("Arial");
  QFont canvasFont = button->CanvasFont();
  canvasFont.setFamily("Arial");
  button->SetCanvasFont(canvasFont);
  button->SetColor(kLime);
  if (pressFeedback) {
    // The release handler paints the button white, so a button with feedback does not return to
    // lime after its first press.
    button->OnMouseDown = &ControlButton::MouseDownFeedback;
    button->OnMouseUp = &ControlButton::MouseUpFeedback;
  }
  buttons_[kind] = button;
  return button;
}

// All buttons grow together one point at a time; the pass in which one reaches a limit still grows the others.
void ControlPanel::FitButtonFonts(const std::vector<ControlButton*>& buttons, int widthLimit, int heightLimit) {
  // Every fit starts again from one point, with the weight set first because bold text is wider.
  // Null entries are allowed, so callers can pass an optional button.
  for (ControlButton* button : buttons) {
    if (!button) continue;
    QFont font = button->CanvasFont();
    font.setPointSize(1);
    font.setBold(boldButtons_);
    button->SetCanvasFont(font);
    button->SetFontSize(1);
    button->SetFontBold(boldButtons_);
  }
  // Without a button nothing in the loop could set stop, and it would never end.
  bool stop = std::none_of(buttons.begin(), buttons.end(), [](ControlButton* b) { return b != nullptr; });
  while (!stop) {
    for (ControlButton* button : buttons) {
      if (!button) continue;
      const QFontMetrics metrics(button->CanvasFont());
      const QString text = FromCp1250(button->Caption()) + QLatin1Char('.');
      // The current size is tested before it grows, with a full stop added for slack. If 12 points
      // fit a button and 13 do not, it stays at 13, while the others still reach 14 in that pass
      // if 13 fitted them.
      if (metrics.horizontalAdvance(text) < widthLimit && metrics.height() < heightLimit) {
        QFont font = button->CanvasFont();
        font.setPointSize(font.pointSize() + 1);
        button->SetCanvasFont(font);
      } else {
        stop = true;
      }
    }
  }
}

void ControlPanel::BuildLayoutOf(int layout, bool speakerIcon, bool clock) {
  Geometry g = IconGeometry(speakerIcon, clock);
  const bool iconsAbove = layout == 1 || layout == 6;
  // This must come before the buttons, because it lowers g.x to the left of the icons. Layouts 1
  // and 6 place their icons in BuildPairOverWide; doing it here too would create them twice.
  if (!iconsAbove) PlaceIconsAtRight(g, speakerIcon, clock);
  // A null caption means no next-task button, so layouts 8, 9, 12 and 13 have it only together
  // with the speaker icon.
  const char* nextLong = speakerIcon ? kButtonKinds[kNext].caption : nullptr;
  const char* nextShort = speakerIcon ? kNextShort : nullptr;
  switch (layout) {
    case 0:
      BuildPairOverWide(kTak, kNie, kGotowe, false, speakerIcon, clock);
      break;
    case 1:
      BuildPairOverWide(kTak, kNie, kGotowe, true, speakerIcon, clock);
      break;
    case 2:
      BuildRow({kDalej}, RowAnchor::kFirstInMiddle, true, nullptr, g);
      break;
    case 3:
      BuildRow({kDalej}, RowAnchor::kFirstInMiddle, false, nullptr, g);
      break;
    case 4:
      BuildRow({kDalej, kMinalCzas}, RowAnchor::kFirstInMiddle, false, nullptr, g);
      break;
    case 5:
      BuildPairOverWide(kDobrze, kZle, kMinalCzas, false, speakerIcon, clock);
      break;
    case 6:
      BuildPairOverWide(kDobrze, kZle, kMinalCzas, true, speakerIcon, clock);
      break;
    case 7:
      BuildRow({kDobrze, kZle, kMinalCzas}, RowAnchor::kSecondInMiddle, false, nullptr, g);
      break;
    case 8:
      BuildRow({kDobrze, kZle, kMinalCzas, kNext}, RowAnchor::kSecondInMiddle, false, nextLong, g);
      break;
    case 9:
      BuildRow({kDalej, kNext}, RowAnchor::kFirstInMiddle, false, nextLong, g);
      break;
    case 10:
      BuildStackedPair(kGotowe, kTak, kNie, true, g, nullptr);
      break;
    case 11:
      BuildStackedPair(kMinalCzas, kDobrze, kZle, true, g, nullptr);
      break;
    case 12:
      BuildRow({kDalej, kNext}, RowAnchor::kFirstInMiddle, true, nextShort, g);
      break;
    case 13:
      BuildStackedPair(kMinalCzas, kDobrze, kZle, true, g, nextShort);
      break;
    case 14:
      BuildRow({kDalej, kMinalCzas}, RowAnchor::kLeftward, true, nullptr, g);
      break;
  }
}

// One wide button in the middle and two narrow ones stacked to its right; the wide one spans both. A next-task
// button, when it has a caption, stands to the left of the wide one and as tall, away from the icons.
void ControlPanel::BuildStackedPair(int middle, int upper, int lower, bool pressFeedback, const Geometry& g,
                                    const char* nextCaption) {
  // Only W and H are taken from g, so this group does not give way to the icons or the status
  // panel as a row does. With W = 1000 the wide button starts at 429, the pair at 581 and the
  // next-task button at 294.
  const int W = g.W, H = g.H;
  ControlButton* wide = CreateButton(middle, pressFeedback);
  wide->SetBounds(W / 2 - (W / 7) / 2, wide->Top(), W / 7, wide->Height());
  ControlButton* top = CreateButton(upper, pressFeedback);
  top->SetBounds(Trunc(W * 0.01 + wide->Left() + wide->Width()), top->Top(), W / 8, top->Height());
  ControlButton* bottom = CreateButton(lower, pressFeedback);
  bottom->SetBounds(top->Left(), bottom->Top(), top->Width(), bottom->Height());
  ControlButton* next = nextCaption ? CreateButton(kNext, pressFeedback, nextCaption) : nullptr;

  const int hb = Trunc(H * 0.42);
  FitButtonFonts({top, bottom, wide, next}, W / 8, hb);
  top->SetBounds(top->Left(), H / 16, top->Width(), hb);
  bottom->SetBounds(bottom->Left(), H / 8 + hb, bottom->Width(), hb);
  // The order matters: the wide button's height is taken from the final places of the pair, and
  // the next-task button then copies it. With H = 160, hb is 67, the pair starts at 10 and 87, and
  // the wide button is 154 - 10 = 144 high.
  wide->SetBounds(wide->Left(), H / 16, wide->Width(), (bottom->Top() + hb) - top->Top());
  if (next) next->SetBounds(Trunc(wide->Left() - W * 0.01 - W / 8), wide->Top(), W / 8, wide->Height());
}

// Two narrow buttons side by side above a wide one spanning both; with iconsAbove a row of icons tops them,
// the speaker centred over the left button and the clock over the right one.
void ControlPanel::BuildPairOverWide(int left, int right, int wide, bool iconsAbove, bool speakerIcon, bool clock) {
  // With W = 1000 and H = 160 the group is 260 wide and starts at 370. Two rows give a pitch of 70
  // and a row height of 65; three rows give 46 and 41.
  const int W = Width(), H = Height();
  const int gap = Trunc(W * 0.01);
  const int narrow = W / 8;
  const int groupLeft = W / 2 - (2 * narrow + gap) / 2;
  const int rows = iconsAbove ? 3 : 2;
  const int top = H / 16;
  const int pitch = (H - 2 * (H / 16)) / rows;
  const int rowHeight = pitch - H / 32;
  const int firstButtonRow = iconsAbove ? 1 : 0;

  ControlButton* a = CreateButton(left, false);
  ControlButton* b = CreateButton(right, false);
  ControlButton* c = CreateButton(wide, false);
  FitButtonFonts({a, b, c}, narrow, rowHeight);
  const int pairTop = top + firstButtonRow * pitch;
  a->SetBounds(groupLeft, pairTop, narrow, rowHeight);
  b->SetBounds(groupLeft + narrow + gap, pairTop, narrow, rowHeight);
  c->SetBounds(groupLeft, pairTop + pitch, 2 * narrow + gap, rowHeight);
  // Without a row above, PlaceIconsAtRight has already made the icons, and the two flags are not
  // used.
  if (!iconsAbove) return;
  const int side = rowHeight;
  if (speakerIcon) CreateSpeakerIcon(side)->move(a->Left() + (narrow - side) / 2, top);
  if (clock) CreateClock(side)->move(b->Left() + (narrow - side) / 2, top);
}

// Buttons W/7 wide from H/16 down to H - H/16, one hundredth of W apart, the first at the anchor and the others
// following away from it. A row that would reach the icons moves left, and one that would then reach the status
// panel narrows its buttons to fit between the two.
void ControlPanel::BuildRow(const std::vector<int>& kinds, RowAnchor anchor, bool pressFeedback,
                            const char* nextCaption, const Geometry& g) {
  const int W = g.W, H = g.H;
  const int gap = Trunc(W * 0.01);
  const int top = H / 16;
  const int height = H - H / 16 - top;
  std::vector<ControlButton*> created;
  for (int kind : kinds) {
    if (kind == kNext && !nextCaption) continue;  // the next-task button comes only with the speaker icon
    created.push_back(CreateButton(kind, pressFeedback, kind == kNext ? nextCaption : nullptr));
  }
  // Each list passed in holds a kind other than kNext, so n is at least 1 and the division below
  // is defined.
  const int n = static_cast<int>(created.size());
  int width = W / 7;
  const int anchorLeft = W / 2 - width / 2;
  // With W = 1000 a button is 142 wide and the anchor is at 429. A row whose second button is in
  // the middle starts at 277; so does a leftward row of two.
  int leftmost = anchorLeft;
  if (anchor == RowAnchor::kSecondInMiddle) leftmost -= width + gap;
  if (anchor == RowAnchor::kLeftward) leftmost -= (n - 1) * (width + gap);
  const int leftLimit = statusPanelOn_ ? 8 + StatusPanelWidth(W) + gap : gap;
  // Four buttons from 277 would end at 875; with the icons starting the limit at 865 the row moves
  // to 267.
  if (leftmost + n * width + (n - 1) * gap > g.x) leftmost = g.x - (n * width + (n - 1) * gap);
  if (leftmost < leftLimit) {
    leftmost = leftLimit;
    // If the left limit were 300 in that case, each button would shrink to (865 - 300 - 30) / 4 =
    // 133. The lower bound of 1 keeps the width positive on a very narrow bar.
    width = std::max(1, (g.x - leftLimit - (n - 1) * gap) / n);
  }
  for (int i = 0; i < n; ++i) {
    // Leftward rows fill their slots from the right, so the first kind still lands on the anchor.
    const int slot = anchor == RowAnchor::kLeftward ? n - 1 - i : i;
    created[i]->SetBounds(leftmost + slot * (width + gap), top, width, height);
  }
  // Runs last because the width may have been narrowed above.
  FitButtonFonts(created, width, height);
}

// Null means either a kind out of range or one the current layout does not have.
ControlButton* ControlPanel::Button(int kind) const {
  if (kind < 0 || kind >= kKindCount) return nullptr;
  return buttons_[kind];
}

// The handler is stored on the widget itself and is dropped if the widget is absent, so it has to
// be set again after each BuildLayout. The speaker returns null even when its handler was set, as
// it is no ControlButton.
ControlButton* ControlPanel::SetHandler(int kind, TNotifyEvent handler) {
  if (kind == kSpeaker) {
    if (speaker_) speaker_->OnClick = std::move(handler);
    return nullptr;
  }
  ControlButton* button = Button(kind);
  if (button) button->OnClick = std::move(handler);
  return button;
}

void ControlPanel::SetBarCursor(const QCursor& cursor) {
  setCursor(cursor);
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setCursor(cursor);
}

// The table's colour wins for every name it holds, so defaultColor reaches only a button with some
// other name.
void ControlPanel::SetButtonFontColors(TColor defaultColor) {
  for (ControlButton* button : findChildren<ControlButton*>(Qt::FindDirectChildrenOnly)) {
    TColor color = defaultColor;
    for (const ButtonKind& kind : kButtonKinds) {
      if (kind.name && button->Name() == kind.name) color = kind.captionColor;
    }
    button->SetFontColor(color);
    button->SetCanvasFontColor(color);
  }
}

void ControlPanel::SetButtonColor(TColor color) {
  for (ControlButton* button : findChildren<ControlButton*>(Qt::FindDirectChildrenOnly)) button->SetColor(color);
}

void ControlPanel::SetButtonBorderWidth(int width) {
  for (ControlButton* button : findChildren<ControlButton*>(Qt::FindDirectChildrenOnly)) button->SetFrameWidth(width);
}

// The tag makes the choice outlast a bar message: a button hidden here stays hidden after
// RestoreBar(false). An unknown name changes nothing.
void ControlPanel::ShowButton(bool visible, const std::string& name) {
  for (ControlButton* button : findChildren<ControlButton*>(Qt::FindDirectChildrenOnly)) {
    if (button->Name() != name) continue;
    button->SetVisible(visible);
    button->SetTag(visible ? 0 : 1);
  }
}

// Every message uses the size at which "PROSZĘ POPRAWIĆ" fits into about 58 % of the bar.
void ControlPanel::ShowBarMessage(int kind) {
  if (message_) {
    message_->hide();
    delete message_;
    message_ = nullptr;
  }
  // The children are hidden without touching their tags, which is how RestoreBar can tell them
  // from those hidden on purpose.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->hide();

  message_ = new TLabel(this);
  message_->hide();
  message_->SetFontName("Arial");
  message_->SetFontSize(1);
  message_->SetFontBold(boldMessages_);
  // The fitting loop relies on this: the label's width and height must follow the font as it
  // grows.
  message_->SetAutoSize(true);
  message_->SetCaption(kFittedMessage);

  const double m = margin_;
  const int W = Width(), H = Height();
  const int widthLimit = Trunc(W - 7 * m * W);
  const int heightLimit = Trunc(H - 7 * m * H);
  int size = 1;
  while (message_->Width() < widthLimit && message_->Height() < heightLimit) message_->SetFontSize(++size);
  // The loop stops at the first size that reaches a limit, so the one before it is used: 29 if 30
  // was too large.
  message_->SetFontSize(size - 1);

  // An unknown kind shows nothing, as the blank message does.
  const Message& message = kind >= 0 && kind <= 5 ? kMessages[kind] : kMessages[5];
  message_->SetCaption(message.text);
  message_->SetFontColor(message.color);
  // Comparing addresses covers both kind 5 and the fallback. The other children are hidden by now,
  // so the bar is left blank.
  message_->setVisible(&message != &kMessages[5]);
  // Centred only now, because setting the caption has changed the label's width.
  message_->move((W - message_->Width()) / 2, (H - message_->Height()) / 2);
  // DOBRZE, ŹLE, PROSZĘ POPRAWIĆ … are heard as they are seen.
  controls_detail::AnnounceAlert(message_);
}

// With all set, the tags are cleared too, so buttons and a clock hidden on purpose come back.
// Otherwise only children with tag 0 are shown.
void ControlPanel::RestoreBar(bool all) {
  if (message_) {
    message_->hide();
    // The message goes before the loop, which would otherwise show it again along with the other
    // children.
    delete message_;
    message_ = nullptr;
  }
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (all) {
      child->show();
      SetTagOf(child, 0);
    } else if (TagOf(child) == 0) {
      child->show();
    }
  }
}

void ControlPanel::HideClock() {
  if (!clock_) return;
  clock_->hide();
  clock_->SetTag(1);
}

// Shows the clock at once, even while a message is up.
void ControlPanel::ShowClock() {
  if (!clock_) return;
  clock_->show();
  clock_->SetTag(0);
}

void ControlPanel::SetClockPosition(float fraction) {
  // A layout without a clock ignores the position, and a clock built later starts full, so the
  // caller has to set it again.
  if (clock_) clock_->SetPosition(fraction);
}
