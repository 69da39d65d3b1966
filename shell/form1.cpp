#include "form1.h"

#include <qdrawutil.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <exception>

#include "application.h"
#include "config/configuration.h"
#include "config/handlers.h"
#include "engine/dispatch.h"
#include "engine/failure.h"

using namespace ampelora;

namespace {

constexpr int kClientWidth = 649;
constexpr int kClientHeight = 329;

// The window's colour (a light blue-grey, the usual inactive caption text colour) and
// the colour of the web address.
const QColor kFormColour(0xD8, 0xE4, 0xF8);
const QColor kPurple(128, 0, 128);

// Initial state, where it differs from enabled, writable, unchecked, output colours.
enum : unsigned { kDisabled = 1, kReadOnly = 2, kChecked = 4, kInput = 8 };

struct ControlSpec {
  const char* name;  // starts with the kind: GroupBox, Label, Edit, RadioButton, Button
  const char* parent;
  int left, top, width, height;
  const char* caption;  // UTF-8; the text of an edit field
  unsigned state;
};

// The web address shown at the bottom left; it is not a link.
constexpr char kWebAddress[] = "https://ampelora.example.org";

// Every control of the client area, each after its parent and its earlier siblings in
// tab order, so the table order is the tab order of the window.
// clang-format off
constexpr ControlSpec kControls[] = {
  {"Label1",         "GroupBox1",    16, 304, 299,  16, kWebAddress, 0},
  {"GroupBoxI",      "GroupBox1",   328, 200, 313,  57, "Courant efficace de ligne", kDisabled},
  {"LabelI",         "GroupBoxI",    40,  24,  19,  13, "I (A)", 0},
  {"EditI",          "GroupBoxI",   160,  16, 145,  28, "", 0},
  {"GroupBoxV",      "GroupBox1",     8, 200, 313,  97, "Tension efficace", kDisabled},
  {"RadioButtonV",   "GroupBoxV",    40,  24,  73,  17, "V (volts)", kChecked},
  {"RadioButtonU",   "GroupBoxV",    40,  64,  73,  17, "U (volts)", 0},
  {"EditV",          "GroupBoxV",   128,  16, 145,  28, "", 0},
  {"EditU",          "GroupBoxV",   128,  56, 145,  28, "", kReadOnly},
  {"GroupBoxP",      "GroupBox1",     8,   8, 313,  57, "Puissance active consommée", 0},
  {"LabelP",         "GroupBoxP",    40,  24,  27,  13, "P (W)", 0},
  {"EditP",          "GroupBoxP",   128,  16, 145,  28, "", kInput},
  {"GroupBoxQ",      "GroupBox1",     8,  72, 313,  57, "Puissance réactive consommée", 0},
  {"LabelQ",         "GroupBoxQ",    40,  24,  32,  13, "Q (var)", 0},
  {"EditQ",          "GroupBoxQ",   128,  16, 145,  28, "", kInput},
  {"GroupBoxS",      "GroupBox1",     8, 136, 313,  57, "Puissance apparente", kDisabled},
  {"LabelS",         "GroupBoxS",    40,  24,  30,  13, "S (VA)", 0},
  {"EditS",          "GroupBoxS",   128,  16, 145,  28, "", 0},
  {"GroupBoxPHI",    "GroupBox1",   328,   8, 313, 185, "Facteur de puissance (k)", kDisabled},
  {"RadioButtonPHI", "GroupBoxPHI",  16,  32, 113,  17, "Déphasage (°)", kChecked},
  {"RadioButtonCOS", "GroupBoxPHI",  16,  72, 129,  17, "Facteur de puissance", 0},
  {"RadioButtonSIN", "GroupBoxPHI",  16, 112, 137,  17, "Sinus du déphasage", 0},
  {"RadioButtonTAN", "GroupBoxPHI",  16, 152, 137,  17, "Tangente du déphasage", 0},
  {"EditPHI",        "GroupBoxPHI", 160,  24, 145,  28, "", 0},
  {"EditK",          "GroupBoxPHI", 160,  64, 145,  28, "", kReadOnly},
  {"EditSIN",        "GroupBoxPHI", 160, 104, 145,  28, "", kReadOnly},
  {"EditTAN",        "GroupBoxPHI", 160, 144, 145,  28, "", kReadOnly},
  {"ButtonOK",       "GroupBox1",   328, 264, 313,  57, "Calculer", 0},
};
// clang-format on

// The names of the controls behind the enums of ampelora::Window, in enum order.
constexpr const char* kFieldNames[kFieldCount] = {
    "EditP", "EditQ", "EditS", "EditPHI", "EditK", "EditSIN", "EditTAN", "EditI", "EditV", "EditU"};
constexpr const char* kGroupNames[kGroupCount] = {"GroupBoxP",   "GroupBoxQ", "GroupBoxS",
                                                  "GroupBoxPHI", "GroupBoxI", "GroupBoxV"};
constexpr const char* kRadioNames[kRadioCount] = {"RadioButtonPHI", "RadioButtonCOS",
                                                  "RadioButtonSIN", "RadioButtonTAN",
                                                  "RadioButtonV",   "RadioButtonU"};

// For assistive technologies each edit field is named by the caption that tells what it
// holds: its label, or the radio button that makes it the typed form. The other controls
// are named by their own captions.
struct FieldCaption {
  const char* field;
  const char* caption;
};
constexpr FieldCaption kFieldCaptions[] = {
    {"EditI", "LabelI"},           {"EditV", "RadioButtonV"},   {"EditU", "RadioButtonU"},
    {"EditP", "LabelP"},           {"EditQ", "LabelQ"},         {"EditS", "LabelS"},
    {"EditPHI", "RadioButtonPHI"}, {"EditK", "RadioButtonCOS"}, {"EditSIN", "RadioButtonSIN"},
    {"EditTAN", "RadioButtonTAN"},
};

// The stand-in for the classic Windows dialog font: Liberation Sans, or another sans-serif.
QFont sansFont(int pixels, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The palette with the disabled colours made equal to the active ones: a disabled
// control looks exactly like an enabled one.
QPalette withoutDisabledLook(QPalette palette) {
  for (int r = 0; r < QPalette::NColorRoles; ++r) {
    const auto role = static_cast<QPalette::ColorRole>(r);
    if (role == QPalette::NoRole) continue;
    palette.setBrush(QPalette::Disabled, role, palette.brush(QPalette::Active, role));
  }
  return palette;
}

// Sets one colour role of a widget in every colour group.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
}

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Of the radio buttons of a group box only the checked one is reached by Tab; the
// others still take the focus by a click or the arrow keys.
void setTabStop(QRadioButton* radio) {
  radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// A group box drawn the classic way: an etched frame from half the caption's height,
// the caption over it at the left. It looks the same enabled or disabled.
class GroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override {
    const QFontMetrics metrics = fontMetrics();
    const int top = metrics.height() / 2 - 1;
    // The frame is 2 pixels wide and nothing is drawn inside it: a repaint within, below
    // the caption (a field's, after its text changed), has nothing to draw.
    const QRect inside = QRect(0, top, width(), height() - top).adjusted(2, 2, -2, -2);
    if (inside.contains(event->rect()) && event->rect().top() >= metrics.height()) return;
    QPainter painter(this);
    qDrawShadeRect(&painter, 0, top, width(), height() - top, palette(), true);
    if (title().isEmpty()) return;
    // The caption starts 8 pixels in, on a margin of 2 pixels that interrupts the frame.
    const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
  }
};

template <class T, std::size_t N>
std::array<T*, N> findAll(const QWidget* root, const char* const (&names)[N]) {
  std::array<T*, N> found{};
  for (std::size_t i = 0; i < N; ++i) found[i] = root->findChild<T*>(QLatin1String(names[i]));
  return found;
}

template <class E>
constexpr std::size_t idx(E e) {
  return static_cast<std::size_t>(e);
}

// Creates the control of a table row in its initial state, at its place.
QWidget* createControl(const ControlSpec& control, QWidget* parent, const QFont& fieldFont,
                       const QColor& infoBackground) {
  const std::string_view name = control.name;
  const QString caption = QString::fromUtf8(control.caption);
  const QRect geometry(control.left, control.top, control.width, control.height);
  if (name.starts_with("GroupBox")) {
    auto* group = new GroupBox(caption, parent);
    group->setGeometry(geometry);
    setColour(group, QPalette::Window, infoBackground);
    group->setAutoFillBackground(true);
    return group;
  }
  if (name.starts_with("Label")) {
    // Labels size themselves to their text from their top-left corner.
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->move(geometry.topLeft());
    label->adjustSize();
    return label;
  }
  if (name.starts_with("Edit")) {
    auto* edit = new QLineEdit(caption, parent);
    edit->setGeometry(geometry);
    edit->setFont(fieldFont);
    edit->setReadOnly(control.state & kReadOnly);
    setColour(edit, QPalette::Text, (control.state & kInput) ? Qt::blue : Qt::red);
    if (control.state & kInput) setColour(edit, QPalette::Base, Qt::yellow);
    return edit;
  }
  if (name.starts_with("RadioButton")) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setGeometry(geometry);
    // A caption that needs more room in the substitute font widens its button.
    radio->resize(std::max(control.width, radio->sizeHint().width()), control.height);
    radio->setChecked(control.state & kChecked);
    setTabStop(radio);
    return radio;
  }
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(geometry);
  button->setFont(fieldFont);
  return button;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Ampelora    1.0.3"));
  setFont(sansFont(11, false));
  QPalette palette = withoutDisabledLook(this->palette());
  palette.setColor(QPalette::Window, kFormColour);
  setPalette(palette);

