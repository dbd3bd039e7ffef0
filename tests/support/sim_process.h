// A tq940-sim process on a pseudo-terminal linked at a path, for the tests
// of the transfer and port dialogs.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <string>

namespace tq940::test {

class SimProcess {
 public:
  SimProcess(const std::string& link, const QStringList& args) {
    process_.setProgram(QStringLiteral(TQ940_APP_DIR "/tq940-sim"));
    process_.setArguments(QStringList{QStringLiteral("--link"), QString::fromStdString(link)} + args);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    // Ready once it has printed the path of its line (10 s: a hang guard only).
    QElapsedTimer clock;
    clock.start();
    while (!process_.canReadLine() && clock.elapsed() < 10000) process_.waitForReadyRead(100);
    ready_ = process_.canReadLine();
  }
  ~SimProcess() { Stop(); }
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  bool ready() const { return ready_; }

 private:
  QProcess process_;
  bool ready_ = false;
};

}  // namespace tq940::test
