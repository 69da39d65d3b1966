// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <exception>

#include "build_info.h"
#include "calculator/dispatch.h"
#include "calculator/failure.h"
#include "classic_style.h"
#include "config/configuration.h"
#include "config/handlers.h"
#include "group_box.h"
#include "look.h"
#include "message_boxes.h"
#include "push_button.h"
#include "window/control_table.h"

using namespace ampelora;

namespace {

// Of the radio buttons of a group box only the checked one is reached by Tab; the
// others still take the focus by a click or the arrow keys.
void setTabStop(QRadioButton* radio) {
  radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

template <class T, std::size_t N>
std::array<T*, N> findAll(const QWidget* root, const std::array<const char*, N>& names) {
  std::array<T*, N> found{};
  for (std::size_t i = 0; i < N; ++i) found[i] = root->findChild<T*>(QLatin1String(names[i]));
  return found;
}

// Creates the control of a table row in its initial state, at its place.
QWidget* createControl(const controls::ControlRow& control, QWidget* parent, const QFont& fieldFont,
                       const QColor& infoBackground) {
  const QString caption = QString::fromUtf8(control.caption);
  const QRect geometry(control.left, control.top, control.width, control.height);
  switch (control.kind) {
    case controls::Kind::GroupBox: {
      auto* group = new ClassicGroupBox(caption, parent);
      group->setGeometry(geometry);
      look::setColour(group, QPalette::Window, infoBackground);
      group->setAutoFillBackground(true);
      return group;
    }
    case controls::Kind::Label: {
      // Labels size themselves to their text from their top-left corner.
      auto* label = new QLabel(caption, parent);
      label->setTextFormat(Qt::PlainText);
      label->move(geometry.topLeft());
      label->adjustSize();
      return label;
    }
    case controls::Kind::Edit: {
      auto* edit = new QLineEdit(caption, parent);
      edit->setGeometry(geometry);
      edit->setFont(fieldFont);
      edit->setReadOnly(control.state & controls::kReadOnly);
      const bool input = control.state & controls::kInput;
      const FieldColours& colours = input ? kInputColours : kOutputColours;
      look::setColour(edit, QPalette::Text, look::toQColor(colours.foreground));
      if (input) look::setColour(edit, QPalette::Base, look::toQColor(colours.background));
      return edit;
    }
    case controls::Kind::RadioButton: {
      auto* radio = new QRadioButton(caption, parent);
      radio->setGeometry(geometry);
      // A caption that needs more room in the substitute font widens its button.
      radio->resize(std::max(control.width, radio->sizeHint().width()), control.height);
      radio->setChecked(control.state & controls::kChecked);
      setTabStop(radio);
      return radio;
    }
    case controls::Kind::Button:
      break;
  }
  auto* button = new PushButton(caption, parent);
  button->setGeometry(geometry);
  button->setFont(fieldFont);
  return button;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QLatin1String(controls::kWindowName));
  setWindowTitle(QLatin1String(controls::kTitlePrefix) + QLatin1String(build_info::kVersion));
  setFont(look::sansFont(controls::kWindowFontPixels, false));
  const look::Colours colours = look::coloursFor(this->palette());
  QPalette palette = look::withoutDisabledLook(this->palette());
  palette.setColor(QPalette::Window, colours.form);
  if (colours.field != palette.color(QPalette::Base))
    palette.setColor(QPalette::Base, colours.field);
  setPalette(palette);

  buildMenu();
  buildControls(colours);
  adapter_ = std::make_unique<WidgetWindow>(
      controls_, [this](bool error, std::string_view text) { showBox(error, text); });
  connectHandlers();

  // The window is exactly the menu bar above the 649 x 329 client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QLatin1String(controls::kMenuBarName));
  // The menu bar stays in the window and keeps the desktop's menu font and colours.
  bar->setNativeMenuBar(false);
  QFont menuFont = QApplication::font(bar);
  menuFont.setResolveMask(QFont::AllPropertiesResolved);
  bar->setFont(menuFont);
  QPalette menuPalette = QApplication::palette(bar);
  menuPalette.setResolveMask(~QPalette::ResolveMask{0});
  bar->setPalette(menuPalette);

  for (const controls::MenuRow& entry : controls::kMenus) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(entry.caption));
    menu->setObjectName(QLatin1String(entry.name));
    // Its check marks are drawn the classic way: a mark on the checked item only.
    menu->setStyle(ClassicStyle::instance());
    for (auto i = static_cast<int>(entry.first); i <= static_cast<int>(entry.last); ++i) {
      const auto item = static_cast<Item>(i);
      QAction* action = menu->addAction(QString::fromUtf8(controls::caption(item)));
      action->setObjectName(QLatin1String(ampelora::objectName(item)));
      // Checkable so the mark shows; a click does not toggle it (see connectHandlers).
      action->setCheckable(true);
      controls_.items[static_cast<std::size_t>(i)] = action;
    }
    if (entry.first == Item::PQ) controls_.configurationMenu = menu;
  }
  for (Item i : controls::kCheckedItems)
    controls_.items[static_cast<std::size_t>(i)]->setChecked(true);
}

