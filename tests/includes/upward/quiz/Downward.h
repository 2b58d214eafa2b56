#pragma once
// Allowed on its own: the quiz room may include the shell.
#include "shell/Upward.h"
