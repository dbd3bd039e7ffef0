// Captions that do not fit their controls, for the screenshot tests: a
// window whose texts are cut off in some language fails its test.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace tq940::test {

// The texts of the visible controls whose caption is wider or taller than
// the control.
inline QStringList CutOffTexts(QWidget* window) {
  QStringList cut;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
      const bool fits = label->wordWrap()
                            ? label->height() >= label->heightForWidth(label->width())
                            : label->width() >= label->minimumSizeHint().width();
      if (!fits) cut << label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w);
               button && !button->text().isEmpty() && !qobject_cast<QTabBar*>(w->parent())) {
      if (button->width() < button->sizeHint().width()) cut << button->text();
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
      if (box->width() < box->minimumSizeHint().width()) cut << box->title();
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
          cut << tabs->tabText(i);
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : bar->actions())
        if (bar->actionGeometry(a).right() > bar->width()) cut << a->text();
    }
  }
  return cut;
}

}  // namespace tq940::test
