// The main window: the controls of the calculator and the operations the logic
// performs on them. It holds no logic of its own: user actions are handed to the
// handlers of config/ and engine/, which drive the window back through ampelora::Window.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

#include "engine/store.h"
#include "engine/window.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;

class TForm1 : public QMainWindow, public ampelora::Window {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // ampelora::Window
  std::string text(ampelora::Field f) const override;
  void setText(ampelora::Field f, std::string_view text) override;
  bool readOnly(ampelora::Field f) const override;
  void setReadOnly(ampelora::Field f, bool readOnly) override;
  void setBackground(ampelora::Field f, ampelora::Rgb colour) override;
  void setForeground(ampelora::Field f, ampelora::Rgb colour) override;
  void setVisible(ampelora::Field f, bool visible) override;
  void setEnabled(ampelora::Field f, bool enabled) override;

  bool enabled(ampelora::Group g) const override;
  void setEnabled(ampelora::Group g, bool enabled) override;

  bool checked(ampelora::Radio r) const override;
  void setChecked(ampelora::Radio r, bool checked) override;
  void setEnabled(ampelora::Radio r, bool enabled) override;
  void setVisible(ampelora::Radio r, bool visible) override;

  bool checked(ampelora::Item i) const override;
  void setChecked(ampelora::Item i, bool checked) override;
  ampelora::Item configurationItem(int position) const override;

  void showMessage(std::string_view text) override;
  void showError(std::string_view text) override;

  char decimalSeparator() const override;

  // QWidget::setVisible and setEnabled stay reachable beside the overloads above.
  using QMainWindow::setEnabled;
  using QMainWindow::setVisible;

  // Runs an event handler; an exception that escapes it is shown in the error box and
  // the window stays as the handler left it.
  void runHandler(const std::function<void()>& handler);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void buildMenu();
  void connectHandlers();

  std::array<QLineEdit*, ampelora::kFieldCount> fields_{};
  std::array<QGroupBox*, ampelora::kGroupCount> groups_{};
  std::array<QRadioButton*, ampelora::kRadioCount> radios_{};
  std::array<QAction*, ampelora::kItemCount> items_{};
  QMenu* configurationMenu_ = nullptr;
  bool placed_ = false;
  ampelora::Store store_;
};
