#pragma once
#include "platform/engine/object.h"

namespace Kestrune {

/// Keeps the object it sits on alive across scene loads.
class DontDestroyOnLoadObject : public eng::Component {
 public:
  void Awake() override { gameObject().MarkPersistent(); }
};

}  // namespace Kestrune
