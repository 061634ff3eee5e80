// Everything a window of the game uses of the layer.
#pragma once

#include "Classes.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "WinApi.h"