  buildMenu();
  buildControls();
  connectHandlers();

  // The window is exactly the menu bar above the 649 x 329 client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm1::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));
  // The menu bar stays in the window and keeps the desktop's menu font and colours.
  bar->setNativeMenuBar(false);
  QFont menuFont = QApplication::font(bar);
  menuFont.setResolveMask(QFont::AllPropertiesResolved);
  bar->setFont(menuFont);
  QPalette menuPalette = QApplication::palette(bar);
  menuPalette.setResolveMask(~QPalette::ResolveMask{0});
  bar->setPalette(menuPalette);

  const auto addItem = [this](QMenu* menu, Item item, const char* name, const char* caption) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QLatin1String(name));
    // Checkable so the mark shows; a click does not toggle it (see connectHandlers).
    action->setCheckable(true);
    items_[idx(item)] = action;
  };

  configurationMenu_ = bar->addMenu(QStringLiteral("Configuration"));
  configurationMenu_->setObjectName(QStringLiteral("sdfgf1"));
  for (const Configuration& c : kConfigurations)
    addItem(configurationMenu_, c.item, c.name, c.caption);

  QMenu* regime = bar->addMenu(QString::fromUtf8("Régime"));
  regime->setObjectName(QStringLiteral("Rgime1"));
  addItem(regime, Item::monophas1, "monophas1", "Monophasé");
  addItem(regime, Item::triphas1, "triphas1", "Triphasé");

  items_[idx(Item::PQ1)]->setChecked(true);
  items_[idx(Item::triphas1)]->setChecked(true);
}

