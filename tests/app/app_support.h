// The application started in a folder of its own, with its messages
// recorded and answered and its file dialogs and help viewer replaced.
#pragma once

#include <QStringList>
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
  QStringList proposedNames;
  QString savePath;  // what the Save As dialog answers
  // What the channel-list file dialogs answer, and the names export proposed.
  QString csvOpenPath;
  QString csvSavePath;
  QStringList proposedCsvNames;
};

}  // namespace tq940::test
