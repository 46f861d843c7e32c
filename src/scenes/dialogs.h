#pragma once
// The framework's dialogs as packaged resources: "UI/SettingDialog" and "UI/ConsentDialog".

namespace Scenes {

/// Registers both dialog resources (idempotent).
void RegisterDialogPrefabs();

}  // namespace Scenes