void TForm1::buildControls() {
  auto* client = new GroupBox(this);
  client->setObjectName(QStringLiteral("GroupBox1"));
  client->setFixedSize(kClientWidth, kClientHeight);
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  const QFont fieldFont = sansFont(16, true);
  const QColor infoBackground = palette().color(QPalette::ToolTipBase);
  QWidget* previous = nullptr;  // the previous control that takes focus
  for (const ControlSpec& control : kControls) {
    QWidget* parent = control.parent == std::string_view("GroupBox1")
                          ? client
                          : client->findChild<QWidget*>(QLatin1String(control.parent));
    QWidget* widget = createControl(control, parent, fieldFont, infoBackground);
    widget->setObjectName(QLatin1String(control.name));
    if (control.state & kDisabled) widget->setEnabled(false);
    if (widget->focusPolicy() != Qt::NoFocus) {
      if (previous != nullptr) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
  }

  auto* address = client->findChild<QLabel*>(QStringLiteral("Label1"));
  address->setFont(sansFont(13, true));
  setColour(address, QPalette::WindowText, kPurple);
  address->adjustSize();

  fields_ = findAll<QLineEdit>(client, kFieldNames);
  groups_ = findAll<QGroupBox>(client, kGroupNames);
  radios_ = findAll<QRadioButton>(client, kRadioNames);

  for (const FieldCaption& fc : kFieldCaptions) {
    auto* field = client->findChild<QLineEdit*>(QLatin1String(fc.field));
    auto* caption = client->findChild<QWidget*>(QLatin1String(fc.caption));
    if (auto* label = qobject_cast<QLabel*>(caption)) {
      // Also relates the label to its field. The captions hold no '&': no shortcut.
      label->setBuddy(field);
      field->setAccessibleName(label->text());
    } else {
      field->setAccessibleName(qobject_cast<QRadioButton*>(caption)->text());
    }
  }
}

void TForm1::connectHandlers() {
  connect(findChild<QPushButton*>(QStringLiteral("ButtonOK")), &QPushButton::clicked, this,
          [this] { runHandler([this] { ButtonOKClick(*this, store_); }); });

  // A radio button's handler runs when it becomes the checked one, by a click, the
  // keyboard or the program alike; the button already checked raises nothing.
  for (std::size_t r = 0; r < radios_.size(); ++r) {
    connect(radios_[r], &QRadioButton::toggled, this, [this, r](bool on) {
      setTabStop(radios_[r]);
      if (on) runHandler([this, r] { radioClicked(*this, static_cast<Radio>(r)); });
    });
  }

  // Qt toggles a checkable action before reporting the click; the handlers alone
  // decide the check marks, so the toggle is undone first.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    QAction* action = items_[i];
    connect(action, &QAction::triggered, this, [this, action, i](bool checked) {
      action->setChecked(!checked);
      runHandler([this, i] { menuItemClicked(*this, static_cast<Item>(i)); });
    });
  }
}

