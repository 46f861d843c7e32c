#pragma once
// The whole packaged catalogue: song trees, skins and reward tables.
#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_mod.h"
#include "content/catalogue/config_rewards.h"
#include "content/catalogue/config_skin.h"
