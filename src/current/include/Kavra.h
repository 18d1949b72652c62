/// \file
/// Everything a host needs, in one include.
#ifndef KAVRA_KAVRA_H
#define KAVRA_KAVRA_H

#include "BrowserManager.h"
#include "ControlType.h"
#include "IKavraBrowser.h"
#include "IKavraBrowserEvents.h"
#include "IKavraBrowserListener.h"
#include "ITimer.h"
#include "KavraHTMLControl.h"
#include "KavraPluginWidget.h"
#include "KavraSelectPopup.h"
#include "KavraVersion.h"

#endif
