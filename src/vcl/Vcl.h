// Everything a window of the game uses of the layer.
#pragma once

#include "Application.h"
#include "Classes.h"
#include "Controls.h"
#include "Dfm.h"
#include "Entry.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Menus.h"
#include "Registry.h"
#include "StdCtrls.h"
#include "WinApi.h"