void MainWindow::buildControls(const look::Colours& colours) {
  auto* client = new ClassicGroupBox(this);
  client->setObjectName(QLatin1String(controls::kClientName));
  client->setFixedSize(controls::kClientWidth, controls::kClientHeight);
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  const QFont fieldFont = look::sansFont(controls::kFieldFontPixels, true);
  const QColor infoBackground = colours.group;
  QWidget* previous = nullptr;  // the previous control that takes focus
  for (const controls::ControlRow& control : controls::kControls) {
    QWidget* parent = control.parent == std::string_view(controls::kClientName)
                          ? client
                          : client->findChild<QWidget*>(QLatin1String(control.parent));
    QWidget* widget = createControl(control, parent, fieldFont, infoBackground);
    widget->setObjectName(QLatin1String(control.name));
    if (control.state & controls::kDisabled) widget->setEnabled(false);
    // The button's focus frame and, in a dark scheme, the radio buttons' circles.
    if (qobject_cast<QAbstractButton*>(widget) != nullptr)
      widget->setStyle(ClassicStyle::instance());
    if (widget->focusPolicy() != Qt::NoFocus) {
      if (previous != nullptr) QWidget::setTabOrder(previous, widget);
      previous = widget;
    }
  }

  auto* address = client->findChild<QLabel*>(QLatin1String(controls::kWebAddressName));
  address->setFont(look::sansFont(controls::kAddressFontPixels, true));
  look::setColour(address, QPalette::WindowText, colours.address);
  address->adjustSize();

  controls_.fields = findAll<QLineEdit>(client, kFieldNames);
  controls_.groups = findAll<QGroupBox>(client, kGroupNames);
  controls_.radios = findAll<QRadioButton>(client, kRadioNames);

  for (const controls::FieldCaption& fc : controls::kFieldCaptions) {
    QLineEdit* field = controls_.fields[static_cast<std::size_t>(fc.field)];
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

void MainWindow::connectHandlers() {
  connect(findChild<QPushButton*>(QStringLiteral("ButtonOK")), &QPushButton::clicked, this,
          [this] { runHandler([this] { calculate(*adapter_, store_); }); });

  // A radio button's handler runs when it becomes the checked one, by a click, the
  // keyboard or the program alike; the button already checked raises nothing.
  for (std::size_t r = 0; r < controls_.radios.size(); ++r) {
    QRadioButton* radio = controls_.radios[r];
    connect(radio, &QRadioButton::toggled, this, [this, radio, r](bool on) {
      setTabStop(radio);
      if (on) runHandler([this, r] { radioClicked(*adapter_, static_cast<Radio>(r)); });
    });
  }

  // Qt toggles a checkable action before reporting the click; the handlers alone
  // decide the check marks, so the toggle is undone first.
  for (std::size_t i = 0; i < controls_.items.size(); ++i) {
    QAction* action = controls_.items[i];
    connect(action, &QAction::triggered, this, [this, action, i](bool checked) {
      action->setChecked(!checked);
      const QPointer<QWidget> focused = focusWidget();
      runHandler([this, i] { menuItemClicked(*adapter_, static_cast<Item>(i)); });
      keepFocusReachable(focused);
    });
  }
}

// A configuration or regime change may disable the group box of the focused control, or
// hide it, if only for a moment (the handlers disable every group box before enabling
// those of the configuration); Qt then leaves the window without a focused control, and
// the first keys typed would be lost. The control focused before the change gets the
// focus back if it can still take it; otherwise the first field in tab order that can
// does, as the toolkit moves the focus on when a focused control is disabled on its own.
void MainWindow::keepFocusReachable(QWidget* before) {
  const auto reachable = [](const QWidget* w) {
    return w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus);
  };
  QWidget* client = centralWidget();
  for (QWidget* w : {before, focusWidget()}) {
    if (w != nullptr && client->isAncestorOf(w) && reachable(w)) {
      if (focusWidget() != w) w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  // The focus chain, from the client area on, is the tab order of its controls.
  for (QWidget* w = client->nextInFocusChain(); w != nullptr && w != client;
       w = w->nextInFocusChain()) {
    if (qobject_cast<QLineEdit*>(w) != nullptr && client->isAncestorOf(w) && reachable(w)) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

void MainWindow::runHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    showBox(true, errorBoxText(e.what()));
  }
}

void MainWindow::showBox(bool error, std::string_view text) {
  if (error)
    showErrorBox(this, text);
  else
    showMessageBox(this, text);
}

void MainWindow::showEvent(QShowEvent* event) {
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
