// Everything of the window toolkit in one include.
#pragma once

#include "toolkit/button.h"
#include "toolkit/combo.h"
#include "toolkit/container.h"
#include "toolkit/control.h"
#include "toolkit/dialog_builder.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/notify.h"
#include "toolkit/observer.h"
#include "toolkit/paint_manager.h"
#include "toolkit/rich_edit.h"
#include "toolkit/tab_layout.h"
#include "toolkit/text.h"
#include "toolkit/utf8_text.h"
#include "toolkit/window_wnd.h"
