#pragma once
// A deliberate upward include: the include check must refuse this folder.
#include "quiz/Downward.h"
