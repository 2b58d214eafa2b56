#pragma once
// The engine may not reach the store.
#include "store/Store.h"
