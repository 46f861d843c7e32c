#pragma once
// The result and pause panels of the Main scene now live with the other menu panels.
#include "scenes/panels/result_panels.h"
