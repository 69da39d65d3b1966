// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the calculator's controls and menus. It holds no logic of its own:
// user actions are handed to the handlers of config/ and engine/, which drive the
// controls back through the WidgetWindow adapter.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string_view>

#include "calculator/store.h"
#include "look.h"
#include "widget_window.h"

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The window as the logic sees it.
  ampelora::Window& controls() { return *adapter_; }

  // Runs an event handler; an exception that escapes it is shown in the error box and
  // the window stays as the handler left it.
  void runHandler(const std::function<void()>& handler);

 protected:
  // Shows the message box or the error box; returns once it is closed.
  virtual void showBox(bool error, std::string_view text);

  void showEvent(QShowEvent* event) override;

 private:
  void buildMenu();
  void buildControls(const look::Colours& colours);
  void connectHandlers();
  void keepFocusReachable(QWidget* before);

  WindowControls controls_;
  std::unique_ptr<WidgetWindow> adapter_;
  bool placed_ = false;
  ampelora::Store store_;
};
