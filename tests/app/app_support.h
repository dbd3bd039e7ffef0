// The application started in a folder of its own, with its messages
// recorded and answered and its file dialogs and help viewer replaced.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/cadrel_app.h"
#include "qt_support.h"

namespace tq940::test {

struct RunningApp {
  FakeMessages messages;
  std::unique_ptr<gui::CCadrelApp> app;

  bool Start(const std::string& dir, const QStringList& arguments = {}) {
    IsolateUserSettings();
    ClearUserSettings();
    app = std::make_unique<gui::CCadrelApp>(dir, &messages);
    app->openHelp = [this](const QString& path) { helpRequests << path; };
    app->openFolder = [this](const QString& folder) { folderRequests << folder; };
    app->askOpenPath = [] { return QString(); };
    app->askSavePath = [this](const QString& proposed) {
      proposedNames << proposed;
      return savePath;
    };
    app->askCsvOpenPath = [this] { return csvOpenPath; };
    app->askCsvSavePath = [this](const QString& proposed) {
      proposedCsvNames << proposed;
      return csvSavePath;
    };
    return app->InitInstance(arguments);
  }
  gui::CCadrelApp* operator->() const { return app.get(); }

  QStringList helpRequests;
  QStringList folderRequests;
  QStringList proposedNames;
  QString savePath;  // what the Save As dialog answers
  // What the channel-list file dialogs answer, and the names export proposed.
  QString csvOpenPath;
  QString csvSavePath;
  QStringList proposedCsvNames;
};

// Answers the next modal dialog of type T once it shows, while this object
// lives: a modal dialog's exec returns to the test only when the dialog is
// closed, so the test answers it from a timer. Make it before the command
// that opens the dialog.
template <typename T>
class NextModal {
 public:
  explicit NextModal(std::function<void(T&)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      timer_.stop();
      answered_ = true;
      answer_(*dialog);
    });
    timer_.start();
  }
  bool answered() const { return answered_; }

 private:
  std::function<void(T&)> answer_;
  QTimer timer_;
  bool answered_ = false;
};

}  // namespace tq940::test
