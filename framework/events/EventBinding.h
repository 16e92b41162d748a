#pragma once
// EventBinding lives with its bus (framework/events/EventBus.h); this header is its own name.
#include "framework/events/EventBus.h"