void TForm1::runHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    showError(errorBoxText(e.what()));
  }
}

void TForm1::showEvent(QShowEvent* event) {
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    if (const QScreen* s = screen()) {
      const QRect area = s->availableGeometry();
      const QSize frame = frameGeometry().size();
      move(area.x() + (area.width() - frame.width()) / 2,
           area.y() + (area.height() - frame.height()) / 2);
    }
  }
  QMainWindow::showEvent(event);
}

std::string TForm1::text(Field f) const { return fields_[idx(f)]->text().toStdString(); }

void TForm1::setText(Field f, std::string_view text) {
  fields_[idx(f)]->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool TForm1::readOnly(Field f) const { return fields_[idx(f)]->isReadOnly(); }

void TForm1::setReadOnly(Field f, bool readOnly) { fields_[idx(f)]->setReadOnly(readOnly); }

void TForm1::setBackground(Field f, Rgb colour) {
  setColour(fields_[idx(f)], QPalette::Base, toQColor(colour));
}

void TForm1::setForeground(Field f, Rgb colour) {
  setColour(fields_[idx(f)], QPalette::Text, toQColor(colour));
}

void TForm1::setVisible(Field f, bool visible) { fields_[idx(f)]->setVisible(visible); }

void TForm1::setEnabled(Field f, bool enabled) { fields_[idx(f)]->setEnabled(enabled); }

bool TForm1::enabled(Group g) const {
  return !groups_[idx(g)]->testAttribute(Qt::WA_ForceDisabled);
}

void TForm1::setEnabled(Group g, bool enabled) { groups_[idx(g)]->setEnabled(enabled); }

bool TForm1::checked(Radio r) const { return radios_[idx(r)]->isChecked(); }

void TForm1::setChecked(Radio r, bool checked) {
  QRadioButton* radio = radios_[idx(r)];
  if (checked) {
    // Unchecks the sibling and, if the state changes, runs the handler (toggled).
    radio->setChecked(true);
    return;
  }
  // An auto-exclusive button refuses to be unchecked on its own.
  radio->setAutoExclusive(false);
  radio->setChecked(false);
  radio->setAutoExclusive(true);
}

void TForm1::setEnabled(Radio r, bool enabled) { radios_[idx(r)]->setEnabled(enabled); }

void TForm1::setVisible(Radio r, bool visible) { radios_[idx(r)]->setVisible(visible); }

bool TForm1::checked(Item i) const { return items_[idx(i)]->isChecked(); }

void TForm1::setChecked(Item i, bool checked) { items_[idx(i)]->setChecked(checked); }

Item TForm1::configurationItem(int position) const {
  const QAction* action = configurationMenu_->actions().at(position);
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == action) return static_cast<Item>(i);
  return Item::PQ1;  // not reached: every menu action is an item
}

void TForm1::showMessage(std::string_view text) { showMessageBox(this, text); }

void TForm1::showError(std::string_view text) { showErrorBox(this, text); }

char TForm1::decimalSeparator() const {
  const QString point = QLocale().decimalPoint();
  if (point.size() == 1 && point.front().unicode() < 0x80) return point.front().toLatin1();
  return '.';
}
