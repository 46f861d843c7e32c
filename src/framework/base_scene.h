#pragma once
#include <functional>

#include "platform/engine/object.h"

namespace Kestrune {

class BackObj;

/// Placed once in a scene: the back key (Escape) closes the topmost closable panel.
/// The back stack is class-wide and emptied whenever the BaseScene is disabled or destroyed.
class BaseScene : public eng::Component {
 public:
  /// While true the back key is ignored.
  bool isLockEscape = false;

  /// Pushes a panel on the back stack.
  static void AddNewBackObj(BackObj* obj);
  /// Pops the top entry, whichever panel it is; runs actionStackEmty when that empties the stack.
  static void Remove();
  /// Run when Remove empties the stack; may be empty.
  static std::function<void()>& actionStackEmty();
  static int BackStackCount();
  /// The panel on top of the back stack, or null.
  static BackObj* BackStackTop();

  void Update() override;
  /// Closes the top panel if it allows the back key; with an empty stack calls OnBaseBack.
  virtual void ProcessBackBtn();
  /// What the back key does when no panel is open; nothing here.
  virtual void OnBaseBack() {}
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void OnEnable() override;

 private:
  void LogStart();
};

}  // namespace Kestrune
